// The measurement of one application: everything that its report, its JSON
// document, its page and its CSV tables show, computed once when the rows
// have been walked. Every writer is a function of this value.
#ifndef QUANTOR_MODEL_MEASURED_APPLICATION_H_
#define QUANTOR_MODEL_MEASURED_APPLICATION_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/effort.h"
#include "model/tables.h"

namespace quantor {

// The figures of the procedure table's totals line: the listed rows, the sums
// of the measured rows' counters, and the measured rows with each mark.
struct ProcedureTotals : LineCounters {
  std::int16_t procedures = 0;  // the listed rows (Procs=)
  std::int16_t screens = 0;
  std::int16_t reports = 0;
  std::int16_t generated = 0;
};

// The figures of the files table's totals line: the listed rows and the
// sums of their counts.
struct FileTotals : FileCounts {
  std::int16_t files = 0;  // the listed rows (Files=)
};

// The figures of one module file: its rows, and sums and counts over its
// measured rows (32-bit sums, as the totals line's).
struct ModuleFigures {
  std::int16_t module_number = 0;
  std::string module_file;      // without its trailing blanks
  std::int64_t procedures = 0;  // its rows, measured or not
  std::int64_t measured = 0;    // its rows of status 0
  LineCounters counters;        // the sums of its measured rows' counters
  std::int64_t screens = 0;
  std::int64_t reports = 0;
  std::int64_t generated = 0;  // rows with the generated mark

  // Its figures after the module file, in the order of the modules table:
  // procedures, measured, lines, comment lines, embedded blocks, routines,
  // screens, reports and generated.
  std::array<std::int64_t, 9> table_figures() const {
    return {procedures,
            measured,
            counters.line_count,
            counters.comment_line_count,
            counters.embedded_block_count,
            counters.routine_count,
            screens,
            reports,
            generated};
  }
};

// The entry of module number `number` among `modules`, which stand in
// module-number order (a vector of ModuleFigures, const or not), or nullptr.
template <typename Modules>
auto find_module(Modules& modules, std::int16_t number) -> decltype(&modules.front()) {
  auto it = std::lower_bound(modules.begin(), modules.end(), number,
                             [](const ModuleFigures& module, std::int16_t wanted) {
                               return module.module_number < wanted;
                             });
  return it == modules.end() || it->module_number != number ? nullptr : &*it;
}

struct MeasuredApplication {
  bool modern = false;  // measured by the Windows-era rules (--modern)
  // The main program file as it was opened, once the command line named one.
  std::optional<std::string> application;
  // Its base name without extension, upper-cased: the name that the CSV
  // tables give the application; empty when the command line named none.
  std::string application_name;

  // The rows were walked and the report's figures made: the rows, totals,
  // effort, hours and elapsed time below are final. Not set after a
  // command-line error, a fatal stop or a run ended at a trace pause.
  bool completed = false;
  // The main program file was opened: without it, a completed measurement
  // holds its " Main" row alone, not measured.
  bool main_file_opened = false;
  int exit_status = 0;
  // The message line that the fatal stop followed, when the run ended there
  // (known when the messages are kept).
  std::optional<std::string> fatal_message;

  std::vector<ProcedureRecord> procedures;  // in report order (by name)
  ProcedureTotals procedure_totals;
  std::vector<FileRecord> files;  // in report order (by label)
  FileTotals file_totals;
  std::vector<ModuleFigures> modules;  // in module-number order

  // What raised the effort points, with the weights of one event, and the
  // points before and after the scaling by the number of files.
  EffortWeights weights;
  EffortBreakdown effort_parts;
  std::int32_t points_before_scaling = 0;
  std::int32_t points_after_scaling = 0;
  double programming_hours = 0;
  std::int64_t elapsed_hundredths = 0;

  // Every message line of the run, in order, without its line end ("Fatal
  // error" last after a fatal stop); kept when the run was asked to keep them.
  std::vector<std::string> messages;

  // The module file of module number `number` as the report names it, or
  // nullptr when no module has that number.
  const std::string* module_file(std::int16_t number) const {
    const ModuleFigures* module = find_module(modules, number);
    return module == nullptr ? nullptr : &module->module_file;
  }
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_MEASURED_APPLICATION_H_
