// The JSON comparison: what a comparison shows, as one JSON document.
#ifndef QUANTOR_COMPARE_COMPARISON_JSON_H_
#define QUANTOR_COMPARE_COMPARISON_JSON_H_

#include <string>

#include "compare/comparison.h"

namespace quantor {

// The document, laid out as the measuring run's, ending with a line end. Its
// members, in this order:
//   program, version, comparison   "quantor", the version, true
//   old, new              each document's application, mode, completed, version
//   warnings              the warnings, one text each
//   procedure_summary     {added, removed, changed, moved, same}
//   procedure_changes     per name that is not the same, in byte order:
//                         {name, change, measured, old, new, delta}, old and new
//                         the rows exactly as the documents hold them (null when
//                         absent), delta the six figures' changes
//   file_summary, file_changes   the same for the files ({label, ...}, without
//                         measured; a file is never moved)
//   totals                per total {old, new, delta}, programming_hours and
//                         lines_measured_in_both last
//   effort_breakdown      per part of the estimate {old, new, delta} (its
//                         points), then points_before, factor, points_after;
//                         null unless both documents hold the breakdown
std::string comparison_json(const Comparison& comparison);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_JSON_H_
