// A measurement read back: what the comparison takes from one JSON document
// that a run with --json wrote.
//
// Texts (names, labels, drivers, ...) hold the single bytes of the sources
// again: the document writes each byte as the Latin-1 character it is, and the
// reader turns those characters back into bytes.
#ifndef QUANTOR_COMPARE_MEASUREMENT_H_
#define QUANTOR_COMPARE_MEASUREMENT_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantor {

// A figure of a row: null in the document (a procedure that was not
// measured) or a 32-bit integer, the width of the program's counters.
using Figure = std::optional<std::int32_t>;
// A mark (Scr, Rpt, Gen): true for Y, false for N, null when not measured.
using Mark = std::optional<bool>;

struct ProcedureRow {
  std::string name;
  std::optional<std::string> kind;  // absent from documents older than the row kinds
  std::optional<std::string> module_file;
  std::int32_t status = 0;  // 0: measured
  // The reason a row was not measured ("Source file not found"); null for a
  // measured row, and absent from documents that do not write it.
  std::optional<std::string> status_text;
  Figure lines, comment_lines, comment_percentage, embedded_blocks, file_declarations, includes,
      routines;
  Mark screen, report, generated;
  // The row exactly as the document holds it, every member in its order
  // (those this version does not know included): its JSON text, kept in the
  // measurement's row_text.
  std::string_view as_written;

  bool measured() const { return status == 0; }
};

struct FileRow {
  std::string label;
  std::string driver;
  std::int32_t keys = 0, memos = 0, fields = 0, strings = 0, others = 0, groups = 0;
  std::string_view as_written;  // as ProcedureRow::as_written
};

// A figure of a row by name, so that the members can be read, compared and
// written by one loop each.
struct ProcedureFigureMember {
  const char* name;  // the document's member
  Figure ProcedureRow::*figure;
};
inline constexpr std::array<ProcedureFigureMember, 7> kProcedureFigures = {{
    {"lines", &ProcedureRow::lines},
    {"comment_lines", &ProcedureRow::comment_lines},
    {"comment_percentage", &ProcedureRow::comment_percentage},
    {"embedded_blocks", &ProcedureRow::embedded_blocks},
    {"file_declarations", &ProcedureRow::file_declarations},
    {"includes", &ProcedureRow::includes},
    {"routines", &ProcedureRow::routines},
}};

struct ProcedureMarkMember {
  const char* name;     // the document's member
  const char* heading;  // the report's column
  Mark ProcedureRow::*mark;
};
inline constexpr std::array<ProcedureMarkMember, 3> kProcedureMarks = {{
    {"screen", "Scr", &ProcedureRow::screen},
    {"report", "Rpt", &ProcedureRow::report},
    {"generated", "Gen", &ProcedureRow::generated},
}};

struct FileCountMember {
  const char* name;  // the document's member
  std::int32_t FileRow::*count;
};
inline constexpr std::array<FileCountMember, 6> kFileCounts = {{
    {"keys", &FileRow::keys},
    {"memos", &FileRow::memos},
    {"fields", &FileRow::fields},
    {"strings", &FileRow::strings},
    {"others", &FileRow::others},
    {"groups", &FileRow::groups},
}};

// The totals that a comparison sets side by side; all 0 for a run that did
// not complete.
struct MeasuredTotals {
  std::int64_t procedures = 0;           // procedure_totals.procedures: the listed rows
  std::int64_t measured_procedures = 0;  // the rows of status 0
  std::int64_t lines = 0, comment_lines = 0, embedded_blocks = 0, routines = 0, screens = 0,
               reports = 0;        // from procedure_totals
  std::int64_t files = 0;          // file_totals.files: the rows of the files table
  std::int64_t fields = 0;         // file_totals.fields
  std::int64_t effort_points = 0;  // effort_points.after_scaling
  double programming_hours = 0;
};

// The parts of the effort estimate, as a document's effort_breakdown names
// them, in its order.
inline constexpr std::array<std::string_view, 7> kBreakdownParts = {
    "lines_not_generated",   "listed_procedures",   "screens", "reports", "includes",
    "short_embedded_blocks", "long_embedded_blocks"};

// What raised a document's effort points: the points of each part, their
// sum before the scaling by the number of files, the scaling's factor and
// the points after it.
struct BreakdownPoints {
  std::array<std::int64_t, kBreakdownParts.size()> points{};
  std::int64_t points_before = 0;
  double factor = 1;
  std::int64_t points_after = 0;
};

struct Measurement {
  std::string version;  // of the program that wrote the document
  std::string mode;     // "classic" or "modern"
  std::optional<std::string> application;
  bool completed = false;
  // Sorted by name (label), in the order of their bytes; rows of one name in
  // the order of the document. Empty when the run did not complete.
  std::vector<ProcedureRow> procedures;
  std::vector<FileRow> files;
  MeasuredTotals totals;
  // Absent when the document does not hold it (documents older than the
  // breakdown, and runs that did not complete).
  std::optional<BreakdownPoints> effort_breakdown;
  // The JSON text that the rows' as_written point into (the document itself,
  // or the rows as a reading recorded them), shared by every copy.
  std::shared_ptr<const std::string> row_text;
};

}  // namespace quantor

#endif  // QUANTOR_COMPARE_MEASUREMENT_H_
