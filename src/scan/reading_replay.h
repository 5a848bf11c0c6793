// The module readings of one run, one per module file, and the replay of them
// by the scans: a scan takes its module's reading and writes, adds and counts
// what the reading remembered of its procedure instead of reading the file
// from its top again.
#ifndef QUANTOR_SCAN_READING_REPLAY_H_
#define QUANTOR_SCAN_READING_REPLAY_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/run_state.h"
#include "scan/module_reading.h"

namespace quantor {

class ReadAhead;

// The readings of one run's module files. The run flow keeps one for the
// scans of its procedures; a fresh one knows nothing yet.
struct ModuleReadings {
  ModuleReadings();
  ~ModuleReadings();  // waits for the readings made ahead that are under way

  std::unordered_map<std::string, std::unique_ptr<ModuleReading>> by_file;  // by source file name
  std::unordered_set<std::string> procedure_names;  // as header_key() gives them
  std::unique_ptr<ReadAhead> ahead;                 // readings being made on worker threads, if any
};

// Starts making the readings of the module files `file_names`, in that order
// (the order in which the scans will want them), on up to `threads` worker
// threads. A reading depends only on the bytes of the files it reads and on
// the run's weights, so it may be made at any time; module_reading() then
// waits for it instead of making it. With `threads` below 2 nothing is started.
//
// A file of two parts of `part_bytes` (0: 256 KiB) or more is read in parts,
// side by side: each part from a procedure header on, as if the header were
// the file's first line, up to the header where the next part begins. The
// parts are joined in order when the reading of the part before shows that it
// reaches that header as the next part assumed (read from the file itself
// where the part starts, with nothing written or added on the way, outside a
// FILE declaration, with the first CODE line met and none of the part's
// procedures met before); else the file is read again from its top in one go.
void read_modules_ahead(ModuleReadings& readings, RunState& state,
                        const std::vector<std::string>& file_names, unsigned threads,
                        std::size_t part_bytes = 0);

// The reading of the file named by the source file name, made on first use
// (or taken over from the readings made ahead) and kept in `readings`.
// Requires that the file opens.
// Reads names.source_file_name, the procedures table, weights and
// options.keep_messages.
const ModuleReading& module_reading(ModuleReadings& readings, RunState& state);

// The mark of procedure `name` in `reading` (the first CODE line for " Main"),
// or nullptr when the reading found no header for it.
const ReadingMark* find_header_mark(const ModuleReading& reading, const std::string& name);

// Puts the reader where `mark` is: writes the messages up to it, adds its
// points, sets the generated flag when it saw a marker, and takes over the
// positions of the source and include files. (The header line itself is not
// restored: the counting reads a new line before it looks at one.)
// Changes reader, effort_points and messages.
void resume_at(RunState& state, const ModuleReading& reading, const ReadingMark& mark);

// Finishes the scan of the current row from `mark`, whose count the reading
// made: writes and adds what the scan would write and add from the top of the
// file through its count, adds the rows of the count's FILE declarations to
// the files table where the count read them, and puts the counted figures
// into the procedures-table record (or ends the run where the count ended in
// a fatal stop, or where a row cannot be added).
// Changes effort_points, messages, the files table and the procedures-table
// record.
void replay_count(RunState& state, const ModuleReading& reading, const ReadingMark& mark);

}  // namespace quantor

#endif  // QUANTOR_SCAN_READING_REPLAY_H_
