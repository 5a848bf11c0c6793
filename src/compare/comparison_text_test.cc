// The text comparison of two large applications: every figure stands whole,
// with its commas, and apart from the one before it.
#include "compare/comparison_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "compare/comparison.h"

namespace quantor::testing {
namespace {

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
           "Old  APP.CLA              classic  2,002 147,283 3032040.7625\r\n",
           "New  APP.CLA              classic 20,002 1,477,068 26843545.5875\r\n",
           "BIG                  added         1,234,567 +1,234,567",
           "Lines                    147,283   1,477,068  +1,329,785   +902%\r\n",
           "Effort points        242,563,261 2,147,483,647 +1,904,920,386\r\n",
           "Programming hours    3032040.7625 26843545.5875 +23811504.825   +785%\r\n",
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
  EXPECT_NE(text.find("New  APP?[2J.CLA"), std::string::npos) << text;
  EXPECT_NE(text.find("A??B??"), std::string::npos) << text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    bool line_end =
        text.compare(i, 2, "\r\n") == 0 || (i > 0 && text.compare(i - 1, 2, "\r\n") == 0);
    EXPECT_TRUE((byte >= 32 && byte != 127) || line_end) << "byte " << i << " of\n" << text;
  }
}

}  // namespace
}  // namespace quantor::testing
