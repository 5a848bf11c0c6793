// The measuring of Windows-era sources: one reading per module file, which
// cuts the file into extents (from a procedure header, a method header or the
// main CODE line to the next one) and counts each extent's lines for the row
// that owns it.
#ifndef QUANTOR_MODERN_MEASURING_H_
#define QUANTOR_MODERN_MEASURING_H_

#include <cstdint>

#include "model/run_state.h"
#include "modern/modern_reader.h"

namespace quantor {

// Requires the source file name to name the file of module `module_number`.
// Reads it once from its top to its end and writes back every status-0 row
// of the module: its figures and marks when an extent belongs to it, status
// 98 when none does, the error code when the file cannot be opened (the
// file-error line is written once). Adds every labelled FILE declaration to
// the files table. Adds the points of the include files it opens and of the
// embedded blocks of owned extents; names each failed include once in
// `failed`. In trace mode every non-blank line is shown as it is cut.
// Changes reader, names, the procedures and files tables, effort_points,
// embed_line_counter, messages and error.
void measure_module(RunState& state, std::int16_t module_number, FailedIncludes& failed);

}  // namespace quantor

#endif  // QUANTOR_MODERN_MEASURING_H_
