#include "scan/module_readings.h"

#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/console.h"
#include "text/text.h"

namespace quantor {

namespace {

ReadingMark mark_here(const RunState& state, const StringConsole& console) {
  ReadingMark mark;
  mark.output_end = console.text().size();
  mark.messages_end = state.messages.size();
  mark.effort_points = state.effort_points;
  mark.generated = state.generated_flag == 'Y';
  mark.source_file = state.source_file;
  mark.include_file = state.include_file;
  mark.include_flag = state.include_flag;
  return mark;
}

// Reads the file from its top to its end in a run state of its own, whose
// console keeps what the reader writes.
std::unique_ptr<ModuleReading> read_module(RunState& state,
                                           const std::set<std::string>& procedure_names) {
  auto reading = std::make_unique<ModuleReading>();
  StringConsole console;
  RunState scratch(console, state.platform);
  scratch.weights = state.weights;
  scratch.source_file_name = state.source_file_name;
  open_source_file(scratch);
  scratch.generated_flag = 'N';
  scratch.keep_messages = state.keep_messages;
  std::string label;
  TokenList tokens;
  try {
    for (;;) {
      next_line(scratch);
      if (scratch.end_of_input_flag == 'E') break;
      const std::string& line = scratch.current_line;
      if (!reading->code_line && is_code_line(line)) {
        reading->code_line = mark_here(scratch, console);
      }
      if (is_blank(substring(line, 1, 1))) continue;
      // A header's token 1 begins with PROCED or FUNCTI, so a line that holds
      // neither cannot be one.
      std::string_view text = current_text(scratch);
      if (text.find("PROCED") == std::string_view::npos &&
          text.find("FUNCTI") == std::string_view::npos) {
        continue;
      }
      cut_line(line, label, tokens, 1);
      if (!starts_procedure(tokens[0])) continue;
      std::string key = header_key(label);
      if (procedure_names.count(key) != 0 && reading->headers.find(key) == reading->headers.end()) {
        reading->headers.emplace(std::move(key), mark_here(scratch, console));
      }
    }
  } catch (const RunEnded&) {
    reading->fatal = true;
  }
  reading->end = mark_here(scratch, console);
  reading->output = console.text();
  reading->messages = std::move(scratch.messages);
  close_source_file(scratch);
  return reading;
}

}  // namespace

std::string header_key(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0'))
    --n;
  return std::string(name.substr(0, n));
}

const ModuleReading& module_reading(RunState& state) {
  if (!state.module_readings) {
    state.module_readings = std::make_shared<ModuleReadings>();
    for (const ProcedureRecord& row : state.procedures.rows()) {
      state.module_readings->procedure_names.insert(header_key(row.procedure_name));
    }
  }
  ModuleReadings& readings = *state.module_readings;
  auto& slot = readings.by_file[state.source_file_name];
  if (!slot) slot = read_module(state, readings.procedure_names);
  return *slot;
}

const ReadingMark* find_header_mark(const ModuleReading& reading, const std::string& name) {
  if (compare(name, kMainProcedureName) == 0)
    return reading.code_line ? &*reading.code_line : nullptr;
  auto found = reading.headers.find(header_key(name));
  return found == reading.headers.end() ? nullptr : &found->second;
}

void resume_at(RunState& state, const ModuleReading& reading, const ReadingMark& mark) {
  state.console.write(std::string_view(reading.output).substr(0, mark.output_end));
  state.messages.insert(state.messages.end(), reading.messages.begin(),
                        reading.messages.begin() + static_cast<std::ptrdiff_t>(mark.messages_end));
  add32(state.effort_points, mark.effort_points);
  if (mark.generated) state.generated_flag = 'Y';
  state.source_file = mark.source_file;
  state.include_file = mark.include_file;
  state.include_flag = mark.include_flag;
}

}  // namespace quantor
