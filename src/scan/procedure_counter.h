// The count of one procedure: its lines from its header to the next header,
// with the embedded blocks, FILE declarations, routines and marks among them.
// The module scanner counts with it, and so does a remembered reading of a
// module file, which counts each procedure as it passes its lines.
#ifndef QUANTOR_SCAN_PROCEDURE_COUNTER_H_
#define QUANTOR_SCAN_PROCEDURE_COUNTER_H_

#include <cstdint>
#include <functional>

#include "model/run_state.h"

namespace quantor {

// What a count does with each labelled FILE declaration once it has read it
// into its file record: add_file_row() when the count is the scan's own.
using FileRowAction = std::function<void()>;

// Where a count writes: the figures of the procedure it counts, and the
// record into which it reads each labelled FILE declaration.
struct CountTarget {
  RowFigures& figures;
  FileRecord& file;
};

// Counts the lines of the procedure whose header is the line delivered last,
// into `target.figures`, up to the next procedure header or the end of the
// file. Adds the effort of every embedded-code block it closes to the effort
// points and their parts, and to `embed_parts`. Reads every labelled FILE
// declaration into `target.file` and hands it to `file_row`.
// Reads weights; changes reader, effort_points and messages.
void count_procedure(ReadingState& state, const CountTarget& target, EffortBreakdown& embed_parts,
                     const FileRowAction& file_row);

}  // namespace quantor

#endif  // QUANTOR_SCAN_PROCEDURE_COUNTER_H_
