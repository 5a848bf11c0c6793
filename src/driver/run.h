// The run flow: from the command line to the end of the report.
#ifndef QUANTOR_DRIVER_RUN_H_
#define QUANTOR_DRIVER_RUN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/effort.h"
#include "text/console.h"
#include "text/platform.h"

namespace quantor {

// The banner that opens every run: two lines, each ending in CR LF.
std::string banner();

// Internal choices of a run that do not change what it writes.
struct RunOptions {
  // Read every module from its top for every procedure, as the rules describe
  // the reading, instead of replaying what an earlier reading of the same
  // module delivered, and deliver every line through the line reader's full
  // path, without its shortcut for plain lines. Trace mode always reads the
  // modules this way.
  bool plain_module_reads = false;
  // Threads that read module files ahead of their scans: 0 for one per
  // hardware thread (at most 8), 1 for none.
  unsigned reading_threads = 0;
  // The threads read a module file longer than two parts in parts of about
  // this many bytes, each from a procedure header on: 0 for the default.
  std::size_t reading_part_bytes = 0;
  // When set, called after a run whose report was completed with what raised
  // the effort points and the points before the scaling by the number of
  // files (tests check that the two agree).
  std::function<void(const EffortBreakdown& parts, std::int32_t points_before_scaling)> effort_seen;
};

// Runs the program on the command-line `words` (the arguments, without the
// program's name), reading through `platform` and writing everything to
// `console`; a hint for the user that is no part of the output goes to
// `errors` (standard error), when given. Returns the exit status: 0 when the application was
// measured, 2 after a command-line error or when the main program file cannot be opened, 6 after a
// fatal stop or when the run is ended at a trace pause.
int run(const std::vector<std::string>& words, Platform& platform, Console& console,
        const RunOptions& options = {}, Console* errors = nullptr);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_RUN_H_
