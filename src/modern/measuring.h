// The measuring of Windows-era sources: one reading per module file, which
// cuts the file into extents (from a procedure header, a method header or the
// main CODE line to the next one) and counts each extent's lines for the row
// that owns it.
#ifndef QUANTOR_MODERN_MEASURING_H_
#define QUANTOR_MODERN_MEASURING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/run_state.h"
#include "modern/equates.h"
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
  // The main file's EQUATEs, which a module other than the main file sees.
  std::shared_ptr<const EquateTable> main_equates;
};

// The jobs of a run after its declarations reading: one per module with a
// status-0 row, in the order of the first such row; every module but the
// main file sees `main_equates`. Reads the tables only.
std::vector<ModuleJob> module_jobs(const RunState& state,
                                   std::shared_ptr<const EquateTable> main_equates = nullptr);

// Where a reading hands each labelled FILE declaration it read, as `row`,
// with the state of the reading that read it.
class FileRowSink {
 public:
  virtual ~FileRowSink() = default;
  virtual void file_row(const ReadingState& reading, const FileRecord& row) = 0;
};

// The run's own files table takes each row at once (a full table is a fatal
// stop).
class FilesTableSink : public FileRowSink {
 public:
  explicit FilesTableSink(RunState& state) : state_(state) {}
  void file_row(const ReadingState& reading, const FileRecord& row) override;

 private:
  RunState& state_;
};

// What a part's reading tells about the state it began in and ended in, so
// that the parts can be joined only where a reading from the top would have
// given the same.
struct PartEnding {
  // The index in next_starts of the start where the reading stopped, if it did.
  std::optional<std::size_t> stopped_at;
  bool comment_block_generated = false;  // the comment block above that start holds the phrase
  PartIncludes includes;                 // the include files opened
  std::unordered_set<std::string> local_classes;   // names of the local classes declared
  std::vector<std::string> methods_without_local;  // classes of methods no local class owned
  std::optional<std::size_t> first_owner;  // the row position of the first extent, if it has one
  // The EQUATEs delivered before the first procedure header (of the first
  // part), and the labels that a later part looked for there.
  EquateScope top_equates;
  std::vector<std::string> assumed_equates;
};

// Reads the module file of `job` once from its top to its end and returns
// the outcome of every row of the job, in its order: its figures and marks
// when an extent belongs to it, status 98 when none does, the error code when
// the file cannot be opened (the file-error line is written once). Hands
// `files` every labelled FILE declaration. Adds the points of the include
// files it opens and of the embedded blocks of owned extents; writes each
// message of `once` the first time its key meets it. In trace mode every
// non-blank line is shown as it is cut.
// Reads the platform and weights; changes reader, names, effort_points,
// messages and error.
std::vector<RowOutcome> measure_module(ReadingState& state, const ModuleJob& job,
                                       OnceMessages& once, FileRowSink& files);

// The same for one part of the module file (the rows that no extent of the
// part measured have status 98 too); `ending` tells how the part began and
// ended.
std::vector<RowOutcome> measure_module_part(ReadingState& state, const ModuleJob& job,
                                            const ModulePart& part, OnceMessages& once,
                                            FileRowSink& files, PartEnding& ending);

}  // namespace quantor

#endif  // QUANTOR_MODERN_MEASURING_H_
