// What the document reader knows of a document's members: the values that a
// JSON parser hands over, the containers and members that the comparison
// reads, and the reading of one value into the figure, text or mark it is.
#ifndef QUANTOR_COMPARE_DOCUMENT_MEMBERS_H_
#define QUANTOR_COMPARE_DOCUMENT_MEMBERS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compare/measurement.h"

namespace quantor {

// One value as the parser hands it over.
struct Value {
  enum class Type { kNull, kBoolean, kInteger, kUnsigned, kReal, kText, kObject, kArray };
  Type type = Type::kNull;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  double real = 0;
  std::string_view text = {};  // the UTF-8 text of a string, the JSON text of a real
};

// The containers of a document that the reader knows, and every other one.
enum class Place {
  kDocument,
  kProcedures,
  kProcedureRow,
  kFiles,
  kFileRow,
  kProcedureTotals,
  kFileTotals,
  kEffortPoints,
  kEffortBreakdown,
  kEffortPart,    // one part of the breakdown, lines_not_generated to long_embedded_blocks
  kFilesScaling,  // the breakdown's files_scaling
  kOther,
};

inline constexpr std::size_t kNotKnown = std::numeric_limits<std::size_t>::max();

// The position of `name` in `names`, or kNotKnown. The search begins at
// position `from` (and goes round): documents write their members in the
// order of `names`, so the one after the last found is the likely one.
std::size_t member_index(std::span<const std::string_view> names, std::string_view name,
                         std::size_t from = 0);

// The members of the document object that the comparison reads; from
// "procedures" on they are the report's, null when the run did not complete.
// Only effort_breakdown may be missing (documents older than the breakdown
// lack it).
inline constexpr std::array<std::string_view, 12> kDocumentMembers = {
    "program",          "version",          "mode",  "application", "completed",
    "procedures",       "procedure_totals", "files", "file_totals", "effort_points",
    "effort_breakdown", "programming_hours"};
enum DocumentMember : std::size_t {
  kProgram,
  kVersion,
  kMode,
  kApplication,
  kCompleted,
  kProceduresMember,
  kProcedureTotalsMember,
  kFilesMember,
  kFileTotalsMember,
  kEffortPointsMember,
  kEffortBreakdownMember,
  kHoursMember,
};

// A procedure row's members: name, kind, module_file, status, status_text,
// then the figures of kProcedureFigures and the marks of kProcedureMarks.
// Only kind and status_text may be missing (documents older than the row
// kinds lack the kind; status_text only names a status).
inline constexpr std::size_t kFirstFigure = 5;
inline constexpr std::size_t kFirstMark = kFirstFigure + kProcedureFigures.size();
inline constexpr std::array<std::string_view, kFirstMark + kProcedureMarks.size()> kRowMembers = {
    "name",
    "kind",
    "module_file",
    "status",
    "status_text",
    "lines",
    "comment_lines",
    "comment_percentage",
    "embedded_blocks",
    "file_declarations",
    "includes",
    "routines",
    "screen",
    "report",
    "generated"};
inline constexpr std::size_t kKindMember = 1;
inline constexpr std::size_t kStatusTextMember = 4;

// A file row's members: label, driver, then the counts of kFileCounts.
inline constexpr std::array<std::string_view, 2 + kFileCounts.size()> kFileMembers = {
    "label", "driver", "keys", "memos", "fields", "strings", "others", "groups"};

// The members of the effort breakdown that the comparison reads: its parts,
// then files_scaling; of each part its points; of files_scaling the points
// before it, its factor and the points after it.
inline constexpr std::size_t kFilesScalingMember = kBreakdownParts.size();
std::span<const std::string_view> breakdown_members();
inline constexpr std::array<std::string_view, 1> kEffortPartMembers = {"points"};
inline constexpr std::array<std::string_view, 3> kFilesScalingMembers = {"points_before", "factor",
                                                                         "points_after"};

// The members of a totals object (procedure_totals, file_totals,
// effort_points) that the comparison reads, and where each is kept.
struct TotalsMembers {
  std::span<const std::string_view> names;
  std::span<std::int64_t MeasuredTotals::*const> fields;
};
TotalsMembers totals_members(Place place);
inline bool is_totals(Place place) {
  return place == Place::kProcedureTotals || place == Place::kFileTotals ||
         place == Place::kEffortPoints;
}

// Each reads `v` into `into` and returns nullptr, or leaves `into` and
// returns the words of the fault ("is not a text").
//
// A text is a string whose characters are U+0001 to U+00FF (the bytes of the
// sources, U+0000 cut a text short); `into` receives the bytes.
const char* read_text(const Value& v, std::string& into);
const char* read_optional_text(const Value& v, std::optional<std::string>& into);  // or null
const char* read_figure(const Value& v, Figure& into);       // a 32-bit integer or null
const char* read_count(const Value& v, std::int32_t& into);  // a 32-bit integer
const char* read_count(const Value& v, std::int64_t& into);  // a 32-bit integer
const char* read_mark(const Value& v, Mark& into);           // true, false or null
const char* read_flag(const Value& v, bool& into);           // true or false
// A number no larger than a 32-bit count of points makes hours.
const char* read_hours(const Value& v, double& into);
// A number no larger than the files scaling's factor of a 32-bit count of
// files.
const char* read_factor(const Value& v, double& into);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_DOCUMENT_MEMBERS_H_
