/*
 * Holds the arithmetic of the estimate: effort points are scaled up by the number of files and
 * turned into hours, and two clock readings give the time a run took.
 */
#include "model/estimate.h"

#include <cmath>
#include <limits>

#include "text/text.h"

namespace quantor {

namespace {
constexpr std::int64_t kHundredthsPerDay = 8640000;
constexpr double kPointsPerHour = 80.0;
}  // namespace

double files_scaling_factor(std::int16_t file_count) {
  // Ten files still give 1.0; 20 files give 2 to the power 1.3, about 2.46, so 1000 points become
  // 2462.
  return file_count <= 9 ? 1.0 : std::pow(file_count / 10.0, 1.3);
}

std::int32_t scale_by_files(std::int32_t points, std::int16_t file_count) {
  if (file_count <= 9) return points;
  double factor = files_scaling_factor(file_count);
  double scaled = std::trunc(points * factor);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  // Limited before the cast, since converting a double outside the 32-bit range is undefined.
  if (scaled >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (scaled <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

double hours_of_points(std::int32_t points) {
  return points / kPointsPerHour;
}

std::int64_t elapsed_hundredths(std::int32_t now, std::int32_t start) {
  std::int64_t elapsed = wrap32(static_cast<std::int64_t>(now) - start);
  // From 8639000 to 500 the difference is -8638500, which becomes 1500, or 15 seconds.
  return elapsed < 0 ? elapsed + kHundredthsPerDay : elapsed;  // the run passed midnight
}

}  // namespace quantor
