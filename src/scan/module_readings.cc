#include "scan/module_readings.h"

#include <utility>

#include "driver/exit_status.h"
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
    if (is_blank(substring(line, 1, 1))) return;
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
                              std::int32_t points_before) {
  CountedProcedure counted;
  counted.counters = state.procedures.record;
  counted.points_added = wrap32(static_cast<std::int64_t>(state.effort_points) - points_before);
  counted.output_end = console.text().size();
  counted.messages_end = state.messages.size();
  counted.generated = state.generated_flag == 'Y';
  return counted;
}

// Reads the file from its top to its end in a run state of its own, whose
// console keeps what the reader writes, and counts the procedures whose
// headers it meets outside another count.
std::unique_ptr<ModuleReading> read_module(RunState& state,
                                           const std::set<std::string>& procedure_names) {
  auto reading = std::make_unique<ModuleReading>();
  StringConsole console;
  RunState scratch(console, state.platform);
  scratch.weights = state.weights;
  scratch.source_file_name = state.source_file_name;
  open_source_file(scratch);
  scratch.generated_flag = 'N';
  scratch.keep_messages = state.keep_messages;
  std::int32_t embed_points = 0;
  HeaderWatch watch(*reading, console, procedure_names, embed_points);
  scratch.line_watch = &watch;
  ReadingMark* counting = nullptr;
  std::int32_t points_before = 0;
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
        if (count_procedure(scratch, false, embed_points)) counting->counted = counted_here(scratch, console, points_before);
      }
      counting = nullptr;
    }
  } catch (const RunEnded&) {
    reading->fatal = true;
    if (counting != nullptr) {
      counting->counted = counted_here(scratch, console, points_before);
      counting->counted->fatal = true;
    }
  }
  reading->end = watch.mark_here(scratch);
  reading->output = console.text();
  reading->messages = std::move(scratch.messages);
  close_source_file(scratch);
  return reading;
}

}  // namespace

std::string header_key(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0'))
    --n;
  return std::string(name.substr(0, n));
}

const ModuleReading& module_reading(RunState& state) {
  if (!state.module_readings) {
    state.module_readings = std::make_shared<ModuleReadings>();
    for (const ProcedureRecord& row : state.procedures.rows()) {
      state.module_readings->procedure_names.insert(header_key(row.procedure_name));
    }
  }
  ModuleReadings& readings = *state.module_readings;
  auto& slot = readings.by_file[state.source_file_name];
  if (!slot) slot = read_module(state, readings.procedure_names);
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
  state.console.write(std::string_view(reading.output).substr(0, counted.output_end));
  state.messages.insert(
      state.messages.end(), reading.messages.begin(),
      reading.messages.begin() + static_cast<std::ptrdiff_t>(counted.messages_end));
  add32(state.effort_points, mark.effort_points);
  add32(state.effort_points, counted.points_added);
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
