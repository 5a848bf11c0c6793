/*
 * Pairs the rows of two measurements by name, classes each pair as added, removed, changed or
 * same, and works out the differences. One merge walk serves procedures and files alike, and its
 * callback builds each entry, counts it in the summary and stores it. The same member visitor
 * decides whether a pair changed and lists which members did, so the two answers agree. The result
 * keeps pointers to both measurements and their rows, so these must outlive it and their row lists
 * must not be altered meanwhile.
 */
#include "compare/comparison.h"

#include <cmath>

namespace quantor {

namespace {

// A missing row, an unmeasured row and an absent figure all count as 0, so a delta can be taken
// for any pair.
std::int64_t counted(const ProcedureRow* row, Figure ProcedureRow::*figure) {
  if (row == nullptr || !row->measured()) return 0;
  return (row->*figure).value_or(0);
}

std::int64_t counted(const FileRow* row, std::int32_t FileRow::*count) {
  return row == nullptr ? 0 : row->*count;
}

template <typename Entry>
void count_change(ChangeSummary& summary, const Entry& entry) {
  switch (entry.change) {
    case Change::kAdded:
      ++summary.added;
      break;
    case Change::kRemoved:
      ++summary.removed;
      break;
    case Change::kChanged:
      ++summary.changed;
      break;
    case Change::kSame:
      ++summary.same;
      break;
  }
}

// Walks the two name-sorted lists side by side, handing each name's rows
// (either may be null) to `match`.
template <typename Row, typename Match>
void match_rows(const std::vector<Row>& old_rows, const std::vector<Row>& new_rows,
                std::string Row::*name, Match match) {
  auto o = old_rows.begin();
  auto n = new_rows.begin();
  while (o != old_rows.end() || n != new_rows.end()) {
    // The smaller name goes first and alone. Old A, C against new B, C gives (A, null), (null, B),
    // (C, C). A name repeated on one side pairs off one by one: old A, A against new A gives (A,
    // A), then (A, null). The end tests come first so that no end iterator is read.
    if (n == new_rows.end() || (o != old_rows.end() && (*o).*name < (*n).*name)) {
      match(&*o++, nullptr);
    } else if (o == old_rows.end() || (*n).*name < (*o).*name) {
      match(nullptr, &*n++);
    } else {
      match(&*o++, &*n++);
    }
  }
}

// The number of names that match_rows hands over.
template <typename Row>
std::size_t matched_rows(const std::vector<Row>& old_rows, const std::vector<Row>& new_rows,
                         std::string Row::*name) {
  std::size_t count = 0;
  match_rows(old_rows, new_rows, name, [&count](const Row*, const Row*) { ++count; });
  return count;
}

// Hands each member of two rows of one name that differs to `changed`, in
// the order of changed_members, until `changed` returns false.
template <typename Changed>
void visit_changed_members(const ProcedureRow& old_row, const ProcedureRow& new_row,
                           Changed changed) {
  // The kind is compared only when both rows have one, so a kind missing on one side is no change
  // by itself. In each test the call to `changed` stands last, so it runs only for a member that
  // differs, and its false ends the visit.
  if (old_row.kind && new_row.kind && *old_row.kind != *new_row.kind && !changed("kind")) return;
  if (old_row.module_file != new_row.module_file && !changed("module_file")) return;
  if (old_row.status != new_row.status && !changed("status")) return;
  for (const ProcedureFigureMember& f : kProcedureFigures) {
    if (old_row.*f.figure != new_row.*f.figure && !changed(f.name)) return;
  }
  for (const ProcedureMarkMember& m : kProcedureMarks) {
    if (old_row.*m.mark != new_row.*m.mark && !changed(m.name)) return;
  }
}

template <typename Changed>
void visit_changed_members(const FileRow& old_row, const FileRow& new_row, Changed changed) {
  if (old_row.driver != new_row.driver && !changed("driver")) return;
  for (const FileCountMember& c : kFileCounts) {
    if (old_row.*c.count != new_row.*c.count && !changed(c.name)) return;
  }
}

// Stops at the first difference, because its visitor returns false.
template <typename Row>
bool members_differ(const Row& old_row, const Row& new_row) {
  bool differ = false;
  visit_changed_members(old_row, new_row, [&differ](const char*) {
    differ = true;
    return false;  // one is enough
  });
  return differ;
}

// At least one row must be present: two nulls would be classed as added.
template <typename Row>
Change change_of(const Row* old_row, const Row* new_row) {
  if (old_row == nullptr) return Change::kAdded;
  if (new_row == nullptr) return Change::kRemoved;
  return members_differ(*old_row, *new_row) ? Change::kChanged : Change::kSame;
}

}  // namespace

const char* change_text(Change change) {
  switch (change) {
    case Change::kAdded:
      return "added";
    case Change::kRemoved:
      return "removed";
    case Change::kChanged:
      return "changed";
    case Change::kSame:
      break;
  }
  // Reached by kSame, which leaves the switch by its break.
  return "same";
}

// Collects every difference, since the visitor returns true each time. The list is empty exactly
// when change_of classes the pair as kSame.
std::vector<const char*> changed_members(const ProcedureRow& old_row, const ProcedureRow& new_row) {
  std::vector<const char*> members;
  visit_changed_members(old_row, new_row, [&members](const char* member) {
    members.push_back(member);
    return true;
  });
  return members;
}

std::vector<const char*> changed_members(const FileRow& old_row, const FileRow& new_row) {
  std::vector<const char*> members;
  visit_changed_members(old_row, new_row, [&members](const char* member) {
    members.push_back(member);
    return true;
  });
  return members;
}

Comparison compare_measurements(const Measurement& old_measurement,
                                const Measurement& new_measurement) {
  Comparison comparison;
  comparison.old_measurement = &old_measurement;
  comparison.new_measurement = &new_measurement;

  // A first walk only counts the pairs, so that each list is allocated once at its final size.
  comparison.procedures.reserve(
      matched_rows(old_measurement.procedures, new_measurement.procedures, &ProcedureRow::name));
  comparison.files.reserve(
      matched_rows(old_measurement.files, new_measurement.files, &FileRow::label));
  match_rows(old_measurement.procedures, new_measurement.procedures, &ProcedureRow::name,
             [&](const ProcedureRow* old_row, const ProcedureRow* new_row) {
               // The class comes from the members and not from the deltas, so a pair can be
               // changed with every delta 0, for example when only its module file differs.
               ProcedureChange entry{change_of(old_row, new_row), old_row, new_row, {}};
               for (const ProcedureDeltaMember& d : kProcedureDeltas) {
                 // New minus old: a measured procedure with a figure of 12 gives +12 when added
                 // and -12 when removed.
                 entry.delta.*d.delta = counted(new_row, d.figure) - counted(old_row, d.figure);
               }
               count_change(comparison.procedure_summary, entry);
               comparison.procedures.push_back(entry);
             });
  match_rows(old_measurement.files, new_measurement.files, &FileRow::label,
             [&](const FileRow* old_row, const FileRow* new_row) {
               FileChange entry{change_of(old_row, new_row), old_row, new_row, {}};
               for (const FileDeltaMember& d : kFileDeltas) {
                 entry.delta.*d.delta = counted(new_row, d.count) - counted(old_row, d.count);
               }
               count_change(comparison.file_summary, entry);
               comparison.files.push_back(entry);
             });

  // The totals have no names of their own here: entry i belongs to kComparedTotals[i], so both
  // arrays must keep the same order and length.
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i) {
    TotalChange& total = comparison.totals[i];
    total.old_value = old_measurement.totals.*kComparedTotals[i].total;
    total.new_value = new_measurement.totals.*kComparedTotals[i].total;
    total.delta = total.new_value - total.old_value;
  }
  // The delta is rounded to four decimals, which drops the noise of binary subtraction. From 1.5
  // to 1.49999 the scaled difference is about -0.1, which rounds to -0 and ends as 0.
  HoursChange& hours = comparison.programming_hours;
  hours.old_value = old_measurement.totals.programming_hours;
  hours.new_value = new_measurement.totals.programming_hours;
  // + 0.0 turns a rounded -0 into 0, which writes as "0".
  hours.delta = std::round((hours.new_value - hours.old_value) * 10000.0) / 10000.0 + 0.0;
  return comparison;
}

}  // namespace quantor
