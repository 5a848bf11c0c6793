// The text comparison: what a comparison shows, in lines ending in CR LF
// like the report's, at most 79 characters wide, numbers in the report's
// pictures.
#ifndef QUANTOR_COMPARE_COMPARISON_TEXT_H_
#define QUANTOR_COMPARE_COMPARISON_TEXT_H_

#include <string>

#include "compare/comparison.h"

namespace quantor {

// In this order: the heading (program and version); one line per document
// (its file name, main file, mode, procedures, lines and hours, or "did not
// complete" in their place); the warnings; a summary line per table; the
// procedures that are not the same, by name, with their change, old and new
// lines and the deltas of lines, comment lines, embedded blocks, FILE
// declarations, includes and routines, and under a changed or moved one a
// line with what else changed (kind, module, status as its texts, comment
// percentage, marks); the files that are not the same, with old and new
// driver where it matters and the deltas of keys, memos, fields and groups;
// the totals, old, new and delta, with the change of the lines and of the
// hours also in per cent of OLD (none when OLD's is 0), and the lines
// measured in both; the estimate's parts when both documents hold them. A
// table without a row to show is left out. A name too long for its column
// stands whole on a line of its own, its figures on the next.
std::string comparison_text(const Comparison& comparison);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_TEXT_H_
