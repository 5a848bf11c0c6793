// The line counters of the procedure being measured: what one counted line
// adds to the procedures-table record. Both the procedure count and the FILE
// analyser (whose declaration lines count for the procedure) count with it.
#ifndef QUANTOR_SCAN_LINE_COUNTER_H_
#define QUANTOR_SCAN_LINE_COUNTER_H_

#include "model/run_state.h"

namespace quantor {

// Counts the current (normalised, non-blank) line for the procedures-table
// record: the include count when the line is the first of a just-opened include
// file, the line count, a comment line when token 1 is "!", its length without
// trailing blanks as text length, and the characters after its first "!" as
// comment length.
// Reads reader (the include flag, the current line and token 1); changes the
// procedures-table record.
void count_procedure_line(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_LINE_COUNTER_H_
