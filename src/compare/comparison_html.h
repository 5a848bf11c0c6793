// The comparison's page: one self-contained HTML document with what the text
// comparison shows, built from the same page pieces as the report page.
#ifndef QUANTOR_COMPARE_COMPARISON_HTML_H_
#define QUANTOR_COMPARE_COMPARISON_HTML_H_

#include <string>

#include "compare/comparison.h"

namespace quantor {

// The page, ending with a line end. In this order: the heading, with the two
// documents side by side (main file, rules, version, procedures, lines,
// hours, and whether the run completed; a banner first for a document whose
// run did not complete); the summary of each table; every procedure of
// either document, sortable, with its change, old and new lines, the six
// deltas and what else changed; the files likewise; the totals, old, new,
// delta and the delta in per cent of OLD. Every delta but 0 carries its sign ("+"
// or a minus sign). The rows that are the same are in the tables, marked
// "same"; the page's script hides them until a box above the table is
// ticked, and without script they show. Texts from the documents are
// escaped. The same comparison gives the same bytes.
std::string comparison_html(const Comparison& comparison);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_HTML_H_
