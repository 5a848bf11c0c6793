#include "driver/run.h"

#include <new>
#include <string>
#include <vector>

#include "compare/compare_command.h"
#include "driver/command.h"
#include "driver/measure.h"
#include "model/exit_status.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kUsage[] =
    "Usage: quantor NAME [/DEBUG] [--json | --html | --csv[=TABLE]] [--modern]\r\n"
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
    "  --csv[=TABLE]\r\n"
    "              write one table as CSV instead of the report: procedures (the\r\n"
    "              default), files or modules; the messages go to standard error\r\n"
    "              (not with /DEBUG, --json or --html)\r\n"
    "  --help, -h, /?  show this text\r\n"
    "  --version   show the version\r\n"
    "  --          take the words after it as they are, not as options\r\n"
    "\r\n"
    "Options that begin with -- may stand anywhere on the command line.\r\n"
    "\r\n"
    "Exit status: 0 measured, 2 command-line error or main file not found,\r\n"
    "6 fatal stop, failed output, or run ended at a trace pause.\r\n";

// The comparison of two documents: no banner and nothing measured; every
// fault is one line on standard error and status 2, with nothing on
// standard output.
int compare(const Command& command, Platform& platform, Console& console, Console& errors) {
  if (command.refusal) {
    errors.write("quantor: " + *command.refusal + "\n");
    errors.flush();
    return kExitUsage;
  }
  ComparisonFormat format = command.format == Format::kJson   ? ComparisonFormat::kJson
                            : command.format == Format::kHtml ? ComparisonFormat::kHtml
                                                              : ComparisonFormat::kText;
  bool compared = compare_documents(platform, command.documents[0], command.documents[1], format,
                                    console, errors);
  console.flush();
  return compared ? kExitSuccess : kExitUsage;
}

// Writes the measurement in the command's format. The text report follows
// the progress lines already written; the other formats stand alone.
void write_measurement(const Command& command, const MeasuredApplication& measured,
                       Console& console, Console& errors) {
  switch (command.format) {
    case Format::kText:
      write_text_report(measured, console);
      break;
    case Format::kJson:
      console.write(json_report(measured));
      break;
    case Format::kHtml:
      console.write(html_report(measured));
      break;
    case Format::kCsv:
      console.write(csv_report(measured, command.csv_table));
      // The message lines as the JSON document lists them: in UTF-8.
      for (const std::string& line : measured.messages)
        errors.write(utf8_of_latin1(line) + "\n");
      errors.flush();
      break;
  }
}

}  // namespace

std::string banner() {
  return std::string("QUANTOR ") + QUANTOR_VERSION +
         " - size and effort report for Clarion applications\r\n\r\n";
}

int run(const std::vector<std::string>& words, Platform& platform, Console& console,
        const RunOptions& options, Console* errors) {
  DiscardingConsole no_errors;
  Console& error_output = errors != nullptr ? *errors : no_errors;
  Command command = parse_command(words);
  switch (command.action) {
    case Action::kVersion:
      console.write(std::string("quantor ") + QUANTOR_VERSION + "\r\n");
      console.flush();
      return kExitSuccess;
    case Action::kHelp:
      console.write(banner());
      console.write(kUsage);
      console.flush();
      return kExitSuccess;
    case Action::kCompare:
      return compare(command, platform, console, error_output);
    case Action::kMeasure:
      break;
  }

  // Only the text report shows the banner, the progress lines and the
  // message lines as they come; the other formats are written at the end.
  DiscardingConsole discarded;
  Console& progress = command.format == Format::kText ? console : discarded;
  MeasureRequest request;
  request.name = command.name;
  request.modern = command.modern;
  request.trace = command.trace;
  request.keep_messages = command.format != Format::kText;
  progress.write(banner());
  MeasuredApplication measured =
      command.refusal ? refused_measurement(*command.refusal, request, progress)
                      : measure_application(request, options, platform, progress, errors);
  if (options.effort_seen && measured.completed) {
    options.effort_seen(measured.effort_parts, measured.points_before_scaling);
  }
  try {
    write_measurement(command, measured, console, error_output);
  } catch (const std::bad_alloc&) {
    // What was written stays written; the rest could not be made.
    console.flush();
    error_output.write("quantor: not enough memory to write " + output_name(words) + "\n");
    error_output.flush();
    return kExitFatal;
  }
  console.flush();
  return measured.exit_status;
}

std::string output_name(const std::vector<std::string>& words) {
  Command command = parse_command(words);
  switch (command.action) {
    case Action::kVersion:
      return "the version";
    case Action::kHelp:
      return "the help text";
    case Action::kCompare:
      return "the comparison";
    case Action::kMeasure:
      break;
  }
  switch (command.format) {
    case Format::kJson:
      return "the JSON document";
    case Format::kHtml:
      return "the page";
    case Format::kCsv:
      return "the CSV table";
    case Format::kText:
      break;
  }
  return "the report";
}

}  // namespace quantor
