// The machine-readable report: one JSON document with what the text report
// shows, as numbers rather than pictures.
#ifndef QUANTOR_REPORT_JSON_REPORT_H_
#define QUANTOR_REPORT_JSON_REPORT_H_

#include <string>

#include "model/measured_application.h"

namespace quantor {

// The document, ending with a line end: its members, in the order that
// docs/formats.md lists and describes them, from "program" to "messages".
// The report's members are null when the measurement did not complete.
std::string json_report(const MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_REPORT_JSON_REPORT_H_
