#include "modern/modern_run.h"

#include <unordered_set>

#include "model/diagnostics.h"
#include "modern/declarations.h"
#include "modern/measuring.h"
#include "modern/modern_reader.h"

namespace quantor {

bool process_modern(RunState& state) {
  TextFile main_file;
  main_file.open(state.names.source_file_name, state.platform, state.error);
  state.names.operation_name = "open";
  write_file_error(state);
  const bool opened = state.error.code == kNoError;
  if (opened) main_file.close(state.error);

  read_declarations(state);

  FailedIncludes failed;
  std::unordered_set<std::int16_t> measured;
  std::size_t n = state.procedures.count();
  for (std::size_t row_index = 1; row_index <= n; ++row_index) {
    state.procedures.fetch(row_index, state.error);
    const std::int16_t module = state.procedures.record.module_number;
    state.modules.record.module_number = module;
    state.modules.fetch_by_module_number(state.error);
    if (state.error.code != kNoError) fatal_error(state, "internal err srcmod");
    state.names.source_file_name = state.modules.record.module_file;
    write_progress_line(state);
    if (state.procedures.record.procedure_status != kStatusScanned) continue;
    if (!measured.insert(module).second) continue;
    measure_module(state, module, failed);
  }
  return opened;
}

}  // namespace quantor
