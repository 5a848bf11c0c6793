#include "modern/measure_ahead.h"

#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "model/diagnostics.h"
#include "scan/file_analyser.h"
#include "text/console.h"
#include "text/text.h"

namespace quantor {

// What a reading made ahead wrote and found.
struct MeasureAhead::Made {
  // A files-table row, and the message lines written before the reading read it.
  struct FileRow {
    std::size_t messages_before = 0;
    FileRecord row;
  };
  struct RowOutcome {
    std::size_t position = 0;
    std::int16_t status = kStatusScanned;
    ProcedureRecord figures;  // when the status is 0
  };
  std::vector<std::string> messages;  // every line the reading wrote, in order
  std::vector<std::pair<std::size_t, std::string>> failed_includes;  // message index, name
  std::vector<FileRow> files;
  std::vector<RowOutcome> rows;
  std::int32_t points = 0;
  bool fatal = false;  // the last message is the fatal stop's
};

namespace {

// Keeps what a reading made ahead hands over.
class KeepingSink : public MeasureSink {
 public:
  KeepingSink(std::vector<std::pair<std::size_t, FileRecord>>& files,
              std::vector<std::pair<std::size_t, ProcedureRecord>>& rows)
      : files_(files), rows_(rows) {}
  void file_row(RunState& state) override {
    files_.emplace_back(state.messages.size(), state.files.record);
  }
  void row_status(RunState&, std::size_t position, std::int16_t status) override {
    ProcedureRecord outcome;
    outcome.procedure_status = status;
    rows_.emplace_back(position, outcome);
  }
  void row_figures(RunState&, std::size_t position, const ProcedureRecord& f) override {
    rows_.emplace_back(position, f);
  }

 private:
  std::vector<std::pair<std::size_t, FileRecord>>& files_;
  std::vector<std::pair<std::size_t, ProcedureRecord>>& rows_;
};

// The console of a reading made ahead: its lines are kept as messages.
class DiscardingConsole : public Console {
 public:
  void write(std::string_view) override {}
};

}  // namespace

MeasureAhead::MeasureAhead(const RunState& state, const std::vector<ModuleJob>& jobs,
                           unsigned threads)
    : platform_(state.platform),
      weights_(state.weights),
      jobs_(jobs),
      states_(jobs.size(), JobState::kWaiting),
      made_(jobs.size()) {
  try {
    for (unsigned t = 0; t < threads && t < jobs.size(); ++t)
      workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer workers than asked for: the walk reads what they leave.
  }
}

MeasureAhead::~MeasureAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_)
    worker.join();
}

void MeasureAhead::work() {
  for (;;) {
    std::size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (next_ < jobs_.size() && states_[next_] != JobState::kWaiting)
        ++next_;
      if (stopping_ || next_ == jobs_.size()) return;
      index = next_++;
      states_[index] = JobState::kBegun;
    }
    std::unique_ptr<Made> made;
    try {
      made = make(index);
    } catch (const std::bad_alloc&) {
      made.reset();  // the walk reads the module itself and meets the shortage there
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      made_[index] = std::move(made);
      states_[index] = JobState::kDone;
    }
    done_.notify_all();
  }
}

std::unique_ptr<MeasureAhead::Made> MeasureAhead::make(std::size_t index) {
  auto made = std::make_unique<Made>();
  DiscardingConsole console;
  RunState scratch(console, platform_);
  scratch.weights = weights_;
  scratch.options.keep_messages = true;
  FailedIncludes failed;
  failed.told = &made->failed_includes;
  std::vector<std::pair<std::size_t, FileRecord>> files;
  std::vector<std::pair<std::size_t, ProcedureRecord>> rows;
  KeepingSink sink(files, rows);
  try {
    measure_module(scratch, jobs_[index], failed, sink);
  } catch (const RunEnded&) {
    made->fatal = true;
  }
  made->messages = std::move(scratch.messages);
  for (auto& [messages_before, row] : files)
    made->files.push_back(Made::FileRow{messages_before, std::move(row)});
  for (auto& [position, figures] : rows)
    made->rows.push_back(Made::RowOutcome{position, figures.procedure_status, figures});
  made->points = scratch.effort_points;
  return made;
}

void MeasureAhead::measure(RunState& state, std::size_t index, FailedIncludes& failed) {
  std::unique_ptr<Made> made;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (states_[index] == JobState::kWaiting) {
      states_[index] = JobState::kBegun;
    } else {
      done_.wait(lock, [&] { return states_[index] == JobState::kDone; });
      made = std::move(made_[index]);
    }
  }
  if (!made) {  // not begun, or not made for want of memory: read it now
    measure_module(state, jobs_[index], failed);
    return;
  }
  // The message lines in order, each file row after the lines written before
  // it was read, and the lines of include files that failed before left out.
  std::size_t file = 0;
  std::size_t failure = 0;
  const std::size_t last = made->messages.size();
  for (std::size_t k = 0; k <= last; ++k) {
    for (; file < made->files.size() && made->files[file].messages_before == k; ++file) {
      state.files.record = made->files[file].row;
      add_file_row(state);
    }
    if (k == last) break;
    if (made->fatal && k + 1 == last) fatal_stop(state);  // its "Fatal error"
    if (failure < made->failed_includes.size() && made->failed_includes[failure].first == k) {
      bool first = failed.names.insert(made->failed_includes[failure].second).second;
      ++failure;
      if (!first) continue;
    }
    write_message_line(state, std::move(made->messages[k]));
  }
  for (const Made::RowOutcome& row : made->rows) {
    if (row.status != kStatusScanned) {
      state.procedures.fetch(row.position, state.error);
      state.procedures.record.procedure_status = row.status;
      state.procedures.write_back(state.error);
    } else {
      write_row_figures(state, row.position, row.figures);
    }
  }
  add32(state.effort_points, made->points);
}

}  // namespace quantor
