// The text comparison of two large applications: every figure stands whole,
// with its commas, and apart from the one before it.
#include "compare/comparison_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "compare/comparison.h"

namespace quantor::testing {
namespace {

// Sets what the document lines show and the totals under test; the rest keeps its defaults.
Measurement large_application(std::int64_t procedures, std::int64_t lines,
                              std::int64_t effort_points, double hours) {
  Measurement m;
  m.version = "1.0.0";
  m.mode = "classic";
  m.application = "APP.CLA";
  m.completed = true;
  m.totals.procedures = procedures;
  m.totals.lines = lines;
  m.totals.effort_points = effort_points;
  m.totals.programming_hours = hours;
  return m;
}

TEST(ComparisonText, LargeFiguresStandWholeAndApart) {
  Measurement old_m = large_application(2002, 147283, 242563261, 3032040.7625);
  Measurement new_m = large_application(20002, 1477068, 2147483647, 26843545.5875);
  ProcedureRow big;
  big.name = "BIG";
  big.module_file = "BIG.CLA";
  big.lines = 1234567;
  big.comment_lines = big.embedded_blocks = big.file_declarations = big.includes = big.routines = 0;
  big.screen = big.report = big.generated = false;
  new_m.procedures.push_back(big);
  const std::string text = comparison_text(compare_measurements(old_m, new_m));

  for (const char* expected : {
           "Old                    APP.CLA          classic   2,002   147,283  3032040.7625\r\n",
           "New                    APP.CLA          classic  20,002 1,477,068 26843545.5875\r\n",
           "BIG                  added          1,234,567 +1,234,567",
           "Lines                        147,283   1,477,068  +1,329,785   +902%\r\n",
           "Effort points            242,563,261 2,147,483,647 +1,904,920,386\r\n",
           "Programming hours        3032040.7625 26843545.5875 +23811504.825   +785%\r\n",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80U) << line;  // 79 characters and the CR
    EXPECT_EQ(line.find('#'), std::string::npos) << line;
  }
}

TEST(ComparisonText, ControlCharactersOfTheDocumentsAreWrittenAsQuestionMarks) {
  Measurement old_m = large_application(0, 0, 0, 0);
  Measurement new_m = large_application(1, 0, 0, 0);
  new_m.application = "APP\x1b[2J.CLA";
  ProcedureRow forged;
  forged.name = std::string("A\r\nB\x7f\0", 6);
  forged.module_file = "M\tX";
  forged.status = 99;
  new_m.procedures.push_back(forged);
  const std::string text = comparison_text(compare_measurements(old_m, new_m));
  EXPECT_NE(text.find("New                    APP?[2J.CLA"), std::string::npos) << text;
  EXPECT_NE(text.find("A??B??"), std::string::npos) << text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    bool line_end =
        text.compare(i, 2, "\r\n") == 0 || (i > 0 && text.compare(i - 1, 2, "\r\n") == 0);
    EXPECT_TRUE((byte >= 32 && byte != 127) || line_end) << "byte " << i << " of\n" << text;
  }
}

ProcedureRow measured_row(const std::string& name, std::int32_t lines) {
  ProcedureRow row;
  row.name = name;
  row.module_file = "M.CLA";
  row.lines = lines;
  row.comment_lines = row.comment_percentage = row.embedded_blocks = row.file_declarations =
      row.includes = row.routines = 0;
  row.screen = row.report = row.generated = false;
  return row;
}

// No text of a document is cut, and no two rows look alike: a name too long
// for its column stands whole on a line of its own with its figures on the
// next, a document's file name likewise, and a line wider than the page goes
// on on the next one (a list after its last item that fits); a status that
// changed reads as its texts.
TEST(ComparisonText, LongTextsStandWholeOnLinesOfTheirOwn) {
  const std::string very_long(100, 'X');
  Measurement old_m = large_application(3, 30, 0, 0);
  Measurement new_m = large_application(3, 30, 0, 0);
  ProcedureRow not_found = measured_row("UPDATEUITSLAGMUTATIE2", 0);
  not_found.status = 2;
  not_found.status_text = "Source file not found";
  not_found.lines.reset();
  old_m.procedures = {measured_row("UPDATEUITSLAGMUTATIE1", 10),
                      measured_row("UPDATEUITSLAGMUTATIE2", 20), measured_row(very_long, 5)};
  new_m.procedures = {measured_row("UPDATEUITSLAGMUTATIE1", 12), not_found,
                      measured_row(very_long, 5)};
  new_m.procedures[2].module_file = "RENUMBERED" + std::string(70, 'M') + ".CLA";
  const std::string text = comparison_text(
      compare_measurements(old_m, new_m, "r5.json", "/srv/releases/2024/release-6.json"));
  for (const char* expected : {
           "\r\nOld r5.json            APP.CLA          classic       3        30             "
           "0\r\n",
           "\r\nNew /srv/releases/2024/release-6.json\r\n"
           "                       APP.CLA          classic       3        30             0\r\n",
           "\r\nWarnings:\r\n"
           "  1 procedure measured in OLD is not measured in NEW: Source file not found 1\r\n",
           "\r\nUPDATEUITSLAGMUTATIE1\r\n"
           "                     changed     10    12     +2     0     0     0     0     0\r\n",
           "\r\nUPDATEUITSLAGMUTATIE2\r\n"
           "                     changed     20     -    -20     0     0     0     0     0\r\n"
           "    status measured -> Source file not found\r\n",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The name of 100 characters on two lines, then the row that moved, and
  // the module it moved to, whole.
  EXPECT_NE(text.find("\r\n" + very_long.substr(0, 79) + "\r\n  " + very_long.substr(79) +
                      "\r\n                     moved"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    module M.CLA ->\r\n    RENUMBERED" + std::string(65, 'M') + "\r\n    " +
                      std::string(5, 'M') + ".CLA\r\n"),
            std::string::npos)
      << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), 80U) << line;  // 79 characters and the CR
}

}  // namespace
}  // namespace quantor::testing
