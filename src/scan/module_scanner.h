// The module scanner: measures one procedure in its module file.
#ifndef QUANTOR_SCAN_MODULE_SCANNER_H_
#define QUANTOR_SCAN_MODULE_SCANNER_H_

#include "model/run_state.h"
#include "scan/reading_replay.h"

namespace quantor {

// Requires the procedures-table record to hold the current row and the source
// file name to name its module file. Opens the file (a failed open writes the
// file-error line and makes the error code the row's status), reads it from the
// top to the procedure's header (the CODE line for " Main"; status 98 when
// there is none), counts the procedure's lines up to the next procedure header
// or the end of the file, closes the file and returns the row's outcome (the
// walk writes it into the row). Unless the run reads its modules plainly, it
// goes by way of the module's reading in `readings` (made when first wanted)
// instead of reading the file itself.
// Reads names.source_file_name, options and weights; changes reader, the
// procedures-table record (as the count's scratch), the files table,
// effort_points and messages.
RowOutcome scan_procedure(RunState& state, ModuleReadings& readings);

}  // namespace quantor

#endif  // QUANTOR_SCAN_MODULE_SCANNER_H_
