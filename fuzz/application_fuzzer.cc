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
//
// An input that begins with the byte 0x1D is one of the system mode. Its
// next byte chooses the system: bit 0 three applications instead of two,
// bit 1 the applications named by a list file, bit 2 named in the reverse
// order, bit 3 the classic rules instead of --modern. The rest is cut as
// above. Each application (ALPHA in A/, Beta in B/, gamma in C/) holds
// every file of the input, those below the main file's folder named from
// there, and the main file that the command line names also under the
// application's own name. The MODULE entries of the files are numbered in
// turn: entry n belongs to application n modulo the number of
// applications, and in every other one its quoted name becomes an import,
// mostly from the application it belongs to (X.DLL, lib\x.lib or
// %BIN%:X.LIB), sometimes from the wrong application, from one outside the
// system or from itself. The system is measured with --system, as text and
// as a JSON document, and each application on its own in its folder
// (system_checks.h says what is checked). The classic rules cut a module's
// name at its first ".", so no classic row names a DLL or LIB and nothing
// is imported there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "fuzz_run.h"
#include "output_checks.h"
#include "system_checks.h"

namespace {

using namespace quantor::fuzzing;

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
  // The modules read ahead on two threads, in parts of a few lines.
  quantor::RunOptions replayed;
  replayed.reading_threads = 2;
  replayed.reading_part_bytes = 32;
  if (is_system_input(input)) {
    check_system(input, replayed);
    return 0;
  }
  Application app = cut_input(input);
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
