// The text comparison: what a comparison shows, in lines ending in CR LF
// like the report's, at most 79 characters wide, numbers in the report's
// pictures.
#ifndef QUANTOR_COMPARE_COMPARISON_TEXT_H_
#define QUANTOR_COMPARE_COMPARISON_TEXT_H_

#include <string>

#include "compare/comparison.h"

namespace quantor {

// In this order: the heading (program and version); one line per document
// (main file, mode, procedures, lines, hours, and "did not complete" where
// so); a summary line per table; the procedures that are not the same, by
// name, with their change, old and new lines and the deltas of lines,
// comment lines, embedded blocks, routines and includes, and under a changed
// one a line with what else changed (its marks, status, module, kind,
// comment percentage, FILE declarations); the files that are not the same,
// with old and new driver where it matters and the deltas of keys, memos,
// fields and groups; the totals, old, new and delta, with the change of the
// lines and of the hours also in per cent of OLD (none when OLD's is 0).
// A table without a row to show is left out.
std::string comparison_text(const Comparison& comparison);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_TEXT_H_
