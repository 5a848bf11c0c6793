// The second report section: one line per FILE declaration, sorted by label,
// and totals; or a notice when the application declares no files.
#ifndef QUANTOR_REPORT_FILES_TABLE_H_
#define QUANTOR_REPORT_FILES_TABLE_H_

#include <string>

#include "model/measured_application.h"
#include "text/console.h"

namespace quantor {

// The line of one files-table row, without its line end.
std::string file_line(const FileRecord& row);

// The totals line, without its line end.
std::string file_totals_line(const FileTotals& totals);

// Writes CR LF, then the no-files notice, or the heading, one line per files
// row of `measured` in its order, the dashes and the totals line (ending in
// CR LF LF) to `out`.
void write_files_table(const MeasuredApplication& measured, Console& out);

}  // namespace quantor

#endif  // QUANTOR_REPORT_FILES_TABLE_H_
