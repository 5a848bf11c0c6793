// The last report section: the processing time and the programming hours.
#ifndef QUANTOR_REPORT_TIME_ESTIMATE_H_
#define QUANTOR_REPORT_TIME_ESTIMATE_H_

#include <cstdint>
#include <string>

#include "model/run_state.h"

namespace quantor {

// The factor of the scaling by the number of files: (files / 10) ^ 1.3 with
// more than 9 files, else 1.
double files_scaling_factor(std::int16_t file_count);

// The effort points scaled by the number of files: unchanged up to 9 files,
// else points * (files / 10) ^ 1.3 truncated toward zero, held within 32 bits.
std::int32_t scale_by_files(std::int32_t points, std::int16_t file_count);

// The hundredths of a second from clock value `start` to `now`: their 32-bit
// difference, with one day added when the run passed midnight.
std::int64_t elapsed_hundredths(std::int32_t now, std::int32_t start);

// The programming hours that `points` stand for: one hour per 80 points.
double hours_of_points(std::int32_t points);

// The hours text of `points`: the real text of hours_of_points().
std::string programming_hours(std::int32_t points);

// Scales the effort points, then writes "  Processing time = " with the
// elapsed time since the start time, and "Programming Hours = " with the
// estimate, ending the report with CR LF and a form feed.
// Reads totals.files.files and start_time; changes effort_points.
void write_time_and_estimate(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_REPORT_TIME_ESTIMATE_H_
