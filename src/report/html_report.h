// The report page: one self-contained HTML document with what the text report
// shows, for the people who decide about an application.
#ifndef QUANTOR_REPORT_HTML_REPORT_H_
#define QUANTOR_REPORT_HTML_REPORT_H_

#include <string>

#include "model/measured_application.h"

namespace quantor {

// The page, ending with a line end. Its parts, in this order: the heading
// (with a banner first when the run did not measure the application to its
// end), the summary, how the estimate was reached, the procedures, where the
// size is, the files, the messages and the footer with the processing time
// in <span id="elapsed">. When the measurement did not complete, the parts
// made from it say so and show no figures.
std::string html_report(const MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_REPORT_H_
