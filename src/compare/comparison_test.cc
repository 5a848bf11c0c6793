// The comparison of two measurements: how two rows of one name are matched,
// what their deltas are, and the totals side by side.
#include "compare/comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quantor::testing {
namespace {

// The row that the matching tests start from. Its 10 lines and 3 routines return as the deltas of
// an added or removed procedure, and its flags are set explicitly, so that a test can flip one and
// change nothing else.
ProcedureRow measured_row(const std::string& name) {
  ProcedureRow row;
  row.name = name;
  row.kind = "procedure";
  row.module_file = "M.CLA";
  row.lines = 10;
  row.comment_lines = 2;
  row.comment_percentage = 5;
  row.embedded_blocks = 1;
  row.file_declarations = 0;
  row.includes = 1;
  row.routines = 3;
  row.screen = true;
  row.report = false;
  row.generated = false;
  return row;
}

// The kind, the figures and the flags stay unset, as for a procedure that is listed but whose
// source was not measured. The status must not be 0, which stands for a measured row.
ProcedureRow not_measured(const std::string& name, std::int32_t status) {
  ProcedureRow row;
  row.name = name;
  row.module_file = "M.CLA";
  row.status = status;
  return row;
}

// Marked as completed, so that no warning about a stopped run gets in. The application and mode
// stay at their defaults, equal on both sides unless a test sets them.
Measurement with_procedures(std::vector<ProcedureRow> rows) {
  Measurement m;
  m.completed = true;
  m.procedures = std::move(rows);
  return m;
}

// Each case compares at most one row called P on each side and states the kind of change, two of
// the deltas and the first member that differs. Between them the cases edit the members one at a
// time, so a member that the comparison forgets shows up as a failure under its own name.
TEST(Comparison, MatchedPairs) {
  struct Case {
    const char* what;
    std::vector<ProcedureRow> old_rows, new_rows;
    Change change;
    std::int64_t lines_delta;
    std::int64_t routines_delta;
    // Stays null for rows added, removed or the same, where it is not read.
    const char* first_changed = nullptr;  // the first member that differs, when changed
  };
  // Returns a fresh P with one edit applied, so no case can affect another.
  auto changed = [](std::function<void(ProcedureRow&)> edit) {
    ProcedureRow row = measured_row("P");
    edit(row);
    return row;
  };
  ProcedureRow p = measured_row("P");
  // Only the kind is cleared. The pair must still count as the same, or each procedure would show
  // as changed against a document that does not hold kinds.
  ProcedureRow no_kind = p;
  no_kind.kind.reset();
  const std::vector<Case> cases = {
      {"added", {}, {p}, Change::kAdded, 10, 3},
      {"removed", {p}, {}, Change::kRemoved, -10, -3},
      {"the same", {p}, {p}, Change::kSame, 0, 0},
      {"kind missing from the older document", {no_kind}, {p}, Change::kSame, 0, 0},
      {"kind",
       {p},
       {changed([](ProcedureRow& r) { r.kind = "class"; })},
       Change::kChanged,
       0,
       0,
       "kind"},
      // A module renamed moves its procedures and changes nothing of them.
      {"module_file",
       {p},
       {changed([](ProcedureRow& r) { r.module_file = "N.CLA"; })},
       Change::kMoved,
       0,
       0,
       "module_file"},
      {"module_file null",
       {p},
       {changed([](ProcedureRow& r) { r.module_file.reset(); })},
       Change::kMoved,
       0,
       0,
       "module_file"},
      {"module_file and lines",
       {p},
       {changed([](ProcedureRow& r) {
         // A new module together with another difference is a change and not a move. The module is
         // still the first member reported, ahead of the lines, and the lines give 12 - 10 = 2.
         r.module_file = "N.CLA";
         r.lines = 12;
       })},
       Change::kChanged,
       2,
       0,
       "module_file"},
      {"module_file of two rows not measured",
       {not_measured("P", 2)},
       {[] {
         // Built in place because the helper above starts from a measured row, while this case
         // needs both rows unmeasured. It shows that a move is recognised without any figures to
         // compare.
         ProcedureRow r = not_measured("P", 2);
         r.module_file = "N.CLA";
         return r;
       }()},
       Change::kMoved,
       0,
       0,
       "module_file"},
      {"lines",
       {p},
       {changed([](ProcedureRow& r) { r.lines = 25; })},
       Change::kChanged,
       15,
       0,
       "lines"},
      {"comment_lines",
       {p},
       {changed([](ProcedureRow& r) { r.comment_lines = 3; })},
       Change::kChanged,
       0,
       0,
       "comment_lines"},
      {"comment_percentage",
       {p},
       {changed([](ProcedureRow& r) { r.comment_percentage = 6; })},
       Change::kChanged,
       0,
       0,
       "comment_percentage"},
      {"embedded_blocks",
       {p},
       {changed([](ProcedureRow& r) { r.embedded_blocks = 0; })},
       Change::kChanged,
       0,
       0,
       "embedded_blocks"},
      {"file_declarations",
       {p},
       {changed([](ProcedureRow& r) { r.file_declarations = 2; })},
       Change::kChanged,
       0,
       0,
       "file_declarations"},
      {"includes",
       {p},
       {changed([](ProcedureRow& r) { r.includes = 0; })},
       Change::kChanged,
       0,
       0,
       "includes"},
      {"routines",
       {p},
       {changed([](ProcedureRow& r) { r.routines = 1; })},
       Change::kChanged,
       0,
       -2,
       "routines"},
      {"screen",
       {p},
       {changed([](ProcedureRow& r) { r.screen = false; })},
       Change::kChanged,
       0,
       0,
       "screen"},
      {"report",
       {p},
       {changed([](ProcedureRow& r) { r.report = true; })},
       Change::kChanged,
       0,
       0,
       "report"},
      {"generated",
       {p},
       {changed([](ProcedureRow& r) { r.generated = true; })},
       Change::kChanged,
       0,
       0,
       "generated"},
      {"status 0 against not measured",
       {not_measured("P", 2)},
       {p},
       Change::kChanged,
       10,
       3,
       "status"},
      {"not measured against status 0",
       {p},
       {not_measured("P", 97)},
       Change::kChanged,
       -10,
       -3,
       "status"},
      {"two statuses, neither measured",
       {not_measured("P", 2)},
       {not_measured("P", 30)},
       Change::kChanged,
       0,
       0,
       "status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Measurement old_m = with_procedures(c.old_rows);
    Measurement new_m = with_procedures(c.new_rows);
    Comparison comparison = compare_measurements(old_m, new_m);
    // An assertion and not an expectation, since the next line reads the first entry. Two rows
    // called P must be matched into one entry and not listed as one removed and one added.
    ASSERT_EQ(comparison.procedures.size(), 1u);
    const ProcedureChange& entry = comparison.procedures[0];
    EXPECT_EQ(entry.change, c.change);
    // A row that is absent or not measured counts as 0: against status 97 the 10 lines of P give
    // -10, the same as if P had been removed.
    EXPECT_EQ(entry.delta.lines, c.lines_delta);
    EXPECT_EQ(entry.delta.routines, c.routines_delta);
    // The five counts must add up to 1, so the entry is counted in exactly one of them.
    EXPECT_EQ(comparison.procedure_summary.added + comparison.procedure_summary.removed +
                  comparison.procedure_summary.changed + comparison.procedure_summary.moved +
                  comparison.procedure_summary.same,
              1);
    // Only these two kinds have a row on both sides. An added or removed entry has a null pointer
    // on one of them, which must not be followed.
    if (c.change == Change::kChanged || c.change == Change::kMoved) {
      std::vector<const char*> members = changed_members(*entry.old_row, *entry.new_row);
      ASSERT_FALSE(members.empty());
      // Made into a string so that the texts are compared and not the addresses of two literals.
      EXPECT_EQ(std::string(members[0]), c.first_changed);
    }
  }
}

TEST(Comparison, NamesInByteOrderAndFilesMatchedByLabel) {
  // As the reader sorts them: by the names' bytes, rows of one name in
  // document order (the n-th of OLD matches the n-th of NEW).
  ProcedureRow second_b = measured_row("B");
  // OLD now has B with 10 lines and then B with 4, while NEW has a single B with 10. The first
  // pair is the same and the second B is left over as removed, with a delta of -4.
  second_b.lines = 4;
  // The space of " Main" is 0x20 and comes before the letters, while the byte 0xC9 comes after Z.
  // Comparing the bytes as signed characters would put the last name first.
  Measurement old_m = with_procedures(
      {measured_row(" Main"), measured_row("B"), second_b, measured_row("\xc9T\xc9")});
  Measurement new_m = with_procedures({measured_row(" Main"), measured_row("A"), measured_row("B"),
                                       measured_row("Z"), measured_row("\xc9T\xc9")});
  // The third value is the number of keys: 2 here and 3 in the copy below, which gives the delta
  // of 1 expected at the end.
  FileRow customer{"CUSTOMER", "CLARION", 2, 0, 8, 5, 3, 1, ""};
  FileRow more_keys = customer;
  more_keys.keys = 3;
  old_m.files = {customer, FileRow{"OLD", "ASCII", 0, 0, 1, 1, 0, 0, ""}};
  new_m.files = {more_keys};
  Comparison c = compare_measurements(old_m, new_m);
  std::vector<std::string> names;
  for (const ProcedureChange& p : c.procedures)
    names.push_back(p.row().name);
  EXPECT_EQ(names, (std::vector<std::string>{" Main", "A", "B", "B", "Z", "\xc9T\xc9"}));
  EXPECT_EQ(c.procedures[2].change, Change::kSame);
  EXPECT_EQ(c.procedures[3].change, Change::kRemoved);
  EXPECT_EQ(c.procedures[3].delta.lines, -4);
  // A and Z are the two added names, the second B is the one removed, and " Main", the first B and
  // the last name are the three that are the same.
  EXPECT_EQ(c.procedure_summary.added, 2);
  EXPECT_EQ(c.procedure_summary.removed, 1);
  EXPECT_EQ(c.procedure_summary.same, 3);
  // The labels CUSTOMER and OLD make two entries. The file OLD is in the first document only, so
  // its single field counts as -1.
  ASSERT_EQ(c.files.size(), 2u);
  EXPECT_EQ(c.files[0].change, Change::kChanged);
  EXPECT_EQ(c.files[0].delta.keys, 1);
  EXPECT_EQ(c.files[1].change, Change::kRemoved);
  EXPECT_EQ(c.files[1].delta.fields, -1);
}

// The text is optional in a row. This overload sets it, and the one above leaves it out to test
// the fallback to the number.
ProcedureRow not_measured(const std::string& name, std::int32_t status, const char* text) {
  ProcedureRow row = not_measured(name, status);
  row.status_text = text;
  return row;
}

// Where each procedure was measured, the lines of those measured in both,
// and the warnings: the rows that one document lists but could not measure
// counted by the other's status text (in the order of the status numbers;
// "status N" for a status without its text), then the applications and
// modes that differ and the runs that did not complete.
TEST(Comparison, WhereEachProcedureWasMeasuredAndTheWarnings) {
  const char* kNotFound = "Source file not found";
  // The names cover the ways a procedure can stand: measured on both sides (F), on one side while
  // the other lists it unmeasured (A, B, C, D, H), on one side while the other does not list it
  // (E), and on neither (G).
  Measurement old_m = with_procedures({measured_row("A"), measured_row("B"), measured_row("C"),
                                       not_measured("D", 2, kNotFound), measured_row("E"),
                                       measured_row("F"), measured_row("H")});
  Measurement new_m = with_procedures(
      {not_measured("A", 2, kNotFound), not_measured("B", 99, "Lib or DLL - not processed"),
       not_measured("C", 2, kNotFound), measured_row("D"), measured_row("F"),
       not_measured("G", 2, kNotFound), not_measured("H", 30)});
  old_m.application = "A.CLA";
  old_m.mode = "classic";
  new_m.application = "B.CLW";
  new_m.mode = "modern";
  Comparison c = compare_measurements(old_m, new_m);
  // Joined into one string, so a failure shows where all the procedures were measured at once.
  std::string measured;
  for (const ProcedureChange& p : c.procedures)
    measured += p.row().name + "=" + measured_text(p.measured) + " ";
  EXPECT_EQ(measured, "A=old B=old C=old D=new E=old F=both G=neither H=old ");
  // Only F was measured on both sides, so the total is its 10 lines and not the sum over all the
  // rows.
  EXPECT_EQ(c.lines_measured_in_both.old_value, 10);
  EXPECT_EQ(c.lines_measured_in_both.new_value, 10);
  EXPECT_EQ(c.lines_measured_in_both.delta, 0);
  // The first warning counts A, B, C and H. E is left out because NEW does not list it at all,
  // which is a removal and not a failed measurement. The reasons follow the status numbers 2, 30
  // and 99, not the counts or the alphabet. The second warning counts D alone, since G was not
  // measured in OLD either.
  EXPECT_EQ(c.warnings,
            (std::vector<std::string>{
                "4 procedures measured in OLD are not measured in NEW: Source file not found 2, "
                "status 30 1, Lib or DLL - not processed 1",
                "1 procedure measured in NEW is not measured in OLD: Source file not found 1",
                "the documents are of different applications: A.CLA and B.CLW",
                "the documents are of different modes: classic and modern"}));

  // A run that stopped before its report names no application: it is said
  // not to have completed, not to be another application.
  Measurement stopped;
  // The same mode as the other document, so the warning about the run is the only one that can be
  // expected.
  stopped.mode = "classic";
  Comparison with_stopped = compare_measurements(stopped, old_m);
  EXPECT_EQ(with_stopped.warnings, std::vector<std::string>{"OLD's run did not complete"});
  // Compared with itself the document gives no warning, although D is not measured in it: a
  // procedure must be measured on one side to be counted.
  EXPECT_TRUE(compare_measurements(old_m, old_m).warnings.empty());
}

// The estimate's parts side by side when both documents hold them, the
// factor's delta unrounded.
TEST(Comparison, TheEstimatesPartsOfBothDocuments) {
  Measurement old_m = with_procedures({});
  Measurement new_m = with_procedures({});
  // Tried with no breakdown, then with one in OLD only. Neither may give a comparison of parts,
  // since half a breakdown would show the whole estimate as a change.
  EXPECT_FALSE(compare_measurements(old_m, new_m).effort_breakdown);
  // The parts add up to 375, and a factor of 1 leaves that number as it is.
  old_m.effort_breakdown = BreakdownPoints{{70, 56, 100, 50, 42, 15, 42}, 375, 1, 375};
  EXPECT_FALSE(compare_measurements(old_m, new_m).effort_breakdown);
  // The parts add up to 508, and 508 * 1.1318390823201 is about 574.97, held as 574.
  new_m.effort_breakdown =
      BreakdownPoints{{132, 56, 150, 100, 49, 21, 0}, 508, 1.1318390823201, 574};
  Comparison c = compare_measurements(old_m, new_m);
  ASSERT_TRUE(c.effort_breakdown);
  EXPECT_EQ(c.effort_breakdown->parts[0].delta, 62);
  EXPECT_EQ(c.effort_breakdown->parts[6].delta, -42);
  EXPECT_EQ(c.effort_breakdown->points_before.delta, 133);
  // Compared exactly with the plain difference of the two doubles, so a delta rounded as the hours
  // are would fail here.
  EXPECT_EQ(c.effort_breakdown->factor.delta, 1.1318390823201 - 1);
  EXPECT_EQ(c.effort_breakdown->points_after.delta, 199);
}

// The subtraction of two decimal fractions can leave digits that neither document holds. The delta
// is therefore expected to equal the short decimal exactly, both for a gain and for a loss.
TEST(Comparison, HoursDeltaRoundedToFourDecimals) {
  struct Case {
    double old_hours, new_hours, delta;
  };
  for (const Case& c : std::vector<Case>{{4.6875, 6.35, 1.6625},
                                         {0.1, 0.3, 0.2},  // 0.19999999999999998 unrounded
                                         {13.6125, 13.6125, 0},
                                         {6.35, 4.6875, -1.6625}}) {
    // No rows are needed, since the hours are read from the totals and not worked out from
    // procedures.
    Measurement old_m, new_m;
    old_m.totals.programming_hours = c.old_hours;
    new_m.totals.programming_hours = c.new_hours;
    Comparison comparison = compare_measurements(old_m, new_m);
    // An exact comparison, so the rounded delta must be the very double that the literal stands
    // for.
    EXPECT_EQ(comparison.programming_hours.delta, c.delta);
    // Negative zero equals 0 and would pass the check above, so its sign is tested on its own. It
    // applies only to the case that expects no change.
    EXPECT_FALSE(std::signbit(comparison.programming_hours.delta) && c.delta == 0);
  }
}

}  // namespace
}  // namespace quantor::testing
