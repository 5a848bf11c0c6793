// The declarations reading of Windows-era sources: before anything is
// measured, the application's MAPs and global classes are read once,
// silently, into the modules and procedures tables.
#ifndef QUANTOR_MODERN_DECLARATIONS_H_
#define QUANTOR_MODERN_DECLARATIONS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/run_state.h"
#include "modern/equates.h"
#include "modern/modern_reader.h"

namespace quantor {

// Requires the source file name to name the main file. Adds module row 1
// (the main file), reads the main file's first MAP, then every source module
// from its top to its end (the main file first, then in module-number order,
// with the modules added on the way): every MAP, and every global class with
// methods. Appends the " Main" row last. Writes nothing but the fatal stop of
// a full procedures table; adds no points.
// Changes the modules and procedures tables, module_counter, reader, names
// and error.
//
// Read ahead on worker threads, a long module is read in parts, where
// `part_starts` says (null: in a set of its own); what comes back tells how
// many parts were joined and how many modules were read again in one go
// because their parts did not join, and the EQUATEs of the main file that
// every other module sees (those it delivers before its first procedure
// header or its main CODE line).
struct DeclarationsRead {
  std::size_t joined = 0;
  std::size_t read_again = 0;
  std::shared_ptr<const EquateTable> main_equates;
};
DeclarationsRead read_declarations(RunState& state, ModulePartStarts* part_starts = nullptr);

}  // namespace quantor

#endif  // QUANTOR_MODERN_DECLARATIONS_H_
