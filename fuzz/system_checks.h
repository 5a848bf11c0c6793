// The system mode of the application fuzzer: the applications that one
// input makes, measured together with --system and each on its own.
#ifndef QUANTOR_FUZZ_SYSTEM_CHECKS_H_
#define QUANTOR_FUZZ_SYSTEM_CHECKS_H_

#include <string_view>

#include "driver/run.h"

namespace quantor::fuzzing {

// Whether `input` is one of the system mode (it begins with kSystemMark).
bool is_system_input(std::string_view input);

// Measures the system of `input`, as text and as a JSON document, and each
// of its applications on its own in its folder, and checks (ending the
// fuzzer when one fails):
// - every application's section of the text report is its own run, byte for
//   byte but for the processing time, and its document in the system's is
//   its own run's document but for the members that only a system sets;
// - every resolved import is a library row, resolved in another application
//   of the system that has a row of its name that is not one; the
//   applications' and the system's counts of them, and of the links, agree;
// - each application's points in the system are its points before the
//   scaling less the weight of its resolved imports, scaled by its own
//   files, and the system's points are their sum;
// - the system's procedures are the rows of its completed applications less
//   the resolved imports;
// - the exit status is the highest of the applications'.
void check_system(std::string_view input, const RunOptions& options);

}  // namespace quantor::fuzzing

#endif  // QUANTOR_FUZZ_SYSTEM_CHECKS_H_
