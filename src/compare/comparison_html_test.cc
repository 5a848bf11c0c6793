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

// Each figure but the lines is 0 and each flag is false, so two of these rows with one name differ
// only in their lines. The status keeps its default, which the page shows as measured: the rows of
// the first test come out as "measured-both".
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

// The totals are added up from the rows, as a real run would give them, while the hours are simply
// what the caller says. Each row must hold its lines, because the sum reads them without asking
// whether they are there.
Measurement measurement(std::vector<ProcedureRow> rows, double hours) {
  Measurement m;
  m.version = "1.0.0";
  m.mode = "classic";
  m.application = "APP.CLA";
  m.completed = true;
  m.procedures = std::move(rows);
  // Reads the rows from m.procedures, since the parameter was moved from above.
  for (const ProcedureRow& r : m.procedures)
    m.totals.lines += *r.lines;
  // Each row counts as measured here, so this helper suits only rows made by row().
  m.totals.procedures = m.totals.measured_procedures =
      static_cast<std::int64_t>(m.procedures.size());
  m.totals.programming_hours = hours;
  return m;
}

// The parts are matched byte for byte, so a changed order of attributes or a changed space in the
// page fails a test even if it looks the same in a browser.
bool holds(const std::string& page, const std::string& part) {
  return page.find(part) != std::string::npos;
}

// One comparison gives each kind of change: GROWS by 1234, SHRINKS by 6 and SAME by nothing. The
// expected parts include data-value, which holds the plain number, next to the grouped and signed
// text that the reader sees.
TEST(ComparisonPage, EveryDeltaButZeroCarriesItsSignAndTheSameRowsAreKept) {
  // The lines of OLD add up to 10 + 5 + 9 = 24.
  Measurement old_m = measurement({row("GROWS", 10), row("SAME", 5), row("SHRINKS", 9)}, 1);
  // The lines of NEW add up to 1244 + 5 + 3 = 1252, so the total grows by 1228, and 1228 * 100 /
  // 24 = 5116.67 is shown truncated as 5,116 per cent. The hours go from 1 to 2, which is 100 per
  // cent.
  Measurement new_m = measurement({row("GROWS", 1244), row("SAME", 5), row("SHRINKS", 3)}, 2);
  std::string page = comparison_html(compare_measurements(old_m, new_m));
  struct Case {
    const char* what;
    const char* markup;
  } cases[] = {
      {"a gain, grouped", "data-value=\"1234\"><span class=\"delta-up\">+1,234</span>"},
      {"a loss, with the minus sign",
       "data-value=\"-6\"><span class=\"delta-down\">&minus;6</span>"},
      {"no change, no sign", "data-value=\"0\">0</td>"},
      {"the same row, marked, and where it was measured",
       "<tr class=\"same measured-both\"><th scope=\"row\">SAME</th><td>same</td>"
       "<td>both</td>"},
      {"its control, hidden without script",
       "<label><input type=\"checkbox\" data-same-rows=\"procedure-changes\">Show the 1 "
       "procedure that is the same as well"},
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
  // With no rows in OLD all three procedures are added, so none is the same and there is nothing
  // for a checkbox to show.
  std::string from_nothing = comparison_html(compare_measurements(empty, new_m));
  EXPECT_FALSE(holds(from_nothing, "<input type=\"checkbox\""));
  // The whole row is expected in one piece, which ties the dash to the lines: their old value is
  // 0, so the delta of 1,252 has no share.
  EXPECT_TRUE(holds(from_nothing,
                    "<tr data-key=\"lines\"><th scope=\"row\">Lines</th>"
                    "<td class=\"num\" data-value=\"0\">0</td>"
                    "<td class=\"num\" data-value=\"1252\">1,252</td>"
                    "<td class=\"num\" data-value=\"1252\"><span "
                    "class=\"delta-up\">+1,252</span></td>"
                    "<td class=\"num\">&ndash;</td></tr>"));
}

// The stopped run holds a version and a mode but no application, rows or totals. The page must
// still be built from it, with the state of the run said in the heading and in the banner.
TEST(ComparisonPage, ARunThatDidNotCompleteIsSaidSoAndComparedAsEmpty) {
  Measurement old_m = measurement({row("P", 4)}, 1);
  Measurement stopped;
  stopped.version = "1.0.0";
  stopped.mode = "modern";
  // The modes differ and NEW did not complete, which makes two warnings. The list is expected to
  // end right after them, so the application that NEW lacks must not add a third.
  std::string page = comparison_html(compare_measurements(old_m, stopped));
  // One banner of warnings, above the summary.
  EXPECT_TRUE(holds(page,
                    "<div class=\"banner\" role=\"alert\" id=\"warnings\"><strong>&#9888; "
                    "Read the changes with these in mind:</strong>\n<ul>\n"
                    "<li>the documents are of different modes: classic and modern</li>\n"
                    "<li>NEW&#39;s run did not complete</li>\n</ul></div>\n"
                    "<section id=\"summary\""));
  EXPECT_TRUE(holds(page,
                    "<tr data-key=\"completed\"><th scope=\"row\">Run</th><td>completed"
                    "</td><td>&#9888; did not complete</td></tr>"));
  // An application that is not set is shown in words instead of as an empty cell.
  EXPECT_TRUE(holds(page,
                    "<tr data-key=\"application\"><th scope=\"row\">Main file</th>"
                    "<td>APP.CLA</td><td>(none named)</td></tr>"));
  // P has no counterpart in the empty run, so it counts as removed and as measured in OLD only.
  EXPECT_TRUE(holds(page,
                    "<tr class=\"removed measured-old\"><th scope=\"row\">P</th><td>removed</td>"
                    "<td>OLD only</td>"));
}

// The controls that narrow the procedures by change and by where they were
// measured, a moved row with both its modules, the documents' file names as
// text, and the estimate's parts when both documents hold them.
TEST(ComparisonPage, FiltersFileNamesAndTheEstimatesParts) {
  Measurement old_m = measurement({row("MOVED", 5)}, 1);
  Measurement new_m = measurement({row("MOVED", 5)}, 1);
  // Only the module differs between the two rows, which makes the change a move and not a changed
  // procedure.
  new_m.procedures[0].module_file = "N.CLA";
  // Built before either measurement gets its breakdown, so this page must show the note in place
  // of the table. The angle brackets in the first file name are there to prove that names are
  // escaped.
  std::string without = comparison_html(compare_measurements(old_m, new_m, "<r5>.json", "r6.json"));
  // The seven parts come first, then their sum, the factor and the points after scaling: 10 + 7 =
  // 17, and a factor of 1 leaves 17.
  old_m.effort_breakdown = BreakdownPoints{{10, 7, 0, 0, 0, 0, 0}, 17, 1, 17};
  // Here 4 + 7 + 50 = 61, and 61 * 1.5 = 91.5 is held as 91. The third part goes from 0 to 50,
  // which is the row of screens expected below.
  new_m.effort_breakdown = BreakdownPoints{{4, 7, 50, 0, 0, 0, 0}, 61, 1.5, 91};
  std::string page = comparison_html(compare_measurements(old_m, new_m, "<r5>.json", "r6.json"));
  struct Case {
    const char* what;
    const char* markup;
  } cases[] = {
      {"the controls, hidden without script",
       "<div class=\"controls\" hidden data-rows=\"procedure-changes\"><label>Change <select "
       "data-change-filter><option value=\"\">any</option><option value=\"added\">"},
      {"by where the rows were measured",
       "<select data-measured-filter><option value=\"\">anywhere</option><option "
       "value=\"both\">in both</option>"},
      {"the moved row and its modules",
       "<tr class=\"moved measured-both\"><th scope=\"row\">MOVED</th><td>moved</td>"},
      {"", "<td class=\"others\">module M.CLA &rarr; N.CLA</td>"},
      {"the file names, as text",
       "<tr data-key=\"document\"><th scope=\"row\">Document</th><td>&lt;r5&gt;.json</td>"
       "<td>r6.json</td></tr>"},
      {"a part of the estimate",
       "<tr data-key=\"screens\"><th scope=\"row\">Procedures with a screen</th>"
       "<td class=\"num\" data-value=\"0\">0</td><td class=\"num\" data-value=\"50\">50</td>"
       "<td class=\"num\" data-value=\"50\"><span class=\"delta-up\">+50</span></td></tr>"},
      {"the factor, by its value in full",
       "<td class=\"num\" data-value=\"0.5\"><span class=\"delta-up\">+0.5</span></td>"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(holds(page, c.markup)) << c.what;
  // Looks for the table's id, since the heading of the section is on the page in both cases.
  EXPECT_FALSE(holds(without, "id=\"breakdown-table\""));
  EXPECT_TRUE(holds(without, "The parts of the estimate are not compared"));
}

// A tiny number of hours in OLD makes a share beyond 64 bits: both writers
// show it held at the end of the range instead of converting it undefined.
TEST(ComparisonPage, AShareBeyondSixtyFourBitsIsHeld) {
  // The share would be 10 * 100 / 1e-300, about 1e303, far above the largest 64-bit integer,
  // 9223372036854775807.
  Measurement old_m = measurement({}, 1e-300);
  Measurement new_m = measurement({}, 10);
  Comparison c = compare_measurements(old_m, new_m);
  std::string page = comparison_html(c);
  EXPECT_TRUE(holds(page, "<span class=\"delta-up\">+9,223,372,036,854,775,807</span>%</td>"));
  // The text is written from the same comparison as the page, so both writers meet the same share.
  std::string text = comparison_text(c);
  EXPECT_TRUE(holds(text, "Programming hours")) << text;
  // The held number is too wide for the text's column, which is filled with # marks instead of cut
  // digits that would read as another number.
  EXPECT_TRUE(holds(text, "#####%")) << text;
}

}  // namespace
}  // namespace quantor::testing
