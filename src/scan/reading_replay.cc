#include "scan/reading_replay.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/diagnostics.h"
#include "model/exit_status.h"
#include "scan/file_analyser.h"
#include "scan/read_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

// What the readings need of the run. The names of the procedures are taken
// from the procedures table when first needed: by then the table is complete.
ReadingInputs inputs_of(ModuleReadings& readings, RunState& state) {
  if (readings.procedure_names.empty()) {
    for (const ProcedureRecord& row : state.procedures.rows())
      readings.procedure_names.insert(header_key(row.procedure_name));
  }
  return ReadingInputs{state.platform, state.weights, state.options.keep_messages,
                       readings.procedure_names};
}

}  // namespace

ModuleReadings::ModuleReadings() = default;
ModuleReadings::~ModuleReadings() = default;

void read_modules_ahead(ModuleReadings& readings, RunState& state,
                        const std::vector<std::string>& file_names, unsigned threads,
                        std::size_t part_bytes) {
  if (threads < 2 || file_names.empty()) return;
  readings.ahead = std::make_unique<ReadAhead>(inputs_of(readings, state), file_names, threads,
                                               part_bytes == 0 ? kDefaultPartBytes : part_bytes);
}

const ModuleReading& module_reading(ModuleReadings& readings, RunState& state) {
  auto& slot = readings.by_file[state.names.source_file_name];
  if (!slot && readings.ahead) slot = readings.ahead->take(state.names.source_file_name);
  if (!slot) slot = read_module(inputs_of(readings, state), state.names.source_file_name);
  if (!slot) slot = std::make_unique<ModuleReading>();  // cannot be: the file opened for its scan
  return *slot;
}

const ReadingMark* find_header_mark(const ModuleReading& reading, const std::string& name) {
  if (compare(name, kMainProcedureName) == 0)
    return reading.code_line ? &*reading.code_line : nullptr;
  auto found = reading.headers.find(header_key(name));
  return found == reading.headers.end() ? nullptr : &found->second;
}

namespace {

// Writes what the reader wrote between two points of `reading`: its output
// from byte `output_from` to `output_end` and the message lines between.
void write_between(RunState& state, const ModuleReading& reading, std::size_t output_from,
                   std::size_t output_end, std::size_t messages_from, std::size_t messages_end) {
  state.console.write(
      std::string_view(reading.output).substr(output_from, output_end - output_from));
  state.messages.insert(state.messages.end(),
                        reading.messages.begin() + static_cast<std::ptrdiff_t>(messages_from),
                        reading.messages.begin() + static_cast<std::ptrdiff_t>(messages_end));
}

}  // namespace

void resume_at(RunState& state, const ModuleReading& reading, const ReadingMark& mark) {
  write_between(state, reading, 0, mark.output_end, 0, mark.messages_end);
  state.add_effort(mark.effort_parts);
  if (mark.generated) state.reader.generated_flag = 'Y';
  state.reader.source_file = mark.source_file;
  state.reader.include_file = mark.include_file;
  state.reader.include_flag = mark.include_flag;
}

void replay_count(RunState& state, const ModuleReading& reading, const ReadingMark& mark) {
  const CountedProcedure& counted = *mark.counted;
  state.add_effort(mark.effort_parts);
  // Writes and adds what the count wrote and added after the last point
  // replayed, up to the given one.
  std::size_t output_from = 0;
  std::size_t messages_from = 0;
  EffortBreakdown parts_from;
  auto replay_to = [&](std::size_t output_end, std::size_t messages_end,
                       const EffortBreakdown& parts) {
    write_between(state, reading, output_from, output_end, messages_from, messages_end);
    state.add_effort(parts.since(parts_from));
    output_from = output_end;
    messages_from = messages_end;
    parts_from = parts;
  };
  replay_to(mark.output_end, mark.messages_end, EffortBreakdown{});
  for (const CountedFile& file : counted.files) {
    replay_to(file.output_end, file.messages_end, file.parts_added);
    state.files.record = file.row;
    add_file_row(state);
  }
  replay_to(counted.output_end, counted.messages_end, counted.parts_added);
  if (counted.fatal) end_run(state.console, "", kExitFatal);

  // The row holds no counts yet, and marks of "N": the counted figures go
  // onto it.
  ProcedureRecord& row = state.procedures.record;
  row.figures.add(counted.counters);
  row.figures.generated_mark = counted.generated ? 'Y' : 'N';
}

}  // namespace quantor
