#include "scan/module_scanner.h"

#include <cstdint>

#include "driver/diagnostics.h"
#include "driver/exit_status.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/module_readings.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// Reads from the top of the file up to the procedure's header. False when the
// file ends first.
bool read_to_header(RunState& state) {
  const std::string& name = state.procedures.record.procedure_name;
  bool is_main = compare(name, kMainProcedureName) == 0;
  for (;;) {
    next_line(state);
    if (state.end_of_input_flag == 'E') return false;
    if (is_main && is_code_line(state.current_line)) return true;
    if (is_blank(substring(state.current_line, 1, 1))) continue;
    normalise_line(state, 1);
    if (starts_procedure(state.token(1)) && compare(state.label, name) == 0) return true;
  }
}

// Goes to the procedure's header as read_to_header() does, by way of the
// remembered reading of the module: the same messages, points, generated
// flag and reader position.
bool resume_at_header(RunState& state, const ModuleReading& reading, const ReadingMark* mark) {
  resume_at(state, reading, mark ? *mark : reading.end);
  if (mark) return true;
  if (reading.fatal) end_run(state.console, "", kExitFatal);
  state.end_of_input_flag = 'E';
  return false;
}

// The effort of an embedded-code block of `lines` counted lines.
std::int64_t embed_effort(const RunState& state, std::int16_t lines) {
  std::int16_t weight = lines > 20 ? state.weights.line_weight : state.weights.short_embed_weight;
  return static_cast<std::int64_t>(lines) * weight;
}

}  // namespace

void count_procedure(RunState& state, std::int32_t& embed_points, const FileRowAction& file_row) {
  ProcedureRecord& row = state.procedures.record;
  row.line_count = 1;
  state.embed_line_counter = 0;
  for (;;) {
    if (state.source_file.at_end(state.error)) return;
    next_line(state);
    if (state.end_of_input_flag == 'E') return;
    if (is_blank(state.current_line)) continue;
    normalise_line(state, 1);  // a count looks at token 1 only
    const std::string& token = state.token(1);
    if (starts_procedure(token)) return;

    count_procedure_line(state);
    if (state.embed_line_counter > 0) {
      state.embed_line_counter = wrap16(state.embed_line_counter + 1);
    }
    bool labelled = !is_blank(state.label);
    if (begins_with(token, "ENDEMBED ")) {
      std::int64_t effort = embed_effort(state, state.embed_line_counter);
      add32(state.effort_points, effort);
      add32(embed_points, effort);
      state.embed_line_counter = 0;
    } else if (begins_with(token, "EMBED(")) {
      add32(row.embedded_block_count, 1);
      state.embed_line_counter = 1;
    } else if (begins_with(token, "FILE,") && labelled) {
      add32(row.file_declaration_count, 1);
      read_file_declaration(state);
      file_row(state);
    } else if (labelled) {
      if (begins_with(token, "ROUTIN")) add32(row.routine_count, 1);
      if (begins_with(token, "SCREEN")) row.screen_mark = 'Y';
      if (begins_with(token, "REPORT")) row.report_mark = 'Y';
    }
  }
}

void scan_procedure(RunState& state) {
  ProcedureRecord& row = state.procedures.record;
  open_source_file(state);
  state.operation_name = "open";
  write_file_error(state);
  if (state.error.code != kNoError) {
    row.procedure_status = state.error.code;
    state.procedures.write_back(state.error);
    return;
  }
  state.end_of_input_flag = ' ';
  state.generated_flag = 'N';
  row.screen_mark = 'N';
  row.report_mark = 'N';

  bool found;
  if (state.reads_modules_plainly()) {
    found = read_to_header(state);
  } else {
    const ModuleReading& reading = module_reading(state);
    const ReadingMark* mark = find_header_mark(reading, row.procedure_name);
    if (mark != nullptr && mark->counted) {
      replay_count(state, reading, *mark);
      close_source_file(state);
      return;
    }
    found = resume_at_header(state, reading, mark);
  }
  if (!found) {
    row.procedure_status = kStatusLabelNotFound;
    state.procedures.write_back(state.error);
    close_source_file(state);
    return;
  }
  std::int32_t embed_points = 0;
  count_procedure(state, embed_points, add_file_row);
  row.generated_mark = state.generated_flag;
  state.procedures.write_back(state.error);
  close_source_file(state);
}

}  // namespace quantor
