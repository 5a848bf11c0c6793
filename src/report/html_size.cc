/*
 * Renders the size of an application as HTML: two SVG charts with a table beside each, a table by
 * module file and the long table of procedures. Rows whose status is not "scanned" are kept out of
 * the charts and have no figures in the procedures table, where their status text takes the place
 * of the numbers. All output goes to one string that the tables and the charts share, so the order
 * of the calls is the order on the page. Charts are drawn with integer arithmetic in fixed
 * coordinates, each scaled to its own largest value. The caller opens and closes the sections.
 */
#include "report/html_size.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/diagnostics.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "report/procedure_table.h"
#include "text/text.h"

namespace quantor {

namespace {

// The one test for whether the figures of a row may be used; charts, histogram and procedures
// table all ask it, so they agree on which rows count.
bool measured_row(const ProcedureRecord& row) {
  return row.procedure_status == kStatusScanned;
}

// Any character other than Y or N, such as a blank, becomes "-", so the cell is never empty and no
// source byte reaches the page through it.
std::string mark_text(char mark) {
  return mark == 'Y' || mark == 'N' ? std::string(1, mark) : std::string("-");
}

// A share in tenths of a percent, truncated: "23.4".
std::string tenths_text(std::int64_t part, std::int64_t whole) {
  // For 117 of 500 lines: 117000 / 500 = 234 tenths, which reads "23.4". A whole of 0, as when
  // nothing was measured, gives "0.0" instead of a division by zero.
  std::int64_t tenths = whole != 0 ? part * 1000 / whole : 0;
  std::string sign = tenths < 0 ? "-" : "";
  if (tenths < 0) tenths = -tenths;
  return sign + number_text(tenths / 10) + "." + number_text(tenths % 10);
}

// The name as a chart's label shows it: at most 22 characters, a longer one
// shortened with an ellipsis (the bar's title gives it whole). The name is
// source text: one byte is one character.
constexpr std::size_t kLabelCharacters = 22;
std::string chart_label(std::string_view name) {
  if (name.size() <= kLabelCharacters) return html_text(name);
  // A name of 23 characters keeps its first 21, and the ellipsis makes 22. The cut comes before
  // the escaping, because cutting escaped text could split an entity such as &amp; in the middle.
  return html_text(name.substr(0, kLabelCharacters - 1)) + "&hellip;";
}

// Leaves the <svg> and the <figure> open; the caller draws into them and appends both closing
// tags. The title is added as markup without escaping.
void svg_start(std::string& out, int width, int height, std::string_view title) {
  out += "<figure><svg role=\"img\" viewBox=\"0 0 " + number_text(width) + " " +
         number_text(height) + "\" width=\"" + number_text(width) + "\" height=\"" +
         number_text(height) + "\"><title>";
  out += title;
  out += "</title>\n";
}

// The 20 largest measured procedures by lines, the larger first, rows of
// equal size in report order.
std::vector<const ProcedureRecord*> largest(const MeasuredApplication& measured) {
  std::vector<const ProcedureRecord*> rows;
  for (const ProcedureRecord& row : measured.procedures)
    if (measured_row(row)) rows.push_back(&row);
  std::size_t n = std::min<std::size_t>(rows.size(), 20);
  // Puts just the first n places in order, which is enough because resize drops the rest.
  // partial_sort does not keep equal elements in their order, so the comparison must settle ties
  // itself; the pointers point into one vector, which makes their order the report order.
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n), rows.end(),
                    [](const ProcedureRecord* a, const ProcedureRecord* b) {
                      if (a->figures.line_count != b->figures.line_count)
                        return a->figures.line_count > b->figures.line_count;
                      return a < b;  // rows stand in report order in one vector
                    });
  rows.resize(n);
  return rows;
}

// Expects the rows as largest() returns them: the scale is taken from the first row, and a longer
// row further down would run past the bar area.
void largest_chart(std::string& out, const std::vector<const ProcedureRecord*>& rows) {
  constexpr int kWidth = 640, kLabel = 236, kBars = 330, kRow = 20;
  std::int64_t top = rows.empty() ? 0 : std::max<std::int64_t>(rows.front()->figures.line_count, 0);
  const int height = static_cast<int>(rows.size()) * kRow + 8;
  svg_start(out, kWidth, height, "The largest procedures by lines, as horizontal bars");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::int64_t lines = rows[i]->figures.line_count;
    // The largest procedure fills all 330 units; with 1000 lines at the top, 250 lines give 82500
    // / 1000 = 82. Rows without lines get 0, which is drawn as 1 below so that the row still shows
    // a bar.
    std::int64_t length = top > 0 && lines > 0 ? lines * kBars / top : 0;
    std::string y = number_text(static_cast<std::int64_t>(i) * kRow + 4);
    std::string text_y = number_text(static_cast<std::int64_t>(i) * kRow + 18);
    const std::string_view name = trim(rows[i]->procedure_name);
    out += "<g><title>";
    append_html_text(out, name);
    // The name ends 6 units left of the bars and the number starts 4 units after its bar. The
    // longest bar ends at 236 + 330 = 566, so its number starts at 570 and has 70 units left
    // inside the width of 640.
    out += ": " + grouped_number(lines) + " lines</title><text x=\"" + number_text(kLabel - 6) +
           "\" y=\"" + text_y + "\" text-anchor=\"end\">" + chart_label(name) +
           "</text><rect class=\"bar\" x=\"" + number_text(kLabel) + "\" y=\"" + y + "\" width=\"" +
           number_text(std::max<std::int64_t>(length, 1)) + "\" height=\"" + number_text(kRow - 5) +
           "\"></rect><text x=\"" + number_text(kLabel + std::max<std::int64_t>(length, 1) + 4) +
           "\" y=\"" + text_y + "\">" + grouped_number(lines) + "</text></g>\n";
  }
  out += "</svg></figure>\n";
}

void largest_part(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  out += place.heading() + "The largest procedures" + place.heading_end() + "\n";
  std::vector<const ProcedureRecord*> rows = largest(measured);
  if (rows.empty()) {
    out += "<p class=\"note\">No procedure was measured.</p>\n";
    return;
  }
  out += "<div class=\"pair\">\n";
  largest_chart(out, rows);
  // The same rows as in the chart, with their figures as text that can be read, sorted and copied.
  // The table has its own id, apart from that of the full procedures table.
  SortableTable table(out, place.id("largest-table"), "The largest procedures by lines",
                      {{"Name", false}, {"Lines"}});
  for (const ProcedureRecord* row : rows) {
    table.row();
    table.row_heading(trim(row->procedure_name));
    table.number(row->figures.line_count);
  }
  table.end();
  out += "</div>\n";
}

// A bucket has no lower bound of its own: it starts where the one before it ends. The entries must
// therefore stand in ascending order of `most`, and each label must be kept in step with the
// limits by hand.
struct SizeBucket {
  const char* label;
  std::int64_t most;  // the most lines of a procedure in it
};
constexpr std::array<SizeBucket, 7> kSizeBuckets = {{{"1&ndash;10", 10},
                                                     {"11&ndash;50", 50},
                                                     {"51&ndash;100", 100},
                                                     {"101&ndash;250", 250},
                                                     {"251&ndash;500", 500},
                                                     {"501&ndash;1,000", 1000},
                                                     {"over 1,000", INT64_MAX}}};

void histogram_part(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  out += place.heading() + "Procedure sizes" + place.heading_end() + "\n";
  std::array<std::int64_t, kSizeBuckets.size()> counts{};
  for (const ProcedureRecord& row : measured.procedures) {
    if (!measured_row(row)) continue;
    std::size_t b = 0;
    // Stops at the first bucket that can hold the row: 250 lines stay in the fourth, 251 go on to
    // the fifth. The last limit is INT64_MAX, so the loop ends before it can run off the array.
    while (row.figures.line_count > kSizeBuckets[b].most)
      ++b;
    ++counts[b];
  }
  const std::int64_t top = *std::max_element(counts.begin(), counts.end());
  // Seven columns of 88 units starting at x = 10 end at 610 and fit the width of 640; an eighth
  // would not. The tallest bar rises 150 units from the base at 180 to y = 30, with its count just
  // above it.
  constexpr int kWidth = 640, kHeight = 220, kBase = 180, kColumn = 88, kTall = 150;
  out += "<div class=\"pair\">\n";
  svg_start(out, kWidth, kHeight, "Measured procedures by size in lines, as a histogram");
  out += "<line class=\"axis\" x1=\"4\" y1=\"" + number_text(kBase) + "\" x2=\"" +
         number_text(kWidth - 4) + "\" y2=\"" + number_text(kBase) + "\"></line>\n";
  for (std::size_t b = 0; b < kSizeBuckets.size(); ++b) {
    // Scaled to the fullest bucket: with 40 procedures there, a bucket of 10 is 10 * 150 / 40 = 37
    // units high. When nothing was measured `top` is 0, and the bars stay flat instead of dividing
    // by zero.
    std::int64_t tall = top > 0 ? counts[b] * kTall / top : 0;
    std::int64_t x = 10 + static_cast<std::int64_t>(b) * kColumn;
    std::int64_t middle = x + (kColumn - 16) / 2;
    out += "<rect class=\"bar\" x=\"" + number_text(x) + "\" y=\"" + number_text(kBase - tall) +
           "\" width=\"" + number_text(kColumn - 16) + "\" height=\"" + number_text(tall) +
           "\"></rect><text x=\"" + number_text(middle) + "\" y=\"" +
           number_text(kBase - tall - 4) + "\" text-anchor=\"middle\">" +
           grouped_number(counts[b]) + "</text><text x=\"" + number_text(middle) + "\" y=\"" +
           number_text(kBase + 16) + "\" text-anchor=\"middle\">" + kSizeBuckets[b].label +
           "</text>\n";
  }
  out += "<text x=\"" + number_text(kWidth / 2) + "\" y=\"" + number_text(kHeight - 4) +
         "\" text-anchor=\"middle\">lines of a procedure</text>\n</svg></figure>\n";
  SortableTable table(out, place.id("histogram-table"), "Measured procedures by size",
                      {{"Lines", false}, {"Procedures"}});
  for (std::size_t b = 0; b < kSizeBuckets.size(); ++b) {
    table.row();
    // The label holds entities such as &ndash;, so the cell is written straight to `out` as
    // markup. This works because the table appends to the same string and row() has just opened
    // the row.
    out += "<th scope=\"row\">";
    out += kSizeBuckets[b].label;
    out += "</th>";
    table.number(counts[b]);
  }
  table.end();
  out += "</div>\n";
}

// The figures of a module file, as the CSV modules table gives them.
void module_figures(SortableTable& table, const ModuleFigures& module) {
  // table_figures() decides both the number and the order of these cells, which must match the
  // headings from "Procedures" to "Generated" in modules_part.
  for (std::int64_t n : module.table_figures())
    table.number(n);
}

void modules_part(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  out += place.heading() + "By module file" + place.heading_end() + "\n";
  SortableTable table(out, place.id("module-table"), "Module files in module-number order",
                      {{"No."},
                       {"Module file", false},
                       {"Procedures"},
                       {"Measured"},
                       {"Lines"},
                       {"Comment lines"},
                       {"Embedded blocks"},
                       {"Routines"},
                       {"Screens"},
                       {"Reports"},
                       {"Generated"},
                       {"Share of lines (%)"}});
  // The shares are taken of the line total of the procedures, not of the sum of the modules, so
  // the Totals row shows how much of that total the modules account for.
  const std::int32_t all_lines = measured.procedure_totals.line_count;
  ModuleFigures sums;
  for (const ModuleFigures& module : measured.modules) {
    table.row();
    table.number(module.module_number);
    table.text(module.module_file);
    module_figures(table, module);
    std::string share = tenths_text(module.counters.line_count, all_lines);
    table.figure(share, share);
    // Collected in a ModuleFigures so that the totals row goes through module_figures like the
    // others. A figure added to table_figures() needs its sum here too, or the totals row would
    // not count it.
    sums.procedures += module.procedures;
    sums.measured += module.measured;
    sums.counters.line_count += module.counters.line_count;
    sums.counters.comment_line_count += module.counters.comment_line_count;
    sums.counters.embedded_block_count += module.counters.embedded_block_count;
    sums.counters.routine_count += module.counters.routine_count;
    sums.screens += module.screens;
    sums.reports += module.reports;
    sums.generated += module.generated;
  }
  table.foot();
  table.row();
  table.row_heading("Totals");
  const std::int64_t count = static_cast<std::int64_t>(measured.modules.size());
  table.text(grouped_number(count) + (count == 1 ? " module file" : " module files"));
  module_figures(table, sums);
  std::string share = tenths_text(sums.counters.line_count, all_lines);
  table.figure(share, share);
  table.end();
}

// The status cell of an import found in another application of the system:
// its status text, then that application as a link to its procedures.
std::string found_in_markup(std::string_view status, const ImportFound& found) {
  // The status and the application name are escaped here, because the result goes to the table as
  // markup. The section id is placed in the link as it is and must equal the id of the section it
  // points to.
  std::string markup = html_text(status);
  markup += " &middot; found in <a href=\"#" + found.section_id + "\">";
  append_html_text(markup, found.application);
  markup += "</a>";
  return markup;
}

}  // namespace

// `found` runs parallel to measured.procedures, with the entry at index r belonging to row r, and
// may be null. The Kind column exists for modern sources alone, so the headings, the rows and the
// totals each test `modern`; leaving out one of the three would shift the cells against their
// headings.
void append_procedures_section(std::string& out, const MeasuredApplication& measured,
                               const PagePlace& place, const ImportsFound* found) {
  const bool modern = measured.modern;
  out +=
      "<p class=\"note\">Every row of the report, in its order (by name). Rows that were not "
      "measured say why, and sort after the measured ones. Click a heading to sort by it; a "
      "second click reverses.</p>\n";
  const std::string table_id = place.id("procedure-table");
  append_table_filter(out, table_id, "Filter by name or module file");
  std::vector<TableColumn> columns = {{"Name", false, true}};
  if (modern) columns.push_back({"Kind", false});
  columns.push_back({"Module", false, true});
  for (const char* heading : {"Lines", "Comnt", "Com%", "Embed", "Files", "Incld", "Routn"}) {
    const std::string_view name(heading);
    columns.push_back({heading, true, false, name != "Com%", name == "Lines"});
  }
  for (const char* heading : {"Scr", "Rpt", "Gen"})
    columns.push_back({heading, false});
  // The seven figures and three marks built by the two loops above. An unmeasured row fills this
  // width with a single cell, so a column added to either loop must be counted here as well.
  const int figure_columns = 10;

  // The longest measured procedure sets the scale of the bars in the Lines column, so it must be
  // known before the first row is written.
  std::int64_t top = 0;
  for (const ProcedureRecord& row : measured.procedures)
    if (measured_row(row)) top = std::max<std::int64_t>(top, row.figures.line_count);
  SortableTable table(out, table_id, "Procedures, with the figures of the text report", columns);
  for (std::size_t r = 0; r < measured.procedures.size(); ++r) {
    const ProcedureRecord& row = measured.procedures[r];
    table.row(measured_row(row));
    table.row_heading(trim(row.procedure_name));
    if (modern) table.text(kind_text(row.kind));
    const std::string* file = measured.module_file(row.module_number);
    table.text(file == nullptr ? std::string_view() : std::string_view(*file));
    if (!measured_row(row)) {
      // Kept in a variable because `status` is a view into it and is still used in the statements
      // that follow; a temporary would be gone by then.
      const std::string text = status_text(row.procedure_status);
      std::string_view status = trim(skip_white_space(text));
      // The index is checked as well as the pointer, so a list shorter than the rows is allowed;
      // rows beyond its end, like those whose entry is unset, show the plain status.
      if (found != nullptr && r < found->size() && (*found)[r]) {
        table.spanning_markup(found_in_markup(status, *(*found)[r]), figure_columns);
      } else {
        table.spanning(status, figure_columns);
      }
      continue;
    }
    const RowFigures& f = row.figures;
    // From here on the cells must follow the order of the headings: seven figures, then the three
    // marks.
    table.number_with_bar(f.line_count, top);
    table.number(f.comment_line_count);
    table.number(comment_percentage(f));
    for (std::int32_t n :
         {f.embedded_block_count, f.file_declaration_count, f.include_count, f.routine_count})
      table.number(n);
    for (char mark : {f.screen_mark, f.report_mark, f.generated_mark})
      table.text(mark_text(mark));
  }
  table.foot();
  const ProcedureTotals& t = measured.procedure_totals;
  table.row();
  table.row_heading("Totals");
  if (modern) table.text("");
  // The number of listed procedures takes the Module column, and it covers unmeasured rows too,
  // hence "listed".
  table.text(grouped_number(t.procedures) + " listed");
  table.number(t.line_count);
  table.number(t.comment_line_count);
  table.number(comment_percentage(t));
  for (std::int32_t n :
       {t.embedded_block_count, t.file_declaration_count, t.include_count, t.routine_count})
    table.number(n);
  // Under the marks stand counts: where a row shows Y or N, the totals say how many procedures
  // have a screen, a report or the generated mark.
  for (std::int16_t n : {t.screens, t.reports, t.generated})
    table.number(n);
  table.end();
}

// The three parts do not depend on one another; the order takes the reader from single procedures
// through their spread to whole module files.
void append_size_section(std::string& out, const MeasuredApplication& measured,
                         const PagePlace& place) {
  largest_part(out, measured, place);
  histogram_part(out, measured, place);
  modules_part(out, measured, place);
}

}  // namespace quantor
