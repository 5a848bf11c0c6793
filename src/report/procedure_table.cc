/*
 * Lays the procedures out as a fixed-width text table and writes it to a console. Each record
 * becomes one line and the totals another, both through the same counter columns so that the
 * numbers line up under the heading. The texts for a status and a row kind stand apart from the
 * layout, and the JSON document uses them too.
 */
#include "report/procedure_table.h"

#include "text/text.h"

namespace quantor {

namespace {

constexpr char kHeading[] =
    "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen";
constexpr char kDashes[] =
    "                     ----- -----      ----- ----- ----- -----  --- --- ---";

// The counter columns shared by a procedure line and the totals line, appended
// to `out`: Lines, Comnt, Com%, Embed, Files, Incld and Routn.
void append_counter_columns(std::string& out, const LineCounters& counters) {
  append_number_picture(out, counters.line_count, 5);
  out += ' ';
  append_number_picture(out, counters.comment_line_count, 5);
  out += ' ';
  append_number_picture(out, comment_percentage(counters), 4);
  // The order must match Embed, Files, Incld and Routn in the heading, since the numbers carry no
  // labels.
  for (std::int32_t n : {counters.embedded_block_count, counters.file_declaration_count,
                         counters.include_count, counters.routine_count}) {
    out += ' ';
    append_number_picture(out, n, 5);
  }
}

}  // namespace

// Each text starts with a blank because procedure_line appends it straight after the 20-character
// name.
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

// The switch has no default case, so a compiler can warn when a new RowKind is not handled here.
const char* kind_text(RowKind kind) {
  switch (kind) {
    case RowKind::kMain:
      return "main";
    case RowKind::kClass:
      return "class";
    case RowKind::kProcedure:
      break;
  }
  return "procedure";
}

std::string procedure_line(const ProcedureRecord& row) {
  std::string line = fixed_text(row.procedure_name, 20);
  if (row.procedure_status != kStatusScanned) return line + status_text(row.procedure_status);
  line.reserve(80);
  line += ' ';
  append_counter_columns(line, row.figures);
  // Three blanks and a mark are as wide as the blank and 3-digit count of the totals line, so a
  // mark stands above the last digit of its total.
  line += "   ";
  line += row.figures.screen_mark;
  line += "   ";
  line += row.figures.report_mark;
  line += "   ";
  line += row.figures.generated_mark;
  return line;
}

std::string procedure_totals_line(const ProcedureTotals& t) {
  // These 6 + 4 characters and the 11 of the next piece make 21, the width of a name and its
  // blank, so the counters start in the same column as in a procedure line.
  std::string line = "Procs=" + number_picture(t.procedures, 4);
  line += "    Totals ";
  append_counter_columns(line, t);
  line += ' ' + number_picture(t.screens, 3);
  line += ' ' + number_picture(t.reports, 3);
  line += ' ' + number_picture(t.generated, 3);
  return line;
}

void write_procedure_table(const MeasuredApplication& measured, Console& out) {
  out.write("\r\n");
  out.write(std::string(kHeading) + "\r\n");
  for (const ProcedureRecord& row : measured.procedures)
    out.write(procedure_line(row) + "\r\n");
  out.write(std::string(kDashes) + "\r\n");
  out.write(procedure_totals_line(measured.procedure_totals) + "\r\n\n");
}

}  // namespace quantor
