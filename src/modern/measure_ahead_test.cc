// Where a long Windows-era module is cut into parts for its measuring.
#include "modern/measure_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantor {
namespace {

TEST(MeasurePartStarts, EachStartIsAProcedureHeaderDeliveredAsItStands) {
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
  EXPECT_EQ(measure_part_starts(text, 16), (std::vector<std::size_t>{114, 134}));
  EXPECT_TRUE(measure_part_starts(text, text.size() / 2 + 1).empty());
  EXPECT_TRUE(measure_part_starts(text, 0).empty());
}

}  // namespace
}  // namespace quantor
