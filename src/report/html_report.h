// The report page: one self-contained HTML document with what the text report
// shows, for the people who decide about an application.
#ifndef QUANTOR_REPORT_HTML_REPORT_H_
#define QUANTOR_REPORT_HTML_REPORT_H_

#include <string>

#include "model/measured_application.h"
#include "page/html_page.h"
#include "report/html_size.h"

namespace quantor {

// The page, ending with a line end. Its parts, in this order: the heading
// (with a banner first when the run did not measure the application to its
// end), the summary, how the estimate was reached, where the size is, the
// procedures, the files, the messages grouped by what they mean and the
// footer with the processing time in <span id="elapsed">. When the
// measurement did not complete, the parts made from it say so and show no
// figures.
std::string html_report(const MeasuredApplication& measured);

// The pieces of the page that a larger page (a system's) holds once per
// application.

// Appends the banner that says why the run did not measure the application
// to its end (a fatal stop, a command-line error, the main file not
// opened); nothing when it did.
void append_run_banner(std::string& out, const MeasuredApplication& measured);

// Appends the sections made from the measurement, from the summary to the
// messages, at `place`; `found` as append_procedures_section() takes it.
void append_application_sections(std::string& out, const MeasuredApplication& measured,
                                 const PagePlace& place, const ImportsFound* found = nullptr);

// The processing time as the page shows it ("0:00:01").
std::string processing_time_text(const MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_REPORT_H_
