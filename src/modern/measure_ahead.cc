#include "modern/measure_ahead.h"

#include <string>
#include <utility>

#include "model/diagnostics.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/read_ahead.h"
#include "text/console.h"
#include "text/text.h"

namespace quantor {

std::vector<std::size_t> measure_part_starts(std::string_view bytes, std::size_t part_bytes) {
  std::string label;
  TokenList tokens;
  return find_part_starts(bytes, part_bytes, [&](std::size_t, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A procedure header in column 1 that the reader delivers as it stands:
    // no control byte, no quote, bar, comment or OMIT to look further at.
    if (line.empty() || line[0] == ' ' || line[0] == '!' ||
        line.find_first_of("'|!\t\x1A") != std::string_view::npos) {
      return false;
    }
    std::string upper_line = upper(line);
    if (begins_with(upper_line, "INCLUDE(") || upper_line.find("OMIT(") != std::string::npos) {
      return false;
    }
    cut_line(fixed_text(upper_line.substr(0, kModernLineWidth), kRecordSize), label, tokens, 1);
    return starts_procedure(tokens[0]) && trim(label).find('.') == std::string_view::npos;
  });
}

// What the reading of a module or of a part of one wrote and found.
struct MeasureAhead::Made {
  // A files-table row, and the message lines written before the reading read it.
  struct FileRow {
    std::size_t messages_before = 0;
    FileRecord row;
  };
  std::vector<std::string> messages;  // every line the reading wrote, in order
  // The messages of `messages` written once per run: their index and key.
  std::vector<std::pair<std::size_t, std::string>> once_messages;
  std::vector<FileRow> files;
  // Every row of the module, in the job's order: its status, and its figures
  // when the status is 0.
  std::vector<ProcedureRecord> rows;
  std::int32_t points = 0;
  bool fatal = false;  // the last message is the fatal stop's
  PartEnding ending;
};

namespace {

// Keeps what a reading made ahead hands over.
class KeepingSink : public MeasureSink {
 public:
  explicit KeepingSink(MeasureAhead::Made& made) : made_(made) {}
  void file_row(RunState& state) override {
    made_.files.push_back(MeasureAhead::Made::FileRow{state.messages.size(), state.files.record});
  }
  void row_status(RunState&, std::size_t, std::int16_t status) override {
    ProcedureRecord outcome;
    outcome.procedure_status = status;
    made_.rows.push_back(outcome);
  }
  void row_figures(RunState&, std::size_t, const ProcedureRecord& f) override {
    made_.rows.push_back(f);
  }

 private:
  MeasureAhead::Made& made_;
};

// Adds the reading of the part after `made`, which began where `made`
// stopped, to `made`.
void append_part(MeasureAhead::Made& made, MeasureAhead::Made&& next) {
  const std::size_t before = made.messages.size();
  for (auto& once : next.once_messages)
    made.once_messages.emplace_back(once.first + before, std::move(once.second));
  for (auto& file : next.files)
    made.files.push_back(
        MeasureAhead::Made::FileRow{file.messages_before + before, std::move(file.row)});
  made.messages.insert(made.messages.end(), std::make_move_iterator(next.messages.begin()),
                       std::make_move_iterator(next.messages.end()));
  for (std::size_t i = 0; i < made.rows.size() && i < next.rows.size(); ++i) {
    ProcedureRecord& row = made.rows[i];
    const ProcedureRecord& more = next.rows[i];
    if (more.procedure_status != kStatusScanned) continue;
    if (row.procedure_status != kStatusScanned) {
      row = more;
      continue;
    }
    add32(row.line_count, more.line_count);
    add32(row.comment_line_count, more.comment_line_count);
    add32(row.text_length, more.text_length);
    add32(row.comment_length, more.comment_length);
    add32(row.embedded_block_count, more.embedded_block_count);
    add32(row.file_declaration_count, more.file_declaration_count);
    add32(row.include_count, more.include_count);
    add32(row.routine_count, more.routine_count);
    if (more.screen_mark == 'Y') row.screen_mark = 'Y';
    if (more.report_mark == 'Y') row.report_mark = 'Y';
    if (more.generated_mark == 'Y') row.generated_mark = 'Y';
  }
  add32(made.points, next.points);
  made.fatal = next.fatal;
}

}  // namespace

MeasureAhead::MeasureAhead(const RunState& state, const std::vector<ModuleJob>& jobs,
                           unsigned threads, std::size_t part_bytes)
    : platform_(state.platform), weights_(state.weights), jobs_(jobs), starts_(jobs.size()) {
  if (part_bytes == 0) part_bytes = kDefaultPartBytes;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    // The declarations reading has read every source module: these bytes
    // come from the run's file cache.
    std::shared_ptr<const std::string> bytes;
    if (platform_.read_shared(jobs[j].file, bytes) == kNoError && bytes) {
      starts_[j] = measure_part_starts(*bytes, part_bytes);
    }
    first_item_.push_back(items_.size());
    for (std::size_t p = 0; p <= starts_[j].size(); ++p)
      items_.push_back(Item{j, p});
  }
  work_ =
      std::make_unique<WorkAhead<Made>>([this](std::size_t i) { return make(items_[i]); }, threads);
  for (std::size_t i = 0; i < items_.size(); ++i)
    work_->add();
}

MeasureAhead::~MeasureAhead() = default;

MeasureAhead::Made MeasureAhead::make(const Item& item) {
  Made made;
  DiscardingConsole console;
  RunState scratch(console, platform_);
  scratch.weights = weights_;
  scratch.options.keep_messages = true;
  OnceMessages once;
  once.noted = &made.once_messages;
  KeepingSink sink(made);
  const std::vector<std::size_t>& starts = starts_[item.job];
  MeasurePart part{item.part == 0 ? 0 : starts[item.part - 1], starts.empty() ? nullptr : &starts};
  try {
    measure_module_part(scratch, jobs_[item.job], part, once, sink, made.ending);
  } catch (const RunEnded&) {
    made.fatal = true;
  }
  made.messages = std::move(scratch.messages);
  made.points = scratch.effort_points;
  return made;
}

void MeasureAhead::measure(RunState& state, std::size_t index, OnceMessages& once) {
  const std::size_t first = first_item_[index];
  Made made = work_->take(first);
  // The later parts, joined where the reading before reached them as they
  // began; the first part alone when the file did not open.
  bool joined = true;
  bool opened = made.rows.empty() || made.rows.front().procedure_status == kStatusScanned ||
                made.rows.front().procedure_status == kStatusLabelNotFound;
  std::unordered_set<std::string> includes = made.ending.opened;
  std::unordered_set<std::string> local_classes = made.ending.local_classes;
  while (opened && !made.fatal && made.ending.stopped_at) {
    std::size_t part = *made.ending.stopped_at + 1;
    Made next = work_->take(first + part);
    bool fits = true;
    for (const std::string& name : next.ending.once_opened)
      fits = fits && includes.count(name) == 0;
    for (const std::string& name : next.ending.methods_without_local)
      fits = fits && local_classes.count(name) == 0;
    if (!fits) {
      joined = false;
      break;
    }
    if (made.ending.comment_block_generated && next.ending.first_owner) {
      for (std::size_t i = 0; i < jobs_[index].rows.size(); ++i) {
        if (jobs_[index].rows[i].position == *next.ending.first_owner) {
          next.rows[i].generated_mark = 'Y';
        }
      }
    }
    includes.insert(next.ending.opened.begin(), next.ending.opened.end());
    local_classes.insert(next.ending.local_classes.begin(), next.ending.local_classes.end());
    PartEnding ending = std::move(next.ending);
    append_part(made, std::move(next));
    made.ending = std::move(ending);
  }
  if (!joined) {
    measure_module(state, jobs_[index], once);
    return;
  }

  // The message lines in order, each file row after the lines written before
  // it was read, and the lines written once per run whose key met an earlier
  // module left out.
  std::size_t file = 0;
  std::size_t noted = 0;
  const std::size_t last = made.messages.size();
  for (std::size_t k = 0; k <= last; ++k) {
    for (; file < made.files.size() && made.files[file].messages_before == k; ++file) {
      state.files.record = made.files[file].row;
      add_file_row(state);
    }
    if (k == last) break;
    if (made.fatal && k + 1 == last) fatal_stop(state);  // its "Fatal error"
    if (noted < made.once_messages.size() && made.once_messages[noted].first == k) {
      bool first_time = once.keys.insert(made.once_messages[noted].second).second;
      ++noted;
      if (!first_time) continue;
    }
    write_message_line(state, std::move(made.messages[k]));
  }
  const ModuleJob& job = jobs_[index];
  for (std::size_t i = 0; i < job.rows.size() && i < made.rows.size(); ++i) {
    const ProcedureRecord& row = made.rows[i];
    if (row.procedure_status != kStatusScanned) {
      write_row_status(state, job.rows[i].position, row.procedure_status);
    } else {
      write_row_figures(state, job.rows[i].position, row);
    }
  }
  add32(state.effort_points, made.points);
}

}  // namespace quantor
