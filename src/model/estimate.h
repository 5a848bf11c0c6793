// The estimate's rule: the scaling of the effort points by the number of
// files, the programming hours that points stand for, and the processing
// time between two clock values.
#ifndef QUANTOR_MODEL_ESTIMATE_H_
#define QUANTOR_MODEL_ESTIMATE_H_

#include <cstdint>

namespace quantor {

// The factor of the scaling by the number of files: (files / 10) ^ 1.3 with
// more than 9 files, else 1.
double files_scaling_factor(std::int16_t file_count);

// The effort points scaled by the number of files: unchanged up to 9 files,
// else points * (files / 10) ^ 1.3 truncated toward zero, held within 32 bits.
std::int32_t scale_by_files(std::int32_t points, std::int16_t file_count);

// The programming hours that `points` stand for: one hour per 80 points.
double hours_of_points(std::int32_t points);

// The hundredths of a second from clock value `start` to `now`: their 32-bit
// difference, with one day added when the run passed midnight.
std::int64_t elapsed_hundredths(std::int32_t now, std::int32_t start);

}  // namespace quantor

#endif  // QUANTOR_MODEL_ESTIMATE_H_
