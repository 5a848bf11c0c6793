// One reading of a module file from its top, and what it delivers,
// remembered so that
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
#ifndef QUANTOR_SCAN_MODULE_READING_H_
#define QUANTOR_SCAN_MODULE_READING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/run_state.h"
#include "text/line_reader.h"
#include "text/platform.h"

namespace quantor {

// A labelled FILE declaration read by a count, and how far the count had
// come when it had read it.
struct CountedFile {
  FileRecord row;                // the files-table row to add
  EffortBreakdown parts_added;   // by the reader and the embedded blocks after the header
  std::size_t output_end = 0;    // bytes the reader had written
  std::size_t messages_end = 0;  // message lines written
};

// What counting one procedure from its header gave, and where the reading of
// the file was when the count ended.
struct CountedProcedure {
  std::vector<CountedFile> files;  // in the order they were read
  RowFigures counters;             // line counters and screen and report marks
  EffortBreakdown parts_added;     // by the reader and the embedded blocks after the header
  std::size_t output_end = 0;      // bytes the reader had written when the count ended
  std::size_t messages_end = 0;    // message lines written by then
  bool generated = false;          // a generated-procedure marker was skipped by then
  bool fatal = false;              // the count ended in a fatal stop
};

// The reader at one delivered line of the reading from the top.
struct ReadingMark {
  std::size_t output_end = 0;    // bytes the reader had written up to here
  std::size_t messages_end = 0;  // message lines the reader had written up to here
  EffortBreakdown effort_parts;  // the effort the reader had added up to here
  bool generated = false;        // a generated-procedure marker was skipped up to here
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

// What a reading needs of the run: it reads nothing else of the run state,
// so that it can be made on a thread of its own.
struct ReadingInputs {
  Platform& platform;
  EffortWeights weights;
  bool keep_messages = false;
  const std::unordered_set<std::string>& procedure_names;
};

// Where a part of a reading starts, and the starts of the later parts, at one
// of which it may stop.
struct PartBounds {
  std::size_t start = 0;                 // byte position of the part's first line
  const std::vector<std::size_t>* next;  // the later parts' starts, ascending; may be null
  bool code_line_known = false;          // the parts before hold the first CODE line
};

// A reading of a file from a part's start, up to the start of a later part
// (`stopped_at`) or to the file's end.
struct ReadingPart {
  std::unique_ptr<ModuleReading> reading;
  std::optional<std::size_t> stopped_at;
};

// Reads the file from `bounds.start` on, in a reading state of its own whose
// console keeps what the reader writes, and counts the procedures whose
// headers it meets outside another count. Null when the file does not open.
ReadingPart read_part(const ReadingInputs& inputs, const std::string& file_name,
                      const PartBounds& bounds);

// Reads the file from its top to its end in one go. Null when the file does
// not open.
std::unique_ptr<ModuleReading> read_module(const ReadingInputs& inputs,
                                           const std::string& file_name);

// A label or procedure name as the header search compares it: without its
// trailing blanks and NULs.
std::string header_key(std::string_view name);

}  // namespace quantor

#endif  // QUANTOR_SCAN_MODULE_READING_H_
