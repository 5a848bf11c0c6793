// The FILE declaration analyser, and the line counters that it keeps for the
// procedure being measured.
#ifndef QUANTOR_SCAN_FILE_ANALYSER_H_
#define QUANTOR_SCAN_FILE_ANALYSER_H_

#include "model/run_state.h"

namespace quantor {

// Counts the current (normalised, non-blank) line for the procedures-table
// record: the include count when the line is the first of a just-opened include
// file, the line count, a comment line when token 1 is "!", its length without
// trailing blanks as text length, and the characters after its first "!" as
// comment length.
void count_procedure_line(RunState& state);

// Requires the FILE header line as the current line, normalised. Reads the
// declaration up to the line that closes it (or the end of the source file),
// counting its lines for the procedure, into the files-table record: the
// label, the driver name and the counts of keys, memos, fields, strings,
// other fields and groups.
void read_file_declaration(RunState& state);

// Appends the files-table record as a row. A failed append is a fatal stop.
void add_file_row(RunState& state);

// read_file_declaration(), then add_file_row().
void analyse_file_declaration(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_FILE_ANALYSER_H_
