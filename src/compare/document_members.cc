/*
 * Checks one parsed JSON value for type and range and stores it as the figure, text or mark that a
 * measurement keeps. The position that member_index finds in a table of names also picks the field
 * in the table beside it, so names and fields must stay in step. The readers build on one another:
 * counts go through read_figure, marks through read_flag, hours and factors through one range
 * check. Nothing here keeps state between calls, and the fault words are string literals, so the
 * returned pointers stay valid.
 */
#include "compare/document_members.h"

#include <algorithm>
#include <cmath>

namespace quantor {

namespace {

constexpr std::array<std::string_view, 7> kProcedureTotalsMembers = {
    "procedures", "lines", "comment_lines", "embedded_blocks", "routines", "screens", "reports"};
// Entry i is the field for name i of kProcedureTotalsMembers. All fields have one type, so the
// compiler would not notice two entries swapped.
constexpr std::array<std::int64_t MeasuredTotals::*, 7> kProcedureTotalsFields = {
    &MeasuredTotals::procedures,      &MeasuredTotals::lines,    &MeasuredTotals::comment_lines,
    &MeasuredTotals::embedded_blocks, &MeasuredTotals::routines, &MeasuredTotals::screens,
    &MeasuredTotals::reports};
constexpr std::array<std::string_view, 2> kFileTotalsMembers = {"files", "fields"};
constexpr std::array<std::int64_t MeasuredTotals::*, 2> kFileTotalsFields = {
    &MeasuredTotals::files, &MeasuredTotals::fields};
constexpr std::array<std::string_view, 1> kEffortPointsMembers = {"after_scaling"};
constexpr std::array<std::int64_t MeasuredTotals::*, 1> kEffortPointsFields = {
    &MeasuredTotals::effort_points};

// The parts come first and files_scaling last, because kFilesScalingMember is
// kBreakdownParts.size(). The parts are listed by hand: one added to kBreakdownParts needs its
// entry here too, or files_scaling no longer stands at that position.
constexpr std::array<std::string_view, kBreakdownParts.size() + 1> kBreakdownMembers = {
    kBreakdownParts[0], kBreakdownParts[1], kBreakdownParts[2], kBreakdownParts[3],
    kBreakdownParts[4], kBreakdownParts[5], kBreakdownParts[6], "files_scaling"};

// The hours are a 32-bit count of points divided by 80.
constexpr double kMaxHours = 2147483648.0 / 80.0;
// The factor is (files / 10) to the power 1.3: about 6.8e10 for 2^31 files.
constexpr double kMaxFactor = 1e11;

// A number (an integer or a real) of at most `limit` either way.
const char* read_number(const Value& v, double limit, double& into) {
  double x = 0;
  switch (v.type) {
    case Value::Type::kReal:
      x = v.real;
      break;
    case Value::Type::kInteger:
      x = static_cast<double>(v.integer);
      break;
    case Value::Type::kUnsigned:
      x = static_cast<double>(v.unsigned_integer);
      break;
    default:
      return "is not a number";
  }
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // as well. The limit itself is accepted.
  if (!(std::fabs(x) <= limit)) return "is out of range";
  into = x;
  return nullptr;
}

}  // namespace

std::size_t member_index(std::span<const std::string_view> names, std::string_view name,
                         std::size_t from) {
  // n counts the names tried and i wanders, so the search ends after one round: from 2 among three
  // names it tries 2, 0, 1. A `from` equal to names.size(), as after the last member, starts again
  // at 0.
  for (std::size_t n = 0, i = from; n < names.size(); ++n, ++i) {
    if (i >= names.size()) i = 0;
    if (names[i] == name) return i;
  }
  return kNotKnown;
}

std::span<const std::string_view> breakdown_members() {
  return kBreakdownMembers;
}

TotalsMembers totals_members(Place place) {
  switch (place) {
    case Place::kProcedureTotals:
      return {kProcedureTotalsMembers, kProcedureTotalsFields};
    case Place::kFileTotals:
      return {kFileTotalsMembers, kFileTotalsFields};
    default:
      // Every place other than the first two lands here, so callers ask is_totals first.
      return {kEffortPointsMembers, kEffortPointsFields};
  }
}

const char* read_text(const Value& v, std::string& into) {
  if (v.type != Value::Type::kText) return "is not a text";
  std::string_view utf8 = v.text;
  // Most texts are plain ASCII: their bytes are their characters.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    into.assign(utf8.data(), utf8.size());
    return nullptr;
  }
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      bytes += utf8[i];
    } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
      // U+0080 to U+00FF: 110000xx 10xxxxxx (the parser hands over valid UTF-8).
      auto low = static_cast<unsigned char>(utf8[++i]) & 0x3fu;
      // The two low bits of the lead byte go above the six of the next: C3 89 gives (3 << 6) | 9 =
      // C9.
      bytes += static_cast<char>(((c & 0x03u) << 6) | low);
    } else {
      return "holds a character beyond U+00FF";
    }
  }
  // The bytes are gathered apart and moved only now, so a character refused halfway leaves `into`
  // as it was.
  into = std::move(bytes);
  return nullptr;
}

const char* read_optional_text(const Value& v, std::optional<std::string>& into) {
  if (v.type == Value::Type::kNull) {
    into.reset();
    return nullptr;
  }
  std::string text;
  if (const char* fault = read_text(v, text)) return fault;
  into = std::move(text);
  return nullptr;
}

const char* read_figure(const Value& v, Figure& into) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  switch (v.type) {
    case Value::Type::kNull:
      into.reset();
      return nullptr;
    case Value::Type::kInteger:
      if (v.integer < kLow || v.integer > kHigh) return "is out of range";
      into = static_cast<std::int32_t>(v.integer);
      return nullptr;
    case Value::Type::kUnsigned:
      // Compared as unsigned: a value above the signed 64-bit range would turn negative if
      // converted first.
      if (v.unsigned_integer > static_cast<std::uint64_t>(kHigh)) return "is out of range";
      into = static_cast<std::int32_t>(v.unsigned_integer);
      return nullptr;
    default:
      return "is not an integer";
  }
}

const char* read_count(const Value& v, std::int32_t& into) {
  // read_figure takes null as an empty figure, and *n below needs a value.
  if (v.type == Value::Type::kNull) return "is not an integer";
  Figure n;
  if (const char* fault = read_figure(v, n)) return fault;
  into = *n;
  return nullptr;
}

const char* read_count(const Value& v, std::int64_t& into) {
  // Reading through the 32-bit overload keeps the 32-bit range although the field is wider.
  std::int32_t n = 0;
  if (const char* fault = read_count(v, n)) return fault;
  into = n;
  return nullptr;
}

const char* read_mark(const Value& v, Mark& into) {
  if (v.type == Value::Type::kNull) {
    into.reset();
    return nullptr;
  }
  bool flag = false;
  if (read_flag(v, flag) != nullptr) return "is not true, false or null";
  into = flag;
  return nullptr;
}

const char* read_flag(const Value& v, bool& into) {
  if (v.type != Value::Type::kBoolean) return "is not true or false";
  into = v.boolean;
  return nullptr;
}

const char* read_hours(const Value& v, double& into) {
  return read_number(v, kMaxHours, into);
}

const char* read_factor(const Value& v, double& into) {
  return read_number(v, kMaxFactor, into);
}

}  // namespace quantor
