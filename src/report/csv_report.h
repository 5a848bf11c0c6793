// One table of a measurement as CSV, for a spreadsheet: the procedures, the
// files or the modules, each row led by the application's name.
//
// RFC 4180: a header line, one line per row, fields separated by ",", every
// line ending in CR LF. A field that holds ",", a quote, CR or LF is quoted,
// with its quotes doubled; no other field is. Texts are the Latin-1 characters
// of the sources' bytes in UTF-8, and a text that begins with "=", "+", "-",
// "@", TAB or CR is written with a "'" before it, so that no spreadsheet reads
// a name from the sources as a formula. Marks are Y or N; whatever the JSON
// document writes as null is an empty field.
#ifndef QUANTOR_REPORT_CSV_REPORT_H_
#define QUANTOR_REPORT_CSV_REPORT_H_

#include <string>
#include <string_view>

#include "model/measured_application.h"
#include "model/measured_system.h"

namespace quantor {

enum class CsvTable { kProcedures, kFiles, kModules };

// The table `table` of `measured`: its header line alone when the
// measurement did not complete or its main file was not found.
std::string csv_report(const MeasuredApplication& measured, CsvTable table);

// The table `table` of a system: one header line, then the rows of every
// application in order; the procedures gain "resolved_in" after
// "status_text".
std::string csv_system_report(const MeasuredSystem& system, CsvTable table);

// A text field as the table writes it: guarded against formulas and quoted
// when it must be.
std::string csv_text_field(std::string_view bytes);

}  // namespace quantor

#endif  // QUANTOR_REPORT_CSV_REPORT_H_
