#include "modern/modern_run.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/diagnostics.h"
#include "modern/declarations.h"
#include "modern/measure_ahead.h"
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

  // Each module is measured in one reading, at its first status-0 row; the
  // readings are made ahead on worker threads unless the run reads plainly
  // (as asked, or in trace mode, whose pauses follow the lines as they are read).
  const std::vector<ModuleJob> jobs = module_jobs(state);
  std::unordered_map<std::int16_t, std::size_t> job_of_module;
  for (std::size_t i = 0; i < jobs.size(); ++i)
    job_of_module.emplace(jobs[i].module_number, i);
  std::unique_ptr<MeasureAhead> ahead;
  if (!state.reads_modules_plainly() && state.options.reading_threads >= 2) {
    ahead = std::make_unique<MeasureAhead>(state, jobs, state.options.reading_threads,
                                           state.options.reading_part_bytes);
  }

  OnceMessages once;
  std::unordered_set<std::int16_t> measured;
  std::size_t n = state.procedures.count();
  for (std::size_t row_index = 1; row_index <= n; ++row_index) {
    begin_row(state, row_index);
    const std::int16_t module = state.procedures.record.module_number;
    if (state.procedures.record.procedure_status != kStatusScanned) continue;
    if (!measured.insert(module).second) continue;
    std::size_t job = job_of_module.at(module);
    if (ahead) {
      ahead->measure(state, job, once);
    } else {
      measure_module(state, jobs[job], once);
    }
  }
  return opened;
}

}  // namespace quantor
