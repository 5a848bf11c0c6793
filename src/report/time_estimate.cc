/*
 * Formats the two closing lines of the report; the labels are padded to equal width so that both
 * equals signs line up.
 */
#include "report/time_estimate.h"

#include "text/text.h"

namespace quantor {

std::string programming_hours(std::int32_t points) {
  return real_text(hours_of_points(points));
}

void write_time_and_estimate(const MeasuredApplication& measured, Console& out) {
  out.write("  Processing time = " + time_picture(measured.elapsed_hundredths) + "\r\n");
  out.write("Programming Hours = " + programming_hours(measured.points_after_scaling) + "\r\n\f");
}

}  // namespace quantor
