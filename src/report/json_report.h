// The machine-readable report: one JSON document with what the text report
// shows, as numbers rather than pictures.
#ifndef QUANTOR_REPORT_JSON_REPORT_H_
#define QUANTOR_REPORT_JSON_REPORT_H_

#include <string>
#include <vector>

#include "model/measured_application.h"
#include "text/json_writer.h"

namespace quantor {

// The document, ending with a line end: its members, in the order that
// docs/formats.md lists and describes them, from "program" to "messages".
// The report's members are null when the measurement did not complete.
std::string json_report(const MeasuredApplication& measured);

// Writes the same document into `json` as one of its values. In a system,
// `found_in` holds per row the name of the application that the row, an
// import, was found in (nullptr for every other row): such a row gains
// "resolved_in" after "status_text".
void write_json_document(JsonWriter& json, const MeasuredApplication& measured,
                         const std::vector<const std::string*>* found_in);

}  // namespace quantor

#endif  // QUANTOR_REPORT_JSON_REPORT_H_
