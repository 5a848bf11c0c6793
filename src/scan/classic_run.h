// The processing of a classic run: the main program file (its MAP and its
// global data), then each row measured by the module scanner as the run
// flow's walk over the rows reaches it.
#ifndef QUANTOR_SCAN_CLASSIC_RUN_H_
#define QUANTOR_SCAN_CLASSIC_RUN_H_

#include <cstddef>

#include "model/row_measurer.h"
#include "model/run_state.h"
#include "scan/reading_replay.h"

namespace quantor {

class ClassicRun : public RowMeasurer {
 public:
  // Requires the source file name to name the main file. Opens it (writing
  // the file-error line when it cannot be opened), reads its MAP into the
  // modules and procedures tables and its global data up to CODE or the
  // first procedure header (analysing every labelled FILE declaration),
  // appends the " Main" row and closes the file; then, unless the run reads
  // its modules plainly, starts the readings of the module files ahead.
  // Returns whether the main file opened.
  // Changes the tables, reader, names, effort_points, messages and error.
  bool read_main_file(RunState& state);

  // Scans the row's procedure in its module file.
  RowOutcome measure_row(RunState& state, std::size_t position) override;

 private:
  ModuleReadings readings_;
};

}  // namespace quantor

#endif  // QUANTOR_SCAN_CLASSIC_RUN_H_
