// The text rules every layer relies on: field kinds, comparison, substring,
// search, alignment, trimming, upper-casing, the pictures and wraparound.
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace quantor::testing {
namespace {

using namespace std::string_view_literals;

TEST(NumberPicture, WidthsThreeToSixGroupPlainOrHash) {
  struct Case {
    std::int64_t value;
    int width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Width 5.
      {0, 5, "    0"},
      {999, 5, "  999"},
      {1234, 5, "1,234"},
      {12345, 5, "12345"},   // grouped form has 6 characters, plain digits fit
      {123456, 5, "#####"},  // neither fits
      {100000, 5, "#####"},
      {-1234, 5, "1,234"},  // the sign is dropped
      {-99999, 5, "99999"},
      // Width 4.
      {1000, 4, "1000"},
      {999, 4, " 999"},
      {10000, 4, "####"},
      {-5, 4, "   5"},
      // Width 3.
      {0, 3, "  0"},
      {999, 3, "999"},
      {1000, 3, "###"},
      // Width 6.
      {1234, 6, " 1,234"},
      {12345, 6, "12,345"},
      {123456, 6, "123456"},
      {999999, 6, "999999"},
      {1234567, 6, "######"},
      {std::numeric_limits<std::int32_t>::min(), 6, "######"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
    EXPECT_EQ(number_picture(c.value, c.width), c.expected);
  }
}

TEST(NumberText, SignAndDigitsWithoutFillOrSeparators) {
  EXPECT_EQ(number_text(0), "0");
  EXPECT_EQ(number_text(7), "7");
  EXPECT_EQ(number_text(-5), "-5");
  EXPECT_EQ(number_text(1234567), "1234567");
  EXPECT_EQ(number_text(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(GroupedNumber, ACommaBeforeEveryGroupOfThreeAtAnySize) {
  EXPECT_EQ(grouped_number(0), "0");
  EXPECT_EQ(grouped_number(999), "999");
  EXPECT_EQ(grouped_number(1000), "1,000");
  EXPECT_EQ(grouped_number(-123456), "-123,456");
  EXPECT_EQ(grouped_number(2147483647), "2,147,483,647");
  EXPECT_EQ(grouped_number(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(TimePicture, HundredthsShownAsHoursMinutesSeconds) {
  struct Case {
    std::int64_t value;
    std::string expected;
  };
  const std::vector<Case>
      cases =
          {
              {0, " 0:00:00"},       {1, " 0:00:00"},
              {100, " 0:00:00"},  // one hundredth is taken off before the seconds are cut
              {101, " 0:00:01"},     {523, " 0:00:05"},
              {6001, " 0:01:00"},    {360001, " 1:00:00"},
              {3600001, "10:00:00"}, {8640000, "23:59:59"},
              {8640001, " 0:00:00"},  // more than 24 hours
              {-360000, " 0:59:59"},  // the magnitude of a negative duration
              {-101, " 0:00:01"},
          };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(time_picture(c.value), c.expected);
  }
}

TEST(RealText, PlainDecimalWithoutTrailingZeros) {
  struct Case {
    double value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {3.0, "3"},
      {12.5, "12.5"},
      {0.0125, "0.0125"},
      {15.8375, "15.8375"},
      {0.0, "0"},
      {0.5, "0.5"},
      {100.0, "100"},
      {-2.25, "-2.25"},
      {-40.0, "-40"},
      // At most 14 significant digits, rounded.
      {1.0 / 3.0, "0.33333333333333"},
      {2.0 / 3.0, "0.66666666666667"},
      {123456789.123456789, "123456789.12346"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(real_text(c.value), c.expected);
  }
}

TEST(Compare, TrailingBlanksAndNulsIgnoredThenUnsignedBytes) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ABC   "sv, "ABC"sv, 0},  {"ABC\0\0"sv, "ABC"sv, 0}, {"ABC \0 \0"sv, "ABC"sv, 0},
      {"ABC"sv, "ABC\0 "sv, 0},  {""sv, "    "sv, 0},       {"\0"sv, ""sv, 0},
      {"AB"sv, "ABC"sv, -1},     {"ABC"sv, "AB"sv, 1},      {"abc"sv, "ABC"sv, 1},
      {"ABC"sv, "abc"sv, -1},    {" A"sv, "A"sv, -1},  // leading blanks count
      {"A\tB"sv, "A B"sv, -1},                         // TAB 0x09 is below the blank
      {"A\t"sv, "A"sv, 1},                             // a trailing TAB is not removed
      {"A\0B"sv, "A"sv, 1},                            // a NUL inside the text is an ordinary byte
      {"\x80"sv, "A"sv, 1},                            // bytes above 127 are larger than ASCII
      {"A\xFF"sv, "A\x01"sv, 1}, {"\xE9"sv, "\xC9"sv, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(visible(std::string(c.a)) + " vs " + visible(std::string(c.b)));
    EXPECT_EQ(compare(c.a, c.b), c.expected);
  }
}

TEST(IsBlank, EmptyBlanksAndNulsAreBlank) {
  EXPECT_TRUE(is_blank(""));
  EXPECT_TRUE(is_blank(std::string(256, ' ')));
  EXPECT_TRUE(is_blank(" \0 \0"sv));
  EXPECT_FALSE(is_blank("  X "));
  EXPECT_FALSE(is_blank("\t"));
}

TEST(BeginsWith, FirstCharactersOfTokenCompareEqualToKeyword) {
  struct Case {
    std::string_view token;
    std::string_view keyword;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"PROCEDURE", "PROCED", true}, {"PROCED", "PROCED", true},
      {"PROC", "PROCED", false},  // a shorter token never matches
      {"", "PROCED", false},         {"procedure", "PROCED", false},
      {"RECORDS", "RECORD", true},   {"XRECORD", "RECORD", false},
      {"END", "END ", true},  // the keyword's trailing blank is ignored by the comparison
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + " / " + std::string(c.keyword));
    EXPECT_EQ(begins_with(c.token, c.keyword), c.expected);
  }
}

TEST(Substring, StartAndLengthRules) {
  const std::string_view t = "ABCDEF";
  struct Case {
    int start;
    int length;
    std::string_view expected;
  };
  const std::vector<Case> cases = {
      {1, 3, "ABC"},    {0, 3, "ABC"},   // start 0 is start 1
      {3, 2, "CD"},     {5, 10, "EF"},   // at most the bytes remaining
      {1, 0, ""},       {7, 3, ""},      // start L + 1
      {100, 3, ""},                      // start beyond the end
      {-1, 1, "F"},     {-3, 2, "DE"},   // counted from the end
      {-10, 2, "AB"},                    // before the first byte: from byte 1
      {2, -1, "BCDEF"}, {-2, -5, "EF"},  // a negative length takes the rest
      {1, 65536, ""},                    // the length is an unsigned 16-bit count
      {1, 65538, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + " length " + std::to_string(c.length));
    EXPECT_EQ(substring(t, c.start, c.length), c.expected);
  }
  EXPECT_EQ(substring(t, 3), "CDEF");
  EXPECT_EQ(substring(t, -2), "EF");
  EXPECT_EQ(substring(t, 0), "ABCDEF");
  EXPECT_EQ(substring(t, 7), "");
}

TEST(Substring, NegativeLengthOnFullLineTakesPositionsToTheEnd) {
  std::string line(256, ' ');
  for (std::size_t i = 0; i < line.size(); ++i)
    line[i] = static_cast<char>('A' + i % 26);
  std::string_view part = substring(line, 10, -10);
  ASSERT_EQ(part.size(), 247u);  // positions 10 to 256
  EXPECT_EQ(part, std::string_view(line).substr(9));
}

TEST(Search, FirstPositionAtOrAfterStart) {
  const std::string blank_line(256, ' ');
  const std::string include_line = fixed_text("INCLUDE", 256);
  struct Case {
    std::string_view pattern;
    std::string_view t;
    int start;
    int expected;
  };
  const std::vector<Case> cases = {
      {"", "ABC", 1, 0},      // empty pattern
      {"A", "", 1, 0},        // empty text
      {"ABCD", "ABC", 1, 0},  // pattern longer than the text
      {" ", blank_line, 1, 1},
      {"E ", include_line, 1, 7},  // the blank tail is part of a fixed text
      {"  ", include_line, 200, 200},
      {"Z ", "ABZ ", 1, 3},
      {"Z ", "ABZ", 1, 0},  // a match must lie wholly inside
      {"A", "ABA", 0, 1},   // start 0 counts as 1
      {"A", "ABA", 2, 3},
      {"A", "ABA", 3, 3},
      {"A", "ABA", 4, 0},  // start beyond the length
      {"a", "ABA", 1, 0},  // case-sensitive
      {"BA", "ABA", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + std::string(c.pattern) + "' in '" + std::string(trim(c.t)) + "' from " +
                 std::to_string(c.start));
    EXPECT_EQ(search(c.pattern, c.t, c.start), c.expected);
  }
}

TEST(Alignment, LeftSkipsWhiteSpaceRightDropsTrailingBlanks) {
  EXPECT_EQ(left_align("  \tAB  ", 6), "AB    ");
  EXPECT_EQ(left_align(" \n\v\f\rAB", 2), "AB");
  EXPECT_EQ(left_align("  ABCDEF", 3), "ABC");
  EXPECT_EQ(left_align("   "sv, 2), "  ");
  EXPECT_EQ(left_align("\0AB"sv, 3), "\0AB"sv);  // NUL is not white space
  EXPECT_EQ(left_align("  AB"), "AB  ");         // keeps its own width

  EXPECT_EQ(right_align("AB  ", 5), "   AB");
  EXPECT_EQ(right_align(" AB", 3), " AB");      // leading blanks stay
  EXPECT_EQ(right_align(" ABCD  ", 3), " AB");  // longer: its first `width` bytes
  EXPECT_EQ(right_align("ABCDEF", 3), "ABC");
  EXPECT_EQ(right_align("", 3), "   ");
}

TEST(Trim, RemovesTrailingBlanksOnly) {
  EXPECT_EQ(trim("AB  "), "AB");
  EXPECT_EQ(trim("  AB"), "  AB");
  EXPECT_EQ(trim("    "), "");
  EXPECT_EQ(trim("AB\0 "sv), "AB\0"sv);  // a NUL stays
  EXPECT_EQ(trim("AB \0"sv), "AB \0"sv);
  EXPECT_EQ(trim("AB\t"), "AB\t");
}

TEST(Upper, OnlyLowerCaseAsciiLettersChange) {
  EXPECT_EQ(upper("abz{`@AZ09"), "ABZ{`@AZ09");
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const std::string result = upper(all);
  ASSERT_EQ(result.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const int expected = (b >= 'a' && b <= 'z') ? b - 32 : b;
    EXPECT_EQ(static_cast<unsigned char>(result[static_cast<std::size_t>(b)]), expected);
  }
}

// Texts are upper-cased a word at a time, the last bytes as a word again: every
// length, copied or in place, changes exactly its own bytes.
TEST(Upper, EveryLengthCopiedOrInPlaceChangesOnlyItsBytes) {
  const std::string source = "a1b2c3d4e5f6g7h8i9j0kLmNoPqRsTuV";
  for (std::size_t n = 0; n <= 20; ++n) {
    SCOPED_TRACE(n);
    std::string expected = source.substr(0, n) + std::string(4, '~');
    for (std::size_t i = 0; i < n; ++i) {
      if (expected[i] >= 'a' && expected[i] <= 'z')
        expected[i] = static_cast<char>(expected[i] - 32);
    }
    std::string copied(n + 4, '~');
    upper_copy(std::string_view(source).substr(0, n), copied.data());
    EXPECT_EQ(copied, expected);
    std::string in_place = source.substr(0, n) + std::string(4, '~');
    upper_in_place(in_place, n);
    EXPECT_EQ(in_place, expected);
  }
}

TEST(FieldKinds, FixedTextPadsOrCutsTerminatedTextCutsAtNulOrSizeMinusOne) {
  EXPECT_EQ(fixed_text("AB", 4), "AB  ");
  EXPECT_EQ(fixed_text("ABCDEF", 4), "ABCD");
  EXPECT_EQ(fixed_text("", 3), "   ");

  EXPECT_EQ(terminated_text("ABCDEF", 4), "ABC");
  EXPECT_EQ(terminated_text("ABC", 4), "ABC");
  EXPECT_EQ(terminated_text("AB\0CD"sv, 41), "AB");
  EXPECT_EQ(terminated_text("\0AB"sv, 41), "");
  EXPECT_EQ(terminated_text("AB  ", 41), "AB  ");  // trailing blanks are kept
  EXPECT_EQ(terminated_text(std::string(70, 'X'), 64), std::string(63, 'X'));
  EXPECT_EQ(terminated_text("ABCDEFG\0"sv, 5), "ABCD");
}

TEST(Wraparound, SixteenAndThirtyTwoBitTwosComplement) {
  EXPECT_EQ(wrap16(32767), 32767);
  EXPECT_EQ(wrap16(32768), -32768);
  EXPECT_EQ(wrap16(65535), -1);
  EXPECT_EQ(wrap16(65536), 0);
  EXPECT_EQ(wrap16(-32769), 32767);
  EXPECT_EQ(wrap32(2147483647LL), 2147483647);
  EXPECT_EQ(wrap32(2147483648LL), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(wrap32(4294967296LL), 0);
  EXPECT_EQ(wrap32(4294967297LL), 1);
  EXPECT_EQ(wrap32(-2147483649LL), 2147483647);

  std::int32_t total = std::numeric_limits<std::int32_t>::max();
  add32(total, 1);
  EXPECT_EQ(total, std::numeric_limits<std::int32_t>::min());
  add32(total, -1);
  EXPECT_EQ(total, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace quantor::testing

namespace quantor {
namespace {

// begins_with answers what the comparison rule answers for the token's first
// characters, for keywords with and without trailing blanks and NULs.
TEST(BeginsWith, AgreesWithTheComparisonRuleOnRandomTexts) {
  std::mt19937 random(11);
  static const char kAlphabet[] = "AB \0.";
  auto text = [&](std::size_t max) {
    std::string t;
    for (std::size_t n = random() % (max + 1); n > 0; --n)
      t += kAlphabet[random() % 5];
    return t;
  };
  for (int i = 0; i < 50000; ++i) {
    std::string token = text(8);
    std::string keyword = text(5);
    ASSERT_EQ(begins_with(token, keyword),
              compare(std::string_view(token).substr(0, keyword.size()), keyword) == 0)
        << ::testing::PrintToString(token) << " " << ::testing::PrintToString(keyword);
  }
}

}  // namespace
}  // namespace quantor
