// The report page: one self-contained HTML document with what the text report
// shows, for the people who decide about an application, read from the same
// tables and totals after the report sections have sorted and summed them.
#ifndef QUANTOR_REPORT_HTML_REPORT_H_
#define QUANTOR_REPORT_HTML_REPORT_H_

#include <string>

#include "model/run_state.h"
#include "report/json_report.h"

namespace quantor {

// The page, ending with a line end. Its parts, in this order: the heading
// (with a banner first when the run did not measure the application to its
// end), the summary, how the estimate was reached, the procedures, where the
// size is, the files, the messages and the footer with the processing time
// in <span id="elapsed">. When the report was not completed, the parts made
// from it say so and show no figures.
// Reads the tables, totals, effort parts, weights and messages; changes
// nothing.
std::string html_report(const RunState& state, const RunSummary& summary);

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_REPORT_H_
