// The processing of a --modern run, from the main file's first open to the
// last measured module: the declarations reading, then the rows walked in
// table order, each module measured in one reading at its first status-0 row.
#ifndef QUANTOR_MODERN_MODERN_RUN_H_
#define QUANTOR_MODERN_MODERN_RUN_H_

#include "model/run_state.h"

namespace quantor {

// The extension of a Windows-era main file, which takes the place of any other.
constexpr char kModernExtension[] = ".CLW";

// Requires the source file name to name the main file. Opens it (writing the
// file-error line when it cannot be opened), reads the declarations, and
// writes every row's progress line, measuring each module at its first
// status-0 row. Returns whether the main file opened.
// Changes the tables, reader, names, effort_points, messages and error.
bool process_modern(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_MODERN_MODERN_RUN_H_
