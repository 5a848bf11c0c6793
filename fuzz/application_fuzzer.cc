// Fuzz target: the whole run, on an application cut from the fuzzer's input.
//
// The input is cut into pieces at every pair of bytes 0x1E 0x1E. The first
// piece is the command line: its words are separated by blanks. Every further
// piece is one file: its name up to the first LF ("/" between directories),
// then its contents, byte for byte. fuzz/make_corpus.sh writes the test
// fixtures in this form.
//
// Besides the sanitizers, every run checks what any run must give: a known
// exit status, the banner first, the hours line and the form feed at the end
// of a measured run, a command-line error or the report at the end of a run
// with status 2, "Fatal error" at the end of a fatal stop, and the same bytes
// whether each module is read from its top for every procedure or the
// remembered reading of the module (made ahead, in parts) is replayed. Every
// input is also run with --modern, under the same checks, and must give the
// same bytes whether its modules are measured one by one or ahead, in parts,
// and its output must stay within a bound linear in the input's bytes. In
// every completed run the parts of the effort add up to the points before
// the scaling. Both ways of reading also write the report page (--html),
// which must be one whole document with the text run's exit status, and
// whose markup outside its style and script holds no "<" but the writer's
// own tags, each with its attribute values closed: every "<" and quote from
// the sources is escaped, in the title too. Both rule sets also write the
// JSON document, which the comparison must read (every document the program
// writes is one it reads) with totals that are the sums of its rows and every
// row shown in the text report with the same figures, and find all the same
// as itself; and the CSV table, which must be the header line
// and one record per row, or the header alone. Every Windows-era output, text,
// page, document and table, must stay within a bound linear in the input's
// bytes. The check of the plain reading costs procedures times module bytes:
// inputs beyond a budget skip it, and the number skipped is printed at exit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/comparison.h"
#include "compare/document_reader.h"
#include "driver/run.h"
#include "model/effort.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "text/console.h"
#include "text/memory_platform.h"
#include "text/text.h"

namespace {

constexpr std::string_view kSeparator = "\x1E\x1E";
constexpr std::size_t kMaxFiles = 16;
constexpr std::size_t kMaxWords = 8;

struct Application {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

Application cut_input(std::string_view input) {
  Application app;
  std::vector<std::string_view> pieces;
  for (;;) {
    std::size_t at = input.find(kSeparator);
    pieces.push_back(input.substr(0, at));
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + kSeparator.size());
  }
  std::string_view command_line = pieces[0];
  while (!command_line.empty() && app.words.size() < kMaxWords) {
    std::size_t blank = command_line.find(' ');
    std::string_view word = command_line.substr(0, blank);
    if (!word.empty()) app.words.emplace_back(word);
    if (blank == std::string_view::npos) break;
    command_line.remove_prefix(blank + 1);
  }
  for (std::size_t i = 1; i < pieces.size() && app.files.size() < kMaxFiles; ++i) {
    std::size_t line_end = pieces[i].find('\n');
    if (line_end == std::string_view::npos) continue;  // a name without contents
    app.files.emplace_back(std::string(pieces[i].substr(0, line_end)),
                           std::string(pieces[i].substr(line_end + 1)));
  }
  return app;
}

struct Outcome {
  int status = -1;
  std::string output;
};

[[noreturn]] void broken(const char* what, const Outcome& outcome);

Outcome run_application(const Application& app, quantor::RunOptions options) {
  quantor::MemoryPlatform platform;
  for (const auto& [name, contents] : app.files)
    platform.add_file(name, contents);
  quantor::StringConsole console;
  Outcome outcome;
  bool parts_add_up = true;
  options.effort_seen = [&](const quantor::EffortBreakdown& parts, std::int32_t points) {
    parts_add_up = parts.points() == points;
  };
  outcome.status = quantor::run(app.words, platform, console, options);
  outcome.output = console.text();
  if (!parts_add_up) broken("the parts of the effort do not add up to the points", outcome);
  return outcome;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool starts_with(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

void broken(const char* what, const Outcome& outcome) {
  std::fprintf(stderr, "invariant broken: %s (status %d, %zu bytes of output)\n", what,
               outcome.status, outcome.output.size());
  std::string_view tail = outcome.output;
  if (tail.size() > 200) tail.remove_prefix(tail.size() - 200);
  std::fprintf(stderr, "last bytes of the output: [%.*s]\n", static_cast<int>(tail.size()),
               tail.data());
  std::abort();
}

bool last_line_begins_with(std::string_view text, std::string_view head) {
  if (!ends_with(text, "\r\n")) return false;
  text.remove_suffix(2);
  std::size_t line_end = text.rfind("\r\n");
  std::string_view last = line_end == std::string_view::npos ? text : text.substr(line_end + 2);
  return starts_with(last, head);
}

void check(const Application& app, const Outcome& outcome) {
  if (outcome.status != 0 && outcome.status != 2 && outcome.status != 6) {
    broken("exit status is not 0, 2 or 6", outcome);
  }
  // Words beginning with "--" choose other kinds of output (the version, the
  // usage text, a JSON document); only the status is checked for them.
  // --modern chooses other rules, not another kind of output.
  for (const std::string& word : app.words) {
    if (starts_with(word, "--") && word != "--modern") return;
  }
  if (!starts_with(outcome.output, quantor::banner())) broken("no banner first", outcome);
  std::string first = app.words.empty() ? std::string() : app.words[0];
  if (first == "-h" || first == "/?") {
    if (outcome.status != 0) broken("the usage text does not exit with 0", outcome);
    return;
  }
  bool report_ends = ends_with(outcome.output, "\r\n\f");
  switch (outcome.status) {
    case 0:
      if (!report_ends) broken("a measured run ends without \\r\\n\\f", outcome);
      break;
    case 2:
      if (!report_ends && !last_line_begins_with(outcome.output, "Error - ")) {
        broken("status 2 without the report or a command-line error", outcome);
      }
      break;
    default:
      if (!ends_with(outcome.output, "Fatal error"))
        broken("status 6 without Fatal error", outcome);
      break;
  }
  if (report_ends) {
    std::string_view report(outcome.output);
    report.remove_suffix(1);  // the form feed
    if (!last_line_begins_with(report, "Programming Hours = ")) {
      broken("the report does not end with the hours line", outcome);
    }
  }
}

bool is_trace_word(std::string_view word) {
  constexpr std::string_view kTrace = "/DEBUG";
  if (word.size() < kTrace.size()) return false;
  for (std::size_t i = 0; i < kTrace.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kTrace[i]) return false;
  }
  return true;
}

// The most output a --modern run may write for `input_bytes` bytes of input:
// 64 KiB for what every run writes once (banner, headings, totals, estimate,
// the longest file names), and 512 bytes per input byte. That holds because
// everything else is written at most once for something that takes input
// bytes of its own:
// - a row (its progress line and report row, about 180 bytes, or about 560
//   as a JSON object) for each name listed, and a name is listed once and
//   needs a line of at least two bytes;
// - a files-table row (81 bytes) for each FILE line of at least 6 bytes;
// - a file-error line (under 160 bytes) per module, named by a MODULE entry
//   of at least 12 bytes;
// - the include messages (under 100 bytes each, three kinds) once per name,
//   which stands in an INCLUDE of at least 12 bytes, and "bad include name"
//   once per place, under 280 bytes for a line of at least 12.
// Without those rules an include file read again and again (a file including
// itself, or a chain of files each including the next several times)
// multiplies the output with the number of its readings. Trace mode is left
// out: it shows every line the run examines, and a line of an include file
// is examined as often as the file is read.
constexpr std::size_t kOncePerRun = 64 * 1024;
constexpr std::size_t kPerInputByte = 512;

void check_bounded(const Application& app, std::size_t input_bytes, const Outcome& outcome) {
  for (const std::string& word : app.words) {
    if (is_trace_word(word)) return;
  }
  if (outcome.output.size() > kOncePerRun + kPerInputByte * input_bytes) {
    broken("--modern: the output grows faster than the input", outcome);
  }
}

// Whether the words ask for another kind of output than the text report
// (--modern chooses other rules, not another kind of output).
bool other_output(const Application& app) {
  for (const std::string& word : app.words) {
    if (starts_with(word, "--") && word != "--modern") return true;
  }
  return !app.words.empty() && (app.words[0] == "-h" || app.words[0] == "/?");
}

// The words with `option` inserted before a "--" that ends the options, so
// that it stays an option.
Application with_option(const Application& app, const char* option) {
  Application changed = app;
  auto options_end = std::find(changed.words.begin(), changed.words.end(), "--");
  changed.words.insert(options_end, option);
  return changed;
}

// The tags the page writer writes; a "<" in the page's markup begins one of
// them (or closes one), else it came from the sources unescaped.
bool is_writers_tag(std::string_view at) {
  static constexpr std::string_view kTags[] = {
      "html", "head", "meta", "title",  "style",  "body",    "main",    "header", "h1",
      "h2",   "h3",   "p",    "div",    "strong", "code",    "section", "dl",     "dt",
      "dd",   "ul",   "li",   "ol",     "table",  "caption", "thead",   "tbody",  "tfoot",
      "tr",   "th",   "td",   "button", "span",   "label",   "input",   "figure", "svg",
      "text", "rect", "line", "footer", "script", "!DOCTYPE"};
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

// The page run of `app` beside its text run `text`, and the page's bound.
void check_page(const Application& app, const Outcome& text, const quantor::RunOptions& options,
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
  std::size_t script_start = whole.rfind("<script>");
  std::size_t script_end = whole.rfind("</script>");
  if (style_start == std::string_view::npos || style_end == std::string_view::npos ||
      script_start == std::string_view::npos || script_end == std::string_view::npos ||
      style_end < style_start || script_start < style_end || script_end < script_start) {
    broken("--html: no style and script where they belong", page);
  }
  // Everything but the writer's own style and script: the head (its title
  // holds the application's name), the body and the end.
  std::string markup(whole.substr(0, style_start + 7));
  markup += whole.substr(style_end, script_start + 8 - style_end);
  markup += whole.substr(script_end);
  check_tags(markup, page);
  if (whole.substr(style_end, script_start - style_end).find("<script") != std::string_view::npos) {
    broken("--html: a second script", page);
  }
}

// The line of the text report's procedure table that a document's row
// stands for.
std::string procedure_line(const quantor::ProcedureRow& row) {
  std::string line = quantor::fixed_text(row.name, 20);
  if (!row.measured()) return line + quantor::status_text(static_cast<std::int16_t>(row.status));
  line += ' ';
  const int widths[] = {5, 5, 4, 5, 5, 5, 5};
  for (std::size_t i = 0; i < quantor::kProcedureFigures.size(); ++i) {
    if (i > 0) line += ' ';
    line +=
        quantor::number_picture((row.*quantor::kProcedureFigures[i].figure).value_or(0), widths[i]);
  }
  for (const quantor::ProcedureMarkMember& mark : quantor::kProcedureMarks) {
    const quantor::Mark& value = row.*mark.mark;
    line += "   ";
    line += value ? (*value ? 'Y' : 'N') : ' ';
  }
  return line;
}

// The line of the files table that a document's row stands for.
std::string file_line(const quantor::FileRow& row) {
  quantor::FileRecord record;
  record.file_label = quantor::fixed_text(row.label, 40);
  record.driver_name = quantor::fixed_text(row.driver, 16);
  record.key_count = row.keys;
  record.memo_count = row.memos;
  record.field_count = row.fields;
  record.string_count = row.strings;
  record.other_count = row.others;
  record.group_count = row.groups;
  return quantor::file_line(record);
}

// Whether the text report `text` holds `line` as a whole line.
bool holds_line(std::string_view text, const std::string& line) {
  std::string wanted = "\n" + line + "\r\n";
  return text.find(wanted) != std::string_view::npos;
}

// The JSON document of `app` beside its text run `text`: read by the
// comparison, its totals the sums of its rows, and the same as itself; then
// the CSV table of the same run.
void check_document_and_table(const Application& app, const Outcome& text,
                              const quantor::RunOptions& options, std::size_t input_bytes,
                              bool bounded) {
  if (other_output(app)) return;
  if (std::any_of(app.words.begin(), app.words.end(), is_trace_word)) return;
  Outcome json = run_application(with_option(app, "--json"), options);
  if (json.status != text.status) broken("--json: another exit status", json);
  if (bounded) check_bounded(app, input_bytes, json);
  quantor::Measurement measurement;
  std::string fault;
  if (!quantor::read_measurement(json.output, measurement, fault)) {
    std::fprintf(stderr, "the comparison refuses the document: %s\n", fault.c_str());
    broken("--json: a document that the comparison does not read", json);
  }
  std::int64_t lines = 0;
  std::int32_t lines32 = 0;
  for (const quantor::ProcedureRow& row : measurement.procedures) {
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
    for (const quantor::ProcedureRow& row : measurement.procedures) {
      if (!holds_line(text.output, procedure_line(row))) {
        broken("--json: a procedure row that the text report does not show", json);
      }
    }
    for (const quantor::FileRow& row : measurement.files) {
      if (!holds_line(text.output, file_line(row))) {
        broken("--json: a file row that the text report does not show", json);
      }
    }
  }
  quantor::Comparison same = quantor::compare_measurements(measurement, measurement);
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

// The budget of the check of the plain reading, in procedure headers times
// input bytes (each procedure reads its module from the top), and the number
// of inputs that went beyond it.
constexpr std::size_t kPlainReadingBudget = 4u << 20;
std::size_t plain_readings_skipped = 0;

void print_skipped() {
  std::fprintf(stderr, "application_fuzzer: %zu inputs beyond the plain reading's budget\n",
               plain_readings_skipped);
}

// How often `capitals` stands in `input`, in any letter case.
std::size_t occurrences(std::string_view input, std::string_view capitals) {
  std::size_t n = 0;
  for (std::size_t at = 0; at + capitals.size() <= input.size(); ++at) {
    std::size_t i = 0;
    while (i < capitals.size()) {
      char c = input[at + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != capitals[i]) break;
      ++i;
    }
    if (i == capitals.size()) ++n;
  }
  return n;
}

std::size_t plain_reading_cost(std::string_view input) {
  return (1 + occurrences(input, "PROCEDURE") + occurrences(input, "FUNCTION")) * input.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = std::atexit(print_skipped) == 0;
  (void)registered;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Application app = cut_input(input);
  // The modules read ahead on two threads, in parts of a few lines.
  quantor::RunOptions replayed;
  replayed.reading_threads = 2;
  replayed.reading_part_bytes = 32;
  Outcome outcome = run_application(app, replayed);
  check(app, outcome);
  // Reading every module from its top for every procedure must give the same
  // bytes as replaying the remembered reading of each module.
  quantor::RunOptions plain_way;
  plain_way.plain_module_reads = true;
  plain_way.reading_threads = 1;
  const bool plain_check = plain_reading_cost(input) <= kPlainReadingBudget;
  if (plain_check) {
    Outcome plain = run_application(app, plain_way);
    if (plain.status != outcome.status || plain.output != outcome.output) {
      broken("reading modules from the top gives other bytes than replaying them", plain);
    }
  } else {
    ++plain_readings_skipped;
  }
  check_page(app, outcome, replayed, size, false);
  check_document_and_table(app, outcome, replayed, size, false);
  // The same sources read by the Windows-era rules.
  Application modern = with_option(app, "--modern");
  Outcome modern_ahead = run_application(modern, replayed);
  check(modern, modern_ahead);
  check_bounded(modern, size, modern_ahead);
  if (plain_check) {
    Outcome modern_plain = run_application(modern, plain_way);
    if (modern_plain.status != modern_ahead.status || modern_plain.output != modern_ahead.output) {
      broken("--modern: reading modules one by one gives other bytes than reading them ahead",
             modern_plain);
    }
  }
  check_page(modern, modern_ahead, plain_check ? plain_way : replayed, size, true);
  check_document_and_table(modern, modern_ahead, replayed, size, true);
  return 0;
}
