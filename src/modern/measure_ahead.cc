#include "modern/measure_ahead.h"

#include <optional>
#include <string>
#include <utility>

#include "model/diagnostics.h"
#include "scan/file_analyser.h"
#include "text/console.h"
#include "text/text.h"

namespace quantor {

// What the measuring of a module, or of one part of it, wrote and found.
struct MeasuredPart {
  // A files-table row, and the message lines written before the reading read it.
  struct FileRow {
    std::size_t messages_before = 0;
    FileRecord row;
  };
  std::vector<std::string> messages;  // every line the reading wrote, in order
  // The messages of `messages` written once per run: their index and key.
  std::vector<std::pair<std::size_t, std::string>> once_messages;
  std::vector<FileRow> files;
  std::vector<RowOutcome> rows;  // of the job's rows, in its order
  EffortBreakdown effort;        // what the reading added to the effort
  bool fatal = false;            // the last message is the fatal stop's
  PartEnding ending;
  std::optional<std::size_t> stopped_at;  // as in `ending`: the later part it stopped at
};

namespace {

// Keeps the files-table rows a reading made ahead reads.
class KeepingSink : public FileRowSink {
 public:
  explicit KeepingSink(MeasuredPart& measured) : measured_(measured) {}
  void file_row(const ReadingState& reading, const FileRecord& row) override {
    measured_.files.push_back(MeasuredPart::FileRow{reading.messages.size(), row});
  }

 private:
  MeasuredPart& measured_;
};

// Adds the measuring of the part after `measured`, which began where
// `measured` stopped, to `measured`. The include files opened and the local
// classes declared are those of both, the EQUATEs before the first procedure
// header those of the first part; the rest of the ending is the later
// part's.
void append_part(MeasuredPart& measured, MeasuredPart&& next) {
  const std::size_t before = measured.messages.size();
  for (auto& once : next.once_messages)
    measured.once_messages.emplace_back(once.first + before, std::move(once.second));
  for (auto& file : next.files)
    measured.files.push_back(
        MeasuredPart::FileRow{file.messages_before + before, std::move(file.row)});
  measured.messages.insert(measured.messages.end(), std::make_move_iterator(next.messages.begin()),
                           std::make_move_iterator(next.messages.end()));
  for (std::size_t i = 0; i < measured.rows.size() && i < next.rows.size(); ++i) {
    RowOutcome& row = measured.rows[i];
    const RowOutcome& more = next.rows[i];
    if (more.status != kStatusScanned) continue;
    if (row.status != kStatusScanned) {
      row = more;
    } else {
      row.figures.add(more.figures);
    }
  }
  measured.effort.add(next.effort);
  measured.fatal = next.fatal;
  PartEnding& ending = measured.ending;
  ending.includes.add(std::move(next.ending.includes));
  ending.local_classes.insert(next.ending.local_classes.begin(), next.ending.local_classes.end());
  ending.stopped_at = next.ending.stopped_at;
  ending.comment_block_generated = next.ending.comment_block_generated;
  ending.methods_without_local = std::move(next.ending.methods_without_local);
  ending.first_owner = next.ending.first_owner;
}

// Whether the part `next` may be joined to `measured`: nothing it met
// depends on what came before it (the include files opened before, a local
// class declared before for one of its methods, an EQUATE before it of a
// label that one of its directives read).
bool fits_after(MeasuredPart& measured, const MeasuredPart& next) {
  if (!measured.ending.includes.may_be_followed_by(next.ending.includes)) return false;
  if (!none_defined(measured.ending.top_equates, next.ending.assumed_equates)) return false;
  for (const std::string& name : next.ending.methods_without_local) {
    if (measured.ending.local_classes.count(name) != 0) return false;
  }
  return true;
}

}  // namespace

MeasureAhead::MeasureAhead(Platform& platform, const EffortWeights& weights,
                           const std::vector<ModuleJob>& jobs, unsigned threads,
                           std::size_t part_bytes, ModulePartStarts* part_starts)
    : platform_(platform),
      weights_(weights),
      jobs_(jobs),
      part_bytes_(part_bytes == 0 ? kDefaultPartBytes : part_bytes),
      part_starts_(part_starts != nullptr ? *part_starts : own_part_starts_) {
  parts_ = std::make_unique<PartsAhead<MeasuredPart>>(
      jobs.size(),
      [this](std::size_t job) {
        // The declarations reading has read every source module: these bytes
        // come from the run's file cache.
        std::shared_ptr<const std::string> bytes;
        if (platform_.read_shared(jobs_[job].file, bytes) != kNoError || !bytes)
          return std::vector<std::size_t>();
        return part_starts_.of(jobs_[job].file, *bytes, part_bytes_);
      },
      [this](std::size_t job, std::size_t part, const std::vector<std::size_t>& starts) {
        return make(job, part, starts);
      },
      threads);
}

MeasureAhead::~MeasureAhead() = default;

std::size_t MeasureAhead::read_again() const {
  return parts_->read_again();
}

std::size_t MeasureAhead::joined() const {
  return parts_->joined();
}

MeasuredPart MeasureAhead::make(std::size_t job, std::size_t part,
                                const std::vector<std::size_t>& starts) {
  MeasuredPart measured;
  DiscardingConsole console;
  ReadingState scratch(console, platform_);
  scratch.weights = weights_;
  scratch.options.keep_messages = true;
  OnceMessages once;
  once.noted = &measured.once_messages;
  KeepingSink sink(measured);
  ModulePart bounds{part == 0 ? 0 : starts[part - 1], starts.empty() ? nullptr : &starts};
  try {
    measured.rows = measure_module_part(scratch, jobs_[job], bounds, once, sink, measured.ending);
  } catch (const RunEnded&) {
    measured.fatal = true;
  }
  measured.messages = std::move(scratch.messages);
  measured.effort = scratch.effort_parts;
  measured.stopped_at = measured.ending.stopped_at;
  return measured;
}

MeasuredPart MeasureAhead::make_whole(std::size_t job) {
  return make(job, 0, {});
}

std::vector<RowOutcome> MeasureAhead::measure(RunState& state, std::size_t index,
                                              OnceMessages& once) {
  const ModuleJob& job = jobs_[index];
  MeasuredPart measured = parts_->take(
      index,
      [&](MeasuredPart& whole, MeasuredPart&& next) {
        if (!fits_after(whole, next)) return false;
        // The generator's comment above the later part's first header.
        if (whole.ending.comment_block_generated && next.ending.first_owner) {
          for (std::size_t i = 0; i < job.rows.size() && i < next.rows.size(); ++i) {
            if (job.rows[i].position == *next.ending.first_owner)
              next.rows[i].figures.generated_mark = 'Y';
          }
        }
        append_part(whole, std::move(next));
        return true;
      },
      [&] { return make_whole(index); });

  // The message lines in order, each file row after the lines written before
  // it was read, and the lines written once per run whose key met an earlier
  // module left out.
  std::size_t file = 0;
  std::size_t noted = 0;
  const std::size_t last = measured.messages.size();
  for (std::size_t k = 0; k <= last; ++k) {
    for (; file < measured.files.size() && measured.files[file].messages_before == k; ++file) {
      state.files.record = measured.files[file].row;
      add_file_row(state);
    }
    if (k == last) break;
    if (measured.fatal && k + 1 == last) fatal_stop(state);  // its "Fatal error"
    if (noted < measured.once_messages.size() && measured.once_messages[noted].first == k) {
      bool first_time = once.keys.insert(measured.once_messages[noted].second).second;
      ++noted;
      if (!first_time) continue;
    }
    write_message_line(state, std::move(measured.messages[k]));
  }
  state.add_effort(measured.effort);
  return std::move(measured.rows);
}

}  // namespace quantor
