// Message lines, the fatal stop, the progress line and the trace pause.
#ifndef QUANTOR_DRIVER_DIAGNOSTICS_H_
#define QUANTOR_DRIVER_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "model/run_state.h"

namespace quantor {

// Every message line goes through here: writes `line` and CR LF, and records
// `line` in the run's messages.
void write_message_line(RunState& state, std::string line);

// When the error code is not 0, writes the file-error line: the source file
// name, ":", the operation name, "=", the whole 80-character error text, CR LF
// (a message line).
void write_file_error(RunState& state);

// Writes `first` exactly as given, one blank, `second` without its leading
// white space and trailing blanks, and CR LF (a message line).
void write_message(RunState& state, std::string_view first, std::string_view second);

// Writes "Fatal error" (no line end) as the last output, records it as the
// last message, and ends the run with status 6.
[[noreturn]] void fatal_stop(RunState& state);

// write_message(first, error text), then the fatal stop.
[[noreturn]] void fatal_error(RunState& state, std::string_view first);

// The progress line of the procedures-table record: "mod=", the procedure
// name, a blank, the module number, a blank, the module file as stored (from
// the modules-table record), 18 blanks and a CR alone.
void write_progress_line(RunState& state);

// The pause after a trace block: waits for one key; Esc opens the stop prompt,
// where ending the run ends it with status 6. Without a terminal it returns
// at once.
void trace_pause(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_DIAGNOSTICS_H_
