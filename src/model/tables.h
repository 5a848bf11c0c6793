// The three tables of a run and their records. Every operation goes through
// the table's record buffer: the caller fills the buffer and appends it, or
// fetches a row into the buffer, changes it and writes it back.
#ifndef QUANTOR_MODEL_TABLES_H_
#define QUANTOR_MODEL_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/error_state.h"

namespace quantor {

// One source module named by the main program's MAP; row 1 is the main program.
struct ModuleRecord {
  std::int16_t module_number = 0;
  std::string module_file;  // terminated text of 64: at most 63 characters
};

// What a procedures-table row stands for: a prototype of a MAP, the main
// program's own code (" Main"), or a class whose methods are measured as one.
enum class RowKind : std::uint8_t { kProcedure, kMain, kClass };

// The eight line counters of a procedure row, or their 32-bit sums over rows.
struct LineCounters {
  std::int32_t line_count = 0;
  std::int32_t comment_line_count = 0;
  std::int32_t text_length = 0;
  std::int32_t comment_length = 0;
  std::int32_t embedded_block_count = 0;
  std::int32_t file_declaration_count = 0;
  std::int32_t include_count = 0;
  std::int32_t routine_count = 0;

  // Adds every counter of `more` (32-bit sums).
  void add_counters(const LineCounters& more);
};

// The figures of a row by the names that the documents give them: the
// counters in the order of the report's columns, the text and comment lengths
// after the lines, and the comment percentage, which has no counter of its
// own, after them. The one list that the writers of the figures go through.
struct FigureColumn {
  const char* key;
  std::int32_t LineCounters::*counter;  // null for the comment percentage
};
inline constexpr FigureColumn kFigureColumns[] = {
    {"lines", &LineCounters::line_count},
    {"comment_lines", &LineCounters::comment_line_count},
    {"text_length", &LineCounters::text_length},
    {"comment_length", &LineCounters::comment_length},
    {"comment_percentage", nullptr},
    {"embedded_blocks", &LineCounters::embedded_block_count},
    {"file_declarations", &LineCounters::file_declaration_count},
    {"includes", &LineCounters::include_count},
    {"routines", &LineCounters::routine_count},
};

// The comment percentage of counters: the integer part of 100 * comment
// length / text length, truncated toward zero; 0 when the text length is 0.
std::int64_t comment_percentage(const LineCounters& counters);

// The figure that `column` names in `counters`.
std::int64_t figure(const LineCounters& counters, const FigureColumn& column);

// What measuring a procedure gives: its line counters and its marks.
struct RowFigures : LineCounters {
  char screen_mark = ' ';     // "Y", "N", or blank when never scanned
  char report_mark = ' ';     // the same for a REPORT
  char generated_mark = ' ';  // "Y", "N", or blank when the scan did not complete

  // Adds the counters of `more` (32-bit sums) and takes each of its marks
  // that is "Y": the figures of two stretches of one procedure.
  void add(const RowFigures& more);
};

// What measuring gives for one row: its status, and its figures when the
// status is 0.
struct RowOutcome {
  std::int16_t status = 0;
  RowFigures figures;
};

// One procedure or function prototype of the MAP, or the " Main" row.
struct ProcedureRecord {
  RowFigures figures;
  std::int16_t module_number = 0;
  std::int16_t procedure_status = 0;
  std::string procedure_name;  // terminated text of 41: at most 40 characters
  RowKind kind = RowKind::kProcedure;
};

// The six counts of a FILE declaration, or their 32-bit sums over the files.
struct FileCounts {
  std::int32_t field_count = 0;
  std::int32_t key_count = 0;
  std::int32_t memo_count = 0;
  std::int32_t string_count = 0;
  std::int32_t other_count = 0;
  std::int32_t group_count = 0;

  // Adds every count of `more` (32-bit sums).
  void add_counts(const FileCounts& more);
};

// The counts by the names that the documents give them, in the order of the
// report's columns.
struct FileCountColumn {
  const char* key;
  std::int32_t FileCounts::*count;
};
inline constexpr FileCountColumn kFileCountColumns[] = {
    {"keys", &FileCounts::key_count},     {"memos", &FileCounts::memo_count},
    {"fields", &FileCounts::field_count}, {"strings", &FileCounts::string_count},
    {"others", &FileCounts::other_count}, {"groups", &FileCounts::group_count},
};

// One FILE declaration.
struct FileRecord : FileCounts {
  std::string driver_name = std::string(16, ' ');  // fixed text of 16
  std::string file_label;  // terminated text of 41, kept with its blank padding
  // Declared EXTERNAL (its FILE line holds the attribute): the Windows-era
  // rules record it; a classic run leaves it false and never writes it.
  bool external = false;
};

// Field capacities, in characters.
constexpr std::size_t kModuleFileSize = 64;     // terminated text
constexpr std::size_t kProcedureNameSize = 41;  // terminated text
constexpr std::size_t kFileLabelSize = 41;      // terminated text
constexpr std::size_t kDriverNameWidth = 16;    // fixed text

// The name of the row for the main program's own code: a leading blank sorts
// it before every name read from the MAP.
constexpr char kMainProcedureName[] = " Main";

// The procedure status values (the open error codes of a module file are kept
// as they are).
constexpr std::int16_t kStatusScanned = 0;
constexpr std::int16_t kStatusInternalFunction = 97;
constexpr std::int16_t kStatusLabelNotFound = 98;
constexpr std::int16_t kStatusLibrary = 99;

// An ordered list of rows, a record buffer and a current row. Rows are copies;
// positions are 1-based in the current order. Every operation except
// clear_record() sets `error` (0 on success).
template <typename Record>
class Table {
 public:
  static constexpr std::size_t kMaxRows = 65535;

  Record record;  // the record buffer

  // Every numeric field 0, fixed texts blank, terminated texts empty.
  void clear_record() { record = Record{}; }

  // Adds a copy of the buffer as the new last row, which becomes the current
  // row. Code 8 when the table is full or memory runs out (table unchanged).
  void append(ErrorState& error) {
    error.clear();
    if (rows_.size() >= kMaxRows) {
      error.set(kInsufficientMemory);
      return;
    }
    try {
      rows_.push_back(record);
    } catch (const std::bad_alloc&) {
      error.set(kInsufficientMemory);
      return;
    }
    current_ = rows_.size() - 1;
  }

  // Copies row `position` into the buffer; it becomes the current row. Code 30
  // when the position is 0 or beyond the count (buffer unchanged, no current row).
  void fetch(std::size_t position, ErrorState& error) {
    error.clear();
    if (position == 0 || position > rows_.size()) {
      current_.reset();
      error.set(kEntryNotFound);
      return;
    }
    record = rows_[position - 1];
    current_ = position - 1;
  }

  // Replaces the current row by the buffer. Code 30 when there is no current row.
  void write_back(ErrorState& error) {
    error.clear();
    if (!current_) {
      error.set(kEntryNotFound);
      return;
    }
    try {
      rows_[*current_] = record;
    } catch (const std::bad_alloc&) {
      error.set(kInsufficientMemory);
    }
  }

  std::size_t count() const { return rows_.size(); }

  // Read-only view of the rows, for lookups and tests.
  const std::vector<Record>& rows() const { return rows_; }

  // Hands the rows over and leaves the table empty.
  std::vector<Record> take_rows() {
    current_.reset();
    return std::move(rows_);
  }

 protected:
  std::vector<Record> rows_;
  std::optional<std::size_t> current_;
};

class ModulesTable : public Table<ModuleRecord> {
 public:
  // Fetches the row whose module number equals the buffer's. The rows are in
  // increasing module number order, so a binary search keeps the first row not
  // below the wanted number. Code 30 when no row has it (no current row).
  void fetch_by_module_number(ErrorState& error);

  // The row with module number `number`, or nullptr; changes nothing.
  const ModuleRecord* find_by_module_number(std::int16_t number) const;
};

class ProceduresTable : public Table<ProcedureRecord> {
 public:
  // Stable sort by procedure name in byte order (shorter prefix first).
  void sort_by_name();
};

class FilesTable : public Table<FileRecord> {
 public:
  // Stable sort by file label in byte order.
  void sort_by_name();
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_TABLES_H_
