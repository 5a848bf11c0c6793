// The run flow: from the command line to the end of the report.
#ifndef QUANTOR_DRIVER_RUN_H_
#define QUANTOR_DRIVER_RUN_H_

#include <string>
#include <vector>

#include "driver/measure.h"
#include "text/console.h"
#include "text/platform.h"

namespace quantor {

// The banner that opens every run: two lines, each ending in CR LF.
std::string banner();

// Runs the program on the command-line `words` (the arguments, without the
// program's name), reading through `platform` and writing everything to
// `console`; a hint for the user that is no part of the output goes to
// `errors` (standard error), when given, and so do the message lines of a CSV run and every
// fault of a comparison. Returns the exit status: 0 when the application was measured, 2 after
// a command-line error or when the main program file cannot be opened, 6 after a fatal stop or
// when the run is ended at a trace pause.
int run(const std::vector<std::string>& words, Platform& platform, Console& console,
        const RunOptions& options = {}, Console* errors = nullptr);

// What a run on `words` writes to standard output, in words for a message
// about a failed write: "the report", "the JSON document", "the page", "the
// CSV table", "the comparison", "the help text" or "the version".
std::string output_name(const std::vector<std::string>& words);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_RUN_H_
