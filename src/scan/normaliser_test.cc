/*
 * Checks how a 256-character source line is cut into a 40-character label and up to seven tokens,
 * first on fixed examples and then on random lines. The examples are padded by fixed_text and go
 * to cut_line, or through normalise_line where the reader state and the trace output matter. For
 * the random lines literal_cut is the slow reference: its label, count and tokens must equal those
 * of cut_line, and its first token decides what cuts_to_comment must answer.
 */
#include "scan/normaliser.h"

#include <gtest/gtest.h>

#include <random>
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

// Copies the used slots only; the example test checks separately that the slots from count on are
// empty.
std::vector<std::string> tokens_of(const NormalisedLine& cut) {
  std::vector<std::string> tokens;
  for (int i = 0; i < cut.count; ++i)
    tokens.push_back(cut.tokens[static_cast<std::size_t>(i)]);
  return tokens;
}

TEST(Normaliser, CutsTheExampleLines) {
  // A seventh token is the raw rest of the line, 40 characters with its padding: "ADD ONE" has 7
  // characters, so 33 blanks follow. Earlier tokens end at a separator and carry no padding. A
  // line with nothing after its label still yields one token, a single blank.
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
  // The 5 surplus label characters and the 10 surplus word characters are dropped and do not spill
  // into a further token, so the count stays 1.
  NormalisedLine cut = cut_line(fixed_text(std::string(45, 'L') + " " + long_word, 256));
  EXPECT_EQ(cut.label, std::string(40, 'L'));
  ASSERT_EQ(cut.count, 1);
  EXPECT_EQ(cut.tokens[0], std::string(40, 'W'));
}

TEST(Normaliser, SeventhTokenStartsWithTheSeparatorThatEndedTheSixth) {
  // Once F is cut, six tokens are out, so the point is no longer split off alone but stays at the
  // front of the rest.
  NormalisedLine cut = cut_line(fixed_text("  A B C D E F. G", 256));
  ASSERT_EQ(cut.count, 7);
  EXPECT_EQ(cut.tokens[5], "F");
  EXPECT_EQ(trim(cut.tokens[6]), ". G");
}

TEST(Normaliser, LineWithoutBlankKeepsItsLabelCharactersInTheTokens) {
  // With no blank at all the label is the first 40 characters and the work
  // copy is the whole line.
  std::string line(256, 'X');
  // The first separator is now at position 3, which makes ABC and = the first two tokens although
  // the label holds the same characters.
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
  // The lone blank token counts as 1 but is shown trimmed, as {}; the padded seventh token below
  // is trimmed likewise.
  EXPECT_EQ(trace_block(cut_line(fixed_text("ENDLABEL", 256))), "ENDLABEL 1={} \r\n----ask\r\n");
  EXPECT_EQ(trace_block(cut_line(fixed_text("  X = Y + 1   ! ADD ONE", 256))),
            " 7={X} {=} {Y} {+} {1} {!} {ADD ONE} \r\n----ask\r\n");
}

TEST(Normaliser, TraceModeWritesTheBlockAndPausesOncePerLine) {
  testing::ScanFixture f;
  f.state.reader.current_line = fixed_text("LBL ROUTINE", 256);
  normalise_line(f.state);
  EXPECT_EQ(f.console.text(), "");
  EXPECT_EQ(trim(f.state.reader.label), "LBL");
  EXPECT_EQ(f.state.token(1), "ROUTINE");

  f.state.options.trace = true;
  // Each traced line waits for one key, so two calls need two. The current line is not changed by
  // normalising, hence the same block twice.
  f.platform.script_keys({Key::kOther, Key::kOther});
  normalise_line(f.state);
  normalise_line(f.state);
  EXPECT_EQ(f.console.text(), "LBL 1={ROUTINE} \r\n----ask\r\nLBL 1={ROUTINE} \r\n----ask\r\n");
  EXPECT_EQ(f.platform.keys_read(), 2);
}

}  // namespace
}  // namespace quantor

namespace quantor {
namespace {

// The cutting rules followed step by step on a 256-character work copy, as
// they are stated: the fast cut_line must give exactly what they give.
NormalisedLine literal_cut(std::string_view text) {
  // A TAB is no blank here, so it stays inside a word; only skip_white_space removes it, at the
  // front.
  auto blank_char = [](char c) { return c == ' ' || c == '\0'; };
  auto separator = [&](char c) {
    return blank_char(c) || c == '=' || c == '!' || c == ';' || c == '.';
  };
  auto work_copy = [](std::string_view t) {
    // At most 255 characters are kept, so the last of the 256 is a blank. The search below relies
    // on it: it has no bounds check and must meet a separator.
    return fixed_text(skip_white_space(t).substr(0, 255), 256);
  };
  NormalisedLine out;
  std::string work;
  if (text.empty() || blank_char(text[0]) || text[0] == '!') {
    work = work_copy(text);
  } else {
    // The label ends at a space only, not at other separators: "ABC=D E" has the label ABC=D.
    std::size_t blank = text.find(' ');
    out.label = fixed_text(text.substr(0, blank), 40);
    work = work_copy(blank == std::string_view::npos ? text : text.substr(blank));
  }
  std::size_t p = 0;
  for (;;) {
    if (!separator(work[p])) {
      ++p;
      continue;
    }
    // A separator at the front becomes a token of its own; otherwise the word before it is cut and
    // the separator stays for the next round. "X=Y" gives X, then =, then Y.
    std::size_t cut = p == 0 ? 1 : p;
    out.tokens[static_cast<std::size_t>(out.count++)] = terminated_text(work.substr(0, cut), 41);
    work = fixed_text(skip_white_space(std::string_view(work).substr(cut)), 256);
    p = 0;
    // Testing for a blank rest only after a cut is what gives an empty line its one blank token.
    if (out.count == 6 || is_blank(work)) break;
  }
  if (!is_blank(work)) {
    out.tokens[static_cast<std::size_t>(out.count++)] = terminated_text(work.substr(0, 40), 41);
  }
  return out;
}

TEST(Normaliser, FastCutEqualsTheStepByStepRules) {
  std::mt19937 random(7);
  static const char kAlphabet[] = "AB1 =!;.\t'(),\0\r\n\x0b\x0c|";
  // The explicit length keeps the NUL inside the alphabet and drops just the closing one; building
  // from the bare pointer would stop at the first NUL.
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    std::size_t length = random() % 257;
    for (std::size_t k = 0; k < length; ++k) {
      // Mostly letters, so that words longer than 40 characters occur too.
      line += random() % 3 ? 'W' : alphabet[random() % alphabet.size()];
    }
    line = fixed_text(line, 256);
    NormalisedLine fast = cut_line(line);
    NormalisedLine literal = literal_cut(line);
    ASSERT_EQ(fast.label, literal.label) << testing::visible(line);
    ASSERT_EQ(fast.count, literal.count) << testing::visible(line);
    ASSERT_EQ(fast.tokens, literal.tokens) << testing::visible(line);
  }
}

// The comment test without a cut gives what the cut's token 1 tells, on the
// lines of the rules' cut with "!" in every place it can take.
TEST(Normaliser, ACommentLineIsOneWhoseTokenOneIsABang) {
  std::mt19937 random(11);
  // The doubled ! makes it two of the nine characters, so comment lines turn up often.
  static const char kAlphabet[] = "A!! \t=;.\0";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  int comments = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    std::size_t length = random() % 60;
    for (std::size_t k = 0; k < length; ++k)
      line += alphabet[random() % alphabet.size()];
    line = fixed_text(line, 256);
    // A label does not prevent a comment: "A !" has token 1 "!", while in "A!" the mark belongs to
    // the label and token 1 is a blank.
    const bool comment = literal_cut(line).tokens[0] == "!";
    comments += comment;
    ASSERT_EQ(cuts_to_comment(line), comment) << testing::visible(line);
  }
  EXPECT_GT(comments, 1000);  // both answers were tried often
}

}  // namespace
}  // namespace quantor
