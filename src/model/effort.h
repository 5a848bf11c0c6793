// What raised the effort points: one part per kind of event that adds to
// them, each with how often it happened and the points it added. Every place
// that adds to the run's effort points adds the same points to one part at
// the same moment, so the parts' points add up to the effort points before
// the scaling by the number of files (as 32-bit sums).
#ifndef QUANTOR_MODEL_EFFORT_H_
#define QUANTOR_MODEL_EFFORT_H_

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "text/text.h"

namespace quantor {

// One kind of event: how many there were, the lines they stand for (the
// embedded-code blocks' lines), and their points (32-bit sums).
struct EffortPart {
  std::int32_t count = 0;
  std::int32_t lines = 0;
  std::int32_t points = 0;

  bool operator==(const EffortPart&) const = default;
};

struct EffortBreakdown {
  EffortPart lines_not_generated;    // count: lines of procedures without the generated mark
  EffortPart listed_procedures;      // count: every listed row, measured or not
  EffortPart screens;                // measured procedures with a screen
  EffortPart reports;                // measured procedures with a report
  EffortPart includes;               // INCLUDE statements whose file added points
  EffortPart short_embedded_blocks;  // closed blocks of at most 20 lines
  EffortPart long_embedded_blocks;   // closed blocks of more lines

  // Equal part by part, compared as bytes (the parts are plain 32-bit numbers
  // without padding between them), as a reading compares the effort after
  // every line.
  bool operator==(const EffortBreakdown& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }

  // The sum of the parts' points (32-bit).
  std::int32_t points() const;
  // Adds every part of `more` to the matching part (32-bit sums).
  void add(const EffortBreakdown& more);
  // What was added since `earlier`, part by part (32-bit differences).
  EffortBreakdown since(const EffortBreakdown& earlier) const;
};

static_assert(std::has_unique_object_representations_v<EffortBreakdown>);

// The effort weights, assigned when processing starts.
struct EffortWeights {
  std::int16_t short_embed_weight = 0;  // 1: per line of an embedded block of at most 20 lines
  std::int16_t line_weight = 0;         // 2: per line of a longer block or non-generated procedure
  std::int16_t include_weight = 0;      // 7: per INCLUDE whose file is tried
  std::int16_t form_weight = 0;         // 50: per screen and per report
  std::int16_t procedure_weight = 0;    // 7: per listed procedure
};

// The parts, in the order above.
inline constexpr EffortPart EffortBreakdown::*kEffortParts[] = {
    &EffortBreakdown::lines_not_generated,
    &EffortBreakdown::listed_procedures,
    &EffortBreakdown::screens,
    &EffortBreakdown::reports,
    &EffortBreakdown::includes,
    &EffortBreakdown::short_embedded_blocks,
    &EffortBreakdown::long_embedded_blocks};

inline std::int32_t EffortBreakdown::points() const {
  std::int32_t sum = 0;
  for (auto part : kEffortParts)
    add32(sum, (this->*part).points);
  return sum;
}

inline void EffortBreakdown::add(const EffortBreakdown& more) {
  for (auto part : kEffortParts) {
    add32((this->*part).count, (more.*part).count);
    add32((this->*part).lines, (more.*part).lines);
    add32((this->*part).points, (more.*part).points);
  }
}

inline EffortBreakdown EffortBreakdown::since(const EffortBreakdown& earlier) const {
  EffortBreakdown difference = *this;
  for (auto part : kEffortParts) {
    add32((difference.*part).count, -static_cast<std::int64_t>((earlier.*part).count));
    add32((difference.*part).lines, -static_cast<std::int64_t>((earlier.*part).lines));
    add32((difference.*part).points, -static_cast<std::int64_t>((earlier.*part).points));
  }
  return difference;
}

// Adds `points` to the effort points `total` and to `part`, with `count`
// events of `lines` lines (32-bit sums).
inline void raise_effort(std::int32_t& total, EffortPart& part, std::int64_t points,
                         std::int64_t count = 1, std::int64_t lines = 0) {
  add32(total, points);
  add32(part.points, points);
  add32(part.count, count);
  add32(part.lines, lines);
}

}  // namespace quantor

#endif  // QUANTOR_MODEL_EFFORT_H_
