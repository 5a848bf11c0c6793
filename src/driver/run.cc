#include "driver/run.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "compare/compare_command.h"
#include "driver/row_walk.h"
#include "model/diagnostics.h"
#include "model/exit_status.h"
#include "model/run_state.h"
#include "modern/modern_run.h"
#include "report/files_table.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "scan/classic_run.h"
#include "scan/keywords.h"
#include "text/command_line.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kUsage[] =
    "Usage: quantor NAME [/DEBUG] [--json | --html] [--modern]\r\n"
    "       quantor --compare OLD.json NEW.json [--json | --html]\r\n"
    "\r\n"
    "Measures the Clarion application whose main program file is NAME (drive,\r\n"
    "directory and extension optional; the extension is always .CLA, .CLW with\r\n"
    "--modern) and writes the report to standard output.\r\n"
    "\r\n"
    "  --compare OLD.json NEW.json\r\n"
    "              compare two documents written by --json runs: the procedures\r\n"
    "              and files added, removed and changed, and the totals' change\r\n"
    "              (as a JSON document with --json, as one self-contained HTML\r\n"
    "              page with --html); measures nothing\r\n"
    "  --modern    Windows-era sources: the main file is NAME.CLW, module MAPs,\r\n"
    "              INCLUDE files and classes are read, and each procedure's local\r\n"
    "              classes and methods count for it\r\n"
    "  /DEBUG      trace mode: show how every examined line is cut and wait for a\r\n"
    "              key after each one (Esc offers to end the run)\r\n"
    "  --json      write one JSON document with the figures instead of the\r\n"
    "              report (not with /DEBUG)\r\n"
    "  --html      write one self-contained HTML page with the figures, the\r\n"
    "              largest procedures and how the estimate was reached instead\r\n"
    "              of the report (not with /DEBUG or --json)\r\n"
    "  --help, -h, /?  show this text\r\n"
    "  --version   show the version\r\n"
    "  --          take the words after it as they are, not as options\r\n"
    "\r\n"
    "Options that begin with -- may stand anywhere on the command line.\r\n"
    "\r\n"
    "Exit status: 0 measured, 2 command-line error or main file not found,\r\n"
    "6 fatal stop, failed output, or run ended at a trace pause.\r\n";

// The options that begin with "--", taken out of the command line.
struct LongOptions {
  bool json = false;
  bool html = false;
  bool modern = false;
  bool help = false;
  bool version = false;
  // --compare and the words after it: the documents to compare, when both
  // are there and neither begins with "--".
  bool compare = false;
  std::vector<std::string> documents;
  std::string unknown;  // the first word that begins with "--" and is no option, as given
};

// Takes every word that begins with "--" out of `words`, wherever it stands.
// A word that is "--" alone is taken out too and ends the options: the words
// after it stay, whatever they begin with.
LongOptions take_long_options(std::vector<std::string>& words) {
  LongOptions found;
  std::vector<std::string> rest;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string& word = words[i];
    if (options_ended || word.rfind("--", 0) != 0) {
      rest.push_back(std::move(word));
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--json") {
      found.json = true;
    } else if (word == "--html") {
      found.html = true;
    } else if (word == "--modern") {
      found.modern = true;
    } else if (word == "--help") {
      found.help = true;
    } else if (word == "--version") {
      found.version = true;
    } else if (word == "--compare" && !found.compare) {
      found.compare = true;
      for (std::size_t d = i + 1; d <= i + 2 && d < words.size(); ++d) {
        if (words[d].rfind("--", 0) == 0) break;
        found.documents.push_back(words[d]);
      }
      i += found.documents.size();
    } else if (found.unknown.empty()) {
      found.unknown = word;
    }
  }
  words = std::move(rest);
  return found;
}

// The platform under a JSON or page run's file cache: the one it wraps,
// remembering the last clock value read, so that the document's elapsed time
// is the time line's.
class ClockWatch : public ForwardingPlatform {
 public:
  explicit ClockWatch(Platform& inner) : ForwardingPlatform(inner) {}
  std::int32_t clock_value() override {
    last_clock_value_ = inner().clock_value();
    return last_clock_value_;
  }

  std::int32_t last_clock_value() const { return last_clock_value_; }

 private:
  std::int32_t last_clock_value_ = 0;
};

// The main file --modern would open, when the classic one does not open but
// that one does: a newcomer with Windows-era sources learns of the option on
// standard error (standard output stays as it is).
void hint_at_modern_sources(RunState& state, Console& errors) {
  FileNameParts parts = split_file_name(state.names.command_line_name, kNameSize - 1);
  std::string name =
      terminated_text(state.names.directory_prefix + parts.name + kModernExtension, kNameSize);
  std::shared_ptr<const std::string> bytes;
  if (state.platform.read_shared(name, bytes) != kNoError) return;
  errors.write("quantor: " + name + " is there; --modern measures Windows-era sources\n");
  errors.flush();
}

// Everything after the command-line checks. Returns the exit status of a run
// that reaches its end, and notes in `summary` what the JSON document needs
// besides the run state.
int process(RunState& state, RunSummary& summary, RuleSet rules, Console* errors) {
  const bool modern = rules == RuleSet::kModern;
  state.weights = EffortWeights{1, 2, 7, 50, 7};
  state.effort_points = 0;
  state.effort_parts = EffortBreakdown{};
  state.names.source_file_name = terminated_text(
      state.names.directory_prefix + state.names.name_part + (modern ? kModernExtension : ".CLA"),
      kNameSize);
  summary.application = state.names.source_file_name;
  state.console.write(" Processing " + state.names.source_file_name + "\r\n");
  state.start_time = state.platform.clock_value();

  bool main_file_opened;
  std::unique_ptr<RowMeasurer> rows;
  if (modern) {
    auto modern_run = std::make_unique<ModernRun>();
    main_file_opened = modern_run->read_declarations(state);
    rows = std::move(modern_run);
  } else {
    auto classic_run = std::make_unique<ClassicRun>();
    main_file_opened = classic_run->read_main_file(state);
    if (!main_file_opened && errors != nullptr) hint_at_modern_sources(state, *errors);
    rows = std::move(classic_run);
  }
  walk_rows(state, *rows);
  rows.reset();  // the readings made ahead are done with

  write_procedure_table(state);
  write_files_table(state);
  summary.points_before_scaling = state.effort_points;
  write_time_and_estimate(state);
  summary.points_after_scaling = state.effort_points;
  summary.completed = true;
  return main_file_opened ? kExitSuccess : kExitUsage;
}

// A command-line error: one message line, status 2.
int usage_error(RunState& state, std::string line) {
  write_message_line(state, std::move(line));
  return kExitUsage;
}

// From the command line to the end of the report.
int measure(RunState& state, const std::vector<std::string>& words, const LongOptions& long_options,
            RunSummary& summary, Console* errors) {
  if (!long_options.unknown.empty()) {
    return usage_error(state, "Error - unknown option " + long_options.unknown +
                                  " (quantor --help lists the options).");
  }
  bool trace = find_flag(words, "/DEBUG") == "DEBUG";
  if (long_options.json && trace) {
    return usage_error(state, "Error - --json cannot be used with /DEBUG.");
  }
  if (long_options.html && long_options.json) {
    return usage_error(state, "Error - --html cannot be used with --json.");
  }
  if (long_options.html && trace) {
    return usage_error(state, "Error - --html cannot be used with /DEBUG.");
  }
  state.names.command_line_name = terminated_text(upper(command_word(words, 1)), kNameSize);
  if (trace) state.options.trace = true;
  if (is_blank(state.names.command_line_name))
    return usage_error(state, "Error - missing file name.");
  // Windows-era names keep their whole base name.
  FileNameParts parts =
      split_file_name(state.names.command_line_name, long_options.modern ? kNameSize - 1 : 8);
  state.names.drive_part = parts.drive;
  state.names.directory_part = parts.directory;
  state.names.name_part = parts.name;
  state.names.extension_part = parts.extension;
  if (is_blank(state.names.name_part)) return usage_error(state, "Error - invalid file name.");
  state.names.directory_prefix =
      terminated_text(state.names.drive_part + state.names.directory_part, kNameSize);
  return process(state, summary, long_options.modern ? RuleSet::kModern : RuleSet::kClassic,
                 errors);
}

// The comparison of two documents: no banner and nothing measured; every
// fault is one line on standard error and status 2, with nothing on
// standard output.
int compare(const std::vector<std::string>& words, const LongOptions& long_options,
            Platform& platform, Console& console, Console* errors) {
  DiscardingConsole no_errors;
  Console& error_output = errors != nullptr ? *errors : no_errors;
  auto refuse = [&](const std::string& why) {
    error_output.write("quantor: " + why + "\n");
    error_output.flush();
    return kExitUsage;
  };
  if (long_options.documents.size() != 2) {
    return refuse("--compare needs two documents: quantor --compare OLD.json NEW.json");
  }
  if (long_options.modern) return refuse("--compare cannot be used with --modern");
  if (long_options.html && long_options.json) return refuse("--html cannot be used with --json");
  if (find_flag(words, "/DEBUG") == "DEBUG") return refuse("--compare cannot be used with /DEBUG");
  if (!words.empty()) return refuse("--compare measures nothing: " + words[0] + " is not needed");
  ComparisonFormat format = long_options.json   ? ComparisonFormat::kJson
                            : long_options.html ? ComparisonFormat::kHtml
                                                : ComparisonFormat::kText;
  bool compared = compare_documents(platform, long_options.documents[0], long_options.documents[1],
                                    format, console, error_output);
  console.flush();
  return compared ? kExitSuccess : kExitUsage;
}

}  // namespace

std::string banner() {
  return std::string("QUANTOR ") + QUANTOR_VERSION +
         " - size and effort report for Clarion applications\r\n\r\n";
}

int run(const std::vector<std::string>& given_words, Platform& platform, Console& console,
        const RunOptions& options, Console* errors) {
  std::vector<std::string> words = given_words;
  LongOptions long_options = take_long_options(words);
  std::string first = command_word(words, 1);
  bool valid_options = long_options.unknown.empty();
  if (valid_options && long_options.version) {
    console.write(std::string("quantor ") + QUANTOR_VERSION + "\r\n");
    console.flush();
    return kExitSuccess;
  }
  if (valid_options && (long_options.help || first == "-h" || first == "/?")) {
    console.write(banner());
    console.write(kUsage);
    console.flush();
    return kExitSuccess;
  }
  if (valid_options && long_options.compare) {
    return compare(words, long_options, platform, console, errors);
  }

  // A JSON or page run writes its text output nowhere and the document at
  // the end. With both asked for, the command-line error is written as text.
  const bool json = long_options.json && !long_options.html;
  const bool html = long_options.html && !long_options.json;
  const bool document = json || html;
  DiscardingConsole discarded;
  Console& text_output = document ? static_cast<Console&>(discarded) : console;
  ClockWatch watched_clock(platform);
  // Every file is read at most once.
  CachingPlatform cached_files(document ? static_cast<Platform&>(watched_clock) : platform);
  RunState state(text_output, cached_files);
  state.options.plain_module_reads = options.plain_module_reads;
  state.options.plain_lines = options.plain_module_reads;
  state.options.reading_threads = options.reading_threads;
  state.options.reading_part_bytes = options.reading_part_bytes;
  if (state.options.reading_threads == 0) {
    state.options.reading_threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  }
  state.options.keep_messages = document;
  RunSummary summary;
  summary.modern = long_options.modern;
  int status;
  try {
    text_output.write(banner());
    status = measure(state, words, long_options, summary, errors);
  } catch (const RunEnded& ended) {
    status = ended.status;
  }
  if (options.effort_seen && summary.completed) {
    options.effort_seen(state.effort_parts, summary.points_before_scaling);
  }
  if (document) {
    summary.exit_status = status;
    summary.elapsed_hundredths =
        elapsed_hundredths(watched_clock.last_clock_value(), state.start_time);
    const std::vector<std::string>& messages = state.messages;
    if (!summary.completed && messages.size() >= 2 && messages.back() == "Fatal error") {
      summary.fatal_message = messages[messages.size() - 2];
    }
    console.write(json ? json_report(state, summary) : html_report(state, summary));
  }
  console.flush();
  return status;
}

}  // namespace quantor
