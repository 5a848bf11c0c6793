/*
 * Writes the run's messages and progress line, and ends the run early when it must. Message lines
 * pass through write_message_line, which prints them and, if the options ask, records them. Fatal
 * stops go through end_run, which throws RunEnded, so code after such a call is not reached. File
 * names, the operation name and the error must be set in the state before the calls that print
 * them.
 */
#include "model/diagnostics.h"

#include <string>
#include <utility>

#include "model/exit_status.h"
#include "text/text.h"

namespace quantor {

void end_run(Console& console, std::string_view message, int status) {
  console.write(message);
  // Flushed first, since nothing here runs once the throw unwinds.
  console.flush();
  throw RunEnded{status};
}

void write_message_line(ReadingState& state, std::string line) {
  state.console.write(line + "\r\n");
  if (state.options.keep_messages) state.messages.push_back(std::move(line));
}

void write_file_error(ReadingState& state) {
  if (state.error.code == kNoError) return;
  std::string line = state.names.source_file_name;
  line += ':';
  line += state.names.operation_name;
  line += '=';
  line += state.error.text;
  write_message_line(state, std::move(line));
}

void write_message(ReadingState& state, std::string_view first, std::string_view second) {
  std::string line(first);
  line += ' ';
  line += trim(skip_white_space(second));
  write_message_line(state, std::move(line));
}

void fatal_stop(ReadingState& state) {
  constexpr char kFatalError[] = "Fatal error";
  // Recorded directly, because write_message_line would add a CR LF.
  if (state.options.keep_messages) state.messages.emplace_back(kFatalError);
  end_run(state.console, kFatalError, kExitFatal);
}

void fatal_error(ReadingState& state, std::string_view first) {
  write_message(state, first, state.error.text);
  fatal_stop(state);
}

void write_progress_line(RunState& state) {
  std::string line;
  // The fixed pieces need at most 31 bytes, with a 16-bit number taking up to six, so 48 leaves
  // room.
  line.reserve(48 + state.procedures.record.procedure_name.size() +
               state.modules.record.module_file.size());
  line += "mod=";
  line += state.procedures.record.procedure_name;
  line += ' ';
  line += number_text(state.procedures.record.module_number);
  line += ' ';
  line += state.modules.record.module_file;
  line += std::string(18, ' ');
  line += '\r';
  state.console.write(line);
  state.console.progress_line_written();
}

void trace_pause(ReadingState& state) {
  state.console.flush();
  if (state.platform.read_key() != Key::kEscape) return;
  if (state.platform.ask_end_run()) {
    state.console.flush();
    throw RunEnded{kExitFatal};
  }
}

}  // namespace quantor
