#include "modern/measuring.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/diagnostics.h"
#include "modern/code_part.h"
#include "modern/declaration_depth.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kGeneratorPhrase[] = "GENERATED FROM PROCEDURE TEMPLATE";
constexpr int kNoRow = -1;

// What the reading gathers for one row of the module.
struct RowFigures {
  std::size_t position = 0;  // in the procedures table, 1-based
  ProcedureRecord figures;
  bool measured = false;  // an extent belongs to it
  bool generated = false;
};

class ModuleMeasuring : public DeclarationLines {
 public:
  ModuleMeasuring(RunState& state, const ModuleJob& job, OnceMessages& once, MeasureSink& sink,
                  const MeasurePart& part = {}, PartEnding* ending = nullptr)
      : state_(state),
        job_(job),
        reader_(state, &once),
        sink_(sink),
        part_(part),
        ending_(ending) {}

  void measure() {
    gather_rows();
    state_.names.source_file_name = job_.file;
    std::int16_t code = reader_.open(state_.names.source_file_name);
    if (code != kNoError) {
      state_.names.operation_name = "open";
      write_file_error(state_);
      for (RowFigures& row : rows_)
        sink_.row_status(state_, row.position, code);
      return;
    }
    reader_.seek_source(part_.start);
    if (part_.next_starts != nullptr) {
      next_index_ = static_cast<std::size_t>(
          std::upper_bound(part_.next_starts->begin(), part_.next_starts->end(), part_.start) -
          part_.next_starts->begin());
    }
    while (read_line()) {
      if (is_blank(current_text(state_))) continue;
      normalise_line(state_);
      if (at_next_part()) break;
      examine_line();
    }
    if (ending_ != nullptr) tell_ending();
    for (RowFigures& row : rows_) {
      if (!row.measured) {
        sink_.row_status(state_, row.position, kStatusLabelNotFound);
        continue;
      }
      ProcedureRecord& f = row.figures;
      f.screen_mark = f.screen_mark == 'Y' ? 'Y' : 'N';
      f.report_mark = f.report_mark == 'Y' ? 'Y' : 'N';
      f.generated_mark = row.generated ? 'Y' : 'N';
      sink_.row_figures(state_, row.position, f);
    }
  }

  // Whether the line just delivered starts a later part, read as that part
  // reads it: a procedure header of the source file itself at that part's
  // start, at depth 0.
  bool at_next_part() {
    if (part_.next_starts == nullptr || !reader_.delivered_as_read() || depth_.value() != 0) {
      return false;
    }
    const std::vector<std::size_t>& next = *part_.next_starts;
    std::size_t start = reader_.line_start();
    while (next_index_ < next.size() && next[next_index_] < start)
      ++next_index_;
    if (next_index_ == next.size() || next[next_index_] != start) return false;
    if (is_blank(state_.reader.label) || !starts_procedure(state_.token(1))) return false;
    if (trim(state_.reader.label).find('.') != std::string_view::npos) return false;
    stopped_at_ = next_index_;
    return true;
  }

  void tell_ending() {
    PartEnding& e = *ending_;
    e.stopped_at = stopped_at_;
    e.comment_block_generated = comment_block_generated_;
    e.opened = reader_.opened();
    e.once_opened = reader_.once_opened();
    for (const auto& entry : local_classes_)
      e.local_classes.insert(entry.first);
    e.methods_without_local = methods_without_local_;
    if (first_owner_ != kNoRow)
      e.first_owner = rows_[static_cast<std::size_t>(first_owner_)].position;
  }

  // The FILE analyser's lines: they belong to the current extent.
  bool next(RunState&) override { return read_line(); }
  void count(RunState&) override {
    if (owner_ != kNoRow) count_line(rows_[static_cast<std::size_t>(owner_)].figures);
  }

 private:
  void gather_rows() {
    for (const ModuleJob::Row& row : job_.rows) {
      int index = static_cast<int>(rows_.size());
      rows_.push_back(RowFigures{row.position, {}, false, false});
      if (row.kind == RowKind::kMain) {
        main_row_ = index;
      } else {
        by_name_.emplace(row.name, index);
        if (row.kind == RowKind::kClass) classes_.emplace(row.name, index);
      }
    }
  }

  // Reads the next line and gives the include files it opened and the
  // generated block it skipped to the extent the line belongs to (the
  // current one at the end of the input, or when the line is blank; a header
  // line hands them to its own extent, see examine_line).
  bool read_line() {
    bool delivered = reader_.next_line();
    pending_includes_ = reader_.includes_opened();
    pending_generated_block_ = reader_.skipped_generated();
    if (!delivered || is_blank(current_text(state_)) || in_analyser_) hand_over_pending();
    return delivered;
  }

  void hand_over_pending() {
    if (owner_ != kNoRow) {
      RowFigures& row = rows_[static_cast<std::size_t>(owner_)];
      add32(row.figures.include_count, pending_includes_);
      if (pending_generated_block_) row.generated = true;
    }
    pending_includes_ = 0;
    pending_generated_block_ = false;
  }

  void examine_line() {
    const std::string& token = state_.token(1);
    const bool labelled = !is_blank(state_.reader.label);
    const std::string label = labelled ? std::string(trim(state_.reader.label)) : std::string();
    const int depth = depth_.value();
    if (depth == 0 && start_extent(token, label, labelled)) {
      depth_.update(state_);
      return;
    }
    hand_over_pending();
    bool comment = compare(token, "!") == 0;
    if (comment) {
      if (holds_generator_phrase()) comment_block_generated_ = true;
    } else {
      comment_block_generated_ = false;
    }
    if (depth == 0 && in_extent_ && labelled && is_keyword(token, "CLASS")) {
      local_classes_[label] = owner_;
    }
    if (owner_ != kNoRow) {
      count_owned_line(token, labelled);
    } else if (labelled && begins_with(token, "FILE,")) {
      analyse_file();
    }
    depth_.update(state_);
  }

  // Starts an extent when the line is a header or the main CODE line.
  bool start_extent(const std::string& token, const std::string& label, bool labelled) {
    int owner;
    if (labelled && starts_procedure(token)) {
      std::size_t dot = label.find('.');
      header_met_ = true;
      if (dot == std::string::npos) {
        auto found = by_name_.find(label);
        owner = found == by_name_.end() ? kNoRow : found->second;
      } else {
        owner = method_owner(label.substr(0, dot));
      }
    } else if (main_row_ != kNoRow && !header_met_ && !code_met_ &&
               is_code_line(state_.reader.current_line)) {
      code_met_ = true;
      owner = main_row_;
    } else {
      return false;
    }
    if (!in_extent_) first_owner_ = owner;
    owner_ = owner;
    in_extent_ = true;
    state_.embed_line_counter = 0;
    hand_over_pending();
    if (owner_ != kNoRow) {
      RowFigures& row = rows_[static_cast<std::size_t>(owner_)];
      row.measured = true;
      add32(row.figures.line_count, 1);
      if (comment_block_generated_ || holds_generator_phrase()) {
        row.generated = true;
      }
    }
    comment_block_generated_ = false;
    return true;
  }

  bool holds_generator_phrase() const {
    return current_text(state_).find(kGeneratorPhrase) != std::string_view::npos;
  }

  // The owner of a method's extent: the extent that declared a local class of
  // that name, else the class row of this module, else the extent before.
  int method_owner(const std::string& class_name) {
    auto local = local_classes_.find(class_name);
    if (local != local_classes_.end()) return local->second;
    methods_without_local_.push_back(class_name);
    auto global = classes_.find(class_name);
    if (global != classes_.end()) return global->second;
    return in_extent_ ? owner_ : kNoRow;
  }

  // What a counted line adds to the row: the classic line counters, with the
  // comment characters counted from the first "!" outside literals.
  void count_line(ProcedureRecord& figures) {
    add32(figures.line_count, 1);
    if (compare(state_.token(1), "!") == 0) add32(figures.comment_line_count, 1);
    std::string_view text = current_text(state_);
    std::int64_t length = static_cast<std::int64_t>(text.size());
    add32(figures.text_length, length);
    std::size_t bang = code_part_length(text);
    if (bang < text.size()) {
      add32(figures.comment_length, length - static_cast<std::int64_t>(bang) - 1);
    }
  }

  void count_owned_line(const std::string& token, bool labelled) {
    RowFigures& row = rows_[static_cast<std::size_t>(owner_)];
    ProcedureRecord& figures = row.figures;
    count_line(figures);
    if (state_.embed_line_counter > 0) {
      state_.embed_line_counter = wrap16(state_.embed_line_counter + 1);
    }
    std::string_view from_first = skip_white_space(state_.reader.current_line);
    if (begins_with(token, "ENDEMBED ") || begins_with(from_first, "! END OF \"")) {
      std::int16_t lines = state_.embed_line_counter;
      std::int16_t weight =
          lines > 20 ? state_.weights.line_weight : state_.weights.short_embed_weight;
      add32(state_.effort_points, static_cast<std::int64_t>(lines) * weight);
      state_.embed_line_counter = 0;
    } else if (begins_with(token, "EMBED(") || begins_with(from_first, "! START OF \"")) {
      add32(figures.embedded_block_count, 1);
      state_.embed_line_counter = 1;
    } else if (labelled && begins_with(token, "FILE,")) {
      add32(figures.file_declaration_count, 1);
      analyse_file();
    } else if (labelled) {
      if (begins_with(token, "ROUTIN")) add32(figures.routine_count, 1);
      if (is_keyword(token, "WINDOW") || is_keyword(token, "APPLICATION") ||
          is_keyword(token, "SCREEN")) {
        figures.screen_mark = 'Y';
      }
      if (is_keyword(token, "REPORT")) figures.report_mark = 'Y';
    }
  }

  // Reads the FILE declaration of the current line into a files-table row;
  // its lines count for the owner of the extent, if any.
  void analyse_file() {
    in_analyser_ = true;
    read_file_declaration(state_, *this, RuleSet::kModern);
    in_analyser_ = false;
    sink_.file_row(state_);
  }

  RunState& state_;
  const ModuleJob& job_;
  ModernReader reader_;
  MeasureSink& sink_;
  const MeasurePart part_;
  PartEnding* ending_;
  std::size_t next_index_ = 0;  // the first later part's start not passed yet
  std::optional<std::size_t> stopped_at_;
  int first_owner_ = kNoRow;
  std::vector<std::string> methods_without_local_;
  std::vector<RowFigures> rows_;                  // the status-0 rows of the module
  std::unordered_map<std::string, int> by_name_;  // rows by name, " Main" aside
  std::unordered_map<std::string, int> classes_;  // class rows by name
  std::unordered_map<std::string, int>
      local_classes_;  // local classes by the owner that declared them
  int main_row_ = kNoRow;
  DeclarationDepth depth_;
  bool in_extent_ = false;
  int owner_ = kNoRow;  // of the current extent
  bool header_met_ = false;
  bool code_met_ = false;
  bool comment_block_generated_ = false;  // the comment block above holds the generator's phrase
  bool in_analyser_ = false;
  int pending_includes_ = 0;
  bool pending_generated_block_ = false;
};

// The run's own tables take the rows at once.
class TablesSink : public MeasureSink {
 public:
  void file_row(RunState& state) override { add_file_row(state); }
  void row_status(RunState& state, std::size_t position, std::int16_t status) override {
    write_row_status(state, position, status);
  }
  void row_figures(RunState& state, std::size_t position, const ProcedureRecord& f) override {
    write_row_figures(state, position, f);
  }
};

}  // namespace

void write_row_status(RunState& state, std::size_t position, std::int16_t status) {
  state.procedures.fetch(position, state.error);
  state.procedures.record.procedure_status = status;
  state.procedures.write_back(state.error);
}

void write_row_figures(RunState& state, std::size_t position, const ProcedureRecord& f) {
  state.procedures.fetch(position, state.error);
  ProcedureRecord& record = state.procedures.record;
  record.line_count = f.line_count;
  record.comment_line_count = f.comment_line_count;
  record.text_length = f.text_length;
  record.comment_length = f.comment_length;
  record.embedded_block_count = f.embedded_block_count;
  record.file_declaration_count = f.file_declaration_count;
  record.include_count = f.include_count;
  record.routine_count = f.routine_count;
  record.screen_mark = f.screen_mark;
  record.report_mark = f.report_mark;
  record.generated_mark = f.generated_mark;
  state.procedures.write_back(state.error);
}

std::vector<ModuleJob> module_jobs(const RunState& state) {
  std::vector<ModuleJob> jobs;
  std::unordered_map<std::int16_t, std::size_t> by_module;
  const std::vector<ProcedureRecord>& rows = state.procedures.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ProcedureRecord& row = rows[i];
    if (row.procedure_status != kStatusScanned) continue;
    auto [found, added] = by_module.emplace(row.module_number, jobs.size());
    if (added) {
      const ModuleRecord* module = state.modules.find_by_module_number(row.module_number);
      jobs.push_back(
          ModuleJob{row.module_number, module ? module->module_file : std::string(), {}});
    }
    jobs[found->second].rows.push_back(
        ModuleJob::Row{i + 1, std::string(trim(row.procedure_name)), row.kind});
  }
  return jobs;
}

void measure_module(RunState& state, const ModuleJob& job, OnceMessages& once, MeasureSink& sink) {
  ModuleMeasuring(state, job, once, sink).measure();
}

void measure_module_part(RunState& state, const ModuleJob& job, const MeasurePart& part,
                         OnceMessages& once, MeasureSink& sink, PartEnding& ending) {
  ModuleMeasuring(state, job, once, sink, part, &ending).measure();
}

void measure_module(RunState& state, const ModuleJob& job, OnceMessages& once) {
  TablesSink tables;
  measure_module(state, job, once, tables);
}

}  // namespace quantor
