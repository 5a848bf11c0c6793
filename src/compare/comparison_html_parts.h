// The pieces that the sections of the comparison's page share: deltas with
// their signs, shares of OLD, and the rows of its fixed tables; and the
// sections of totals and of the estimate's parts.
#ifndef QUANTOR_COMPARE_COMPARISON_HTML_PARTS_H_
#define QUANTOR_COMPARE_COMPARISON_HTML_PARTS_H_

#include <cstdint>
#include <string>

#include "compare/comparison.h"

namespace quantor {

// A delta as the page shows it: "+" or a minus sign before its magnitude in
// groups of three, in the colour of its sign; 0 without a sign or colour (the
// most frequent cell of a large comparison, kept short).
std::string signed_number(std::int64_t n);
// The same for hours and factors, written as the report writes reals.
std::string signed_real_markup(double x);
// The delta in per cent of OLD, truncated, with its sign; a dash when OLD is 0.
std::string per_cent_markup(double delta, double old_value);

// Opens a row of one of the page's fixed tables: its key, for the page's
// checks, and its label (markup) as the row's heading.
void append_row_start(std::string& out, const char* key, const char* label);

// The totals of both documents, old, new, delta and per cent of OLD, the
// lines measured in both last.
void append_totals_section(std::string& out, const Comparison& c);
// The points of each part of the estimate, old, new and delta, then the
// scaling by the number of files; a note when a document lacks them.
void append_breakdown_section(std::string& out, const Comparison& c);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_HTML_PARTS_H_
