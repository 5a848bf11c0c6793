#include "scan/module_reading.h"

#include <algorithm>
#include <utility>

#include "model/diagnostics.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/procedure_counter.h"
#include "scan/source_reader.h"
#include "text/console.h"
#include "text/parts_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

// Watches the lines of a reading from the top: marks the first CODE line and
// the first header of each label that names a procedure of the MAP. The
// reader's effort in a mark leaves out what the reading's own counts added for
// embedded blocks (`embed_parts`), as a scan from the top would not have
// added that.
//
// In a part of a reading, it also tells when the reading has come to the
// start of a later part, in the state that part started in: the line was
// read from the file itself starting at that position, outside a FILE
// declaration, and is a header (so the count under way ends there).
class HeaderWatch : public LineWatch {
 public:
  HeaderWatch(ModuleReading& reading, const StringConsole& console,
              const std::unordered_set<std::string>& procedure_names,
              const EffortBreakdown& embed_parts, const PartBounds& bounds)
      : reading_(reading),
        console_(console),
        procedure_names_(procedure_names),
        embed_parts_(embed_parts),
        bounds_(bounds),
        stops_(bounds.next, bounds.start),
        line_start_(bounds.start) {}

  void delivered(const ReadingState& state) override {
    fresh_ = nullptr;
    const std::string& line = state.reader.current_line;
    if (stops_.active() && at_next_part(state)) return;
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
  std::optional<std::size_t> stopped_at() const { return stops_.stopped_at(); }

  // The effort the reader has added (that of the counts' embedded blocks left out).
  EffortBreakdown reader_parts(const ReadingState& state) const {
    return state.effort_parts.since(embed_parts_);
  }

  ReadingMark mark_here(const ReadingState& state) const {
    ReadingMark mark;
    mark.output_end = console_.text().size();
    mark.messages_end = state.messages.size();
    mark.effort_parts = reader_parts(state);
    mark.generated = state.reader.generated_flag == 'Y';
    mark.source_file = state.reader.source_file;
    mark.include_file = state.reader.include_file;
    mark.include_flag = state.reader.include_flag;
    return mark;
  }

 private:
  // Whether the line just delivered is the first line of a later part, read
  // as that part read it: from the file itself, starting where that part
  // starts, with nothing written or marked on the way (a part that starts
  // there writes that itself), outside a FILE declaration, and a header.
  // Moves on what the next line is compared with.
  bool at_next_part(const ReadingState& state) {
    std::size_t started = line_start_;
    std::size_t output_before = output_seen_;
    bool generated_before = generated_seen_;
    line_start_ = state.reader.source_file.position();
    output_seen_ = console_.text().size();
    bool effort_added = note_effort(state);
    generated_seen_ = state.reader.generated_flag == 'Y';
    if (state.reader.include_flag != ' ' || state.reader.in_file_declaration ||
        line_start_ == started || output_seen_ != output_before || effort_added ||
        generated_seen_ != generated_before) {
      return false;
    }
    std::optional<std::size_t> part = stops_.part_at(started);
    if (!part) return false;
    cut_line(state.reader.current_line, label_, tokens_, 1);
    if (!starts_procedure(tokens_[0])) return false;
    stops_.stop_at(*part);
    return true;
  }

  // Whether the reader's effort has changed since the last line, and notes
  // it for the next.
  bool note_effort(const ReadingState& state) {
    if (state.effort_parts == effort_seen_ && embed_parts_ == embed_seen_) return false;
    effort_seen_ = state.effort_parts;
    embed_seen_ = embed_parts_;
    EffortBreakdown reader = reader_parts(state);
    bool changed = reader != points_seen_;
    points_seen_ = reader;
    return changed;
  }

  ModuleReading& reading_;
  const StringConsole& console_;
  const std::unordered_set<std::string>& procedure_names_;
  const EffortBreakdown& embed_parts_;
  const PartBounds& bounds_;
  PartStops stops_;
  ReadingMark* fresh_ = nullptr;
  std::string label_;
  TokenList tokens_;
  std::size_t line_start_;  // where the source file's next line starts
  // What the reader had written and added after the last line, and whether
  // it had seen a generated-procedure marker.
  std::size_t output_seen_ = 0;
  EffortBreakdown points_seen_;
  // The run's effort and the counts' share of it after the last line: while
  // neither moves, neither does the reader's effort, which is then not worked
  // out again for every line.
  EffortBreakdown effort_seen_;
  EffortBreakdown embed_seen_;
  bool generated_seen_ = false;
};

// Reads one part of a module file (the whole file when the part starts at its
// top and no later part is given), in a reading state of its own whose console
// keeps what the reader writes, and counts every procedure whose header it
// meets outside another count.
class PartReader {
 public:
  PartReader(const ReadingInputs& inputs, const PartBounds& bounds)
      : reading_(std::make_unique<ModuleReading>()),
        scratch_(console_, inputs.platform),
        watch_(*reading_, console_, inputs.procedure_names, embed_parts_, bounds),
        bounds_(bounds) {
    scratch_.weights = inputs.weights;
    scratch_.options.keep_messages = inputs.keep_messages;
  }

  ReadingPart read(const std::string& file_name) {
    ReadingPart part;
    scratch_.names.source_file_name = file_name;
    open_source_file(scratch_);
    if (scratch_.error.code != kNoError) return part;
    scratch_.reader.source_file.seek(bounds_.start);
    scratch_.reader.generated_flag = 'N';
    scratch_.reader.line_watch = &watch_;
    try {
      read_lines();
    } catch (const RunEnded&) {
      end_at_fatal_stop();
    }
    reading_->end = watch_.mark_here(scratch_);
    reading_->output = console_.text();
    reading_->messages = std::move(scratch_.messages);
    close_source_file(scratch_);
    part.reading = std::move(reading_);
    part.stopped_at = watch_.stopped_at();
    return part;
  }

 private:
  bool going_on() const { return !scratch_.reader.at_end_of_input() && !watch_.stopped_at(); }

  void read_lines() {
    while (going_on()) {
      next_line(scratch_);
      // A count ends at the next header, so the header that ends one count
      // can start the next.
      while (going_on() && (counting_ = watch_.take_fresh()) != nullptr)
        count_from_header();
      counting_ = nullptr;
    }
  }

  // Counts the procedure whose header was delivered last into its mark.
  void count_from_header() {
    figures_ = RowFigures{};
    figures_.screen_mark = 'N';
    figures_.report_mark = 'N';
    parts_before_ = scratch_.effort_parts;
    files_.clear();
    count_procedure(scratch_, {figures_, file_}, embed_parts_, [this] { keep_file_row(); });
    counting_->counted = counted_here();
  }

  // Keeps the files-table row of the declaration just read, with how far the
  // count had come.
  void keep_file_row() {
    files_.push_back(
        CountedFile{file_, parts_added(), console_.text().size(), scratch_.messages.size()});
  }

  // The reading ended in a fatal stop: so does the count under way, if any.
  void end_at_fatal_stop() {
    reading_->fatal = true;
    if (counting_ == nullptr) return;
    counting_->counted = counted_here();
    counting_->counted->fatal = true;
  }

  EffortBreakdown parts_added() const { return scratch_.effort_parts.since(parts_before_); }

  CountedProcedure counted_here() {
    CountedProcedure counted;
    counted.files = std::move(files_);
    files_.clear();
    counted.counters = figures_;
    counted.parts_added = parts_added();
    counted.output_end = console_.text().size();
    counted.messages_end = scratch_.messages.size();
    counted.generated = scratch_.reader.generated_flag == 'Y';
    return counted;
  }

  std::unique_ptr<ModuleReading> reading_;
  StringConsole console_;
  // The reading's own state, and the figures and FILE declaration that the
  // count under way writes.
  ReadingState scratch_;
  RowFigures figures_;
  FileRecord file_;
  // What the counts added for embedded blocks, which a scan from the top
  // would not have added on its way to a header.
  EffortBreakdown embed_parts_;
  HeaderWatch watch_;
  const PartBounds& bounds_;
  ReadingMark* counting_ = nullptr;  // the header whose count is under way
  EffortBreakdown parts_before_;     // the effort's parts when that count began
  std::vector<CountedFile> files_;   // the declarations that count has read
};

}  // namespace

ReadingPart read_part(const ReadingInputs& inputs, const std::string& file_name,
                      const PartBounds& bounds) {
  return PartReader(inputs, bounds).read(file_name);
}

std::unique_ptr<ModuleReading> read_module(const ReadingInputs& inputs,
                                           const std::string& file_name) {
  return read_part(inputs, file_name, PartBounds{0, nullptr, false}).reading;
}

std::string header_key(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0'))
    --n;
  return std::string(name.substr(0, n));
}

}  // namespace quantor
