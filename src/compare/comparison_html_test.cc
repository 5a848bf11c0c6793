// The comparison's page: the signs of the deltas, the rows that are the same
// kept behind their control, the per cent of a total, and documents whose
// runs did not complete.
#include "compare/comparison_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/comparison_text.h"

namespace quantor::testing {
namespace {

// Makes a row that counts as measured: every figure and mark is present, with 0 or false instead
// of no value. Two such rows of one name differ only in their lines.
ProcedureRow row(const std::string& name, std::int32_t lines) {
  ProcedureRow r;
  r.name = name;
  r.module_file = "M.CLA";
  r.lines = lines;
  r.comment_lines = r.comment_percentage = r.embedded_blocks = r.file_declarations = r.includes =
      r.routines = 0;
  r.screen = r.report = r.generated = false;
  return r;
}

// Builds a completed run whose totals agree with its rows for procedures and lines; the hours are
// free, so that a test can choose their share. Each row must have its lines, because the sum
// dereferences them.
Measurement measurement(std::vector<ProcedureRow> rows, double hours) {
  Measurement m;
  m.version = "1.0.0";
  m.mode = "classic";
  m.application = "APP.CLA";
  m.completed = true;
  // The rows are moved, so the loop and the count below read them from the measurement and no
  // longer from the parameter.
  m.procedures = std::move(rows);
  for (const ProcedureRow& r : m.procedures)
    m.totals.lines += *r.lines;
  m.totals.procedures = m.totals.measured_procedures =
      static_cast<std::int64_t>(m.procedures.size());
  m.totals.programming_hours = hours;
  return m;
}

bool holds(const std::string& page, const std::string& part) {
  return page.find(part) != std::string::npos;
}

TEST(ComparisonPage, EveryDeltaButZeroCarriesItsSignAndTheSameRowsAreKept) {
  // One row grows by 1234, one shrinks by 6 and one stays. The lines total 24 in OLD and 1252 in
  // NEW, a change of 1228; that is 5116.67 per cent of 24 and is expected as 5,116. The hours go
  // from 1 to 2, which is 100 per cent.
  Measurement old_m = measurement({row("GROWS", 10), row("SAME", 5), row("SHRINKS", 9)}, 1);
  Measurement new_m = measurement({row("GROWS", 1244), row("SAME", 5), row("SHRINKS", 3)}, 2);
  std::string page = comparison_html(compare_measurements(old_m, new_m));
  // Each case pairs a piece of markup with words that name it when it is not found. The pieces
  // include the neighbouring tags or sort values, so that a bare number elsewhere on the page
  // cannot satisfy them.
  struct Case {
    const char* what;
    const char* markup;
  } cases[] = {
      {"a gain, grouped", "data-value=\"1234\"><span class=\"delta-up\">+1,234</span>"},
      {"a loss, with the minus sign",
       "data-value=\"-6\"><span class=\"delta-down\">&minus;6</span>"},
      {"no change, no sign", "data-value=\"0\">0</td>"},
      {"the same row, marked", "<tr class=\"same\"><th scope=\"row\">SAME</th><td>same</td>"},
      {"its control, hidden without script",
       "<div class=\"controls\" hidden><label><input type=\"checkbox\" "
       "data-same-rows=\"procedure-changes\">Show the 1 procedure that is the same as well"},
      {"the lines' total and its per cent",
       "<td class=\"num\" data-value=\"1228\"><span class=\"delta-up\">+1,228</span></td>"
       "<td class=\"num\"><span class=\"delta-up\">+5,116</span>%</td>"},
      {"the hours and theirs",
       "data-value=\"1\"><span class=\"delta-up\">+1</span></td><td class=\"num\">"
       "<span class=\"delta-up\">+100</span>%</td>"},
      {"no files, said in words", "<p class=\"note\">Neither document lists a file.</p>"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(holds(page, c.markup)) << c.what;
  // Nothing of the same kind is offered when no row is the same; a total
  // whose old value is 0 has no per cent.
  Measurement empty = measurement({}, 0);
  // Against an empty OLD all three rows are added and none is the same, so no checkbox may appear.
  // The lines go from 0 to 1252, and the whole row is compared, down to the dash in the per cent
  // column.
  std::string from_nothing = comparison_html(compare_measurements(empty, new_m));
  EXPECT_FALSE(holds(from_nothing, "<input type=\"checkbox\""));
  EXPECT_TRUE(holds(from_nothing,
                    "<tr data-key=\"lines\"><th scope=\"row\">Lines</th>"
                    "<td class=\"num\" data-value=\"0\">0</td>"
                    "<td class=\"num\" data-value=\"1252\">1,252</td>"
                    "<td class=\"num\" data-value=\"1252\"><span "
                    "class=\"delta-up\">+1,252</span></td>"
                    "<td class=\"num\">&ndash;</td></tr>"));
}

TEST(ComparisonPage, ARunThatDidNotCompleteIsSaidSoAndComparedAsEmpty) {
  Measurement old_m = measurement({row("P", 4)}, 1);
  // Only version and mode are set, which leaves the application unnamed and the run not completed.
  // The row P of OLD then has no partner and must be listed as removed.
  Measurement stopped;
  stopped.version = "1.0.0";
  stopped.mode = "modern";
  std::string page = comparison_html(compare_measurements(old_m, stopped));
  EXPECT_TRUE(holds(page,
                    "<div class=\"banner\" role=\"alert\"><strong>&#9888; Not "
                    "completed:</strong> the new measurement's run did not complete"));
  // The completed side must not get a banner as well.
  EXPECT_FALSE(holds(page, "the old measurement's run"));
  EXPECT_TRUE(holds(page,
                    "<tr data-key=\"completed\"><th scope=\"row\">Run</th><td>completed"
                    "</td><td>&#9888; did not complete</td></tr>"));
  EXPECT_TRUE(holds(page,
                    "<tr data-key=\"application\"><th scope=\"row\">Main file</th>"
                    "<td>APP.CLA</td><td>(none named)</td></tr>"));
  // Both conditions of this note hold here: the application is missing on one side, and the modes
  // are "classic" and "modern".
  EXPECT_TRUE(holds(page, "different applications or were measured with different rules"));
  EXPECT_TRUE(holds(page, "<tr class=\"removed\"><th scope=\"row\">P</th><td>removed</td>"));
}

// A tiny number of hours in OLD makes a share beyond 64 bits: both writers
// show it held at the end of the range instead of converting it undefined.
TEST(ComparisonPage, AShareBeyondSixtyFourBitsIsHeld) {
  // A change of 10 on 1e-300 is about 1e303 per cent, far above the largest 64-bit integer, near
  // 9.2e18. The page is expected to show that largest value with its sign.
  Measurement old_m = measurement({}, 1e-300);
  Measurement new_m = measurement({}, 10);
  Comparison c = compare_measurements(old_m, new_m);
  std::string page = comparison_html(c);
  EXPECT_TRUE(holds(page, "<span class=\"delta-up\">+9,223,372,036,854,775,807</span>%</td>"));
  // The text comparison is made from the same value, but expects number signs in place of the
  // digits.
  std::string text = comparison_text(c);
  EXPECT_TRUE(holds(text, "Programming hours")) << text;
  EXPECT_TRUE(holds(text, "#####%")) << text;
}

}  // namespace
}  // namespace quantor::testing
