// The FILE declaration analyser: reads a labelled FILE declaration into the
// files-table record, counting its lines for the procedure being measured.
#ifndef QUANTOR_SCAN_FILE_ANALYSER_H_
#define QUANTOR_SCAN_FILE_ANALYSER_H_

#include "model/run_state.h"

namespace quantor {

// Requires the FILE header line as the current line, normalised. Reads the
// declaration up to the line that closes it (or the end of the source file),
// counting its lines for the procedure, into the files-table record: the
// label, the driver name and the counts of keys, memos, fields, strings,
// other fields and groups.
// Changes reader (through the source reader), the files-table and
// procedures-table records, effort_points and messages.
void read_file_declaration(RunState& state);

// Appends the files-table record as a row. A failed append is a fatal stop.
// Changes the files table and error.
void add_file_row(RunState& state);

// read_file_declaration(), then add_file_row().
void analyse_file_declaration(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_FILE_ANALYSER_H_
