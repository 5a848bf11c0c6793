#include "modern/measuring.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "model/diagnostics.h"
#include "modern/declaration_depth.h"
#include "modern/extent_owners.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/line_counter.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/parts_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kGeneratorPhrase[] = "GENERATED FROM PROCEDURE TEMPLATE";

// The banners that the older template chain writes into the routines of
// every procedure it generates (in the templates' own spelling); such a
// procedure carries no generator's phrase.
constexpr std::string_view kRoutineBanners[] = {
    "THIS ROUTINE PROVIDES A COMMON PROCEDURE EXIT POINT FOR ALL TEMPLATE",
    "THIS ROUTINE IS CALLED TO CLOSE ANY FILES OPENED DURINT RI PROCESSING",
};

// Whether the comment line `line` holds one of the routine banners whole.
bool holds_routine_banner(std::string_view line) {
  // Most comments are shorter than either banner.
  if (line.size() < kRoutineBanners[0].size() ||
      line.find("THIS ROUTINE ") == std::string_view::npos) {
    return false;
  }
  for (std::string_view banner : kRoutineBanners) {
    if (line.find(banner) != std::string_view::npos) return true;
  }
  return false;
}

// Whether `line` (upper case) holds a word that matters to a line outside
// every extent at depth 0: PROCED or FUNCTI (a header, and the generator's
// phrase), CODE, FILE, MAP, CLASS or INTERFACE.
bool holds_words_outside_extents(std::string_view line) {
  return holds_structure_word(line, true);
}

// What the reading gathers for one row of the module.
struct RowTally {
  RowFigures figures;
  bool measured = false;  // an extent belongs to it
  bool generated = false;
};

// The measuring reading of one module, or of one part of it: follows the
// extents and their owners, and counts each line of an owned extent for its
// owner.
class ModuleMeasuring : public DeclarationLines {
 public:
  ModuleMeasuring(ReadingState& state, const ModuleJob& job, OnceMessages& once, FileRowSink& files,
                  const ModulePart& part = {}, PartEnding* ending = nullptr)
      : state_(state),
        job_(job),
        reader_(state, &once),
        files_(files),
        part_(part),
        stops_(part.next_starts, part.start),
        ending_(ending),
        owners_(job),
        rows_(job.rows.size()) {}

  std::vector<RowOutcome> measure() {
    state_.names.source_file_name = job_.file;
    std::int16_t code = reader_.open(state_.names.source_file_name);
    if (code != kNoError) {
      state_.names.operation_name = "open";
      write_file_error(state_);
      return std::vector<RowOutcome>(rows_.size(), RowOutcome{code, {}});
    }
    reader_.seek_source(part_.start);
    reader_.equates().see_main(job_.main_equates);
    if (part_.start != 0) reader_.equates().begin_later_part();
    try {
      read_lines();
    } catch (const RunEnded&) {
      // A part that ends in the fatal stop joins only where what it met
      // allows it, as any other.
      if (ending_ != nullptr) tell_ending();
      throw;
    }
    if (ending_ != nullptr) tell_ending();
    std::vector<RowOutcome> outcomes;
    for (RowTally& row : rows_) {
      if (!row.measured) {
        outcomes.push_back(RowOutcome{kStatusLabelNotFound, {}});
        continue;
      }
      RowFigures& figures = row.figures;
      figures.screen_mark = figures.screen_mark == 'Y' ? 'Y' : 'N';
      figures.report_mark = figures.report_mark == 'Y' ? 'Y' : 'N';
      figures.generated_mark = row.generated ? 'Y' : 'N';
      outcomes.push_back(RowOutcome{kStatusScanned, figures});
    }
    return outcomes;
  }

  void read_lines() {
    while (read_line()) {
      if (line_blank_) continue;
      if (changes_only_comment_block()) {
        // What examine_line() does with such a line.
        hand_over_pending();
        if (!cuts_to_comment(state_.reader.current_line)) comment_block_generated_ = false;
        continue;
      }
      normalise_line(state_, 1);
      // Token 2 counts only where a closer may close two structures.
      if (!state_.options.trace && depth_.value() >= 2 && is_closer(state_.token(1))) {
        cut_line(state_.reader.current_line, state_.reader.label, state_.reader.token_list, 2);
      }
      if (at_next_part()) break;
      examine_line();
    }
  }

  // Whether the line just read (not blank) can change nothing but whether the
  // comment block above the next header holds the generator's phrase: it
  // stands outside every extent at depth 0 and holds none of the words that
  // start an extent (a header, the CODE line), a FILE declaration or a
  // structure, nor so the phrase. Such a line is not cut into tokens; in trace
  // mode, or when lines are read plainly, every line is.
  bool changes_only_comment_block() const {
    if (state_.options.trace || state_.options.plain_lines) return false;
    if (owners_.in_extent() || depth_.value() != 0) return false;
    return !holds_words_outside_extents(line_text_);
  }

  // The FILE analyser's lines: they belong to the current extent, and leave
  // the depth as it is. A procedure header among them starts no extent; the
  // EQUATEs of its procedure begin there all the same, as at any header at
  // depth 0.
  bool next(ReadingState&) override { return read_line(); }
  void count(ReadingState&) override {
    if (depth_.value() == 0 && is_procedure_header()) reader_.equates().procedure_header();
    if (!owners_.owner()) return;
    count_line(RuleSet::kModern, state_.reader, owned().figures);
    note_routine_banner();
  }

 private:
  RowTally& owned() { return rows_[*owners_.owner()]; }

  // Whether the normalised line is a procedure header where it stands at
  // depth 0 (a method header has a "." in its label).
  bool is_procedure_header() const {
    return state_.reader.labelled() && starts_procedure(state_.token(1)) &&
           trim(state_.reader.label).find('.') == std::string_view::npos;
  }

  // A comment line of an owned extent that holds a routine banner marks its
  // row generated.
  void note_routine_banner() {
    if (holds_routine_banner(line_text_) && compare(state_.token(1), "!") == 0) {
      owned().generated = true;
    }
  }

  // Whether the line just delivered starts a later part, read as that part
  // reads it: a procedure header of the source file itself at that part's
  // start, at depth 0.
  bool at_next_part() {
    if (!stops_.active() || !reader_.delivered_as_read() || depth_.value() != 0) return false;
    std::optional<std::size_t> part = stops_.part_at(reader_.line_start());
    if (!part) return false;
    if (!state_.reader.labelled() || !starts_procedure(state_.token(1))) return false;
    if (trim(state_.reader.label).find('.') != std::string_view::npos) return false;
    stops_.stop_at(*part);
    return true;
  }

  void tell_ending() {
    PartEnding& e = *ending_;
    e.stopped_at = stops_.stopped_at();
    e.comment_block_generated = comment_block_generated_;
    e.includes = reader_.includes();
    for (std::string& name : owners_.local_class_names())
      e.local_classes.insert(std::move(name));
    e.methods_without_local = owners_.methods_without_local();
    if (owners_.first_owner()) e.first_owner = job_.rows[*owners_.first_owner()].position;
    e.top_equates = std::move(reader_.equates().top());
    e.assumed_equates = reader_.equates().assumed();
  }

  // Reads the next line and gives the include files it opened and the
  // generated block it skipped to the extent the line belongs to (the
  // current one at the end of the input, or when the line is blank; a header
  // line hands them to its own extent, see examine_line).
  bool read_line() {
    bool delivered = reader_.next_line();
    pending_includes_ = reader_.includes_opened();
    pending_generated_block_ = reader_.skipped_generated();
    line_text_ = delivered ? current_text(state_) : std::string_view();
    line_blank_ = delivered && is_blank(line_text_);
    if (!delivered || line_blank_ || in_analyser_) hand_over_pending();
    return delivered;
  }

  void hand_over_pending() {
    if (owners_.owner()) {
      RowTally& row = owned();
      add32(row.figures.include_count, pending_includes_);
      if (pending_generated_block_) row.generated = true;
    }
    pending_includes_ = 0;
    pending_generated_block_ = false;
  }

  void examine_line() {
    const std::string& token = state_.token(1);
    const bool labelled = state_.reader.labelled();
    const std::string label = labelled ? std::string(trim(state_.reader.label)) : std::string();
    const int depth = depth_.value();
    if (depth == 0 && start_extent(token, label, labelled)) {
      depth_.update(state_.reader);
      return;
    }
    hand_over_pending();
    bool comment = compare(token, "!") == 0;
    if (comment) {
      if (holds_generator_phrase()) comment_block_generated_ = true;
    } else {
      comment_block_generated_ = false;
    }
    if (depth == 0 && owners_.in_extent() && labelled && is_keyword(token, "CLASS")) {
      owners_.local_class(label);
    }
    if (owners_.owner()) {
      if (comment) note_routine_banner();
      CountedStatement counted = count_statement(RuleSet::kModern, state_.reader, state_.weights,
                                                 owned().figures, block_lines_);
      add_block_effort(state_.effort_points, state_.effort_parts, counted);
      if (counted.file_declaration) analyse_file();
    } else if (labelled && begins_with(token, "FILE,")) {
      analyse_file();
    }
    depth_.update(state_.reader);
  }

  // Starts an extent when the line is a header or the main CODE line.
  bool start_extent(const std::string& token, const std::string& label, bool labelled) {
    const bool header = labelled && starts_procedure(token);
    const bool code_line =
        !header && owners_.wants_code_line() && is_code_line(state_.reader.current_line);
    if (!owners_.starts_extent(label, header, code_line)) return false;
    if (header && label.find('.') == std::string::npos) reader_.equates().procedure_header();
    block_lines_ = 0;
    hand_over_pending();
    if (owners_.owner()) {
      RowTally& row = owned();
      row.measured = true;
      add32(row.figures.line_count, 1);
      if (comment_block_generated_ || holds_generator_phrase()) row.generated = true;
    }
    comment_block_generated_ = false;
    return true;
  }

  bool holds_generator_phrase() const {
    return line_text_.find(kGeneratorPhrase) != std::string_view::npos;
  }

  // Reads the FILE declaration of the current line into a files-table row;
  // its lines count for the owner of the extent, if any. Whether the file is
  // EXTERNAL is read from the whole FILE line, continued lines joined.
  void analyse_file() {
    const bool external = declares_external(reader_.line());
    in_analyser_ = true;
    read_file_declaration(state_, file_, *this, RuleSet::kModern);
    in_analyser_ = false;
    file_.external = external;
    files_.file_row(state_, file_);
  }

  ReadingState& state_;
  const ModuleJob& job_;
  ModernReader reader_;
  FileRowSink& files_;
  FileRecord file_;  // the FILE declaration read last
  const ModulePart part_;
  PartStops stops_;
  PartEnding* ending_;
  ExtentOwners owners_;
  std::vector<RowTally> rows_;  // the status-0 rows of the module, in the job's order
  DeclarationDepth depth_;
  std::int16_t block_lines_ = 0;          // of the embedded block open in the current extent
  bool comment_block_generated_ = false;  // the comment block above holds the generator's phrase
  bool in_analyser_ = false;
  // The line read last without its trailing blanks (a view of the current
  // line), and whether it is blank.
  std::string_view line_text_;
  bool line_blank_ = false;
  int pending_includes_ = 0;
  bool pending_generated_block_ = false;
};

}  // namespace

void FilesTableSink::file_row(const ReadingState&, const FileRecord& row) {
  state_.files.record = row;
  add_file_row(state_);
}

std::vector<ModuleJob> module_jobs(const RunState& state,
                                   std::shared_ptr<const EquateTable> main_equates) {
  std::vector<ModuleJob> jobs;
  std::unordered_map<std::int16_t, std::size_t> by_module;
  const std::vector<ProcedureRecord>& rows = state.procedures.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ProcedureRecord& row = rows[i];
    if (row.procedure_status != kStatusScanned) continue;
    auto [found, added] = by_module.emplace(row.module_number, jobs.size());
    if (added) {
      const ModuleRecord* module = state.modules.find_by_module_number(row.module_number);
      jobs.push_back(ModuleJob{row.module_number,
                               module ? module->module_file : std::string(),
                               {},
                               row.module_number == 1 ? nullptr : main_equates});
    }
    jobs[found->second].rows.push_back(
        ModuleJob::Row{i + 1, std::string(trim(row.procedure_name)), row.kind});
  }
  return jobs;
}

std::vector<RowOutcome> measure_module(ReadingState& state, const ModuleJob& job,
                                       OnceMessages& once, FileRowSink& files) {
  return ModuleMeasuring(state, job, once, files).measure();
}

std::vector<RowOutcome> measure_module_part(ReadingState& state, const ModuleJob& job,
                                            const ModulePart& part, OnceMessages& once,
                                            FileRowSink& files, PartEnding& ending) {
  return ModuleMeasuring(state, job, once, files, part, &ending).measure();
}

}  // namespace quantor
