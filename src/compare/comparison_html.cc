/*
 * Writes the comparison as one HTML page by appending markup to a single string, strictly in page
 * order, so every helper depends on what was opened before it. comparison_html drives the order:
 * heading, summary, procedures, files, totals. The small fixed tables are written by hand through
 * row_start, while the two long tables of changes go through SortableTable, which is given the
 * same string. Numbers appear twice in most cells, once plain for sorting and once as shown
 * markup. Texts taken from a document are escaped where they are turned into markup, not by the
 * row helpers.
 */
#include "compare/comparison_html.h"

#include <optional>
#include <string_view>
#include <vector>

#include "compare/comparison_assets.h"
#include "compare/per_cent.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "text/text.h"

namespace quantor {

namespace {

// A delta as the page shows it: "+" or a minus sign before its magnitude in
// groups of three, in the colour of its sign; 0 without a sign or colour (the
// most frequent cell of a large comparison, kept short).
std::string signed_markup(std::string magnitude, int sign) {
  if (sign == 0) return "0";
  // The minus sign that the number's text brings is cut off, since the page writes its own: -6
  // arrives as "-6" and leaves as "&minus;6". Working on the text means that no number has to be
  // negated.
  if (!magnitude.empty() && magnitude[0] == '-') magnitude.erase(0, 1);
  return sign > 0 ? "<span class=\"delta-up\">+" + magnitude + "</span>"
                  : "<span class=\"delta-down\">&minus;" + magnitude + "</span>";
}

std::string signed_number(std::int64_t n) {
  return signed_markup(grouped_number(n), n > 0 ? 1 : n < 0 ? -1 : 0);
}

std::string signed_hours(double x) {
  return signed_markup(real_text(x), x > 0 ? 1 : x < 0 ? -1 : 0);
}

// The share is a whole number and may be missing, as when OLD is 0; then a dash stands instead of
// a figure. The per cent sign follows outside the coloured span. A small change can come out as
// "0%" without a sign: 1 more on 1000 is 0.1 per cent, of which the fraction is dropped.
std::string per_cent_markup(double delta, double old_value) {
  std::optional<std::int64_t> share = per_cent_of_old(delta, old_value);
  if (!share) return "&ndash;";
  return signed_number(*share) + "%";
}

// Gives null for a mode other than these two, so that the caller can show the document's own word.
// The two texts here go into the page as markup without escaping.
const char* mode_text(const Measurement& m) {
  if (m.mode == "modern") return "Windows-era sources (--modern)";
  if (m.mode == "classic") return "Classic (DOS-era) sources";
  return nullptr;
}

// Opens a row of one of the page's fixed tables: its key, for the page's
// checks, and its label as the row's heading.
void row_start(std::string& out, const char* key, const char* label) {
  // Key and label are appended as they are, so they must be literals or table constants that need
  // no escaping, never text from a document.
  out += "<tr data-key=\"";
  out += key;
  out += "\"><th scope=\"row\">";
  out += label;
  out += "</th>";
}

// One row of the documents' table: a label and OLD's and NEW's value (markup).
void document_row(std::string& out, const char* key, const char* label,
                  const std::string& old_value, const std::string& new_value) {
  row_start(out, key, label);
  out += "<td>" + old_value + "</td><td>" + new_value + "</td></tr>\n";
}

// Fills both cells of a row from one function, so that OLD and NEW cannot be worded differently.
// Both overloads take five arguments; the type of the fourth, a Comparison or a string, decides
// which is meant. The function must return finished markup, because nothing is escaped after it.
template <typename Value>
void document_row(std::string& out, const char* key, const char* label, const Comparison& c,
                  Value value) {
  document_row(out, key, label, value(*c.old_measurement), value(*c.new_measurement));
}

// These figures come from each measurement's own totals, not from the comparison's, and therefore
// carry no deltas; totals_section shows those.
void documents_table(std::string& out, const Comparison& c) {
  out +=
      "<div class=\"scroll\"><table class=\"documents\" id=\"documents-table\">\n"
      "<caption>The two measurements compared</caption>\n<thead><tr><td></td>"
      "<th scope=\"col\">Old</th><th scope=\"col\">New</th></tr></thead>\n<tbody>\n";
  document_row(out, "application", "Main file", c, [](const Measurement& m) {
    return m.application ? html_text(*m.application) : std::string("(none named)");
  });
  // A mode that mode_text does not know is shown as the document spells it, escaped because it is
  // then foreign text.
  document_row(out, "mode", "Rules", c, [](const Measurement& m) {
    const char* mode = mode_text(m);
    return mode != nullptr ? std::string(mode) : html_text(m.mode);
  });
  document_row(out, "version", "Written by", c,
               [](const Measurement& m) { return "quantor " + html_text(m.version); });
  document_row(out, "completed", "Run", c, [](const Measurement& m) {
    return std::string(m.completed ? "completed" : "&#9888; did not complete");
  });
  document_row(out, "procedures", "Procedures", c,
               [](const Measurement& m) { return grouped_number(m.totals.procedures); });
  document_row(out, "lines", "Lines", c,
               [](const Measurement& m) { return grouped_number(m.totals.lines); });
  document_row(out, "programming_hours", "Programming hours", c,
               [](const Measurement& m) { return real_text(m.totals.programming_hours); });
  out += "</tbody>\n</table></div>\n";
}

void heading(std::string& out, const Comparison& c) {
  const Measurement& o = *c.old_measurement;
  const Measurement& n = *c.new_measurement;
  out += "<header class=\"page\">\n<h1>What changed";
  // The heading names an application only when both documents name the same one. Two documents
  // without a name compare as equal optionals, so the presence of both is tested first, before
  // either is dereferenced.
  if (o.application && n.application && *o.application == *n.application) {
    out += " in ";
    append_html_text(out, *n.application);
  }
  out += "</h1>\n<p class=\"meta\">Comparison of two measurements &middot; quantor " QUANTOR_VERSION
         "</p>\n";
  // OLD is visited first, so its banner comes first when neither run completed. The address of the
  // measurement tells which word to print.
  for (const Measurement* m : {&o, &n}) {
    if (m->completed) continue;
    out += "<div class=\"banner\" role=\"alert\"><strong>&#9888; Not completed:</strong> the ";
    out += m == &o ? "old" : "new";
    out +=
        " measurement's run did not complete, so its document has no tables; it is compared "
        "as empty.</div>\n";
  }
  documents_table(out, c);
  // Optionals are compared whole: a name on one side only counts as different, two missing names
  // count as equal.
  if (o.application != n.application || o.mode != n.mode) {
    out +=
        "<p class=\"note\">The two documents are of different applications or were measured "
        "with different rules; they are compared as they are.</p>\n";
  }
  out += "</header>\n";
}

void summary_row(std::string& out, const char* key, const char* label, const ChangeSummary& s) {
  row_start(out, key, label);
  // The order of this list must be that of the column headings in summary_section: added, removed,
  // changed, the same. Nothing else ties a count to its heading.
  for (std::int64_t n : {s.added, s.removed, s.changed, s.same})
    out += "<td class=\"num\">" + grouped_number(n) + "</td>";
  out += "</tr>\n";
}

void summary_section(std::string& out, const Comparison& c) {
  append_section_start(out, "summary", "Summary");
  out +=
      "<div class=\"scroll\"><table id=\"summary-table\">\n<caption>Rows added (only in NEW), "
      "removed (only in OLD), changed and the same</caption>\n<thead><tr><td></td>"
      "<th scope=\"col\" class=\"num\">Added</th><th scope=\"col\" class=\"num\">Removed</th>"
      "<th scope=\"col\" class=\"num\">Changed</th><th scope=\"col\" class=\"num\">The same</th>"
      "</tr></thead>\n<tbody>\n";
  summary_row(out, "procedures", "Procedures", c.procedure_summary);
  summary_row(out, "files", "Files", c.file_summary);
  out += "</tbody>\n</table></div>\n</section>\n";
}

// Above a table whose body holds `same` rows that are the same: the box that
// shows them (the script shows the box; without script it stays hidden).
void same_rows_control(std::string& out, const char* table_id, std::int64_t same, const char* one,
                       const char* many) {
  // With no equal rows there is nothing to show or hide, so the box is left out altogether.
  if (same == 0) return;
  // The attribute carries the id of the table that the box governs. It must match the id given to
  // SortableTable, "procedure-changes" or "file-changes", or the box has no table to act on.
  out += "<div class=\"controls\" hidden><label><input type=\"checkbox\" data-same-rows=\"";
  out += table_id;
  out += "\">Show the ";
  out += grouped_number(same);
  out += ' ';
  out += same == 1 ? one : many;
  out += same == 1 ? " that is" : " that are";
  out += " the same as well</label></div>\n";
}

// Opens the section of one table's changes; when neither document has a row,
// says so and closes it. Returns whether the table follows.
bool changes_section(std::string& out, const char* id, const char* title, std::size_t rows,
                     const ChangeSummary& s, const char* what) {
  append_section_start(out, id, title);
  // This branch closes the section itself, so a caller that gets false must write neither table
  // nor end tag. After true the section is still open and the caller has to close it.
  if (rows == 0) {
    out += "<p class=\"note\">Neither document lists ";
    out += what;
    out += ".</p>\n</section>\n";
    return false;
  }
  out += "<p class=\"note\">";
  // Reached only when there are rows, so a sum of 0 means that every one of them is the same.
  if (s.added + s.removed + s.changed == 0) out += "Nothing changed here. ";
  out +=
      "Deltas are NEW&rsquo;s figure minus OLD&rsquo;s; a row that is absent or was not "
      "measured counts 0. Click a heading to sort by it; a second click reverses.</p>\n";
  return true;
}

// A figure that is absent shows as a dash, which keeps it apart from a measured 0.
std::string figure_text(const Figure& figure) {
  return figure ? grouped_number(*figure) : std::string("&ndash;");
}

// A mark has three states: absent gives a dash, present gives Y or N. The first test asks whether
// there is a value, not whether it is true.
std::string mark_text(const Mark& mark) {
  if (!mark) return "&ndash;";
  return *mark ? "Y" : "N";
}

// What else changed in a row of both documents, besides the table's
// columns: its kind, module file and status, and for a row measured in both
// its Com% and marks (a row measured in one document only has them in that
// one).
std::string other_changes(const ProcedureRow& o, const ProcedureRow& n) {
  std::string text;
  // Joins the parts with "; ", as in "kind A &rarr; B; module X &rarr; Y". Both values are taken
  // as markup, so each call below escapes document text before passing it.
  auto add = [&text](const char* what, const std::string& from, const std::string& to) {
    if (!text.empty()) text += "; ";
    text += what;
    text += ' ' + from + " &rarr; " + to;
  };
  auto status = [](std::int32_t s) { return s == 0 ? std::string("measured") : number_text(s); };
  auto module = [](const std::optional<std::string>& file) {
    return file ? html_text(*file) : std::string("&ndash;");
  };
  // The kind is compared only when both rows have one, as in changed_members; a kind that just one
  // document records is not reported as a change.
  if (o.kind && n.kind && *o.kind != *n.kind) add("kind", html_text(*o.kind), html_text(*n.kind));
  if (o.module_file != n.module_file) add("module", module(o.module_file), module(n.module_file));
  // A different status ends the list here, because the percentage and the marks below would then
  // be set against values that one side may not have.
  if (o.status != n.status) {
    add("status", status(o.status), status(n.status));
    return text;
  }
  // Com% is the one figure named here, since the others have delta columns of their own. A row in
  // which only those changed therefore returns an empty text.
  if (o.comment_percentage != n.comment_percentage) {
    add("Com%", figure_text(o.comment_percentage), figure_text(n.comment_percentage));
  }
  for (const ProcedureMarkMember& m : kProcedureMarks) {
    if (o.*m.mark != n.*m.mark) add(m.heading, mark_text(o.*m.mark), mark_text(n.*m.mark));
  }
  return text;
}

// A row's lines as the comparison counts them (0 when the row is absent or
// was not measured), shown as they are.
void lines_cell(SortableTable& table, const ProcedureRow* row) {
  // The null test must come first, as the next one dereferences the row. Both cases sort as 0, in
  // line with the deltas, yet show different words so that a reader can tell absent from not
  // measured.
  if (row == nullptr) {
    table.figure("0", "&ndash;");
  } else if (!row->measured() || !row->lines) {
    table.figure("0", "not measured");
  } else {
    table.number(*row->lines);
  }
}

// Serves both tables of deltas, whose member lists each hold a pointer named delta. The plain
// number is the sort value and the signed markup is what shows: 1234 beside "+1,234". Cells follow
// the order of the member list.
template <typename Deltas, typename Delta>
void delta_cells(SortableTable& table, const Deltas& members, const Delta& delta) {
  for (const auto& member : members) {
    std::int64_t d = delta.*member.delta;
    table.figure(number_text(d), signed_number(d));
  }
}

void procedure_changes(std::string& out, const Comparison& c) {
  std::vector<TableColumn> columns = {
      {"Name", false}, {"Change", false}, {"Old lines"}, {"New lines"}};
  // These headings are matched to kProcedureDeltas by position alone. A figure added to or moved
  // within that list needs the same change here, or the deltas stand under the wrong headings.
  for (const char* heading : {"Lines", "Comnt", "Embed", "Files", "Incld", "Routn"})
    columns.push_back({std::string("&Delta; ") + heading, true});
  columns.push_back({"What else changed", false});
  SortableTable table(out, "procedure-changes",
                      "Every procedure of either document, by name, with its deltas", columns);
  for (const ProcedureChange& p : c.procedures) {
    table.row_of_class(change_text(p.change));
    table.row_heading(p.row().name);
    table.text(change_text(p.change));
    lines_cell(table, p.old_row);
    lines_cell(table, p.new_row);
    delta_cells(table, kProcedureDeltas, p.delta);
    // This cell is written straight to the string that the table also writes to, so it has to come
    // after delta_cells to land in the last column.
    out += "<td class=\"others\">";
    // Only a changed row is looked at: an added or removed one has a null pointer on one side, and
    // a row that is the same has nothing to tell.
    if (p.change == Change::kChanged) out += other_changes(*p.old_row, *p.new_row);
    out += "</td>";
  }
  table.end();
}

void file_changes(std::string& out, const Comparison& c) {
  std::vector<TableColumn> columns = {
      {"Name", false}, {"Change", false}, {"Old driver", false}, {"New driver", false}};
  // As with the procedures, the order here must be that of kFileDeltas.
  for (const char* heading : {"Keys", "Memos", "Fields", "Strngs", "Others", "Groups"})
    columns.push_back({std::string("&Delta; ") + heading, true});
  SortableTable table(out, "file-changes",
                      "Every FILE declaration of either document, by label, with its deltas",
                      columns);
  for (const FileChange& f : c.files) {
    table.row_of_class(change_text(f.change));
    table.row_heading(f.row().label);
    table.text(change_text(f.change));
    // An added file has no old row and a removed one no new row; the dash keeps the driver columns
    // aligned. It goes in as markup because it is an entity, not text.
    for (const FileRow* row : {f.old_row, f.new_row}) {
      if (row != nullptr) {
        table.text(row->driver);
      } else {
        table.markup("&ndash;");
      }
    }
    delta_cells(table, kFileDeltas, f.delta);
  }
  table.end();
}

void totals_section(std::string& out, const Comparison& c) {
  append_section_start(out, "totals", "Totals");
  out +=
      "<div class=\"scroll\"><table id=\"totals-table\">\n<caption>The totals of both "
      "documents (0 for a run that did not complete), with the change in per cent of OLD"
      "</caption>\n<thead><tr><td></td><th scope=\"col\" class=\"num\">Old</th>"
      "<th scope=\"col\" class=\"num\">New</th><th scope=\"col\" class=\"num\">Delta</th>"
      "<th scope=\"col\" class=\"num\">Per cent</th></tr></thead>\n<tbody>\n";
  // Each figure sorts by its value (data-value) and shows as the page writes it.
  auto cell = [&out](const std::string& value, const std::string& shown) {
    out += "<td class=\"num\" data-value=\"" + value + "\">" + shown + "</td>";
  };
  // One index serves both arrays: the comparison's totals have the size of kComparedTotals and
  // follow its order.
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i) {
    const TotalChange& t = c.totals[i];
    row_start(out, kComparedTotals[i].name, kComparedTotals[i].label);
    cell(number_text(t.old_value), grouped_number(t.old_value));
    cell(number_text(t.new_value), grouped_number(t.new_value));
    cell(number_text(t.delta), signed_number(t.delta));
    // The conversion to double can round very large totals, which touches only the per cent; the
    // three cells before it are written from the exact integers.
    out += "<td class=\"num\">" +
           per_cent_markup(static_cast<double>(t.delta), static_cast<double>(t.old_value)) +
           "</td></tr>\n";
  }
  // The hours are doubles and so cannot be an entry of kComparedTotals, whose members are 64-bit
  // integers; their row is written separately, with the same five columns.
  const HoursChange& h = c.programming_hours;
  row_start(out, "programming_hours", "Programming hours");
  cell(real_text(h.old_value), real_text(h.old_value));
  cell(real_text(h.new_value), real_text(h.new_value));
  cell(real_text(h.delta), signed_hours(h.delta));
  out += "<td class=\"num\">" + per_cent_markup(h.delta, h.old_value) + "</td></tr>\n";
  out += "</tbody>\n</table></div>\n</section>\n";
}

}  // namespace

std::string comparison_html(const Comparison& comparison) {
  std::string out;
  // An estimate that spares repeated growth, not a limit: 1000 procedures and 50 files reserve
  // 24576 + 1050 * 480 = 528576 bytes, and a longer page still fits.
  out.reserve(24576 + (comparison.procedures.size() + comparison.files.size()) * 480);
  const Measurement& o = *comparison.old_measurement;
  const Measurement& n = *comparison.new_measurement;
  // The title is written as source text: its middle dot is the Latin-1 byte.
  std::string title = o.application.value_or("(none named)");
  // Differing applications are both named, "A.CLA and B.CLA"; equal ones, or two missing ones, are
  // named once.
  if (n.application != o.application) title += " and " + n.application.value_or("(none named)");
  // The space after \xB7 matters: a hexadecimal escape takes in every hex digit that follows, so
  // the "c" of "comparison" directly behind it would become part of the number.
  append_page_start(out, title + " \xB7 comparison of two measurements", kComparisonStyle);
  out += "<main>\n";
  heading(out, comparison);
  summary_section(out, comparison);
  // The control goes before its table, and the section is closed here only when changes_section
  // left it open.
  if (changes_section(out, "procedures", "Procedures", comparison.procedures.size(),
                      comparison.procedure_summary, "a procedure")) {
    same_rows_control(out, "procedure-changes", comparison.procedure_summary.same, "procedure",
                      "procedures");
    procedure_changes(out, comparison);
    out += "</section>\n";
  }
  if (changes_section(out, "files", "Files", comparison.files.size(), comparison.file_summary,
                      "a file")) {
    same_rows_control(out, "file-changes", comparison.file_summary.same, "file", "files");
    file_changes(out, comparison);
    out += "</section>\n";
  }
  totals_section(out, comparison);
  out += "<footer>quantor " QUANTOR_VERSION " &middot; comparison of two measurements</footer>\n";
  out += "</main>\n";
  append_page_end(out, kComparisonScript);
  return out;
}

}  // namespace quantor
