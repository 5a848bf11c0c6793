// What several applications make together as one system: each import matched
// with the application that defines it, the links between the applications,
// the modules outside the system, the names defined more than once, the
// system's files, and the totals and the estimate.
#ifndef QUANTOR_MODEL_SYSTEM_RESOLUTION_H_
#define QUANTOR_MODEL_SYSTEM_RESOLUTION_H_

#include <string_view>
#include <vector>

#include "model/measured_application.h"
#include "model/measured_system.h"

namespace quantor {

// The parts of a module file's name that tell an import: the text after its
// last "\", "/" or ":" up to its last ".", upper-cased, and whether the text
// after that "." is DLL or LIB in any letter case.
struct LibraryName {
  std::string base;
  bool library = false;
};
LibraryName library_name(std::string_view module_file);

// The system of `applications`, in command-line order, each measured as its
// own run measures it (their names are distinct).
MeasuredSystem resolve_system(std::vector<MeasuredApplication> applications, bool modern);

}  // namespace quantor

#endif  // QUANTOR_MODEL_SYSTEM_RESOLUTION_H_
