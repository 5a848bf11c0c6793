// Where a long Windows-era module is cut into parts for its measuring.
#include "modern/measure_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/run_state.h"
#include "modern/declarations.h"
#include "modern/measuring.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor {
namespace {

TEST(ModulePartStarts, EachStartIsAProcedureHeaderDeliveredAsItStands) {
  // With parts of 16 bytes the first start is looked for from byte 15 on.
  const std::string text =
      "Main PROCEDURE\r\n"           // 0
      "  CODE\r\n"                   // 16
      "ThisWindow.Init PROCEDURE\n"  // 24: a method header
      "Q PROCEDURE |\n"              // 50: continued
      "R PROCEDURE ! a comment\n"    // 64: a comment to look at
      "Omit PROCEDURE OMIT('**')\n"  // 88
      "s procedure\n"                // 114: the first start, in any letter case
      "  X = 1\n"                    // 126
      "U FUNCTION(LONG)\n"           // 134: the second (looked for from 129 on); less
      "V PROCEDURE\n";               // 151: than two parts follow it, so no third
  EXPECT_EQ(module_part_starts(text, 16), (std::vector<std::size_t>{114, 134}));
  EXPECT_TRUE(module_part_starts(text, text.size() / 2 + 1).empty());
  EXPECT_TRUE(module_part_starts(text, 0).empty());

  // A file that names INCLUDE as often as a reading opens include files at
  // most is read in one go: its parts would not join where the limit is met.
  std::string includes;
  for (int i = 0; i < 999; ++i)
    includes += "  include('I.INC')\n";
  EXPECT_FALSE(module_part_starts(text + includes, 16).empty());
  EXPECT_TRUE(module_part_starts(text + includes + "  Include('I.INC')\n", 16).empty());
}

// A module of many procedures measured in parts of a few bytes: the parts
// join, and the module is not measured again, unless a later part depends on
// what came before it; either way the figures are those of one reading.
class MeasureAheadJoins : public ::testing::Test {
 protected:
  // Measures every module of APP.CLW and its modules ahead in parts of 16
  // bytes and one by one; returns how many were measured again, and notes
  // how many joins were made.
  std::size_t measure_both_ways(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string outputs[2];
    std::size_t again = 0;
    for (int ahead = 0; ahead < 2; ++ahead) {
      MemoryPlatform platform;
      for (const auto& [name, text] : files)
        platform.add_file(name, testing::crlf(text));
      CapitalsPlatform in_capitals(platform);  // as a Windows-era run reads its sources
      StringConsole console;
      RunState state(console, in_capitals);
      state.weights = EffortWeights{1, 2, 7, 50, 7};
      state.names.source_file_name = "APP.CLW";
      const DeclarationsRead declarations = read_declarations(state);
      const std::vector<ModuleJob> jobs = module_jobs(state, declarations.main_equates);
      OnceMessages once;
      std::vector<RowOutcome> outcomes;
      if (ahead == 1) {
        MeasureAhead parts(state.platform, state.weights, jobs, 2, 16);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
          std::vector<RowOutcome> more = parts.measure(state, i, once);
          outcomes.insert(outcomes.end(), more.begin(), more.end());
        }
        again = parts.read_again();
        joined_ = parts.joined();
      } else {
        FilesTableSink table(state);
        for (const ModuleJob& job : jobs) {
          std::vector<RowOutcome> more = measure_module(state, job, once, table);
          outcomes.insert(outcomes.end(), more.begin(), more.end());
        }
      }
      outputs[ahead] = console.text() + " points " + std::to_string(state.effort_points);
      for (const RowOutcome& row : outcomes) {
        outputs[ahead] +=
            "\n" + std::to_string(row.status) + " " + std::to_string(row.figures.line_count) + " " +
            std::to_string(row.figures.include_count) + " " + row.figures.generated_mark;
      }
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    output_ = outputs[0];
    return again;
  }

  std::size_t joined_ = 0;
  // The outcomes measured one by one: a line per row (status, lines,
  // includes, generated mark) after the messages and the points.
  std::string output_;
};

constexpr char kMain[] =
    "  PROGRAM\n  MAP\n    MODULE('A.CLW')\nP1 PROCEDURE\nP2 PROCEDURE\nP3 PROCEDURE\n"
    "    END\n  END\n  CODE\n";

TEST_F(MeasureAheadJoins, PartsThatBeginAsTheReadingBeforeReachedThemJoin) {
  EXPECT_EQ(measure_both_ways({{"APP.CLW", kMain},
                               {"A.CLW",
                                "  MEMBER('APP')\n"
                                "P1 PROCEDURE\n  CODE\n  X = 1\n"
                                "! Generated from procedure template\n"
                                "P2 PROCEDURE\n  CODE\n  INCLUDE('I.INC')\n"
                                "P3 PROCEDURE\n  CODE\n  INCLUDE('I.INC')\n"},
                               {"I.INC", "I1 LONG\n"}}),
            0U);
  EXPECT_EQ(joined_, 2U);  // P2's part to P1's, P3's to both
}

TEST_F(MeasureAheadJoins, APartThatDependsOnWhatCameBeforeIsMeasuredAgain) {
  // The ONCE include of P3 was opened by P1's part already: P3's part,
  // which opened it as new, does not join.
  EXPECT_EQ(measure_both_ways({{"APP.CLW", kMain},
                               {"A.CLW",
                                "  MEMBER('APP')\n"
                                "P1 PROCEDURE\n  CODE\n  INCLUDE('I.INC'),ONCE\n"
                                "P2 PROCEDURE\n  CODE\n  X = 2\n"
                                "P3 PROCEDURE\n  CODE\n  INCLUDE('I.INC'),ONCE\n"},
                               {"I.INC", "I1 LONG\n"}}),
            1U);
  EXPECT_EQ(joined_, 1U);  // P2's part joined, P3's did not
}

TEST_F(MeasureAheadJoins, APartWhoseDirectiveReadsAnEquateBeforeItIsMeasuredAgain) {
  // P2's directive reads its own EQUATE: its part joins. P3's reads TOP,
  // which the module defines before its first header: its part, read on its
  // own, did not know it, so the module is measured again. MAINFLAG, of the
  // main file, every part sees. P3: its header, CODE, the MAINFLAG block's
  // terminator line, the TOP block's and the statement after it.
  const std::string module =
      "  MEMBER('APP')\n"
      "TOP EQUATE(1)\n"
      "P1 PROCEDURE\n  CODE\n  X = 1\n"
      "P2 PROCEDURE\nOWN EQUATE(1)\n  CODE\n  OMIT('**',OWN)\n  X = 2\n**\n"
      "P3 PROCEDURE\n  CODE\n  OMIT('**',MAINFLAG)\n  X = 3\n**\n";
  const std::string main = std::string("MAINFLAG EQUATE(1)\n") + kMain;
  EXPECT_EQ(measure_both_ways({{"APP.CLW", main}, {"A.CLW", module}}), 0U);
  EXPECT_EQ(joined_, 3U);  // the parts of P1, P2 and P3
  EXPECT_EQ(measure_both_ways({{"APP.CLW", main},
                               {"A.CLW", module + "  OMIT('**',TOP)\n  X = 4\n**\n  Y = 4\n"}}),
            1U);
  EXPECT_EQ(output_, " points 0\n0 3 0 N\n0 4 0 N\n0 5 0 N\n0 1 0 N");
}

}  // namespace
}  // namespace quantor
