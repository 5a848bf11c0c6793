// Measurements built by hand for the tests of what is made from them.
#ifndef QUANTOR_TESTS_MEASUREMENT_FIXTURE_H_
#define QUANTOR_TESTS_MEASUREMENT_FIXTURE_H_

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/measured_application.h"

namespace quantor::testing {

// The figures of module `module_file` in `measured`, added with the next
// module number when the measurement has none of that file yet.
inline ModuleFigures& module_of(MeasuredApplication& measured, const std::string& module_file) {
  auto module = std::find_if(measured.modules.begin(), measured.modules.end(),
                             [&](const ModuleFigures& m) { return m.module_file == module_file; });
  if (module != measured.modules.end()) return *module;
  ModuleFigures& added = measured.modules.emplace_back();
  added.module_number = static_cast<std::int16_t>(measured.modules.size());
  added.module_file = module_file;
  return added;
}

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_MEASUREMENT_FIXTURE_H_
