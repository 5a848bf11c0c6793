/*
 * Finds a module's file name by binary search, which needs `modules` in ascending number order; a
 * number without an entry, or an empty list, gives nullptr.
 */
#include "model/measured_application.h"

#include <algorithm>

namespace quantor {

const std::string* MeasuredApplication::module_file(std::int16_t number) const {
  auto it = std::lower_bound(modules.begin(), modules.end(), number,
                             [](const ModuleFigures& module, std::int16_t wanted) {
                               return module.module_number < wanted;
                             });
  return it == modules.end() || it->module_number != number ? nullptr : &it->module_file;
}

}  // namespace quantor
