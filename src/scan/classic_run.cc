#include "scan/classic_run.h"

#include <set>
#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/map_reader.h"
#include "scan/module_scanner.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// Reads on through the main program's global data up to CODE or the first
// labelled procedure header, analysing every labelled FILE declaration.
void read_global_data(RunState& state) {
  for (;;) {
    next_line(state);
    if (state.reader.at_end_of_input()) return;
    if (is_code_line(state.reader.current_line)) return;
    if (is_blank(substring(state.reader.current_line, 1, 1))) continue;
    normalise_line(state);
    bool labelled = state.reader.labelled();
    const std::string& token = state.token(1);
    if (labelled && (begins_with(token, "PROCE") || begins_with(token, "FUNCT"))) return;
    if (labelled && begins_with(token, "FILE,")) analyse_file_declaration(state);
  }
}

// The module files of the procedures to scan, each once, in the order of the
// scans.
std::vector<std::string> module_files_to_scan(const RunState& state) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const ProcedureRecord& row : state.procedures.rows()) {
    if (row.procedure_status != kStatusScanned) continue;
    const ModuleRecord* module = state.modules.find_by_module_number(row.module_number);
    if (module == nullptr) continue;
    if (seen.insert(module->module_file).second) files.push_back(module->module_file);
  }
  return files;
}

}  // namespace

bool ClassicRun::read_main_file(RunState& state) {
  open_source_file(state);
  state.names.operation_name = "open";
  write_file_error(state);
  const bool opened = state.error.code == kNoError;

  read_map(state);
  read_global_data(state);
  append_main_row(state);
  close_source_file(state);

  if (!state.reads_modules_plainly()) {
    read_modules_ahead(readings_, state, module_files_to_scan(state), state.options.reading_threads,
                       state.options.reading_part_bytes);
  }
  return opened;
}

RowOutcome ClassicRun::measure_row(RunState& state, std::size_t) {
  return scan_procedure(state, readings_);
}

}  // namespace quantor
