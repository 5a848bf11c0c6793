// The second report section: one line per FILE declaration, sorted by label,
// and totals; or a notice when the application declares no files.
#ifndef QUANTOR_REPORT_FILES_TABLE_H_
#define QUANTOR_REPORT_FILES_TABLE_H_

#include <string>

#include "model/run_state.h"

namespace quantor {

// The line of one files-table row, without its line end.
std::string file_line(const FileRecord& row);

// The totals line, without its line end.
// Reads totals.files.
std::string file_totals_line(const RunState& state);

// Sorts the files table by label and writes CR LF, then the no-files notice,
// or the heading, one line per row, the dashes and the totals line (ending in
// CR LF LF). Sets the listed file count and the file totals.
// Changes the files table (its order) and totals.files.
void write_files_table(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_REPORT_FILES_TABLE_H_
