// The applications of a system made from one input of the application
// fuzzer, and the runs of the program on them.
#ifndef QUANTOR_FUZZ_SYSTEM_INPUT_H_
#define QUANTOR_FUZZ_SYSTEM_INPUT_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_run.h"

namespace quantor::fuzzing {

// The byte that begins an input of the system mode.
constexpr char kSystemMark = '\x1D';

using Files = std::vector<std::pair<std::string, std::string>>;  // name, contents

// One application of the system: its folder, the name its main file is
// given on the command line, and its files, named from its folder.
struct SystemMember {
  std::string folder;  // "A/"
  std::string name;    // as the command line writes it, in mixed case
  Files files;
};

struct SystemInput {
  std::vector<SystemMember> members;  // in the order the command line names them
  bool listed = false;                // named through a list file
  bool modern = true;                 // the rule set (--modern)
};

// Cuts an input that begins with kSystemMark (see application_fuzzer.cc)
// into the applications of a system, their main files and modules.
SystemInput cut_system_input(std::string_view input);

// The words of the system's run: --system, the rule set, `format` (when not
// empty) and the applications or the list that names them.
std::vector<std::string> system_words(const SystemInput& system, const char* format);

// Every member's files in its folder, and the list file.
Files system_files(const SystemInput& system);

// Runs the program on `files` in memory, a name being looked for as a file
// system would look for it ("A/./B" is "A/B").
Outcome run_on(const std::vector<std::string>& words, const Files& files,
               const RunOptions& options);

}  // namespace quantor::fuzzing

#endif  // QUANTOR_FUZZ_SYSTEM_INPUT_H_
