// Message lines, the fatal stop and the run control that ends a run at once,
// the progress line and the trace pause.
#ifndef QUANTOR_MODEL_DIAGNOSTICS_H_
#define QUANTOR_MODEL_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "model/run_state.h"

namespace quantor {

// Thrown to end the run at once with `status`, after everything that was to be
// written has been written. Only the run flow's entry point catches it (and a
// reading made on a worker thread, which keeps where its run would end).
struct RunEnded {
  int status;
};

// Writes `message` as the last output of the run and ends it with `status`.
[[noreturn]] void end_run(Console& console, std::string_view message, int status);

// Every message line goes through here: writes `line` and CR LF, and records
// `line` in the run's messages.
// Reads options.keep_messages; changes messages.
void write_message_line(ReadingState& state, std::string line);

// When the error code is not 0, writes the file-error line: the source file
// name, ":", the operation name, "=", the whole 80-character error text, CR LF
// (a message line).
// Reads error, names.source_file_name and names.operation_name.
void write_file_error(ReadingState& state);

// Writes `first` exactly as given, one blank, `second` without its leading
// white space and trailing blanks, and CR LF (a message line).
void write_message(ReadingState& state, std::string_view first, std::string_view second);

// Writes "Fatal error" (no line end) as the last output, records it as the
// last message, and ends the run with status 6.
// Changes messages.
[[noreturn]] void fatal_stop(ReadingState& state);

// write_message(first, error text), then the fatal stop.
[[noreturn]] void fatal_error(ReadingState& state, std::string_view first);

// The progress line of the procedures-table record: "mod=", the procedure
// name, a blank, the module number, a blank, the module file as stored (from
// the modules-table record), 18 blanks and a CR alone.
// Reads the procedures-table and modules-table records.
void write_progress_line(RunState& state);

// The pause after a trace block: waits for one key; Esc opens the stop prompt,
// where ending the run ends it with status 6. Without a terminal it returns
// at once.
// Reads the platform's keyboard only.
void trace_pause(ReadingState& state);

}  // namespace quantor

#endif  // QUANTOR_MODEL_DIAGNOSTICS_H_
