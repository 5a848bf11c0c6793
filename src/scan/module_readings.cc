#include "scan/module_readings.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "driver/exit_status.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/module_scanner.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/console.h"
#include "text/text.h"

namespace quantor {

namespace {

// Where a part of a reading starts, and the starts of the later parts, at one
// of which it may stop.
struct PartBounds {
  std::size_t start = 0;                 // byte position of the part's first line
  const std::vector<std::size_t>* next;  // the later parts' starts, ascending; may be null
  bool code_line_known = false;          // the parts before hold the first CODE line
};

// Watches the lines of a reading from the top: marks the first CODE line and
// the first header of each label that names a procedure of the MAP. The
// reader's points in a mark leave out what the reading's own counts added for
// embedded blocks (`embed_points`), as a scan from the top would not have
// added those.
//
// In a part of a reading, it also tells when the reading has come to the
// start of a later part, in the state that part started in: the line was
// read from the file itself starting at that position, outside a FILE
// declaration, and is a header (so the count under way ends there).
class HeaderWatch : public LineWatch {
 public:
  HeaderWatch(ModuleReading& reading, const StringConsole& console,
              const std::unordered_set<std::string>& procedure_names,
              const std::int32_t& embed_points, const PartBounds& bounds)
      : reading_(reading),
        console_(console),
        procedure_names_(procedure_names),
        embed_points_(embed_points),
        bounds_(bounds),
        line_start_(bounds.start) {
    if (bounds.next != nullptr) {
      next_index_ = static_cast<std::size_t>(
          std::upper_bound(bounds.next->begin(), bounds.next->end(), bounds.start) -
          bounds.next->begin());
    }
  }

  void delivered(const RunState& state) override {
    fresh_ = nullptr;
    const std::string& line = state.current_line;
    if (bounds_.next != nullptr && at_next_part(state)) return;
    if (!reading_.code_line && !bounds_.code_line_known && is_code_line(line)) {
      reading_.code_line = mark_here(state);
      fresh_ = &*reading_.code_line;
    }
    if (line.empty() || line[0] == ' ' || line[0] == '\0') return;  // no label
    // A header's token 1 begins with PROCED or FUNCTI, so a line that holds
    // neither cannot be one.
    std::string_view text = current_text(state);
    if (text.find("PROCED") == std::string_view::npos &&
        text.find("FUNCTI") == std::string_view::npos) {
      return;
    }
    cut_line(line, label_, tokens_, 1);
    if (!starts_procedure(tokens_[0])) return;
    std::string key = header_key(label_);
    if (procedure_names_.count(key) == 0 || reading_.headers.count(key) != 0) return;
    fresh_ = &reading_.headers.emplace(std::move(key), mark_here(state)).first->second;
  }

  // The mark made at the line delivered last, if that line made one; once.
  ReadingMark* take_fresh() { return std::exchange(fresh_, nullptr); }

  // The later part at whose start the reading has stopped, if it has.
  std::optional<std::size_t> stopped_at() const { return stopped_at_; }

  // The points the reader has added (those of the counts' embedded blocks left out).
  std::int32_t reader_points(const RunState& state) const {
    return wrap32(static_cast<std::int64_t>(state.effort_points) - embed_points_);
  }

  ReadingMark mark_here(const RunState& state) const {
    ReadingMark mark;
    mark.output_end = console_.text().size();
    mark.messages_end = state.messages.size();
    mark.effort_points = reader_points(state);
    mark.generated = state.generated_flag == 'Y';
    mark.source_file = state.source_file;
    mark.include_file = state.include_file;
    mark.include_flag = state.include_flag;
    return mark;
  }

 private:
  // Whether the line just delivered is the first line of a later part, read
  // as that part read it: from the file itself, starting where that part
  // starts, with nothing written or marked on the way (a part that starts
  // there writes that itself), outside a FILE declaration, and a header.
  // Moves on what the next line is compared with.
  bool at_next_part(const RunState& state) {
    std::size_t started = line_start_;
    std::size_t output_before = output_seen_;
    std::int32_t points_before = points_seen_;
    bool generated_before = generated_seen_;
    line_start_ = state.source_file.position();
    output_seen_ = console_.text().size();
    points_seen_ = reader_points(state);
    generated_seen_ = state.generated_flag == 'Y';
    if (state.include_flag != ' ' || state.in_file_declaration || line_start_ == started ||
        output_seen_ != output_before || points_seen_ != points_before ||
        generated_seen_ != generated_before) {
      return false;
    }
    const std::vector<std::size_t>& next = *bounds_.next;
    while (next_index_ < next.size() && next[next_index_] < started)
      ++next_index_;
    if (next_index_ == next.size() || next[next_index_] != started) return false;
    cut_line(state.current_line, label_, tokens_, 1);
    if (!starts_procedure(tokens_[0])) return false;
    stopped_at_ = next_index_;
    return true;
  }

  ModuleReading& reading_;
  const StringConsole& console_;
  const std::unordered_set<std::string>& procedure_names_;
  const std::int32_t& embed_points_;
  const PartBounds& bounds_;
  ReadingMark* fresh_ = nullptr;
  std::string label_;
  TokenList tokens_;
  std::size_t line_start_;  // where the source file's next line starts
  // What the reader had written and added after the last line, and whether
  // it had seen a generated-procedure marker.
  std::size_t output_seen_ = 0;
  std::int32_t points_seen_ = 0;
  bool generated_seen_ = false;
  std::size_t next_index_ = 0;
  std::optional<std::size_t> stopped_at_;
};

CountedProcedure counted_here(const RunState& state, const StringConsole& console,
                              std::int32_t points_before, std::vector<CountedFile>& files) {
  CountedProcedure counted;
  counted.files = std::move(files);
  counted.counters = state.procedures.record;
  counted.points_added = wrap32(static_cast<std::int64_t>(state.effort_points) - points_before);
  counted.output_end = console.text().size();
  counted.messages_end = state.messages.size();
  counted.generated = state.generated_flag == 'Y';
  return counted;
}

// What a reading needs of the run: it reads nothing else of the run state,
// so that it can be made on a thread of its own.
struct ReadingInputs {
  Platform& platform;
  EffortWeights weights;
  bool keep_messages = false;
  const std::unordered_set<std::string>& procedure_names;
};

ReadingInputs inputs_of(RunState& state) {
  return ReadingInputs{state.platform, state.weights, state.keep_messages,
                       state.module_readings->procedure_names};
}

// A reading of a file from a part's start, up to the start of a later part
// (`stopped_at`) or to the file's end.
struct ReadingPart {
  std::unique_ptr<ModuleReading> reading;
  std::optional<std::size_t> stopped_at;
};

// Reads the file from `bounds.start` on, in a run state of its own whose
// console keeps what the reader writes, and counts the procedures whose
// headers it meets outside another count. Null when the file does not open.
ReadingPart read_part(const ReadingInputs& inputs, const std::string& file_name,
                      const PartBounds& bounds) {
  ReadingPart part;
  auto reading = std::make_unique<ModuleReading>();
  StringConsole console;
  RunState scratch(console, inputs.platform);
  scratch.weights = inputs.weights;
  scratch.source_file_name = file_name;
  open_source_file(scratch);
  if (scratch.error.code != kNoError) return part;
  scratch.source_file.seek(bounds.start);
  scratch.generated_flag = 'N';
  scratch.keep_messages = inputs.keep_messages;
  std::int32_t embed_points = 0;
  HeaderWatch watch(*reading, console, inputs.procedure_names, embed_points, bounds);
  scratch.line_watch = &watch;
  ReadingMark* counting = nullptr;
  std::int32_t points_before = 0;
  std::vector<CountedFile> files;
  auto keep_file_row = [&](const RunState& s) {
    files.push_back(CountedFile{s.files.record,
                                wrap32(static_cast<std::int64_t>(s.effort_points) - points_before),
                                console.text().size(), s.messages.size()});
  };
  auto going_on = [&] { return scratch.end_of_input_flag != 'E' && !watch.stopped_at(); };
  try {
    while (going_on()) {
      next_line(scratch);
      // A count ends at the next header, so the header that ends one count
      // can start the next.
      while (going_on() && (counting = watch.take_fresh()) != nullptr) {
        scratch.procedures.record = ProcedureRecord{};
        scratch.procedures.record.screen_mark = 'N';
        scratch.procedures.record.report_mark = 'N';
        points_before = scratch.effort_points;
        files.clear();
        count_procedure(scratch, embed_points, keep_file_row);
        counting->counted = counted_here(scratch, console, points_before, files);
      }
      counting = nullptr;
    }
  } catch (const RunEnded&) {
    reading->fatal = true;
    if (counting != nullptr) {
      counting->counted = counted_here(scratch, console, points_before, files);
      counting->counted->fatal = true;
    }
  }
  reading->end = watch.mark_here(scratch);
  reading->output = console.text();
  reading->messages = std::move(scratch.messages);
  close_source_file(scratch);
  part.reading = std::move(reading);
  part.stopped_at = watch.stopped_at();
  return part;
}

// Reads the file from its top to its end in one go.
std::unique_ptr<ModuleReading> read_module(const ReadingInputs& inputs,
                                           const std::string& file_name) {
  return read_part(inputs, file_name, PartBounds{0, nullptr, false}).reading;
}

// Where the parts after the first start: at the first header line (a plain
// line of the file that the reader delivers as it stands) at or after every `part_bytes` bytes
// from the previous start. Empty for a file shorter than two parts. The
// reading checks each start as it reaches it, so a start that is no line of
// the reading (inside an omitted block, say) only costs a part read in vain.
std::vector<std::size_t> part_starts(const TextFile& file, std::size_t part_bytes) {
  std::vector<std::size_t> starts;
  std::string_view bytes = file.bytes();
  if (bytes.size() < 2 * part_bytes) return starts;
  TextFile probe = file;
  std::string line(kRecordSize, ' ');
  std::string label;
  TokenList tokens;
  std::size_t at = bytes.find('\n', part_bytes - 1);  // the line end before the first start
  while (at != std::string_view::npos && at + 1 < bytes.size()) {
    std::size_t start = at + 1;
    at = bytes.find('\n', start);
    char first = bytes[start];
    if (first == ' ' || first == '!' || static_cast<unsigned char>(first) < 0x20) continue;
    probe.seek(start);
    TextFile::PlainLine plain;
    if (!probe.peek_plain_line(plain)) continue;
    std::fill(line.begin(), line.end(), ' ');
    upper_copy(plain.text, line.data());
    if (!delivered_as_read(trim(std::string_view(line).substr(0, plain.text.size())))) continue;
    cut_line(line, label, tokens, 1);
    if (!starts_procedure(tokens[0])) continue;
    starts.push_back(start);
    if (bytes.size() - start < 2 * part_bytes) break;  // what follows is one part
    at = bytes.find('\n', start + part_bytes - 1);
  }
  return starts;
}

// Adds to `reading`, which stopped where `next` began, the reading `next`,
// moving every mark of `next` on by what `reading` wrote and added. False
// when `next` did not start in the state that `reading` reached: the first
// CODE line not met, or a procedure already met (its first header is
// `reading`'s, and no count begins at the later one).
bool join_part(ModuleReading& reading, ModuleReading& next) {
  if (!reading.code_line) return false;
  for (const auto& entry : next.headers) {
    if (reading.headers.count(entry.first) != 0) return false;
  }
  const std::size_t output = reading.output.size();
  const std::size_t messages = reading.messages.size();
  const std::int32_t points = reading.end.effort_points;
  const bool generated = reading.end.generated;
  auto move_on = [&](ReadingMark& mark) {
    mark.output_end += output;
    mark.messages_end += messages;
    mark.effort_points = wrap32(static_cast<std::int64_t>(mark.effort_points) + points);
    mark.generated = mark.generated || generated;
    if (mark.counted) {
      CountedProcedure& counted = *mark.counted;
      counted.output_end += output;
      counted.messages_end += messages;
      counted.generated = counted.generated || generated;
      for (CountedFile& file : counted.files) {
        file.output_end += output;
        file.messages_end += messages;
      }
    }
  };
  for (auto& entry : next.headers) {
    move_on(entry.second);
    reading.headers.emplace(entry.first, std::move(entry.second));
  }
  move_on(next.end);
  reading.end = std::move(next.end);
  reading.fatal = next.fatal;
  reading.output += next.output;
  reading.messages.insert(reading.messages.end(), std::make_move_iterator(next.messages.begin()),
                          std::make_move_iterator(next.messages.end()));
  return true;
}

ModuleReadings& readings_of(RunState& state) {
  if (!state.module_readings) {
    state.module_readings = std::make_shared<ModuleReadings>();
    for (const ProcedureRecord& row : state.procedures.rows()) {
      state.module_readings->procedure_names.insert(header_key(row.procedure_name));
    }
  }
  return *state.module_readings;
}

constexpr std::size_t kDefaultPartBytes = 256 * 1024;

}  // namespace

// The readings of a list of files, made by worker threads, file after file in
// list order. The worker that begins a file finds where its parts start and
// queues the later parts first, for the other workers, then reads the first
// part; the worker that ends the file's last part joins the parts. A reading
// that no worker has begun yet when the scans want it is made by the scanning
// thread itself, in one go.
class ReadAhead {
 public:
  ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names, unsigned threads,
            std::size_t part_bytes)
      : inputs_(inputs), part_bytes_(part_bytes), files_(file_names.size()) {
    for (std::size_t i = 0; i < file_names.size(); ++i) {
      files_[i].file_name = std::move(file_names[i]);
      index_.emplace(files_[i].file_name, i);
      tasks_.push_back(Task{i, 0});
    }
    try {
      for (unsigned t = 0; t < threads; ++t)
        workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer workers than asked for: the scanning thread makes what is left.
    }
  }

  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
      worker.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Hands over the reading of `file_name`, waiting for it while workers make
  // it, or makes it now when no worker has begun it. Null when the file is not
  // in the list, was handed over already, or did not open for its reading.
  std::unique_ptr<ModuleReading> take(const std::string& file_name) {
    auto found = index_.find(file_name);
    if (found == index_.end()) return nullptr;
    File& file = files_[found->second];
    std::unique_lock<std::mutex> lock(mutex_);
    if (file.state == File::kWaiting) {
      file.state = File::kBegun;
      ++files_begun_;
      lock.unlock();
      queued_.notify_all();
      return read_module(inputs_, file.file_name);
    }
    done_.wait(lock, [&file] { return file.state == File::kDone; });
    return std::move(file.reading);
  }

 private:
  struct File {
    enum State { kWaiting, kBegun, kDone };
    std::string file_name;
    State state = kWaiting;
    std::vector<std::size_t> part_starts;  // of the parts after the first
    std::vector<ReadingPart> parts;
    std::size_t parts_left = 0;
    std::unique_ptr<ModuleReading> reading;  // when done
  };
  struct Task {
    std::size_t file;
    std::size_t part;  // 0: find the parts and read the first
  };

  void work() {
    for (;;) {
      Task task{0, 0};
      {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          if (stopping_) return;
          while (!tasks_.empty() && tasks_.front().part == 0 &&
                 files_[tasks_.front().file].state != File::kWaiting) {
            tasks_.pop_front();  // begun by the scanning thread
          }
          if (!tasks_.empty()) break;
          // No task can come any more once every file is begun and its parts queued.
          if (files_begun_ == files_.size() && planning_ == 0) return;
          queued_.wait(lock);
        }
        task = tasks_.front();
        tasks_.pop_front();
        if (task.part == 0) {
          files_[task.file].state = File::kBegun;
          ++files_begun_;
          ++planning_;
        }
      }
      if (task.part == 0) {
        begin_file(task.file);
      } else {
        read_later_part(task.file, task.part);
      }
    }
  }

  // Finds the file's parts, queues the later ones and reads the first.
  void begin_file(std::size_t index) {
    File& file = files_[index];
    bool planned = false;
    try {
      std::vector<std::size_t> starts;
      TextFile text;
      ErrorState error;
      text.open(file.file_name, inputs_.platform, error);
      if (error.code == kNoError) starts = part_starts(text, part_bytes_);
      std::lock_guard<std::mutex> lock(mutex_);
      file.part_starts = std::move(starts);
      file.parts.resize(file.part_starts.size() + 1);
      file.parts_left = file.parts.size();
      for (std::size_t part = file.parts.size() - 1; part >= 1; --part)
        tasks_.push_front(Task{index, part});
      planned = true;
      --planning_;
    } catch (const std::bad_alloc&) {
      // Left to the scanning thread, which meets the shortage itself.
    }
    if (!planned) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        --planning_;
        file.state = File::kDone;
      }
      done_.notify_all();
    }
    queued_.notify_all();
    if (planned) read_later_part(index, 0);
  }

  // Reads one part of a file; the last part to end joins them.
  void read_later_part(std::size_t index, std::size_t part) {
    File& file = files_[index];
    PartBounds bounds{part == 0 ? 0 : file.part_starts[part - 1],
                      file.part_starts.empty() ? nullptr : &file.part_starts, part > 0};
    ReadingPart made;
    try {
      made = read_part(inputs_, file.file_name, bounds);
    } catch (const std::bad_alloc&) {
      made = ReadingPart{};  // left to the scanning thread, which meets the shortage itself
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      file.parts[part] = std::move(made);
      if (--file.parts_left != 0) return;
    }
    std::unique_ptr<ModuleReading> reading = join_parts(file);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      file.reading = std::move(reading);
      file.parts.clear();
      file.state = File::kDone;
    }
    done_.notify_all();
  }

  // The reading of the whole file from its parts, or from one reading from
  // its top when they do not join up.
  std::unique_ptr<ModuleReading> join_parts(File& file) {
    try {
      std::unique_ptr<ModuleReading> reading = std::move(file.parts[0].reading);
      std::optional<std::size_t> stop = file.parts[0].stopped_at;
      while (reading && stop) {
        ReadingPart& next = file.parts[*stop + 1];
        if (!next.reading || !join_part(*reading, *next.reading)) {
          return read_module(inputs_, file.file_name);
        }
        stop = next.stopped_at;
      }
      return reading;
    } catch (const std::bad_alloc&) {
      return nullptr;  // left to the scanning thread
    }
  }

  ReadingInputs inputs_;
  std::size_t part_bytes_;
  std::vector<File> files_;
  std::unordered_map<std::string, std::size_t> index_;
  std::deque<Task> tasks_;
  std::size_t files_begun_ = 0;
  std::size_t planning_ = 0;  // files begun whose later parts are not queued yet
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable done_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

ModuleReadings::ModuleReadings() = default;
ModuleReadings::~ModuleReadings() = default;

void read_modules_ahead(RunState& state, const std::vector<std::string>& file_names,
                        unsigned threads, std::size_t part_bytes) {
  if (threads < 2 || file_names.empty()) return;
  ModuleReadings& readings = readings_of(state);
  readings.ahead = std::make_unique<ReadAhead>(inputs_of(state), file_names, threads,
                                               part_bytes == 0 ? kDefaultPartBytes : part_bytes);
}

std::string header_key(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0'))
    --n;
  return std::string(name.substr(0, n));
}

const ModuleReading& module_reading(RunState& state) {
  ModuleReadings& readings = readings_of(state);
  auto& slot = readings.by_file[state.source_file_name];
  if (!slot && readings.ahead) slot = readings.ahead->take(state.source_file_name);
  if (!slot) slot = read_module(inputs_of(state), state.source_file_name);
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
  add32(state.effort_points, mark.effort_points);
  if (mark.generated) state.generated_flag = 'Y';
  state.source_file = mark.source_file;
  state.include_file = mark.include_file;
  state.include_flag = mark.include_flag;
}

void replay_count(RunState& state, const ModuleReading& reading, const ReadingMark& mark) {
  const CountedProcedure& counted = *mark.counted;
  add32(state.effort_points, mark.effort_points);
  // Writes and adds what the count wrote and added after the last point
  // replayed, up to the given one.
  std::size_t output_from = 0;
  std::size_t messages_from = 0;
  std::int32_t points_from = 0;
  auto replay_to = [&](std::size_t output_end, std::size_t messages_end, std::int32_t points) {
    write_between(state, reading, output_from, output_end, messages_from, messages_end);
    add32(state.effort_points, static_cast<std::int64_t>(points) - points_from);
    output_from = output_end;
    messages_from = messages_end;
    points_from = points;
  };
  replay_to(mark.output_end, mark.messages_end, 0);
  for (const CountedFile& file : counted.files) {
    replay_to(file.output_end, file.messages_end, file.points_added);
    state.files.record = file.row;
    add_file_row(state);
  }
  replay_to(counted.output_end, counted.messages_end, counted.points_added);
  if (counted.fatal) end_run(state.console, "", kExitFatal);

  ProcedureRecord& row = state.procedures.record;
  const ProcedureRecord& figures = counted.counters;
  row.line_count = figures.line_count;
  add32(row.comment_line_count, figures.comment_line_count);
  add32(row.text_length, figures.text_length);
  add32(row.comment_length, figures.comment_length);
  add32(row.embedded_block_count, figures.embedded_block_count);
  add32(row.file_declaration_count, figures.file_declaration_count);
  add32(row.include_count, figures.include_count);
  add32(row.routine_count, figures.routine_count);
  row.screen_mark = figures.screen_mark;
  row.report_mark = figures.report_mark;
  row.generated_mark = counted.generated ? 'Y' : 'N';
  state.procedures.write_back(state.error);
}

}  // namespace quantor
