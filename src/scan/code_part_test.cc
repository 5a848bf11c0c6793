/*
 * Checks the quote and comment rules of the line helpers with small tables of lines and expected
 * positions. Positions count from 0, and npos stands for not found.
 */
#include "scan/code_part.h"

#include <gtest/gtest.h>

#include <string>

namespace quantor {
namespace {

TEST(CodePart, EndsAtTheFirstBangOutsideLiterals) {
  struct Case {
    std::string line;
    std::size_t length;
  };
  // The bang at 11 in the first line is quoted, so the code ends at 15. The doubled quote in the
  // fourth closes and reopens the literal, which keeps the bang at 10 inside and ends the code at
  // 13.
  const Case cases[] = {
      {"MESSAGE('HI!') ! X", 15},
      {"  X = 1", 7},
      {"! BANNER |", 0},
      {"A = 'IT''S!' ! DOUBLED QUOTES", 13},
      {"A = 'UNCLOSED ! STILL INSIDE", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(code_part_length(c.line), c.length);
  }
}

TEST(CodePart, OnlyABarOutsideLiteralsAndCommentsContinues) {
  struct Case {
    std::string line;
    std::size_t bar;
  };
  constexpr std::size_t kNone = std::string::npos;
  const Case cases[] = {
      {"  MESSAGE('A' & |", 16},
      {"  MESSAGE('A' & |   ! THE FIRST PART", 16},
      {"  X = 'A|'", kNone},     // inside a literal
      {"!|  BANNER  |", kNone},  // inside a comment
      {"  X = 1 ! NOT | CONTINUED", kNone},
      {"  X = 'OPEN |", kNone},  // the literal runs to the end of the line
      {"|", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(continuation_bar(c.line), c.bar);
  }
}

TEST(CodePart, WordsAreFoundOutsideLiteralsAndComments) {
  EXPECT_EQ(find_in_code("  OMIT('**')", "OMIT("), 2U);
  // The first OMIT( at 7 is quoted and skipped; the quoted bang after the second does not end the
  // code part.
  EXPECT_EQ(find_in_code("  X = 'OMIT(' ; OMIT('!')", "OMIT("), 16U);
  EXPECT_EQ(find_in_code("  X = 1 ! OMIT('**')", "OMIT("), std::string::npos);
  EXPECT_EQ(find_in_code("  MESSAGE('OMIT(')", "OMIT("), std::string::npos);
  EXPECT_EQ(blank_free("  INCLUDE('A.INC') , ONCE"), "INCLUDE('A.INC'),ONCE");
}

}  // namespace
}  // namespace quantor
