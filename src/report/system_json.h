// The JSON document of a system: each application's own document, then what
// they make together.
#ifndef QUANTOR_REPORT_SYSTEM_JSON_H_
#define QUANTOR_REPORT_SYSTEM_JSON_H_

#include <string>

#include "model/measured_system.h"

namespace quantor {

// The document, ending with a line end: "program", "version", "mode",
// "system", "exit_status", "applications", "summary", "totals", "files",
// "links", "outside", "defined_more_than_once" and "messages", as
// docs/formats.md describes them.
std::string system_json_report(const MeasuredSystem& system);

}  // namespace quantor

#endif  // QUANTOR_REPORT_SYSTEM_JSON_H_
