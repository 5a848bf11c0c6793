#include "scan/module_readings.h"

#include <algorithm>
#include <condition_variable>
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

// Watches the lines of a reading from the top: marks the first CODE line and
// the first header of each label that names a procedure of the MAP. The
// reader's points in a mark leave out what the reading's own counts added for
// embedded blocks (`embed_points`), as a scan from the top would not have
// added those.
class HeaderWatch : public LineWatch {
 public:
  HeaderWatch(ModuleReading& reading, const StringConsole& console,
              const std::set<std::string>& procedure_names, const std::int32_t& embed_points)
      : reading_(reading),
        console_(console),
        procedure_names_(procedure_names),
        embed_points_(embed_points) {}

  void delivered(const RunState& state) override {
    fresh_ = nullptr;
    const std::string& line = state.current_line;
    if (!reading_.code_line && is_code_line(line)) {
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

  ReadingMark mark_here(const RunState& state) const {
    ReadingMark mark;
    mark.output_end = console_.text().size();
    mark.messages_end = state.messages.size();
    mark.effort_points = wrap32(static_cast<std::int64_t>(state.effort_points) - embed_points_);
    mark.generated = state.generated_flag == 'Y';
    mark.source_file = state.source_file;
    mark.include_file = state.include_file;
    mark.include_flag = state.include_flag;
    return mark;
  }

 private:
  ModuleReading& reading_;
  const StringConsole& console_;
  const std::set<std::string>& procedure_names_;
  const std::int32_t& embed_points_;
  ReadingMark* fresh_ = nullptr;
  std::string label_;
  TokenList tokens_;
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
  const std::set<std::string>& procedure_names;
};

ReadingInputs inputs_of(RunState& state) {
  return ReadingInputs{state.platform, state.weights, state.keep_messages,
                       state.module_readings->procedure_names};
}

// Reads the file from its top to its end in a run state of its own, whose
// console keeps what the reader writes, and counts the procedures whose
// headers it meets outside another count. Null when the file does not open.
std::unique_ptr<ModuleReading> read_module(const ReadingInputs& inputs,
                                           const std::string& file_name) {
  auto reading = std::make_unique<ModuleReading>();
  StringConsole console;
  RunState scratch(console, inputs.platform);
  scratch.weights = inputs.weights;
  scratch.source_file_name = file_name;
  open_source_file(scratch);
  if (scratch.error.code != kNoError) return nullptr;
  scratch.generated_flag = 'N';
  scratch.keep_messages = inputs.keep_messages;
  std::int32_t embed_points = 0;
  HeaderWatch watch(*reading, console, inputs.procedure_names, embed_points);
  scratch.line_watch = &watch;
  ReadingMark* counting = nullptr;
  std::int32_t points_before = 0;
  std::vector<CountedFile> files;
  auto keep_file_row = [&](const RunState& s) {
    files.push_back(CountedFile{s.files.record,
                                wrap32(static_cast<std::int64_t>(s.effort_points) - points_before),
                                console.text().size(), s.messages.size()});
  };
  try {
    while (scratch.end_of_input_flag != 'E') {
      next_line(scratch);
      // A count ends at the next header, so the header that ends one count
      // can start the next.
      while (scratch.end_of_input_flag != 'E' && (counting = watch.take_fresh()) != nullptr) {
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
  return reading;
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

}  // namespace

// The readings of a list of files, made by worker threads in list order. A
// reading that no worker has begun yet when the scans want it is made by the
// scanning thread itself.
class ReadAhead {
 public:
  ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names, unsigned threads)
      : inputs_(inputs), slots_(file_names.size()) {
    for (std::size_t i = 0; i < file_names.size(); ++i) {
      slots_[i].file_name = std::move(file_names[i]);
      index_.emplace(slots_[i].file_name, i);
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
    for (std::thread& worker : workers_)
      worker.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Hands over the reading of `file_name`, waiting for it while a worker makes
  // it, or makes it now when no worker has begun it. Null when the file is not
  // in the list, was handed over already, or did not open for its reading.
  std::unique_ptr<ModuleReading> take(const std::string& file_name) {
    auto found = index_.find(file_name);
    if (found == index_.end()) return nullptr;
    Slot& slot = slots_[found->second];
    std::unique_lock<std::mutex> lock(mutex_);
    if (slot.state == Slot::kWaiting) {
      slot.state = Slot::kBegun;
      lock.unlock();
      return read_module(inputs_, slot.file_name);
    }
    done_.wait(lock, [&slot] { return slot.state == Slot::kDone; });
    return std::move(slot.reading);
  }

 private:
  struct Slot {
    enum State { kWaiting, kBegun, kDone };
    std::string file_name;
    State state = kWaiting;
    std::unique_ptr<ModuleReading> reading;
  };

  void work() {
    for (;;) {
      Slot* slot = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!stopping_ && next_ < slots_.size() && slots_[next_].state != Slot::kWaiting)
          ++next_;
        if (stopping_ || next_ == slots_.size()) return;
        slot = &slots_[next_++];
        slot->state = Slot::kBegun;
      }
      std::unique_ptr<ModuleReading> reading;
      try {
        reading = read_module(inputs_, slot->file_name);
      } catch (const std::bad_alloc&) {
        // Left to the scanning thread, which meets the shortage itself.
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->reading = std::move(reading);
        slot->state = Slot::kDone;
      }
      done_.notify_all();
    }
  }

  ReadingInputs inputs_;
  std::vector<Slot> slots_;
  std::map<std::string, std::size_t> index_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t next_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

ModuleReadings::ModuleReadings() = default;
ModuleReadings::~ModuleReadings() = default;

void read_modules_ahead(RunState& state, const std::vector<std::string>& file_names,
                        unsigned threads) {
  if (threads < 2 || file_names.empty()) return;
  ModuleReadings& readings = readings_of(state);
  readings.ahead = std::make_unique<ReadAhead>(inputs_of(state), file_names,
                                               std::min<std::size_t>(threads, file_names.size()));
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

void resume_at(RunState& state, const ModuleReading& reading, const ReadingMark& mark) {
  state.console.write(std::string_view(reading.output).substr(0, mark.output_end));
  state.messages.insert(state.messages.end(), reading.messages.begin(),
                        reading.messages.begin() + static_cast<std::ptrdiff_t>(mark.messages_end));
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
    state.console.write(
        std::string_view(reading.output).substr(output_from, output_end - output_from));
    state.messages.insert(state.messages.end(),
                          reading.messages.begin() + static_cast<std::ptrdiff_t>(messages_from),
                          reading.messages.begin() + static_cast<std::ptrdiff_t>(messages_end));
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
