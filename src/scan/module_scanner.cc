#include "scan/module_scanner.h"

#include <cstdint>

#include "model/diagnostics.h"
#include "model/exit_status.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/procedure_counter.h"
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
    if (state.reader.at_end_of_input()) return false;
    if (is_main && is_code_line(state.reader.current_line)) return true;
    if (is_blank(substring(state.reader.current_line, 1, 1))) continue;
    normalise_line(state, 1);
    if (starts_procedure(state.token(1)) && compare(state.reader.label, name) == 0) return true;
  }
}

// Goes to the procedure's header as read_to_header() does, by way of the
// remembered reading of the module: the same messages, points, generated
// flag and reader position.
bool resume_at_header(RunState& state, const ModuleReading& reading, const ReadingMark* mark) {
  resume_at(state, reading, mark ? *mark : reading.end);
  if (mark) return true;
  if (reading.fatal) end_run(state.console, "", kExitFatal);
  state.reader.end_of_input_flag = 'E';
  return false;
}

}  // namespace

RowOutcome scan_procedure(RunState& state, ModuleReadings& readings) {
  ProcedureRecord& row = state.procedures.record;
  open_source_file(state);
  state.names.operation_name = "open";
  write_file_error(state);
  if (state.error.code != kNoError) return RowOutcome{state.error.code, row.figures};
  state.reader.end_of_input_flag = ' ';
  state.reader.generated_flag = 'N';
  row.figures.screen_mark = 'N';
  row.figures.report_mark = 'N';

  bool found;
  if (state.reads_modules_plainly()) {
    found = read_to_header(state);
  } else {
    const ModuleReading& reading = module_reading(readings, state);
    const ReadingMark* mark = find_header_mark(reading, row.procedure_name);
    if (mark != nullptr && mark->counted) {
      replay_count(state, reading, *mark);
      close_source_file(state);
      return RowOutcome{kStatusScanned, row.figures};
    }
    found = resume_at_header(state, reading, mark);
  }
  if (!found) {
    close_source_file(state);
    return RowOutcome{kStatusLabelNotFound, row.figures};
  }
  EffortBreakdown embed_parts;  // the scan's own count: not needed apart
  count_procedure(state, {row.figures, state.files.record}, embed_parts,
                  [&state] { add_file_row(state); });
  row.figures.generated_mark = state.reader.generated_flag;
  close_source_file(state);
  return RowOutcome{kStatusScanned, row.figures};
}

}  // namespace quantor
