// The parts of the effort estimate as the documents name and describe them:
// each part of the breakdown with its member name, what it counts and the
// weight of one event. The JSON document and the page list them in this
// order.
#ifndef QUANTOR_REPORT_ESTIMATE_PARTS_H_
#define QUANTOR_REPORT_ESTIMATE_PARTS_H_

#include <cstdint>

#include "model/effort.h"

namespace quantor {

struct EstimatePart {
  const char* key;          // the JSON member
  const char* description;  // what was counted, for a reader of the page
  EffortPart EffortBreakdown::*part;
  std::int16_t EffortWeights::*weight;  // the points of one counted unit
  bool with_lines;                      // embedded blocks: the count is of blocks, with their lines
};

inline constexpr EstimatePart kEstimateParts[] = {
    {"lines_not_generated", "Lines of procedures without the generated mark",
     &EffortBreakdown::lines_not_generated, &EffortWeights::line_weight, false},
    {"listed_procedures", "Listed procedures (every row, measured or not)",
     &EffortBreakdown::listed_procedures, &EffortWeights::procedure_weight, false},
    {"screens", "Procedures with a screen", &EffortBreakdown::screens, &EffortWeights::form_weight,
     false},
    {"reports", "Procedures with a report", &EffortBreakdown::reports, &EffortWeights::form_weight,
     false},
    {"includes", "INCLUDE statements that added points", &EffortBreakdown::includes,
     &EffortWeights::include_weight, false},
    {"short_embedded_blocks", "Embedded-code blocks of at most 20 lines (per line)",
     &EffortBreakdown::short_embedded_blocks, &EffortWeights::short_embed_weight, true},
    {"long_embedded_blocks", "Embedded-code blocks of more than 20 lines (per line)",
     &EffortBreakdown::long_embedded_blocks, &EffortWeights::line_weight, true},
};

}  // namespace quantor

#endif  // QUANTOR_REPORT_ESTIMATE_PARTS_H_
