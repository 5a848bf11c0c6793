#include "compare/comparison_text.h"

#include <optional>
#include <string_view>

#include "compare/per_cent.h"
#include "compare/text_lines.h"
#include "text/text.h"

namespace quantor {

namespace {

// The width of the label of a totals line.
constexpr std::size_t kLabelWidth = 24;

// The change in per cent of OLD, truncated toward zero, with its sign, after
// a blank; empty when OLD is 0.
std::string per_cent(double delta, double old_value) {
  std::optional<std::int64_t> percentage = per_cent_of_old(delta, old_value);
  if (!percentage) return "";
  // A share too wide for its six columns shows as the report's pictures
  // show a number without room: #####.
  std::string share = "0";
  if (*percentage != 0) {
    share = *percentage > 0 ? "+" : "-";
    share += skip_white_space(number_picture(*percentage, 5));
  }
  std::string text(1, ' ');
  text += right_align(share, 6);
  text += '%';
  return text;
}

void line(std::string& out, const std::string& text) {
  append_text_line(out, text);
}

// A mark has three states: not known, yes and no. The first test asks whether there is a value,
// the second what it is.
std::string mark_text(const Mark& mark) {
  if (!mark) return "-";
  return *mark ? "Y" : "N";
}

// Tests whether the figure is there, not its value, so a figure of 0 shows as "0" and only an
// absent one as "-".
std::string figure_text(const Figure& figure) {
  return figure ? number_text(*figure) : "-";
}

// One line per document: its file name, main file, mode and figures; a run
// that did not complete has no figures, and says so in their place.
void document_lines(std::string& out, const Comparison& c) {
  line(out, "    " + fixed_text("Document", 18) + " " + fixed_text("Main file", 16) + " " +
                fixed_text("Mode", 7) + right_align("Procs", 8) + right_align("Lines", 10) +
                right_align("Hours", 14));
  for (const Measurement* m : {c.old_measurement, c.new_measurement}) {
    TextRow row(out);
    row.append(m == c.old_measurement ? "Old " : "New ");
    row.text(m == c.old_measurement ? c.old_name : c.new_name, 18);
    row.text(m->application.value_or("(none)"), 16);
    row.text(m->mode, 7);
    if (m->completed) {
      row.append(column(grouped_number(m->totals.procedures), 7) +
                 column(grouped_number(m->totals.lines), 10) +
                 column(real_text(m->totals.programming_hours), 14));
    } else {
      row.append("did not complete");
    }
    row.end();
  }
  line(out, "");
}

void warnings(std::string& out, const Comparison& c) {
  if (c.warnings.empty()) return;
  line(out, "Warnings:");
  for (const std::string& warning : c.warnings)
    line(out, "  " + warning);
  line(out, "");
}

void summary_line(std::string& out, const char* table, const ChangeSummary& s) {
  line(out, fixed_text(table, 12) + grouped_number(s.added) + " added, " +
                grouped_number(s.removed) + " removed, " + grouped_number(s.changed) +
                " changed, " + grouped_number(s.moved) + " moved, " + grouped_number(s.same) +
                " the same");
}

// What changed in a row besides the columns, "  Scr N -> Y" for each: its
// kind, module file and status (as their texts), and for a row measured in
// both its Com% and marks (a row measured in one document only has them in
// that one).
std::string other_changes(const ProcedureRow& o, const ProcedureRow& n) {
  std::string text;
  auto add = [&text](const std::string& what, const std::string& from, const std::string& to) {
    text += "  " + what + " " + from + " -> " + to;
  };
  if (o.kind && n.kind && *o.kind != *n.kind) add("kind", *o.kind, *n.kind);
  if (o.module_file != n.module_file) {
    add("module", o.module_file.value_or("-"), n.module_file.value_or("-"));
  }
  if (o.status != n.status) {
    add("status", status_words(o), status_words(n));
    return text;
  }
  if (o.comment_percentage != n.comment_percentage) {
    add("Com%", figure_text(o.comment_percentage), figure_text(n.comment_percentage));
  }
  for (const ProcedureMarkMember& m : kProcedureMarks) {
    if (o.*m.mark != n.*m.mark) add(m.heading, mark_text(o.*m.mark), mark_text(n.*m.mark));
  }
  return text;
}

// Tells three cases apart: blanks when the document has no such row, "-" when it has one that was
// not measured, and the number otherwise.
std::string lines_column(const ProcedureRow* row) {
  if (row == nullptr) return std::string(6, ' ');
  if (!row->measured() || !row->lines) return right_align("-", 6);
  return column(grouped_number(*row->lines), 6);
}

bool listed(const ChangeSummary& s) {
  return s.added + s.removed + s.changed + s.moved > 0;
}

// The columns of the page, in its order: old and new lines, then the deltas
// of lines, comment lines, embedded blocks, FILE declarations, includes and
// routines.
void procedure_table(std::string& out, const Comparison& c) {
  if (!listed(c.procedure_summary)) return;
  line(out, fixed_text("Name", 20) + " " + fixed_text("Change", 8) + right_align("Old", 6) +
                right_align("New", 6) + right_align("Lines", 7) + right_align("Comnt", 6) +
                right_align("Embed", 6) + right_align("Files", 6) + right_align("Incld", 6) +
                right_align("Routn", 6));
  for (const ProcedureChange& p : c.procedures) {
    if (p.change == Change::kSame) continue;
    TextRow row(out);
    row.text(p.row().name, 20);
    row.text(change_text(p.change), 7);
    row.append(lines_column(p.old_row) + lines_column(p.new_row));
    for (const ProcedureDeltaMember& d : kProcedureDeltas)
      row.append(signed_column(p.delta.*d.delta, d.delta == &ProcedureDelta::lines ? 7 : 6));
    row.end();
    if (p.change == Change::kChanged || p.change == Change::kMoved) {
      std::string others = other_changes(*p.old_row, *p.new_row);
      if (!others.empty()) line(out, "  " + others);
    }
  }
  line(out, "");
}

void file_table(std::string& out, const Comparison& c) {
  if (!listed(c.file_summary)) return;
  line(out, fixed_text("Name", 18) + " " + fixed_text("Change", 7) + " " +
                fixed_text("Old driver", 10) + " " + fixed_text("New driver", 10) +
                right_align("Keys", 7) + right_align("Memos", 7) + right_align("Fields", 7) +
                right_align("Groups", 7));
  for (const FileChange& f : c.files) {
    if (f.change == Change::kSame) continue;
    bool driver_shown = f.change != Change::kChanged || f.old_row->driver != f.new_row->driver;
    TextRow row(out);
    row.text(f.row().label, 18);
    row.text(change_text(f.change), 7);
    for (const FileRow* side : {f.old_row, f.new_row})
      row.text(side != nullptr && driver_shown ? side->driver : "", 10);
    const FileDelta& d = f.delta;
    row.append(signed_column(d.keys, 6) + signed_column(d.memos, 7) + signed_column(d.fields, 7) +
               signed_column(d.groups, 7));
    row.end();
  }
  line(out, "");
}

std::string total_line(const char* label, const TotalChange& t) {
  return fixed_text(label, kLabelWidth) + column(grouped_number(t.old_value), 12) +
         column(grouped_number(t.new_value), 12) + signed_column(t.delta, 12);
}

std::string lines_per_cent(const TotalChange& t) {
  return per_cent(static_cast<double>(t.delta), static_cast<double>(t.old_value));
}

void totals_table(std::string& out, const Comparison& c) {
  line(out, fixed_text("Totals", kLabelWidth) + right_align("Old", 12) + right_align("New", 12) +
                right_align("Delta", 12) + right_align("%", 8));
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i) {
    std::string text = total_line(kComparedTotals[i].label, c.totals[i]);
    if (kComparedTotals[i].total == &MeasuredTotals::lines) text += lines_per_cent(c.totals[i]);
    line(out, text);
  }
  const HoursChange& h = c.programming_hours;
  line(out, fixed_text("Programming hours", kLabelWidth) + column(real_text(h.old_value), 12) +
                column(real_text(h.new_value), 12) + column(signed_real(h.delta), 12) +
                per_cent(h.delta, h.old_value));
  line(out, total_line("Lines measured in both", c.lines_measured_in_both) +
                lines_per_cent(c.lines_measured_in_both));
}

// The points of each part of the estimate, the points before the scaling by
// the number of files, its factor and the points after it.
void breakdown_table(std::string& out, const Comparison& c) {
  if (!c.effort_breakdown) return;
  const BreakdownChange& b = *c.effort_breakdown;
  line(out, "");
  line(out, fixed_text("Effort points by part", kLabelWidth) + right_align("Old", 12) +
                right_align("New", 12) + right_align("Delta", 12));
  for (std::size_t i = 0; i < kBreakdownParts.size(); ++i)
    line(out, total_line(kEffortPartLabels[i].label, b.parts[i]));
  line(out, total_line("Points before scaling", b.points_before));
  line(out,
       fixed_text("Files scaling factor", kLabelWidth) + column(real_text(b.factor.old_value), 12) +
           column(real_text(b.factor.new_value), 12) + column(signed_real(b.factor.delta), 12));
  line(out, total_line("Points after scaling", b.points_after));
}

}  // namespace

std::string comparison_text(const Comparison& comparison) {
  std::string out;
  line(out, std::string("QUANTOR ") + QUANTOR_VERSION + " - comparison of two measurements");
  line(out, "");
  document_lines(out, comparison);
  warnings(out, comparison);
  summary_line(out, "Procedures:", comparison.procedure_summary);
  summary_line(out, "Files:", comparison.file_summary);
  line(out, "");
  procedure_table(out, comparison);
  file_table(out, comparison);
  totals_table(out, comparison);
  breakdown_table(out, comparison);
  return out;
}

}  // namespace quantor
