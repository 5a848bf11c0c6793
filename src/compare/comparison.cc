/*
 * Matches the rows of two measurements by name and works out what changed between them.
 * compare_measurements walks the sorted procedure lists and then the file lists through
 * match_rows; for each pair it classifies the change, takes the deltas and counts the result into
 * a summary. change_of and changed_members share visit_changed_members, so a row's class and its
 * list of differing members follow the same rules. The totals come from the documents' own totals,
 * not from adding up rows. The warnings are built last because they read the finished procedure
 * list.
 */
#include "compare/comparison.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "text/text.h"

namespace quantor {

namespace {

// Gives 0 for an absent row, an unmeasured row and a measured row that lacks the figure, so a
// delta can be taken without asking which case it is. The null test must stay first, because
// measured() is called through the pointer.
std::int64_t counted(const ProcedureRow* row, Figure ProcedureRow::*figure) {
  if (row == nullptr || !row->measured()) return 0;
  return (row->*figure).value_or(0);
}

std::int64_t counted(const FileRow* row, std::int32_t FileRow::*count) {
  return row == nullptr ? 0 : row->*count;
}

// Serves procedure and file entries alike, as both have a `change` member. There is no default
// case: a new Change value needs its own counter here, or its rows would be missing from the
// summary.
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
    case Change::kMoved:
      ++summary.moved;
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
  // Both lists must be in the order of std::string's `<`. With OLD holding B, A and NEW holding A,
  // B, the walk would report A as added, match B, and then report A as removed.
  auto o = old_rows.begin();
  auto n = new_rows.begin();
  while (o != old_rows.end() || n != new_rows.end()) {
    // The end tests come before the comparisons so that neither iterator is dereferenced at its
    // end. The loop condition ensures that at least one list still has a row, so when NEW is used
    // up OLD is not.
    if (n == new_rows.end() || (o != old_rows.end() && (*o).*name < (*n).*name)) {
      match(&*o++, nullptr);
    } else if (o == old_rows.end() || (*n).*name < (*o).*name) {
      match(nullptr, &*n++);
    } else {
      // Neither name is less, so they are equal, and both sides advance by one row. That pairs
      // duplicates in turn: two rows A in OLD and one in NEW give a pair, then a removal.
      match(&*o++, &*n++);
    }
  }
}

// The number of names that match_rows hands over.
template <typename Row>
std::size_t matched_rows(const std::vector<Row>& old_rows, const std::vector<Row>& new_rows,
                         std::string Row::*name) {
  std::size_t count = 0;
  // Runs the same walk with a callback that just counts, so the number agrees with the later real
  // walk. OLD with A, B and NEW with B, C give 3.
  match_rows(old_rows, new_rows, name, [&count](const Row*, const Row*) { ++count; });
  return count;
}

// Hands each member of two rows of one name that differs to `changed`, in
// the order of changed_members, until `changed` returns false.
template <typename Changed>
void visit_changed_members(const ProcedureRow& old_row, const ProcedureRow& new_row,
                           Changed changed) {
  // `changed` stands last in each condition, so it is called for a real difference and its false
  // ends the walk. A kind that one row lacks is no difference.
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

// Changed when a member other than the module file differs; moved when the
// module file alone does.
template <typename Row>
Change change_of(const Row* old_row, const Row* new_row) {
  // match_rows hands over at least one row, so once these two tests have passed both pointers can
  // be dereferenced.
  if (old_row == nullptr) return Change::kAdded;
  if (new_row == nullptr) return Change::kRemoved;
  Change change = Change::kSame;
  // A moved row can still become changed, so the walk goes on after "module_file". If the module
  // file and the lines both differ, the result is first kMoved, then kChanged, and the walk stops
  // there. The file overload does not report "module_file", so files cannot come out as moved.
  visit_changed_members(*old_row, *new_row, [&change](const char* member) {
    // The string_view makes this a comparison of characters; comparing the two pointers would not
    // do that.
    if (std::string_view(member) != "module_file") {
      change = Change::kChanged;
      return false;  // nothing else can make it more than changed
    }
    change = Change::kMoved;
    return true;
  });
  return change;
}

// An absent row counts as not measured. An added procedure that was measured is therefore kNew,
// the same value as one that OLD lists without measuring; the row pointers tell the two apart.
Measured measured_of(const ProcedureRow* old_row, const ProcedureRow* new_row) {
  bool in_old = old_row != nullptr && old_row->measured();
  bool in_new = new_row != nullptr && new_row->measured();
  if (in_old && in_new) return Measured::kBoth;
  if (in_old) return Measured::kOld;
  return in_new ? Measured::kNew : Measured::kNeither;
}

// The procedures that both documents list and only one measured, counted by
// the other document's status text; each text in the order of its lowest
// status number.
class UnmeasuredCount {
 public:
  // Takes the row from the document that did not measure the procedure, since its status holds the
  // reason.
  void add(const ProcedureRow& row) {
    ++total_;
    // try_emplace leaves an existing entry alone, and a new one starts at 0 rows, so the increment
    // below is right for both. Rows with status 5 and then 3 under one text end as lowest status 3
    // with 2 rows.
    auto [entry, added] = by_text_.try_emplace(status_words(row), row.status, 0);
    if (!added && row.status < entry->second.first) entry->second.first = row.status;
    ++entry->second.second;
  }

  // "3 procedures measured in OLD are not measured in NEW: Source file not
  // found 2, Lib or DLL - not processed 1"; nothing when none.
  void warn(std::vector<std::string>& warnings, const char* measured_in, const char* not_in) const {
    if (total_ == 0) return;
    struct Text {
      std::int32_t status;
      const std::string* words;
      std::int64_t rows;
    };
    std::vector<Text> texts;
    for (const auto& [words, status_and_rows] : by_text_)
      texts.push_back({status_and_rows.first, &words, status_and_rows.second});
    // The map yields the texts in alphabetical order, and the stable sort keeps that order for
    // texts with the same lowest status, so the warning reads the same on each run.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Text& a, const Text& b) { return a.status < b.status; });
    std::string warning = grouped_number(total_);
    warning += total_ == 1 ? " procedure measured in " : " procedures measured in ";
    warning += measured_in;
    warning += total_ == 1 ? " is not measured in " : " are not measured in ";
    warning += not_in;
    warning += ':';
    for (std::size_t i = 0; i < texts.size(); ++i) {
      warning += i == 0 ? " " : ", ";
      warning += *texts[i].words + " " + grouped_number(texts[i].rows);
    }
    warnings.push_back(std::move(warning));
  }

 private:
  std::int64_t total_ = 0;
  // By text: the lowest status number of the text, and its rows.
  std::map<std::string, std::pair<std::int32_t, std::int64_t>> by_text_;
};

std::vector<std::string> comparison_warnings(const Comparison& c) {
  UnmeasuredCount in_old_only, in_new_only;
  for (const ProcedureChange& p : c.procedures) {
    // Must come before the two lines below: a removed or added procedure may be kOld or kNew as
    // well, and its missing row would be dereferenced.
    if (p.old_row == nullptr || p.new_row == nullptr) continue;  // a removal or an addition
    if (p.measured == Measured::kOld) in_old_only.add(*p.new_row);
    if (p.measured == Measured::kNew) in_new_only.add(*p.old_row);
  }
  std::vector<std::string> warnings;
  in_old_only.warn(warnings, "OLD", "NEW");
  in_new_only.warn(warnings, "NEW", "OLD");
  const Measurement& o = *c.old_measurement;
  const Measurement& n = *c.new_measurement;
  // A document that names no application gives no warning here, as there is nothing to compare.
  if (o.application && n.application && *o.application != *n.application) {
    warnings.push_back("the documents are of different applications: " + *o.application + " and " +
                       *n.application);
  }
  if (o.mode != n.mode) {
    warnings.push_back("the documents are of different modes: " + o.mode + " and " + n.mode);
  }
  if (!o.completed) warnings.emplace_back("OLD's run did not complete");
  if (!n.completed) warnings.emplace_back("NEW's run did not complete");
  return warnings;
}

TotalChange total_change(std::int64_t old_value, std::int64_t new_value) {
  return {old_value, new_value, new_value - old_value};
}

BreakdownChange breakdown_change(const BreakdownPoints& o, const BreakdownPoints& n) {
  BreakdownChange change;
  for (std::size_t i = 0; i < kBreakdownParts.size(); ++i)
    change.parts[i] = total_change(o.points[i], n.points[i]);
  change.points_before = total_change(o.points_before, n.points_before);
  // + 0.0 turns a -0 into 0, which writes as "0".
  change.factor = {o.factor, n.factor, n.factor - o.factor + 0.0};
  change.points_after = total_change(o.points_after, n.points_after);
  return change;
}

}  // namespace

// The page uses these words as row classes and also as the option values of its change filter, so
// a changed word must be changed there too.
const char* change_text(Change change) {
  switch (change) {
    case Change::kAdded:
      return "added";
    case Change::kRemoved:
      return "removed";
    case Change::kChanged:
      return "changed";
    case Change::kMoved:
      return "moved";
    case Change::kSame:
      break;
  }
  return "same";
}

const char* measured_text(Measured measured) {
  switch (measured) {
    case Measured::kBoth:
      return "both";
    case Measured::kOld:
      return "old";
    case Measured::kNew:
      return "new";
    case Measured::kNeither:
      break;
  }
  return "neither";
}

// Status 0 wins over a status text, so a measured row reads "measured" whatever text it carries.
// An unmeasured row with status 7 and no text reads "status 7".
std::string status_words(const ProcedureRow& row) {
  if (row.measured()) return "measured";
  if (row.status_text) return *row.status_text;
  return "status " + number_text(row.status);
}

std::vector<const char*> changed_members(const ProcedureRow& old_row, const ProcedureRow& new_row) {
  std::vector<const char*> members;
  // The callback returns true each time, so the walk visits all members, where change_of stops as
  // soon as the answer is settled.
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
                                const Measurement& new_measurement, std::string old_name,
                                std::string new_name) {
  Comparison comparison;
  comparison.old_measurement = &old_measurement;
  comparison.new_measurement = &new_measurement;
  comparison.old_name = std::move(old_name);
  comparison.new_name = std::move(new_name);

  // The counting walks just size the vectors and do not affect the result.
  comparison.procedures.reserve(
      matched_rows(old_measurement.procedures, new_measurement.procedures, &ProcedureRow::name));
  comparison.files.reserve(
      matched_rows(old_measurement.files, new_measurement.files, &FileRow::label));
  TotalChange& in_both = comparison.lines_measured_in_both;
  match_rows(
      old_measurement.procedures, new_measurement.procedures, &ProcedureRow::name,
      [&](const ProcedureRow* old_row, const ProcedureRow* new_row) {
        ProcedureChange entry{
            change_of(old_row, new_row), measured_of(old_row, new_row), old_row, new_row, {}};
        for (const ProcedureDeltaMember& d : kProcedureDeltas) {
          // A procedure added with 120 measured lines gives +120; one with 300 lines in OLD that
          // NEW could not measure gives -300.
          entry.delta.*d.delta = counted(new_row, d.figure) - counted(old_row, d.figure);
        }
        // kBoth implies that both rows exist. If A goes from 100 to 110 lines and B from 50 to not
        // measured, these sums are 100 and 110, a change of +10, while the row deltas add up to
        // -40.
        if (entry.measured == Measured::kBoth) {
          in_both.old_value += counted(old_row, &ProcedureRow::lines);
          in_both.new_value += counted(new_row, &ProcedureRow::lines);
        }
        count_change(comparison.procedure_summary, entry);
        comparison.procedures.push_back(entry);
      });
  // Taken after the walk, when both sums are complete.
  in_both.delta = in_both.new_value - in_both.old_value;
  match_rows(old_measurement.files, new_measurement.files, &FileRow::label,
             [&](const FileRow* old_row, const FileRow* new_row) {
               FileChange entry{change_of(old_row, new_row), old_row, new_row, {}};
               for (const FileDeltaMember& d : kFileDeltas) {
                 entry.delta.*d.delta = counted(new_row, d.count) - counted(old_row, d.count);
               }
               count_change(comparison.file_summary, entry);
               comparison.files.push_back(entry);
             });

  for (std::size_t i = 0; i < kComparedTotals.size(); ++i) {
    comparison.totals[i] = total_change(old_measurement.totals.*kComparedTotals[i].total,
                                        new_measurement.totals.*kComparedTotals[i].total);
  }
  HoursChange& hours = comparison.programming_hours;
  hours.old_value = old_measurement.totals.programming_hours;
  hours.new_value = new_measurement.totals.programming_hours;
  // + 0.0 turns a rounded -0 into 0, which writes as "0".
  hours.delta = std::round((hours.new_value - hours.old_value) * 10000.0) / 10000.0 + 0.0;
  if (old_measurement.effort_breakdown && new_measurement.effort_breakdown) {
    comparison.effort_breakdown =
        breakdown_change(*old_measurement.effort_breakdown, *new_measurement.effort_breakdown);
  }
  // Needs the measurement pointers and the full procedure list, so it has to follow the steps
  // above.
  comparison.warnings = comparison_warnings(comparison);
  return comparison;
}

}  // namespace quantor
