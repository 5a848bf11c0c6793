/*
 * Measures modules whole but hands their results out row by row. read_declarations() has to come
 * first: it fills the job list, the module-to-job map and, with two or more reading threads and no
 * plain reading, starts the measuring ahead. measure_row() then finds the row's job, measures it
 * and keeps the outcomes of the module's other rows until their positions are asked for.
 */
#include "modern/modern_run.h"

#include <utility>

#include "model/diagnostics.h"
#include "modern/declarations.h"
#include "modern/measure_ahead.h"

namespace quantor {

// Constructor and destructor are defined here because destroying the unique_ptr needs the complete
// MeasureAhead, which the header only declares.
ModernRun::ModernRun() = default;
ModernRun::~ModernRun() = default;

bool ModernRun::read_declarations(RunState& state) {
  TextFile main_file;
  main_file.open(state.names.source_file_name, state.platform, state.error);
  state.names.operation_name = "open";
  write_file_error(state);
  // Taken before close(), which is handed the same state.error.
  const bool opened = state.error.code == kNoError;
  if (opened) main_file.close(state.error);

  const DeclarationsRead declarations = quantor::read_declarations(state, &part_starts_);

  jobs_ = module_jobs(state, declarations.main_equates);
  for (std::size_t i = 0; i < jobs_.size(); ++i)
    job_of_module_.emplace(jobs_[i].module_number, i);
  if (!state.reads_modules_plainly() && state.options.reading_threads >= 2) {
    ahead_ = std::make_unique<MeasureAhead>(state.platform, state.weights, jobs_,
                                            state.options.reading_threads,
                                            state.options.reading_part_bytes, &part_starts_);
  }
  return opened;
}

RowOutcome ModernRun::measure_row(RunState& state, std::size_t position) {
  auto kept = kept_.find(position);
  if (kept != kept_.end()) {
    RowOutcome outcome = kept->second;
    kept_.erase(kept);
    return outcome;
  }
  // at() throws std::out_of_range for a module number that has no job.
  const std::size_t job = job_of_module_.at(state.procedures.record.module_number);
  std::vector<RowOutcome> outcomes;
  if (ahead_) {
    outcomes = ahead_->measure(state, job, once_);
  } else {
    FilesTableSink files(state);
    outcomes = measure_module(state, jobs_[job], once_, files);
  }
  RowOutcome mine;
  // Outcomes pair with the job's rows by index; if none belongs to `position`, the default
  // RowOutcome is returned.
  for (std::size_t i = 0; i < jobs_[job].rows.size() && i < outcomes.size(); ++i) {
    const std::size_t row = jobs_[job].rows[i].position;
    if (row == position) {
      mine = outcomes[i];
    } else {
      kept_.emplace(row, outcomes[i]);
    }
  }
  return mine;
}

}  // namespace quantor
