// The walk over the procedures table: every row in table order, with its
// progress line, and the measuring of each row of status 0 by the rule set.
#ifndef QUANTOR_DRIVER_ROW_WALK_H_
#define QUANTOR_DRIVER_ROW_WALK_H_

#include <cstddef>

#include "model/row_measurer.h"
#include "model/run_state.h"

namespace quantor {

// Fetches procedures-table row `row_index` and the modules-table row of its
// module, names that module's file as the source file and writes the
// progress line. A row whose module is missing is a fatal stop.
// Changes the procedures-table and modules-table records,
// names.source_file_name and error.
void begin_row(RunState& state, std::size_t row_index);

// Walks the rows: begins each one, and has `measurer` measure each row of
// status 0, writing the outcome back into the row.
// Changes the procedures table, and whatever the measurer changes.
void walk_rows(RunState& state, RowMeasurer& measurer);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_ROW_WALK_H_
