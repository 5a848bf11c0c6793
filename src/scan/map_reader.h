// The main program's MAP reader: builds the modules table (row 1 is the main
// program file) and one procedures-table row per prototype, in MAP order.
#ifndef QUANTOR_SCAN_MAP_READER_H_
#define QUANTOR_SCAN_MAP_READER_H_

#include "model/run_state.h"

namespace quantor {

// The width of a module file name as the MAP reader forms it (blank padded).
constexpr std::size_t kModuleNameWidth = 18;

// Requires the source file open on the main program file. Adds row 1 of the
// modules table (directory prefix, name part and ".CLA", padded to 18), finds
// the MAP and reads it: one modules row per MODULE entry, one procedures row per
// prototype with status 0, 97 (module %CLAPFX%CLA) or 99 (other modules named
// with "%"). Returns after the line that closes the MAP, or at the end of the
// file. A failed procedures append or an end of input met inside the MAP is a
// fatal stop.
// Reads reader (the open source file) and names.directory_prefix and
// names.name_part; changes the modules and procedures tables, module_counter
// and reader.
void read_map(RunState& state);

// Appends the " Main" row (module 1), the row of the main program's own code,
// after the rows of the MAP. A failed append is a fatal stop.
// Changes the procedures table.
void append_main_row(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_MAP_READER_H_
