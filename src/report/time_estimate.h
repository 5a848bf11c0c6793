// The last report section: the processing time and the programming hours.
#ifndef QUANTOR_REPORT_TIME_ESTIMATE_H_
#define QUANTOR_REPORT_TIME_ESTIMATE_H_

#include <cstdint>
#include <string>

#include "model/estimate.h"
#include "model/measured_application.h"
#include "text/console.h"

namespace quantor {

// The hours text of `points`: the real text of hours_of_points().
std::string programming_hours(std::int32_t points);

// Writes "  Processing time = " with the elapsed time of `measured` and
// "Programming Hours = " with the hours of its points after scaling, ending
// the report with CR LF and a form feed.
void write_time_and_estimate(const MeasuredApplication& measured, Console& out);

}  // namespace quantor

#endif  // QUANTOR_REPORT_TIME_ESTIMATE_H_
