// The processing of a --modern run: the declarations reading from the main
// file's first open, then each module measured in one reading at its first
// status-0 row as the run flow's walk over the rows reaches it.
#ifndef QUANTOR_MODERN_MODERN_RUN_H_
#define QUANTOR_MODERN_MODERN_RUN_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/row_measurer.h"
#include "model/run_state.h"
#include "modern/measuring.h"
#include "modern/modern_reader.h"

namespace quantor {

// The extension of a Windows-era main file, which takes the place of any other.
constexpr char kModernExtension[] = ".CLW";

class MeasureAhead;

class ModernRun : public RowMeasurer {
 public:
  ModernRun();
  ~ModernRun() override;  // waits for the measuring under way on worker threads

  // Requires the source file name to name the main file. Opens it (writing
  // the file-error line when it cannot be opened) and reads the
  // declarations; then, unless the run reads its modules plainly (as asked,
  // or in trace mode, whose pauses follow the lines as they are read),
  // starts measuring the modules ahead. Returns whether the main file opened.
  // Changes the tables, reader, names and error.
  bool read_declarations(RunState& state);

  // The outcome of the row: at the first row of a module, the module is
  // measured (its messages written, its files-table rows and points added)
  // and the outcomes of its later rows kept for them.
  RowOutcome measure_row(RunState& state, std::size_t position) override;

 private:
  std::vector<ModuleJob> jobs_;
  std::unordered_map<std::int16_t, std::size_t> job_of_module_;
  // Where the long modules' parts start, found by the declarations reading
  // and used again by the measuring made ahead, which ends before they go.
  ModulePartStarts part_starts_;
  std::unique_ptr<MeasureAhead> ahead_;
  OnceMessages once_;
  std::unordered_map<std::size_t, RowOutcome> kept_;  // outcomes of later rows, by position
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MODERN_RUN_H_
