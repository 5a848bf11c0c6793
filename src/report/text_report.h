// The text report after the progress lines: the procedure table, the files
// table, and the time and estimate.
#ifndef QUANTOR_REPORT_TEXT_REPORT_H_
#define QUANTOR_REPORT_TEXT_REPORT_H_

#include "model/measured_application.h"
#include "text/console.h"

namespace quantor {

// Writes the three sections of a completed measurement to `out`; nothing for
// a run that did not complete (what it wrote before it ended is all).
void write_text_report(const MeasuredApplication& measured, Console& out);

}  // namespace quantor

#endif  // QUANTOR_REPORT_TEXT_REPORT_H_
