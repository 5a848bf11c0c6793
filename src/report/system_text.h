// The text report of a system, after each application's own report: one line
// per application, the totals, what was resolved between the applications,
// and the system's estimate.
#ifndef QUANTOR_REPORT_SYSTEM_TEXT_H_
#define QUANTOR_REPORT_SYSTEM_TEXT_H_

#include "model/measured_system.h"
#include "text/console.h"

namespace quantor {

// Writes the system report, from the heading "System of N applications" to
// "Programming Hours = " with the system's hours, a line end and a form feed.
// Lines end in CR LF and fit 80 columns: a name too long for its column
// stands whole on a line of its own, its figures on the next.
void write_system_report(const MeasuredSystem& system, Console& out);

}  // namespace quantor

#endif  // QUANTOR_REPORT_SYSTEM_TEXT_H_
