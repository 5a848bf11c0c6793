#include "output_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "compare/comparison.h"
#include "compare/document_reader.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "text/text.h"

namespace quantor::fuzzing {

namespace {

// The tags the page writer writes; a "<" in the page's markup begins one of
// them (or closes one), else it came from the sources unescaped.
bool is_writers_tag(std::string_view at) {
  static constexpr std::string_view kTags[] = {
      "html",   "head",   "meta", "title",  "style",   "body",    "main",    "header",  "h1",
      "h2",     "h3",     "p",    "div",    "strong",  "code",    "section", "dl",      "dt",
      "dd",     "ul",     "li",   "ol",     "table",   "caption", "thead",   "tbody",   "tfoot",
      "tr",     "th",     "td",   "button", "span",    "label",   "input",   "figure",  "svg",
      "text",   "rect",   "line", "footer", "script",  "h4",      "a",       "details", "summary",
      "select", "option", "g",    "path",   "polygon", "link",    "!DOCTYPE"};
  at.remove_prefix(1);
  if (starts_with(at, "/")) at.remove_prefix(1);
  for (std::string_view tag : kTags) {
    if (starts_with(at, tag) && at.size() > tag.size() &&
        (at[tag.size()] == '>' || at[tag.size()] == ' ')) {
      return true;
    }
  }
  return false;
}

// Checks the tags of `markup` (a page without the contents of its style and
// script): every "<" begins one of the writer's tags, and every tag ends at
// its ">" with its attribute values closed.
void check_tags(std::string_view markup, const Outcome& page) {
  for (std::size_t at = markup.find('<'); at != std::string_view::npos;
       at = markup.find('<', at + 1)) {
    if (!is_writers_tag(markup.substr(at, 12))) broken("--html: a \"<\" from the sources", page);
    std::size_t end = markup.find('>', at);
    if (end == std::string_view::npos) broken("--html: a tag without its end", page);
    std::string_view tag = markup.substr(at, end - at);
    if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) {
      broken("--html: an attribute value not closed", page);
    }
  }
}

// The line of the text report's procedure table that a document's row
// stands for.
std::string procedure_line(const ProcedureRow& row) {
  std::string line = fixed_text(row.name, 20);
  if (!row.measured()) return line + status_text(static_cast<std::int16_t>(row.status));
  line += ' ';
  const int widths[] = {5, 5, 4, 5, 5, 5, 5};
  for (std::size_t i = 0; i < kProcedureFigures.size(); ++i) {
    if (i > 0) line += ' ';
    line += number_picture((row.*kProcedureFigures[i].figure).value_or(0), widths[i]);
  }
  for (const ProcedureMarkMember& mark : kProcedureMarks) {
    const Mark& value = row.*mark.mark;
    line += "   ";
    line += value ? (*value ? 'Y' : 'N') : ' ';
  }
  return line;
}

// The line of the files table that a document's row stands for.
std::string file_line(const FileRow& row) {
  FileRecord record;
  record.file_label = fixed_text(row.label, 40);
  record.driver_name = fixed_text(row.driver, 16);
  record.key_count = row.keys;
  record.memo_count = row.memos;
  record.field_count = row.fields;
  record.string_count = row.strings;
  record.other_count = row.others;
  record.group_count = row.groups;
  return file_line(record);
}

// Whether the text report `text` holds `line` as a whole line.
bool holds_line(std::string_view text, const std::string& line) {
  std::string wanted = "\n" + line + "\r\n";
  return text.find(wanted) != std::string_view::npos;
}

}  // namespace

// The page run of `app` beside its text run `text`, and the page's bound.
void check_page(const Application& app, const Outcome& text, const RunOptions& options,
                std::size_t input_bytes, bool bounded) {
  if (other_output(app)) return;
  bool trace = std::any_of(app.words.begin(), app.words.end(), is_trace_word);
  Outcome page = run_application(with_option(app, "--html"), options);
  if (page.status != (trace ? 2 : text.status)) broken("--html: another exit status", page);
  if (!starts_with(page.output, "<!DOCTYPE html>\n") || !ends_with(page.output, "</html>\n")) {
    broken("--html: not one whole page", page);
  }
  if (bounded) check_bounded(app, input_bytes, page);
  std::string_view whole = page.output;
  std::size_t style_start = whole.find("<style>");
  std::size_t style_end = whole.find("</style>");
  // The writer's one script, named by the link that holds the first drawing.
  constexpr std::string_view kScriptStart = "<script id=\"page-script\">";
  std::size_t script_start = whole.rfind(kScriptStart);
  std::size_t script_end = whole.rfind("</script>");
  if (style_start == std::string_view::npos || style_end == std::string_view::npos ||
      script_start == std::string_view::npos || script_end == std::string_view::npos ||
      style_end < style_start || script_start < style_end || script_end < script_start) {
    broken("--html: no style and script where they belong", page);
  }
  // Everything but the writer's own style and script: the head (its title
  // holds the application's name), the body and the end.
  std::string markup(whole.substr(0, style_start + 7));
  markup += whole.substr(style_end, script_start + kScriptStart.size() - style_end);
  markup += whole.substr(script_end);
  check_tags(markup, page);
  if (whole.substr(style_end, script_start - style_end).find("<script") != std::string_view::npos) {
    broken("--html: a second script", page);
  }
}

// The JSON document of `app` beside its text run `text`: read by the
// comparison, its totals the sums of its rows, and the same as itself; then
// the CSV table of the same run.
void check_document_and_table(const Application& app, const Outcome& text,
                              const RunOptions& options, std::size_t input_bytes, bool bounded) {
  if (other_output(app)) return;
  if (std::any_of(app.words.begin(), app.words.end(), is_trace_word)) return;
  Outcome json = run_application(with_option(app, "--json"), options);
  if (json.status != text.status) broken("--json: another exit status", json);
  if (bounded) check_bounded(app, input_bytes, json);
  Measurement measurement;
  std::string fault;
  if (!read_measurement(json.output, measurement, fault)) {
    std::fprintf(stderr, "the comparison refuses the document: %s\n", fault.c_str());
    broken("--json: a document that the comparison does not read", json);
  }
  std::int64_t lines = 0;
  std::int32_t lines32 = 0;
  for (const ProcedureRow& row : measurement.procedures) {
    if (!row.measured()) continue;
    lines += row.lines.value_or(0);
    lines32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(lines32) +
                                        static_cast<std::uint32_t>(row.lines.value_or(0)));
  }
  if (measurement.totals.lines != lines32 && measurement.totals.lines != lines) {
    broken("--json: the lines of the rows do not add up to the totals", json);
  }
  if (measurement.completed &&
      measurement.totals.procedures != static_cast<std::int16_t>(measurement.procedures.size())) {
    broken("--json: the listed rows are not the procedures total", json);
  }
  // The text report shows every row of the document with the same figures.
  if (measurement.completed && ends_with(text.output, "\r\n\f")) {
    for (const ProcedureRow& row : measurement.procedures) {
      if (!holds_line(text.output, procedure_line(row))) {
        broken("--json: a procedure row that the text report does not show", json);
      }
    }
    for (const FileRow& row : measurement.files) {
      if (!holds_line(text.output, file_line(row))) {
        broken("--json: a file row that the text report does not show", json);
      }
    }
  }
  Comparison same = compare_measurements(measurement, measurement);
  if (same.procedure_summary.added + same.procedure_summary.removed +
          same.procedure_summary.changed + same.file_summary.added + same.file_summary.removed +
          same.file_summary.changed !=
      0) {
    broken("--json: a document is not the same as itself", json);
  }

  Outcome csv = run_application(with_option(app, "--csv"), options);
  if (csv.status != text.status) broken("--csv: another exit status", csv);
  if (bounded) check_bounded(app, input_bytes, csv);
  constexpr std::string_view kHeader = "application,name,kind,module_number,module_file,";
  if (!starts_with(csv.output, kHeader) || !ends_with(csv.output, "\r\n")) {
    broken("--csv: not a table of procedures", csv);
  }
  // Records end at a CR LF outside quotes.
  std::size_t records = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.output.size(); ++i) {
    if (csv.output[i] == '"') quoted = !quoted;
    if (!quoted && csv.output.compare(i, 2, "\r\n") == 0) ++records;
  }
  bool rows = measurement.completed && json.status != 2;
  if (quoted || records != 1 + (rows ? measurement.procedures.size() : 0)) {
    broken("--csv: not one record per row after the header", csv);
  }
}

}  // namespace quantor::fuzzing
