// What the run flow's walk over the procedures table asks of a rule set: the
// measuring of one row.
#ifndef QUANTOR_MODEL_ROW_MEASURER_H_
#define QUANTOR_MODEL_ROW_MEASURER_H_

#include <cstddef>

#include "model/run_state.h"

namespace quantor {

class RowMeasurer {
 public:
  virtual ~RowMeasurer() = default;
  // Measures row `position` (1-based) of status 0, whose record is in the
  // procedures table's record buffer and whose module file is the source
  // file name, and returns its outcome; the walk writes it into the row. The
  // rows are asked for in table order, each once.
  virtual RowOutcome measure_row(RunState& state, std::size_t position) = 0;
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_ROW_MEASURER_H_
