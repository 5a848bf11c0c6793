// The comparison's page: one self-contained HTML document with what the text
// comparison shows, built from the same page pieces as the report page.
#ifndef QUANTOR_COMPARE_COMPARISON_HTML_H_
#define QUANTOR_COMPARE_COMPARISON_HTML_H_

#include <string>

#include "compare/comparison.h"

namespace quantor {

// The page, ending with a line end. In this order: the heading, with the two
// documents side by side (file name, main file, rules, version, whether the
// run completed, procedures, lines, hours); the warnings as a banner; the
// summary of each table; every procedure of either document, sortable, with
// its change, where it was measured, old and new lines, the six deltas and
// what else changed, above it the choices that narrow the rows by change and
// by where they were measured; the files likewise; the totals, old, new,
// delta and the delta in per cent of OLD, the lines measured in both last;
// the estimate's parts, old, new and delta. Every delta but 0 carries its
// sign ("+" or a minus sign). The rows that are the same are in the tables,
// marked "same"; the page's script hides them until a box above the table
// is ticked, and without script every row shows. Texts from the documents
// are escaped. The same comparison gives the same bytes.
std::string comparison_html(const Comparison& comparison);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_HTML_H_
