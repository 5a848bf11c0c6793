#include "scan/normaliser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan_fixture.h"
#include "text/text.h"

namespace quantor {
namespace {

struct CutCase {
  std::string line;
  std::string label;  // without its blank padding
  std::vector<std::string> tokens;
};

std::vector<std::string> tokens_of(const NormalisedLine& cut) {
  std::vector<std::string> tokens;
  for (int i = 0; i < cut.count; ++i)
    tokens.push_back(cut.tokens[static_cast<std::size_t>(i)]);
  return tokens;
}

TEST(Normaliser, CutsTheExampleLines) {
  const std::vector<CutCase> cases = {
      {"MYPROC PROCEDURE", "MYPROC", {"PROCEDURE"}},
      {"  CODE", "", {"CODE"}},
      {"  X = Y + 1   ! ADD ONE",
       "",
       {"X", "=", "Y", "+", "1", "!", "ADD ONE" + std::string(33, ' ')}},
      {"CUSTFILE FILE,DRIVER('ASCII'),PRE(CUS)", "CUSTFILE", {"FILE,DRIVER('ASCII'),PRE(CUS)"}},
      {"  MODULE('UPDATE.CLA')", "", {"MODULE('UPDATE", ".", "CLA')"}},
      {"! SHOW THE MENU", "", {"!", "SHOW", "THE", "MENU"}},
      {"  END.", "", {"END", "."}},
      {"  A=1;B=2", "", {"A", "=", "1", ";", "B", "=", "2" + std::string(39, ' ')}},
      {"  A B C D E F=G H", "", {"A", "B", "C", "D", "E", "F", "=G H" + std::string(36, ' ')}},
      {"", "", {" "}},
      {"ENDLABEL", "ENDLABEL", {" "}},
      // Two separators in a row, quotes that protect nothing.
      {"  A..B", "", {"A", ".", ".", "B"}},
      {"  'A.B'", "", {"'A", ".", "B'"}},
      // A TAB given directly does not separate; leading TABs are removed.
      {" \tA\tB C", "", {"A\tB", "C"}},
      // A NUL is a separator; at the front it yields an empty token.
      {std::string("  A\0B", 5), "", {"A", "", "B"}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.line);
    NormalisedLine cut = cut_line(fixed_text(c.line, 256));
    EXPECT_EQ(cut.label, fixed_text(c.label, 40));
    EXPECT_EQ(tokens_of(cut), c.tokens);
    for (std::size_t slot = static_cast<std::size_t>(cut.count); slot < 16; ++slot) {
      EXPECT_TRUE(cut.tokens[slot].empty()) << "slot " << slot + 1;
    }
  }
}

TEST(Normaliser, CutsWordsAndLabelsLongerThanFortyCharacters) {
  std::string long_word(50, 'W');
  NormalisedLine cut = cut_line(fixed_text(std::string(45, 'L') + " " + long_word, 256));
  EXPECT_EQ(cut.label, std::string(40, 'L'));
  ASSERT_EQ(cut.count, 1);
  EXPECT_EQ(cut.tokens[0], std::string(40, 'W'));
}

TEST(Normaliser, SeventhTokenStartsWithTheSeparatorThatEndedTheSixth) {
  NormalisedLine cut = cut_line(fixed_text("  A B C D E F. G", 256));
  ASSERT_EQ(cut.count, 7);
  EXPECT_EQ(cut.tokens[5], "F");
  EXPECT_EQ(trim(cut.tokens[6]), ". G");
}

TEST(Normaliser, LineWithoutBlankKeepsItsLabelCharactersInTheTokens) {
  // With no blank at all the label is the first 40 characters and the work
  // copy is the whole line.
  std::string line(256, 'X');
  line.replace(0, 5, "ABC=D");
  NormalisedLine cut = cut_line(line);
  EXPECT_EQ(cut.label, fixed_text(line, 40));
  ASSERT_GE(cut.count, 3);
  EXPECT_EQ(cut.tokens[0], "ABC");
  EXPECT_EQ(cut.tokens[1], "=");
}

TEST(Normaliser, TraceBlockShowsLabelCountAndTokens) {
  EXPECT_EQ(trace_block(cut_line(fixed_text("MYPROC PROCEDURE", 256))),
            "MYPROC 1={PROCEDURE} \r\n----ask\r\n");
  EXPECT_EQ(trace_block(cut_line(fixed_text("  X = Y", 256))), " 3={X} {=} {Y} \r\n----ask\r\n");
  EXPECT_EQ(trace_block(cut_line(fixed_text("ENDLABEL", 256))), "ENDLABEL 1={} \r\n----ask\r\n");
  EXPECT_EQ(trace_block(cut_line(fixed_text("  X = Y + 1   ! ADD ONE", 256))),
            " 7={X} {=} {Y} {+} {1} {!} {ADD ONE} \r\n----ask\r\n");
}

TEST(Normaliser, TraceModeWritesTheBlockAndPausesOncePerLine) {
  testing::ScanFixture f;
  f.state.current_line = fixed_text("LBL ROUTINE", 256);
  normalise_line(f.state);
  EXPECT_EQ(f.console.text(), "");
  EXPECT_EQ(trim(f.state.label), "LBL");
  EXPECT_EQ(f.state.token(1), "ROUTINE");

  f.state.trace_flag = 1;
  f.platform.script_keys({Key::kOther, Key::kOther});
  normalise_line(f.state);
  normalise_line(f.state);
  EXPECT_EQ(f.console.text(), "LBL 1={ROUTINE} \r\n----ask\r\nLBL 1={ROUTINE} \r\n----ask\r\n");
  EXPECT_EQ(f.platform.keys_read(), 2);
}

}  // namespace
}  // namespace quantor
