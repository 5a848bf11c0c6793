#include "driver/run.h"

#include "driver/diagnostics.h"
#include "driver/exit_status.h"
#include "model/run_state.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "scan/file_analyser.h"
#include "scan/map_reader.h"
#include "scan/module_scanner.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/command_line.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kUsage[] =
    "Usage: quantor NAME [/DEBUG]\r\n"
    "\r\n"
    "Measures the Clarion application whose main program file is NAME (drive,\r\n"
    "directory and extension optional; the extension is always .CLA) and writes\r\n"
    "the report to standard output.\r\n"
    "\r\n"
    "  /DEBUG      trace mode: show how every examined line is cut and wait for a\r\n"
    "              key after each one (Esc offers to end the run)\r\n"
    "  --help, -h, /?  show this text\r\n"
    "  --version   show the version\r\n"
    "\r\n"
    "Exit status: 0 measured, 2 command-line error or main file not found,\r\n"
    "6 fatal stop, failed output, or run ended at a trace pause.\r\n";

// Reads on through the main program's global data up to CODE or the first
// labelled procedure header, analysing every labelled FILE declaration.
void read_global_data(RunState& state) {
  for (;;) {
    next_line(state);
    if (state.end_of_input_flag == 'E') return;
    if (compare(skip_white_space(state.current_line), "CODE") == 0) return;
    if (is_blank(substring(state.current_line, 1, 1))) continue;
    normalise_line(state);
    bool labelled = !is_blank(state.label);
    const std::string& token = state.token(1);
    if (labelled && (begins_with(token, "PROCE") || begins_with(token, "FUNCT"))) return;
    if (labelled && begins_with(token, "FILE,")) analyse_file_declaration(state);
  }
}

void add_main_row(RunState& state) {
  state.procedures.clear_record();
  state.procedures.record.procedure_name = " Main";
  state.procedures.record.module_number = 1;
  state.procedures.append(state.error);
  if (state.error.code != kNoError) fatal_error(state, "unexpected error add(modules) ");
}

void measure_procedures(RunState& state) {
  std::size_t n = state.procedures.count();
  for (std::size_t row_index = 1; row_index <= n; ++row_index) {
    state.procedures.fetch(row_index, state.error);
    state.modules.record.module_number = state.procedures.record.module_number;
    state.modules.fetch_by_module_number(state.error);
    if (state.error.code != kNoError) fatal_error(state, "internal err srcmod");
    state.source_file_name = state.modules.record.module_file;
    write_progress_line(state);
    if (state.procedures.record.procedure_status == kStatusScanned) scan_procedure(state);
  }
}

// Everything after the command-line checks. Returns the exit status of a run
// that reaches its end.
int process(RunState& state) {
  state.weights = EffortWeights{1, 2, 7, 50, 7};
  state.effort_points = 0;
  state.source_file_name =
      terminated_text(state.directory_prefix + state.name_part + ".CLA", kNameSize);
  state.console.write(" Processing " + state.source_file_name + "\r\n");
  state.start_time = state.platform.clock_value();

  open_source_file(state);
  state.operation_name = "open";
  write_file_error(state);
  bool main_file_opened = state.error.code == kNoError;

  read_map(state);
  read_global_data(state);
  add_main_row(state);
  close_source_file(state);

  measure_procedures(state);

  write_procedure_table(state);
  write_files_table(state);
  write_time_and_estimate(state);
  return main_file_opened ? kExitSuccess : kExitUsage;
}

}  // namespace

std::string banner() {
  return std::string("QUANTOR ") + QUANTOR_VERSION +
         " - size and effort report for Clarion applications\r\n\r\n";
}

int run(const std::vector<std::string>& words, Platform& platform, Console& console,
        const RunOptions& options) {
  std::string first = command_word(words, 1);
  if (first == "--version") {
    console.write(std::string("quantor ") + QUANTOR_VERSION + "\r\n");
    console.flush();
    return kExitSuccess;
  }
  console.write(banner());
  if (first == "--help" || first == "-h" || first == "/?") {
    console.write(kUsage);
    console.flush();
    return kExitSuccess;
  }

  CachingPlatform cached_files(platform);  // every file is read at most once
  RunState state(console, cached_files);
  state.plain_module_reads = options.plain_module_reads;
  int status;
  try {
    state.command_line_name = terminated_text(upper(first), kNameSize);
    if (find_flag(words, "/DEBUG") == "DEBUG") state.trace_flag = 1;
    if (is_blank(state.command_line_name)) {
      console.write("Error - missing file name.\r\n");
      status = kExitUsage;
    } else {
      FileNameParts parts = split_file_name(state.command_line_name);
      state.drive_part = parts.drive;
      state.directory_part = parts.directory;
      state.name_part = parts.name;
      state.extension_part = parts.extension;
      if (is_blank(state.name_part)) {
        console.write("Error - invalid file name.\r\n");
        status = kExitUsage;
      } else {
        state.directory_prefix =
            terminated_text(state.drive_part + state.directory_part, kNameSize);
        status = process(state);
      }
    }
  } catch (const RunEnded& ended) {
    status = ended.status;
  }
  console.flush();
  return status;
}

}  // namespace quantor
