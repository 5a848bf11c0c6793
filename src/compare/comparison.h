// The comparison of two measurements: which procedures and files came, went,
// changed or moved, where each procedure was measured, by how much each
// figure changed, the totals and the estimate's parts side by side, and what
// a reader must know before trusting the deltas (the warnings). The writers
// of the text, the JSON comparison and the page read this value; it holds
// every row of both documents, the same ones too.
#ifndef QUANTOR_COMPARE_COMPARISON_H_
#define QUANTOR_COMPARE_COMPARISON_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compare/measurement.h"

namespace quantor {

// Moved: in both documents with the same figures, marks, kind and status,
// but in another module file (a renamed module, as a renumbered generated
// one is). Files are never moved.
enum class Change { kAdded, kRemoved, kChanged, kMoved, kSame };

// "added", "removed", "changed", "moved" or "same".
const char* change_text(Change change);

struct ChangeSummary {
  std::int64_t added = 0, removed = 0, changed = 0, moved = 0, same = 0;
};

// Which documents measured a procedure (status 0): a row whose figures fall
// to 0 because NEW could not measure it is not the application shrinking.
enum class Measured { kBoth, kOld, kNew, kNeither };

// "both", "old", "new" or "neither".
const char* measured_text(Measured measured);

// NEW's figure minus OLD's; a row's figures count when it was measured, and
// 0 when it was not or is absent, so that the deltas of all rows add up to
// the change of the totals.
struct ProcedureDelta {
  std::int64_t lines = 0, comment_lines = 0, embedded_blocks = 0, file_declarations = 0,
               includes = 0, routines = 0;
};
struct ProcedureDeltaMember {
  const char* name;  // the member of a delta in the JSON comparison
  Figure ProcedureRow::*figure;
  std::int64_t ProcedureDelta::*delta;
};
inline constexpr std::array<ProcedureDeltaMember, 6> kProcedureDeltas = {{
    {"lines", &ProcedureRow::lines, &ProcedureDelta::lines},
    {"comment_lines", &ProcedureRow::comment_lines, &ProcedureDelta::comment_lines},
    {"embedded_blocks", &ProcedureRow::embedded_blocks, &ProcedureDelta::embedded_blocks},
    {"file_declarations", &ProcedureRow::file_declarations, &ProcedureDelta::file_declarations},
    {"includes", &ProcedureRow::includes, &ProcedureDelta::includes},
    {"routines", &ProcedureRow::routines, &ProcedureDelta::routines},
}};

struct FileDelta {
  std::int64_t keys = 0, memos = 0, fields = 0, strings = 0, others = 0, groups = 0;
};
struct FileDeltaMember {
  const char* name;
  std::int32_t FileRow::*count;
  std::int64_t FileDelta::*delta;
};
inline constexpr std::array<FileDeltaMember, 6> kFileDeltas = {{
    {"keys", &FileRow::keys, &FileDelta::keys},
    {"memos", &FileRow::memos, &FileDelta::memos},
    {"fields", &FileRow::fields, &FileDelta::fields},
    {"strings", &FileRow::strings, &FileDelta::strings},
    {"others", &FileRow::others, &FileDelta::others},
    {"groups", &FileRow::groups, &FileDelta::groups},
}};

// One row of either document, matched by name: the n-th row of a name in
// OLD with the n-th row of that name in NEW. The rows point into the two
// measurements.
struct ProcedureChange {
  Change change = Change::kSame;
  Measured measured = Measured::kNeither;
  const ProcedureRow* old_row = nullptr;  // null when added
  const ProcedureRow* new_row = nullptr;  // null when removed
  ProcedureDelta delta;

  const ProcedureRow& row() const { return new_row != nullptr ? *new_row : *old_row; }
};

struct FileChange {
  Change change = Change::kSame;
  const FileRow* old_row = nullptr;
  const FileRow* new_row = nullptr;
  FileDelta delta;

  const FileRow& row() const { return new_row != nullptr ? *new_row : *old_row; }
};

// The totals that a comparison sets side by side, in the order it shows them.
struct ComparedTotal {
  const char* name;   // the member of the JSON comparison's totals
  const char* label;  // the line of the text comparison
  std::int64_t MeasuredTotals::*total;
};
inline constexpr std::array<ComparedTotal, 11> kComparedTotals = {{
    {"procedures", "Procedures", &MeasuredTotals::procedures},
    {"measured_procedures", "Measured procedures", &MeasuredTotals::measured_procedures},
    {"lines", "Lines", &MeasuredTotals::lines},
    {"comment_lines", "Comment lines", &MeasuredTotals::comment_lines},
    {"embedded_blocks", "Embedded blocks", &MeasuredTotals::embedded_blocks},
    {"routines", "Routines", &MeasuredTotals::routines},
    {"screens", "Screens", &MeasuredTotals::screens},
    {"reports", "Reports", &MeasuredTotals::reports},
    {"files", "Files", &MeasuredTotals::files},
    {"fields", "Fields", &MeasuredTotals::fields},
    {"effort_points", "Effort points", &MeasuredTotals::effort_points},
}};

struct TotalChange {
  std::int64_t old_value = 0, new_value = 0, delta = 0;
};
struct HoursChange {
  double old_value = 0, new_value = 0;
  double delta = 0;  // NEW's minus OLD's, rounded to 4 decimals
};
struct FactorChange {
  double old_value = 0, new_value = 0;
  double delta = 0;  // NEW's minus OLD's, unrounded
};

// The parts of the estimate as the comparison names them.
struct EffortPartLabel {
  const char* label;        // the line of the text comparison
  const char* description;  // the row of the page
};
inline constexpr std::array<EffortPartLabel, kBreakdownParts.size()> kEffortPartLabels = {{
    {"Lines not generated", "Lines of procedures without the generated mark"},
    {"Listed procedures", "Listed procedures (every row, measured or not)"},
    {"Screens", "Procedures with a screen"},
    {"Reports", "Procedures with a report"},
    {"Includes", "INCLUDE statements that added points"},
    {"Short embedded blocks", "Embedded-code blocks of at most 20 lines"},
    {"Long embedded blocks", "Embedded-code blocks of more than 20 lines"},
}};

// The estimate's parts of both documents side by side, so that a change of
// the hours is told by its causes.
struct BreakdownChange {
  std::array<TotalChange, kBreakdownParts.size()> parts;  // their points, as kBreakdownParts
  TotalChange points_before;
  FactorChange factor;
  TotalChange points_after;
};

struct Comparison {
  const Measurement* old_measurement = nullptr;
  const Measurement* new_measurement = nullptr;
  // The documents' file names as the command line gave them.
  std::string old_name, new_name;
  // One line each, in this order: the procedures measured in OLD that NEW
  // lists but did not measure (counted by NEW's status text), the same from
  // NEW to OLD, different applications, different modes, a run that did not
  // complete (OLD's, NEW's).
  std::vector<std::string> warnings;
  // Every name of either document, in the order of the names' bytes.
  std::vector<ProcedureChange> procedures;
  ChangeSummary procedure_summary;
  std::vector<FileChange> files;  // every label, likewise
  ChangeSummary file_summary;
  std::array<TotalChange, kComparedTotals.size()> totals;  // as kComparedTotals
  HoursChange programming_hours;
  // The lines of the rows measured in both documents: the like-for-like change.
  TotalChange lines_measured_in_both;
  // When both documents hold their estimate's parts.
  std::optional<BreakdownChange> effort_breakdown;
};

// Compares OLD with NEW, read from the files `old_name` and `new_name`. The
// comparison points into both measurements, which must outlive it.
Comparison compare_measurements(const Measurement& old_measurement,
                                const Measurement& new_measurement, std::string old_name = {},
                                std::string new_name = {});

// The text that tells why a row was not measured: its status text, or
// "status N" when the document gives none; "measured" for status 0.
std::string status_words(const ProcedureRow& row);

// The members of two rows of the same name that differ, each once, in the
// order of the document: "kind" (only when both rows have one),
// "module_file", "status", the figures, the marks; for files "driver" and
// the counts. Empty for rows that are the same; "module_file" alone for rows
// that moved.
std::vector<const char*> changed_members(const ProcedureRow& old_row, const ProcedureRow& new_row);
std::vector<const char*> changed_members(const FileRow& old_row, const FileRow& new_row);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_H_
