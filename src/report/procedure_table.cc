/*
 * Sorts the procedures, prints them and adds up their figures and effort points in one pass.
 * write_procedure_table changes the run state; the functions before it only turn values into text
 * or numbers, and the JSON report uses several of them too. The totals line reads what the pass
 * has accumulated, so it comes after the last row. The pass adds to the totals and points already
 * in the state without clearing them, so a second call on the same state would count everything
 * twice.
 */
#include "report/procedure_table.h"

#include "model/diagnostics.h"
#include "text/text.h"

namespace quantor {

namespace {

// The columns follow procedure_line(): a name of 20, a blank, then the first counter in columns 22
// to 26. A width changed there has to be changed in both of these lines.
constexpr char kHeading[] =
    "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen";
constexpr char kDashes[] =
    "                     ----- -----      ----- ----- ----- -----  --- --- ---";

// The counter columns shared by a procedure line and the totals line, appended
// to `out`: Lines, Comnt, Com%, Embed, Files, Incld and Routn.
void append_counter_columns(std::string& out, std::int32_t lines, std::int32_t comments,
                            std::int32_t text, std::int32_t comment_chars, std::int32_t embeds,
                            std::int32_t files, std::int32_t includes, std::int32_t routines) {
  append_number_picture(out, lines, 5);
  out += ' ';
  append_number_picture(out, comments, 5);
  out += ' ';
  append_number_picture(out, comment_percentage(comment_chars, text), 4);
  for (std::int32_t n : {embeds, files, includes, routines}) {
    out += ' ';
    append_number_picture(out, n, 5);
  }
}

}  // namespace

// Each text begins with a blank because it is appended directly to the name column of 20. A status
// without a case of its own is shown by number, such as " Unknown error 5".
std::string status_text(std::int16_t status) {
  switch (status) {
    case kFileNotFound:
      return " Source file not found ";
    case kStatusLibrary:
      return " Lib or DLL - not processed";
    case kStatusLabelNotFound:
      return " Label not found in source.";
    case kStatusInternalFunction:
      return " Internal Clarion or C function.";
    default:
      return " Unknown error " + number_text(status);
  }
}

// An empty text gives 0 instead of a division by zero. The product is formed in 64 bits, since
// 30,000,000 characters x 100 would already exceed 32, and the division drops the fraction: 5000 /
// 300 is 16.
std::int64_t comment_percentage(std::int32_t comment, std::int32_t text) {
  if (text == 0) return 0;
  return static_cast<std::int64_t>(comment) * 100 / text;
}

const char* kind_text(RowKind kind) {
  switch (kind) {
    case RowKind::kMain:
      return "main";
    case RowKind::kClass:
      return "class";
    // Leaves the switch for the final return, which also serves a value outside the enumerators.
    case RowKind::kProcedure:
      break;
  }
  return "procedure";
}

std::map<std::int16_t, std::string> module_files(const RunState& state) {
  std::map<std::int16_t, std::string> files;
  // emplace does not overwrite, so if a module number occurs twice the first row's file name
  // stands.
  for (const ModuleRecord& module : state.modules.rows())
    files.emplace(module.module_number, std::string(trim(module.module_file)));
  return files;
}

std::string procedure_line(const ProcedureRecord& row) {
  std::string line = fixed_text(row.procedure_name, 20);
  if (row.procedure_status != kStatusScanned) return line + status_text(row.procedure_status);
  // A full line takes 73 characters: 20 for the name, 1 blank, 40 for the counters and 12 for the
  // marks. The reservation covers it without growing again.
  line.reserve(80);
  line += ' ';
  append_counter_columns(line, row.figures.line_count, row.figures.comment_line_count,
                         row.figures.text_length, row.figures.comment_length,
                         row.figures.embedded_block_count, row.figures.file_declaration_count,
                         row.figures.include_count, row.figures.routine_count);
  line += "   ";
  line += row.figures.screen_mark;
  line += "   ";
  line += row.figures.report_mark;
  line += "   ";
  line += row.figures.generated_mark;
  return line;
}

// The text before the counters is 10 + 11 = 21 characters, as long as a row's name and blank,
// which puts the sums under their columns. The last digit of each three-wide count falls under the
// matching mark.
std::string procedure_totals_line(const RunState& state) {
  const ProcedureTotals& t = state.totals.procedures;
  std::string line = "Procs=" + number_picture(t.procedures, 4);
  line += "    Totals ";
  append_counter_columns(line, t.lines, t.comment_lines, t.text_length, t.comment_length,
                         t.embedded_blocks, t.file_declarations, t.includes, t.routines);
  line += ' ' + number_picture(t.screens, 3);
  line += ' ' + number_picture(t.reports, 3);
  line += ' ' + number_picture(t.generated, 3);
  return line;
}

void write_procedure_table(RunState& state) {
  ProceduresTable& procedures = state.procedures;
  // Sorting comes first because the loop fetches by position, and the order stays in the table for
  // whatever reads its rows later.
  procedures.sort_by_name();
  state.console.write("\r\n");
  state.console.write(std::string(kHeading) + "\r\n");

  const EffortWeights& w = state.weights;
  ProcedureTotals& totals = state.totals.procedures;
  EffortBreakdown& parts = state.effort_parts;
  std::size_t n = procedures.count();
  // Positions in the table start at 1, so the last row is n itself.
  for (std::size_t i = 1; i <= n; ++i) {
    procedures.fetch(i, state.error);
    const ProcedureRecord& row = procedures.record;
    // The module is looked up by placing its number in the record buffer. Nothing is read from the
    // result; the lookup makes sure that the module exists before the row is counted or printed.
    state.modules.record.module_number = row.module_number;
    state.modules.fetch_by_module_number(state.error);
    if (state.error.code != kNoError) fatal_error(state, "internal err srcmod2 ");
    totals.procedures = wrap16(totals.procedures + 1);
    state.console.write(procedure_line(row) + "\r\n");
    // An unmeasured row has been printed and counted by now, so it still bears the charge per
    // procedure after the loop, but it adds no figures.
    if (row.procedure_status != kStatusScanned) continue;

    add32(totals.lines, row.figures.line_count);
    add32(totals.comment_lines, row.figures.comment_line_count);
    add32(totals.text_length, row.figures.text_length);
    add32(totals.comment_length, row.figures.comment_length);
    add32(totals.embedded_blocks, row.figures.embedded_block_count);
    add32(totals.file_declarations, row.figures.file_declaration_count);
    add32(totals.includes, row.figures.include_count);
    add32(totals.routines, row.figures.routine_count);
    if (row.figures.screen_mark == 'Y') {
      // The overall points and the part's own go into one call, which keeps the breakdown in step
      // with the total: 18 + 28 + 50 = 96.
      raise_effort(state.effort_points, parts.screens, w.form_weight);
      totals.screens = wrap16(totals.screens + 1);
    }
    if (row.figures.report_mark == 'Y') {
      raise_effort(state.effort_points, parts.reports, w.form_weight);
      totals.reports = wrap16(totals.reports + 1);
    }
    if (row.figures.generated_mark == 'Y') {
      totals.generated = wrap16(totals.generated + 1);
    } else {
      // Lines cost points only when the procedure is not generated. The product is widened to 64
      // bits before it is wrapped, and the last argument is the part's count: 9 lines of weight 2
      // give 18 points and a count of 9.
      raise_effort(state.effort_points, parts.lines_not_generated,
                   wrap32(static_cast<std::int64_t>(row.figures.line_count) * w.line_weight),
                   row.figures.line_count);
    }
  }
  // Charged once on the final count, unmeasured rows included: 4 procedures of weight 7 give 28.
  raise_effort(state.effort_points, parts.listed_procedures,
               wrap32(static_cast<std::int64_t>(totals.procedures) * w.procedure_weight),
               totals.procedures);

  state.console.write(std::string(kDashes) + "\r\n");
  state.console.write(procedure_totals_line(state) + "\r\n\n");
}

}  // namespace quantor
