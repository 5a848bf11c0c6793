// The declarations reading of Windows-era sources: before anything is
// measured, the application's MAPs and global classes are read once,
// silently, into the modules and procedures tables.
#ifndef QUANTOR_MODERN_DECLARATIONS_H_
#define QUANTOR_MODERN_DECLARATIONS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "model/run_state.h"

namespace quantor {

// A module as a MODULE('...') entry names it: the module file as it is
// stored (upper case, at most 63 characters, not padded) and the status of
// the rows it declares (0 a source module, 97 internal, 99 no source).
struct ModuleEntry {
  std::string file;
  std::int16_t status = kStatusScanned;
};

// Where a module entry stands, and so how a name without extension is taken.
enum class EntryPlace {
  kMap,             // in a MAP: NAME.CLW when that file opens, else no source
  kClassAttribute,  // a CLASS's MODULE attribute: always NAME.CLW
};

// The module named by the MODULE( entry of `line` (upper case): the text
// between the first quote after "MODULE(" and the next one (with no closing
// quote, the rest of the line without trailing blanks). %CLAPFX%CLA gives 97;
// an empty name, one beginning with "%" or holding a blank, or an extension
// other than CLW, CLA or INC give 99. Reads the platform (for a name without
// extension in a MAP) only.
ModuleEntry module_entry(RunState& state, std::string_view line, EntryPlace place);

// Requires the source file name to name the main file. Adds module row 1
// (the main file), reads the main file's first MAP, then every source module
// from its top to its end (the main file first, then in module-number order,
// with the modules added on the way): every MAP, and every global class with
// methods. Appends the " Main" row last. Writes nothing but the fatal stop of
// a full procedures table; adds no points.
// Changes the modules and procedures tables, module_counter, reader, names
// and error.
void read_declarations(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_MODERN_DECLARATIONS_H_
