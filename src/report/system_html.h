// The page of a system: one self-contained HTML document with the system's
// figures, the links between its applications, how its estimate was reached
// and its files, then each application's own page sections.
#ifndef QUANTOR_REPORT_SYSTEM_HTML_H_
#define QUANTOR_REPORT_SYSTEM_HTML_H_

#include <string>

#include "model/measured_system.h"

namespace quantor {

// The page, ending with a line end.
std::string system_html_report(const MeasuredSystem& system);

}  // namespace quantor

#endif  // QUANTOR_REPORT_SYSTEM_HTML_H_
