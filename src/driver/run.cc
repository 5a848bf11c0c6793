/*
 * Takes the command-line words to a finished output and an exit status. The parsed command's
 * action picks the path: version, help and comparison end early, while measuring goes on for one
 * application or a system. Measuring and writing are separate steps: the figures are gathered
 * first, then written in the format asked for through one guarded writer that flushes the console.
 * A refused measuring command takes the same way out, as a measurement made from the refusal, so
 * it too appears in that format.
 */
#include "driver/run.h"

#include <new>
#include <string>
#include <vector>

#include "compare/compare_command.h"
#include "driver/command.h"
#include "driver/measure.h"
#include "driver/system_run.h"
#include "model/exit_status.h"
#include "model/system_resolution.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/system_html.h"
#include "report/system_json.h"
#include "report/system_text.h"
#include "report/text_report.h"
#include "text/text.h"

namespace quantor {

namespace {

// Written after the banner by the help action, with the same CR LF line ends. Nothing ties this
// text to parse_command or to the exit status constants, so a change to an option or a status has
// to be made here as well.
constexpr char kUsage[] =
    "Usage: quantor NAME [/DEBUG] [--json | --html | --csv[=TABLE]] [--modern]\r\n"
    "       quantor --system NAME... [--json | --html | --csv[=TABLE]] [--modern]\r\n"
    "       quantor --compare OLD.json NEW.json [--json | --html]\r\n"
    "\r\n"
    "Measures the Clarion application whose main program file is NAME (drive,\r\n"
    "directory and extension optional; the extension is always .CLA, .CLW with\r\n"
    "--modern) and writes the report to standard output.\r\n"
    "\r\n"
    "  --compare OLD.json NEW.json\r\n"
    "              compare two documents written by --json runs: the procedures\r\n"
    "              and files added, removed, changed and moved, what one measured\r\n"
    "              and the other could not, and the change of the totals and of\r\n"
    "              the estimate's parts\r\n"
    "              (as a JSON document with --json, as one self-contained HTML\r\n"
    "              page with --html); measures nothing\r\n"
    "  --system NAME...\r\n"
    "              measure the applications of one system (an EXE and its DLLs)\r\n"
    "              in one run: each NAME, or each line of a list @FILE, names the\r\n"
    "              main file of one application, measured in its own folder;\r\n"
    "              then the imports matched with the applications that define\r\n"
    "              them, the shared files and the system's estimate (not with\r\n"
    "              /DEBUG or --compare)\r\n"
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
  // Has to come first: the two documents are taken by index below without a size check, which
  // relies on a command without a refusal holding both.
  if (command.refusal) {
    errors.write("quantor: " + *command.refusal + "\n");
    errors.flush();
    return kExitUsage;
  }
  // Every format other than JSON and HTML gives the text comparison.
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
      // A table has no place for message lines, so they go to standard error, each ending in a
      // bare LF. They are at hand because run sets keep_messages for every format but text.
      console.write(csv_report(measured, command.csv_table));
      // The message lines as the JSON document lists them: in UTF-8.
      for (const std::string& line : measured.messages)
        errors.write(utf8_of_latin1(line) + "\n");
      errors.flush();
      break;
  }
}

// Writes a system in the command's format: for the text report, each
// application's progress and report as its own run writes them after the
// banner, then the system report.
void write_system(const Command& command, const MeasuredSystem& system,
                  const std::vector<std::string>& progress, Console& console, Console& errors) {
  switch (command.format) {
    case Format::kText:
      // Progress and applications are paired by position: progress[a] was captured while
      // applications[a] was measured, so the order from measure_members has to survive until here.
      for (std::size_t a = 0; a < system.applications.size(); ++a) {
        console.write(progress[a]);
        write_text_report(system.applications[a].measured, console);
      }
      write_system_report(system, console);
      break;
    case Format::kJson:
      console.write(system_json_report(system));
      break;
    case Format::kHtml:
      console.write(system_html_report(system));
      break;
    case Format::kCsv:
      console.write(csv_system_report(system, command.csv_table));
      // The applications' messages come first, in the order of the applications, then those the
      // system itself holds.
      for (const SystemApplication& app : system.applications) {
        for (const std::string& line : app.measured.messages)
          errors.write(utf8_of_latin1(line) + "\n");
      }
      for (const std::string& line : system.messages)
        errors.write(utf8_of_latin1(line) + "\n");
      errors.flush();
      break;
  }
}

// Writes what `write` makes; a lack of memory while it is made ends the run
// with the fatal status, what was written staying written.
template <typename Write>
bool write_or_report(const std::vector<std::string>& words, Console& console, Console& errors,
                     Write write) {
  // Only std::bad_alloc is caught; any other exception passes through. The JSON, HTML and CSV
  // writers build their whole string before the console gets it, so running out of memory while
  // building leaves no half document behind.
  try {
    write();
  } catch (const std::bad_alloc&) {
    // Flushed before the message is written, so that what was already produced is out ahead of the
    // error line.
    console.flush();
    errors.write("quantor: not enough memory to write " + output_name(words) + "\n");
    errors.flush();
    return false;
  }
  console.flush();
  return true;
}

// Measures the applications of a system and writes them. A command that
// the program refuses is written as a measuring run writes its refusal.
int measure_system(const std::vector<std::string>& words, const Command& command,
                   const MeasureRequest& request, const RunOptions& options, Platform& platform,
                   Console& console, Console& progress, Console& errors) {
  // A copy, because a refusal can come from two places: the command line itself or, when that was
  // accepted, the gathering of the members below.
  std::optional<std::string> refusal = command.refusal;
  SystemMembers members;
  // List files are read only for a command that was not refused, so the first refusal is the one
  // reported.
  if (!refusal) {
    members = system_members(command.words, command.modern, platform);
    refusal = members.refusal;
  }
  if (refusal) {
    MeasuredApplication refused = refused_measurement(*refusal, request, progress);
    if (!write_or_report(words, console, errors,
                         [&] { write_measurement(command, refused, console, errors); })) {
      return kExitFatal;
    }
    return refused.exit_status;
  }
  // The last argument keeps the progress text for the text report only; with the other formats the
  // captured strings stay empty.
  MeasuredMembers measured =
      measure_members(members.members, request, options, platform, command.format == Format::kText);
  // Hints come out in the order of the members, after the last one has been measured and before
  // the report is written. An application without a hint adds an empty string.
  for (const std::string& hint : measured.errors)
    errors.write(hint);
  errors.flush();
  // The applications are moved out here, so from now on they are reached through `system`; only
  // the progress strings of `measured` are still used.
  MeasuredSystem system = resolve_system(std::move(measured.applications), command.modern);
  if (!write_or_report(words, console, errors, [&] {
        write_system(command, system, measured.progress, console, errors);
      })) {
    return kExitFatal;
  }
  return system.exit_status;
}

}  // namespace

std::string banner() {
  return std::string("QUANTOR ") + QUANTOR_VERSION +
         " - size and effort report for Clarion applications\r\n\r\n";
}

int run(const std::vector<std::string>& words, Platform& platform, Console& console,
        const RunOptions& options, Console* errors) {
  DiscardingConsole no_errors;
  // Lets the code below write faults without a null test. `no_errors` has to live as long as this
  // reference, hence its place at the top of the function.
  Console& error_output = errors != nullptr ? *errors : no_errors;
  Command command = parse_command(words);
  // Only kMeasure leaves this switch; the other actions return before a banner or a request is
  // made.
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
  // The text format shows the message lines as they come; the others need them kept until the
  // output is made.
  request.keep_messages = command.format != Format::kText;
  // Written before the refusal is looked at, so a refused text run opens with the banner too.
  progress.write(banner());
  // The system path checks the refusal itself, and measure_members replaces request.name with each
  // member's own name.
  if (command.system) {
    return measure_system(words, command, request, options, platform, console, progress,
                          error_output);
  }
  MeasuredApplication measured =
      command.refusal ? refused_measurement(*command.refusal, request, progress)
                      : measure_application(request, options, platform, progress, errors);
  // The callback is optional and gets the points before the scaling by files. It runs ahead of the
  // writing, so a lack of memory there does not keep the figures from it.
  if (options.effort_seen && measured.completed) {
    options.effort_seen(measured.effort_parts, measured.points_before_scaling);
  }
  if (!write_or_report(words, console, error_output,
                       [&] { write_measurement(command, measured, console, error_output); })) {
    return kExitFatal;
  }
  return measured.exit_status;
}

// Parses the words again, so it can be called without a command at hand. The action is tested
// before the format: a comparison with --json gives "the comparison", a measuring run with --json
// "the JSON document". A new action or format needs its phrase here.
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
