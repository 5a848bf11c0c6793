#include "compare/comparison_text.h"

#include <optional>
#include <string_view>

#include "compare/per_cent.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kMaxLine = 79;

// `text` right-aligned in a column of `width` characters. A text that leaves
// no blank before it gets one and takes the room it needs, so that a figure
// is never cut, nor runs into the one before it.
std::string column(const std::string& text, std::size_t width) {
  if (text.size() >= width) return " " + text;
  return std::string(width - text.size(), ' ') + text;
}

// A delta in a column of `width`: its sign ("+" or "-", none for 0) before
// its magnitude.
std::string signed_picture(std::int64_t n, int width) {
  if (n == 0) return column("0", static_cast<std::size_t>(width));
  std::string digits = grouped_number(n);
  if (n < 0) digits.erase(0, 1);
  return column((n > 0 ? "+" : "-") + digits, static_cast<std::size_t>(width));
}

std::string signed_real(double x) {
  if (x == 0) return "0";
  std::string text = x > 0 ? "+" : "";
  text += real_text(x);
  return text;
}

// The change in per cent of OLD, truncated toward zero, with its sign; empty
// when OLD is 0.
std::string per_cent(double delta, double old_value) {
  std::optional<std::int64_t> percentage = per_cent_of_old(delta, old_value);
  if (!percentage) return "";
  // A blank stands before it already; a share too wide for its six columns
  // shows as the report's pictures show a number without room: #####.
  if (*percentage == 0) return right_align("0", 6) + "%";
  std::string digits(skip_white_space(number_picture(*percentage, 5)));
  return right_align((*percentage > 0 ? "+" : "-") + digits, 6) + "%";
}

// Appends `text`, without its trailing blanks and cut to the longest line,
// and the line end. A control character that a document's text brought (a
// name holding CR LF, an escape sequence) is written as "?", so that no text
// of a document makes a line of its own or reaches the terminal as a command.
void line(std::string& out, std::string text) {
  std::string_view kept = trim(text);
  kept = kept.substr(0, kMaxLine);
  for (char c : kept) {
    auto byte = static_cast<unsigned char>(c);
    out += byte < 32 || byte == 127 ? '?' : c;
  }
  out += kLineEnd;
}

std::string mark_text(const Mark& mark) {
  if (!mark) return "-";
  return *mark ? "Y" : "N";
}

std::string figure_text(const Figure& figure) {
  return figure ? number_text(*figure) : "-";
}

void document_lines(std::string& out, const Comparison& c) {
  line(out, "     " + fixed_text("Main file", 20) + " " + fixed_text("Mode", 7) +
                right_align("Procs", 7) + right_align("Lines", 7) + right_align("Hours", 13));
  for (const Measurement* m : {c.old_measurement, c.new_measurement}) {
    std::string text = m == c.old_measurement ? "Old  " : "New  ";
    text += fixed_text(m->application.value_or("(none)"), 20) + " ";
    text += fixed_text(m->mode, 7);
    text += column(grouped_number(m->totals.procedures), 7);
    text += column(grouped_number(m->totals.lines), 7);
    text += column(real_text(m->totals.programming_hours), 13);
    if (!m->completed) text += "  did not complete";
    line(out, text);
  }
  line(out, "");
}

void summary_line(std::string& out, const char* table, const ChangeSummary& s) {
  line(out, fixed_text(table, 12) + grouped_number(s.added) + " added, " +
                grouped_number(s.removed) + " removed, " + grouped_number(s.changed) +
                " changed, " + grouped_number(s.same) + " the same");
}

// What changed in a row besides the columns: "Scr N -> Y", "status 0 -> 97", ...
std::string other_changes(const ProcedureRow& o, const ProcedureRow& n) {
  std::string text;
  auto add = [&text](const std::string& what, const std::string& from, const std::string& to) {
    text += "  " + what + " " + from + " -> " + to;
  };
  auto status = [](std::int32_t s) { return s == 0 ? std::string("measured") : number_text(s); };
  if (o.kind && n.kind && *o.kind != *n.kind) add("kind", *o.kind, *n.kind);
  if (o.module_file != n.module_file) {
    add("module", o.module_file.value_or("-"), n.module_file.value_or("-"));
  }
  // A row measured in one document only has figures and marks in that one.
  if (o.status != n.status) {
    add("status", status(o.status), status(n.status));
    return text;
  }
  if (o.comment_percentage != n.comment_percentage) {
    add("Com%", figure_text(o.comment_percentage), figure_text(n.comment_percentage));
  }
  if (o.file_declarations != n.file_declarations) {
    add("Files", figure_text(o.file_declarations), figure_text(n.file_declarations));
  }
  for (const ProcedureMarkMember& m : kProcedureMarks) {
    if (o.*m.mark != n.*m.mark) add(m.heading, mark_text(o.*m.mark), mark_text(n.*m.mark));
  }
  return text;
}

std::string lines_column(const ProcedureRow* row) {
  if (row == nullptr) return std::string(6, ' ');
  if (!row->measured() || !row->lines) return right_align("-", 6);
  return column(grouped_number(*row->lines), 6);
}

void procedure_table(std::string& out, const Comparison& c) {
  if (c.procedure_summary.added + c.procedure_summary.removed + c.procedure_summary.changed == 0)
    return;
  line(out, fixed_text("Name", 20) + " " + fixed_text("Change", 7) + right_align("Old", 6) +
                right_align("New", 6) + right_align("Lines", 7) + right_align("Comnt", 6) +
                right_align("Embed", 6) + right_align("Routn", 6) + right_align("Incld", 6));
  for (const ProcedureChange& p : c.procedures) {
    if (p.change == Change::kSame) continue;
    const ProcedureDelta& d = p.delta;
    line(out, fixed_text(p.row().name, 20) + " " + fixed_text(change_text(p.change), 7) +
                  lines_column(p.old_row) + lines_column(p.new_row) + signed_picture(d.lines, 7) +
                  signed_picture(d.comment_lines, 6) + signed_picture(d.embedded_blocks, 6) +
                  signed_picture(d.routines, 6) + signed_picture(d.includes, 6));
    if (p.change == Change::kChanged) {
      std::string others = other_changes(*p.old_row, *p.new_row);
      if (!others.empty()) line(out, "  " + others);
    }
  }
  line(out, "");
}

void file_table(std::string& out, const Comparison& c) {
  if (c.file_summary.added + c.file_summary.removed + c.file_summary.changed == 0) return;
  line(out, fixed_text("Name", 18) + " " + fixed_text("Change", 7) + " " +
                fixed_text("Old driver", 10) + " " + fixed_text("New driver", 10) +
                right_align("Keys", 7) + right_align("Memos", 7) + right_align("Fields", 7) +
                right_align("Groups", 7));
  for (const FileChange& f : c.files) {
    if (f.change == Change::kSame) continue;
    bool driver_shown = f.change != Change::kChanged || f.old_row->driver != f.new_row->driver;
    auto driver = [driver_shown](const FileRow* row) {
      return fixed_text(row != nullptr && driver_shown ? row->driver : "", 10);
    };
    const FileDelta& d = f.delta;
    line(out, fixed_text(f.row().label, 18) + " " + fixed_text(change_text(f.change), 7) + " " +
                  driver(f.old_row) + " " + driver(f.new_row) + signed_picture(d.keys, 7) +
                  signed_picture(d.memos, 7) + signed_picture(d.fields, 7) +
                  signed_picture(d.groups, 7));
  }
  line(out, "");
}

void totals_table(std::string& out, const Comparison& c) {
  line(out, fixed_text("Totals", 20) + right_align("Old", 12) + right_align("New", 12) +
                right_align("Delta", 12) + right_align("%", 8));
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i) {
    const TotalChange& t = c.totals[i];
    std::string text = fixed_text(kComparedTotals[i].label, 20) +
                       column(grouped_number(t.old_value), 12) +
                       column(grouped_number(t.new_value), 12) + signed_picture(t.delta, 12);
    if (kComparedTotals[i].total == &MeasuredTotals::lines) {
      text += ' ';
      text += per_cent(static_cast<double>(t.delta), static_cast<double>(t.old_value));
    }
    line(out, text);
  }
  const HoursChange& h = c.programming_hours;
  line(out, fixed_text("Programming hours", 20) + column(real_text(h.old_value), 12) +
                column(real_text(h.new_value), 12) + column(signed_real(h.delta), 12) + " " +
                per_cent(h.delta, h.old_value));
}

}  // namespace

std::string comparison_text(const Comparison& comparison) {
  std::string out;
  line(out, std::string("QUANTOR ") + QUANTOR_VERSION + " - comparison of two measurements");
  line(out, "");
  document_lines(out, comparison);
  summary_line(out, "Procedures:", comparison.procedure_summary);
  summary_line(out, "Files:", comparison.file_summary);
  line(out, "");
  procedure_table(out, comparison);
  file_table(out, comparison);
  totals_table(out, comparison);
  return out;
}

}  // namespace quantor
