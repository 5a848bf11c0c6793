// The measuring of Windows-era sources: one reading per module file, which
// cuts the file into extents (from a procedure header, a method header or the
// main CODE line to the next one) and counts each extent's lines for the row
// that owns it.
#ifndef QUANTOR_MODERN_MEASURING_H_
#define QUANTOR_MODERN_MEASURING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/run_state.h"
#include "modern/modern_reader.h"

namespace quantor {

// What the reading of one module measures: the module's status-0 rows, in
// table order.
struct ModuleJob {
  struct Row {
    std::size_t position = 0;  // in the procedures table, 1-based
    std::string name;          // without trailing blanks
    RowKind kind = RowKind::kProcedure;
  };
  std::int16_t module_number = 0;
  std::string file;  // the module file
  std::vector<Row> rows;
};

// The jobs of a run after its declarations reading: one per module with a
// status-0 row, in the order of the first such row. Reads the tables only.
std::vector<ModuleJob> module_jobs(const RunState& state);

// Where a reading hands what it found: each FILE declaration (in the
// files-table record), and each row's status or figures.
class MeasureSink {
 public:
  virtual ~MeasureSink() = default;
  virtual void file_row(RunState& state) = 0;
  virtual void row_status(RunState& state, std::size_t position, std::int16_t status) = 0;
  virtual void row_figures(RunState& state, std::size_t position, const ProcedureRecord& f) = 0;
};

// Reads the module file of `job` once from its top to its end and hands
// `sink` every status-0 row of the module: its figures and marks when an
// extent belongs to it, status 98 when none does, the error code when the
// file cannot be opened (the file-error line is written once), and every
// labelled FILE declaration. Adds the points of the include files it opens
// and of the embedded blocks of owned extents; names each failed include
// once in `failed`. In trace mode every non-blank line is shown as it is cut.
// Reads the platform and weights; changes reader, names, effort_points,
// embed_line_counter, messages, error and the files-table record.
void measure_module(RunState& state, const ModuleJob& job, FailedIncludes& failed,
                    MeasureSink& sink);

// The same, with the run's own tables as the sink: the files table gets the
// rows (a full table is a fatal stop) and the procedures table the figures.
void measure_module(RunState& state, const ModuleJob& job, FailedIncludes& failed);

// Writes the counters and marks of `f` into row `position` of the procedures table.
void write_row_figures(RunState& state, std::size_t position, const ProcedureRecord& f);

}  // namespace quantor

#endif  // QUANTOR_MODERN_MEASURING_H_
