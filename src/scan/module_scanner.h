// The module scanner: measures one procedure in its module file.
#ifndef QUANTOR_SCAN_MODULE_SCANNER_H_
#define QUANTOR_SCAN_MODULE_SCANNER_H_

#include <cstdint>
#include <functional>

#include "model/run_state.h"

namespace quantor {

// What a count does with each labelled FILE declaration once it has read it
// into the files-table record: add_file_row() when the count is the scan's
// own.
using FileRowAction = std::function<void(RunState&)>;

// Counts the lines of the procedure whose header is the line delivered last,
// into the procedures-table record, up to the next procedure header or the
// end of the file. Adds the effort of every embedded-code block it closes to
// the effort points and to `embed_points` (32-bit sums). Reads every labelled
// FILE declaration and hands it to `file_row`.
void count_procedure(RunState& state, std::int32_t& embed_points, const FileRowAction& file_row);

// Requires the procedures-table record to hold the current row and the source
// file name to name its module file. Opens the file (a failed open writes the
// file-error line and makes the error code the row's status), reads it from the
// top to the procedure's header (the CODE line for " Main"; status 98 when
// there is none), counts the procedure's lines up to the next procedure header
// or the end of the file, writes the row back and closes the file.
void scan_procedure(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_MODULE_SCANNER_H_
