// What one reading of a module file from its top delivers, remembered so that
// the scan of each procedure of the module can start at the procedure's header
// instead of reading the file from its top again.
//
// What the line reader delivers for a file, and what it writes and adds on the
// way, depends only on the bytes of the file and of its include files: every
// scan opens the file afresh with no include file open. So one reading to the
// end of the file, made once per module file, tells every scan what its search
// for the header would have met: the messages written and the points added up
// to the header, whether a generated-procedure marker was skipped, and the
// reader's position there. The scan writes and adds the same, takes over the
// position and counts its own lines as before.
//
// The reading also counts, as it passes them, the lines of each procedure
// whose header it finds while no other procedure is being counted (every
// header but those inside a FILE declaration or met while another count was
// open). The scan of such a procedure takes the remembered counters as they
// are. The files table belongs to the run, so a count does not add the rows
// of the labelled FILE declarations it reads: it keeps them, with the
// reader's position in its output at each, and the scan adds them there.
#ifndef QUANTOR_SCAN_MODULE_READINGS_H_
#define QUANTOR_SCAN_MODULE_READINGS_H_

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/run_state.h"
#include "text/line_reader.h"

namespace quantor {

// A labelled FILE declaration read by a count, and how far the count had
// come when it had read it.
struct CountedFile {
  FileRecord row;                 // the files-table row to add
  std::int32_t points_added = 0;  // by the reader and the embedded blocks after the header
  std::size_t output_end = 0;     // bytes the reader had written
  std::size_t messages_end = 0;   // message lines written
};

// What counting one procedure from its header gave, and where the reading of
// the file was when the count ended.
struct CountedProcedure {
  std::vector<CountedFile> files;  // in the order they were read
  ProcedureRecord counters;        // line counters and screen and report marks
  std::int32_t points_added = 0;   // by the reader and the embedded blocks after the header
  std::size_t output_end = 0;      // bytes the reader had written when the count ended
  std::size_t messages_end = 0;    // message lines written by then
  bool generated = false;          // a generated-procedure marker was skipped by then
  bool fatal = false;              // the count ended in a fatal stop
};

// The reader at one delivered line of the reading from the top.
struct ReadingMark {
  std::size_t output_end = 0;      // bytes the reader had written up to here
  std::size_t messages_end = 0;    // message lines the reader had written up to here
  std::int32_t effort_points = 0;  // points the reader had added up to here (32-bit sum)
  bool generated = false;          // a generated-procedure marker was skipped up to here
  TextFile source_file;
  TextFile include_file;
  char include_flag = ' ';
  std::optional<CountedProcedure> counted;  // the count from this header, when the reading made it
};

// One module file read from its top to its end.
struct ModuleReading {
  std::string output;                 // everything the reader wrote
  std::vector<std::string> messages;  // the message lines among it, in order
  bool fatal = false;  // the reading ended in a fatal stop ("Fatal error" ends `output`)
  ReadingMark end;     // at the end of the file, or at the fatal stop
  std::optional<ReadingMark> code_line;  // the first CODE line: the " Main" header
  // The first header of each label that names a procedure of the MAP.
  std::unordered_map<std::string, ReadingMark> headers;
};

class ReadAhead;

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
void read_modules_ahead(RunState& state, const std::vector<std::string>& file_names,
                        unsigned threads, std::size_t part_bytes = 0);

// The reading of the file named by the source file name, made on first use
// (or taken over from the readings made ahead). Requires that the file opens.
const ModuleReading& module_reading(RunState& state);

// The mark of procedure `name` in `reading` (the first CODE line for " Main"),
// or nullptr when the reading found no header for it.
const ReadingMark* find_header_mark(const ModuleReading& reading, const std::string& name);

// Puts the reader where `mark` is: writes the messages up to it, adds its
// points, sets the generated flag when it saw a marker, and takes over the
// positions of the source and include files. (The header line itself is not
// restored: the counting reads a new line before it looks at one.)
void resume_at(RunState& state, const ModuleReading& reading, const ReadingMark& mark);

// Finishes the scan of the current row from `mark`, whose count the reading
// made: writes and adds what the scan would write and add from the top of the
// file through its count, adds the rows of the count's FILE declarations to
// the files table where the count read them, and writes the row back with the
// counted figures (or ends the run where the count ended in a fatal stop, or
// where a row cannot be added).
void replay_count(RunState& state, const ModuleReading& reading, const ReadingMark& mark);

// A label or procedure name as the header search compares it: without its
// trailing blanks and NULs.
std::string header_key(std::string_view name);

}  // namespace quantor

#endif  // QUANTOR_SCAN_MODULE_READINGS_H_
