/*
 * Makes each procedures-table row current together with its module, lets the measurer work on
 * those still at kStatusScanned, and stores the outcome through the table's current record.
 */
#include "driver/row_walk.h"

#include "model/diagnostics.h"

namespace quantor {

void begin_row(RunState& state, std::size_t row_index) {
  state.procedures.fetch(row_index, state.error);
  // The module lookup takes its key from this record, so the number is copied before the fetch.
  state.modules.record.module_number = state.procedures.record.module_number;
  state.modules.fetch_by_module_number(state.error);
  if (state.error.code != kNoError) fatal_error(state, "internal err srcmod");
  state.names.source_file_name = state.modules.record.module_file;
  write_progress_line(state);
}

void walk_rows(RunState& state, RowMeasurer& measurer) {
  const std::size_t n = state.procedures.count();
  for (std::size_t row_index = 1; row_index <= n; ++row_index) {
    begin_row(state, row_index);
    // A skipped row has already had its progress line.
    if (state.procedures.record.procedure_status != kStatusScanned) continue;
    RowOutcome outcome = measurer.measure_row(state, row_index);
    ProcedureRecord& row = state.procedures.record;
    row.procedure_status = outcome.status;
    row.figures = outcome.figures;
    state.procedures.write_back(state.error);
  }
}

}  // namespace quantor
