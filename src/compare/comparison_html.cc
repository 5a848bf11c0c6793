/*
 * Writes a comparison as one HTML page by appending markup to a single string, from the title down
 * to the script. comparison_html calls the helpers in page order; the row helpers finish the rows
 * they start, while changes_section leaves its section open for the caller when there are rows to
 * show. Values handed to document_row and to the add lambda of other_changes must already be
 * markup, so their callers escape text from the documents first. The tables of changes go through
 * SortableTable into the same string, so direct appends and table calls must stay in the order of
 * the page.
 */
#include "compare/comparison_html.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/comparison_assets.h"
#include "compare/comparison_html_parts.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "text/text.h"

namespace quantor {

namespace {

// Returns null for a mode it does not know, and the caller then shows the document's own word,
// escaped.
const char* mode_text(const Measurement& m) {
  if (m.mode == "modern") return "Windows-era sources (--modern)";
  if (m.mode == "classic") return "Classic (DOS-era) sources";
  return nullptr;
}

// One row of the documents' table: a label and OLD's and NEW's value (markup).
void document_row(std::string& out, const char* key, const char* label,
                  const std::string& old_value, const std::string& new_value) {
  // Opens the row and writes its heading; the next line adds the two cells and closes the row.
  // Both values go in as they are, so text must be escaped before it gets here.
  append_row_start(out, key, label);
  out += "<td>" + old_value + "</td><td>" + new_value + "</td></tr>\n";
}

// Applies one function to OLD's and NEW's measurement, so both columns are made by the same rule.
// `value` must return markup, as the overload above does not escape.
template <typename Value>
void document_row(std::string& out, const char* key, const char* label, const Comparison& c,
                  Value value) {
  document_row(out, key, label, value(*c.old_measurement), value(*c.new_measurement));
}

void documents_table(std::string& out, const Comparison& c) {
  out +=
      "<div class=\"scroll\"><table class=\"documents\" id=\"documents-table\">\n"
      "<caption>The two measurements compared</caption>\n<thead><tr><td></td>"
      "<th scope=\"col\">Old</th><th scope=\"col\">New</th></tr></thead>\n<tbody>\n";
  // The file names belong to the comparison and not to a measurement, so this row calls the plain
  // overload.
  document_row(out, "document", "Document", html_text(c.old_name), html_text(c.new_name));
  document_row(out, "application", "Main file", c, [](const Measurement& m) {
    return m.application ? html_text(*m.application) : std::string("(none named)");
  });
  document_row(out, "mode", "Rules", c, [](const Measurement& m) {
    const char* mode = mode_text(m);
    return mode != nullptr ? std::string(mode) : html_text(m.mode);
  });
  document_row(out, "version", "Written by", c,
               [](const Measurement& m) { return "quantor " + html_text(m.version); });
  document_row(out, "completed", "Run", c, [](const Measurement& m) {
    // The warning sign is an entity, which works because the value is taken as markup; passing it
    // through html_text would show its letters instead.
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
  // The application appears in the heading when both documents name the same one. Otherwise the
  // heading stays general, and the table below it shows what each document says.
  if (o.application && n.application && *o.application == *n.application) {
    out += " in ";
    append_html_text(out, *n.application);
  }
  out += "</h1>\n<p class=\"meta\">Comparison of two measurements &middot; quantor " QUANTOR_VERSION
         "</p>\n";
  documents_table(out, c);
  out += "</header>\n";
}

// What a reader must know before trusting the deltas, one item each, above
// the summary.
void warnings_banner(std::string& out, const Comparison& c) {
  // Without this return a comparison with no warnings would show an empty alert box.
  if (c.warnings.empty()) return;
  out +=
      "<div class=\"banner\" role=\"alert\" id=\"warnings\"><strong>&#9888; Read the "
      "changes with these in mind:</strong>\n<ul>\n";
  for (const std::string& warning : c.warnings) {
    out += "<li>";
    // Warnings can contain application names, modes and status texts from the documents, so they
    // are escaped.
    append_html_text(out, warning);
    out += "</li>\n";
  }
  out += "</ul></div>\n";
}

void summary_row(std::string& out, const char* key, const char* label, const ChangeSummary& s) {
  append_row_start(out, key, label);
  // The order of this list must match the column headings in summary_section: added, removed,
  // changed, moved, same. Nothing else ties a number to its column.
  for (std::int64_t n : {s.added, s.removed, s.changed, s.moved, s.same})
    out += "<td class=\"num\">" + grouped_number(n) + "</td>";
  out += "</tr>\n";
}

void summary_section(std::string& out, const Comparison& c) {
  append_section_start(out, "summary", "Summary");
  out +=
      "<div class=\"scroll\"><table id=\"summary-table\">\n<caption>Rows added (only in NEW), "
      "removed (only in OLD), changed, moved (only their module file differs) and the same"
      "</caption>\n<thead><tr><td></td>"
      "<th scope=\"col\" class=\"num\">Added</th><th scope=\"col\" class=\"num\">Removed</th>"
      "<th scope=\"col\" class=\"num\">Changed</th><th scope=\"col\" class=\"num\">Moved</th>"
      "<th scope=\"col\" class=\"num\">The same</th></tr></thead>\n<tbody>\n";
  summary_row(out, "procedures", "Procedures", c.procedure_summary);
  // The moved cell of this row is 0, since a file's change is not classed as moved.
  summary_row(out, "files", "Files", c.file_summary);
  out += "</tbody>\n</table></div>\n</section>\n";
}

// A choice of the controls: a <select> whose first option, every row, has
// the value "".
void choice(std::string& out, const char* label, const char* attribute,
            std::initializer_list<std::pair<const char*, const char*>> options) {
  // The label, attribute and options are written unescaped, so they must be fixed text that is
  // valid markup. No option is marked as selected, so a browser starts with the first one.
  out += "<label>";
  out += label;
  out += " <select ";
  out += attribute;
  out += '>';
  for (const auto& [value, shown] : options) {
    out += "<option value=\"";
    out += value;
    out += "\">";
    out += shown;
    out += "</option>";
  }
  out += "</select></label> ";
}

// Above a table: the choices that narrow its rows, by change and, for the
// procedures, by where they were measured, and the box that shows the rows
// that are the same as well. The script shows the controls; without script
// they stay hidden and every row shows.
void table_controls(std::string& out, const char* table_id, const ChangeSummary& s,
                    bool by_measured, const char* one, const char* many) {
  out += "<div class=\"controls\" hidden data-rows=\"";
  out += table_id;
  out += "\">";
  // This flag governs both choices, not just the one for where a row was measured. The files'
  // table passes false and gets the checkbox alone.
  if (by_measured) {
    choice(out, "Change", "data-change-filter",
           {{"", "any"},
            {"added", "added"},
            {"removed", "removed"},
            {"changed", "changed"},
            {"moved", "moved"}});
    // The option values are the words of measured_text, which also end the "measured-" class of
    // each row; the two sets must stay equal.
    choice(out, "Measured", "data-measured-filter",
           {{"", "anywhere"},
            {"both", "in both"},
            {"old", "in OLD only"},
            {"new", "in NEW only"},
            {"neither", "in neither"}});
  }
  // With no unchanged rows there is nothing for the box to show, so it is left out. One row gives
  // "Show the 1 procedure that is the same as well"; twelve give "Show the 12 procedures that are
  // the same as well".
  if (s.same > 0) {
    out += "<label><input type=\"checkbox\" data-same-rows=\"";
    out += table_id;
    out += "\">Show the ";
    out += grouped_number(s.same);
    out += ' ';
    out += s.same == 1 ? one : many;
    out += s.same == 1 ? " that is" : " that are";
    out += " the same as well</label> ";
  }
  // Starts empty; aria-live lets a screen reader announce text that is put here later.
  out += "<span class=\"shown\" aria-live=\"polite\"></span></div>\n";
}

// Opens the section of one table's changes; when neither document has a row,
// says so and closes it. Returns whether the table follows.
bool changes_section(std::string& out, const char* id, const char* title, std::size_t rows,
                     const ChangeSummary& s, const char* what) {
  // On true the section is still open, and the caller must write the table and the closing tag. On
  // false it is already closed, so the caller must add nothing.
  append_section_start(out, id, title);
  if (rows == 0) {
    out += "<p class=\"note\">Neither document lists ";
    out += what;
    out += ".</p>\n</section>\n";
    return false;
  }
  out += "<p class=\"note\">";
  // At this point there is at least one row, so a sum of 0 means that all rows are the same.
  if (s.added + s.removed + s.changed + s.moved == 0) out += "Nothing changed here. ";
  out +=
      "Deltas are NEW&rsquo;s figure minus OLD&rsquo;s; a row that is absent or was not "
      "measured counts 0. Click a heading to sort by it; a second click reverses.</p>\n";
  return true;
}

// Shows a missing figure as a dash, which keeps it apart from a real 0.
std::string figure_text(const Figure& figure) {
  return figure ? grouped_number(*figure) : std::string("&ndash;");
}

// A mark has three states, and the first test must come before the dereference: unknown is a dash,
// then Y or N.
std::string mark_text(const Mark& mark) {
  if (!mark) return "&ndash;";
  return *mark ? "Y" : "N";
}

// What else changed in a row of both documents, besides the table's
// columns: its kind, module file and status (as their texts), and for a row
// measured in both its Com% and marks (a row measured in one document only
// has them in that one).
std::string other_changes(const ProcedureRow& o, const ProcedureRow& n) {
  std::string text;
  // Builds one text such as "module A.CLW &rarr; B.CLW; Com% 10 &rarr; 12", with the separator
  // written before each part except the first. `from` and `to` go in unescaped, so the calls below
  // pass markup.
  auto add = [&text](const char* what, const std::string& from, const std::string& to) {
    if (!text.empty()) text += "; ";
    text += what;
    text += ' ' + from + " &rarr; " + to;
  };
  auto module = [](const std::optional<std::string>& file) {
    return file ? html_text(*file) : std::string("&ndash;");
  };
  // Follows visit_changed_members: a kind that one row lacks is not shown as a change.
  if (o.kind && n.kind && *o.kind != *n.kind) add("kind", html_text(*o.kind), html_text(*n.kind));
  if (o.module_file != n.module_file) add("module", module(o.module_file), module(n.module_file));
  if (o.status != n.status) {
    add("status", html_text(status_words(o)), html_text(status_words(n)));
    // Leaves before Com% and the marks, which would otherwise be listed as changes when one row
    // simply was not measured.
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

// A row's lines as the comparison counts them (0 when the row is absent or
// was not measured), shown as they are.
void lines_cell(SortableTable& table, const ProcedureRow* row) {
  if (row == nullptr) {
    table.figure("0", "&ndash;");
  } else if (!row->measured() || !row->lines) {
    table.figure("0", "not measured");
  } else {
    table.number(*row->lines);
  }
}

// Writes one cell for each member of the delta table, in that table's order, so the headings the
// caller sets up must follow the same order. The plain number accompanies the signed text that the
// reader sees.
template <typename Deltas, typename Delta>
void delta_cells(SortableTable& table, const Deltas& members, const Delta& delta) {
  for (const auto& member : members) {
    std::int64_t d = delta.*member.delta;
    table.figure(number_text(d), signed_number(d));
  }
}

// Wording for the reader of the table. The row classes use measured_text instead, so these words
// can change without affecting the filter's values.
const char* measured_words(Measured measured) {
  switch (measured) {
    case Measured::kBoth:
      return "both";
    case Measured::kOld:
      return "OLD only";
    case Measured::kNew:
      return "NEW only";
    case Measured::kNeither:
      break;
  }
  return "neither";
}

void procedure_changes(std::string& out, const Comparison& c) {
  std::vector<TableColumn> columns = {
      {"Name", false}, {"Change", false}, {"Measured", false}, {"Old lines"}, {"New lines"}};
  // These six headings stand for the entries of kProcedureDeltas in order, from lines to routines.
  // A new entry there needs a heading here, or the cells after it shift by one column.
  for (const char* heading : {"Lines", "Comnt", "Embed", "Files", "Incld", "Routn"})
    columns.push_back({std::string("&Delta; ") + heading, true});
  columns.push_back({"What else changed", false});
  SortableTable table(out, "procedure-changes",
                      "Every procedure of either document, by name, with its deltas", columns);
  for (const ProcedureChange& p : c.procedures) {
    // The row's classes name its change and where it was measured, for the
    // controls above the table.
    table.row_of_class(std::string(change_text(p.change)) + " measured-" +
                       measured_text(p.measured));
    // From here to the end of the loop body a row gets twelve cells, one per column: the name,
    // change, measured, two for lines, six deltas and the last one.
    table.row_heading(p.row().name);
    table.text(change_text(p.change));
    table.text(measured_words(p.measured));
    lines_cell(table, p.old_row);
    lines_cell(table, p.new_row);
    delta_cells(table, kProcedureDeltas, p.delta);
    // Written straight to `out`, the string the table writes to as well, so it has to come after
    // the delta cells and before the next row begins.
    out += "<td class=\"others\">";
    // Changed and moved rows exist in both documents, so both pointers can be dereferenced. An
    // added or removed row has one null pointer and gets an empty cell.
    if (p.change == Change::kChanged || p.change == Change::kMoved) {
      out += other_changes(*p.old_row, *p.new_row);
    }
    out += "</td>";
  }
  table.end();
}

void file_changes(std::string& out, const Comparison& c) {
  std::vector<TableColumn> columns = {
      {"Name", false}, {"Change", false}, {"Old driver", false}, {"New driver", false}};
  // In the order of kFileDeltas, from keys to groups, because delta_cells fills these columns by
  // position.
  for (const char* heading : {"Keys", "Memos", "Fields", "Strngs", "Others", "Groups"})
    columns.push_back({std::string("&Delta; ") + heading, true});
  SortableTable table(out, "file-changes",
                      "Every FILE declaration of either document, by label, with its deltas",
                      columns);
  for (const FileChange& f : c.files) {
    table.row_of_class(change_text(f.change));
    table.row_heading(f.row().label);
    table.text(change_text(f.change));
    // An absent row still gets a cell with a dash; skipping it would push the deltas one column to
    // the left.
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

}  // namespace

std::string comparison_html(const Comparison& comparison) {
  std::string out;
  // An estimate that saves reallocations, not a limit: 1,000 rows reserve 24,576 + 520,000 =
  // 544,576 bytes, and a longer page still grows the string.
  out.reserve(24576 + (comparison.procedures.size() + comparison.files.size()) * 520);
  const Measurement& o = *comparison.old_measurement;
  const Measurement& n = *comparison.new_measurement;
  // The title is written as source text: its middle dot is the Latin-1 byte.
  std::string title = o.application.value_or("(none named)");
  // Adds the second name when the two differ, including when just one is missing, as in "A and
  // (none named)". Two documents without a name give "(none named)" once.
  if (n.application != o.application) title += " and " + n.application.value_or("(none named)");
  // The space after \xB7 also ends the escape: a hex escape takes in all hex digits that follow,
  // so a "c" directly behind it would become part of the number.
  append_page_start(out, title + " \xB7 comparison of two measurements", kComparisonStyle);
  out += "<main>\n";
  heading(out, comparison);
  warnings_banner(out, comparison);
  summary_section(out, comparison);
  if (changes_section(out, "procedures", "Procedures", comparison.procedures.size(),
                      comparison.procedure_summary, "a procedure")) {
    // The id must be the one that procedure_changes gives its table, because the controls name
    // their table by it.
    table_controls(out, "procedure-changes", comparison.procedure_summary, true, "procedure",
                   "procedures");
    procedure_changes(out, comparison);
    out += "</section>\n";
  }
  if (changes_section(out, "files", "Files", comparison.files.size(), comparison.file_summary,
                      "a file")) {
    // The files' controls consist of the checkbox for unchanged rows, so without such rows the box
    // would have nothing in it.
    if (comparison.file_summary.same > 0) {
      table_controls(out, "file-changes", comparison.file_summary, false, "file", "files");
    }
    file_changes(out, comparison);
    out += "</section>\n";
  }
  append_totals_section(out, comparison);
  append_breakdown_section(out, comparison);
  out += "<footer>quantor " QUANTOR_VERSION " &middot; comparison of two measurements</footer>\n";
  out += "</main>\n";
  append_page_end(out, kComparisonScript);
  return out;
}

}  // namespace quantor
