/*
 * Feeds small source texts to the reader through a scan fixture and compares the lines that come
 * out, and where they matter the include flag, generated flag, effort points and console text. A
 * test adds its files, opens one, then either collects the lines in one go or calls next_line()
 * itself when it must look at the state between lines. File names are added in upper case because
 * the reader upper-cases a line before it takes an include name from it.
 */
#include "scan/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "scan_fixture.h"
#include "text/console.h"

namespace quantor {
namespace {

using Lines = std::vector<std::string>;

TEST(SourceReader, JoinsContinuedLinesKeepingTheFirstIndentation) {
  testing::ScanFixture f;
  // Blanks before a bar are dropped and one blank is put between the pieces, so the indentation of
  // the second and third lines is lost while that of the first stays.
  f.add("A.CLA",
        "  Message('Press a key', |\n"
        "     'Help')|\n"
        "     ! done\n"
        "next\n");
  f.open("A.CLA");
  EXPECT_EQ(f.delivered_lines(), (Lines{"  MESSAGE('PRESS A KEY', 'HELP') ! DONE", "NEXT"}));
}

TEST(SourceReader, JoinsALineEndingInABarInsideAComment) {
  testing::ScanFixture f;
  // Joining comes before the test for a comment, so a bar continues a comment line too.
  f.add("A.CLA", "  ! note |\n  more\n");
  f.open("A.CLA");
  EXPECT_EQ(f.delivered_lines(), (Lines{"  ! NOTE MORE"}));
}

TEST(SourceReader, FollowsAnIncludeAndMarksItsFirstLine) {
  testing::ScanFixture f;
  f.add("A.CLA", "one\n  include('b.inc')\ntwo\n");
  f.add("B.INC", "b1\nb2\n");
  f.open("A.CLA");
  std::vector<std::pair<std::string, char>> seen;
  // The flag belongs to the line just delivered: "O" turns into "Y" at the start of the next call,
  // and goes blank in the call that finds the include file used up and reads "TWO".
  for (;;) {
    next_line(f.state);
    if (f.state.reader.at_end_of_input()) break;
    seen.emplace_back(trim(f.state.reader.current_line), f.state.reader.include_flag);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, char>>{
                      {"ONE", ' '}, {"B1", 'O'}, {"B2", 'Y'}, {"TWO", ' '}}));
  EXPECT_EQ(f.state.effort_points, 7);
  EXPECT_EQ(f.console.text(), "");
}

TEST(SourceReader, IncludeFailuresAndSkippedNames) {
  struct Case {
    std::string include_line;
    std::string message;  // written to the console
    int effort;
  };
  // The search for the closing quote starts at position 11, one past the first character of the
  // name. For INCLUDE('') that misses the quote at position 10, so the name becomes "')" and an
  // open is tried. A blank name and the two EQU names are turned away before the open, hence no
  // effort points.
  const std::vector<Case> cases = {
      {"INCLUDE('NOFILE.INC')", "include not found = NOFILE.INC\r\n", 7},
      {"  INCLUDE('   ')", "bad include name INCLUDE('   ')\r\n", 0},
      {"INCLUDE('')", "include not found = ')\r\n", 7},
      {"INCLUDE('KEYCODES.EQU')", "", 0},
      {"INCLUDE('ERRORS.EQU')", "", 0},
      {"INCLUDE('NOQUOTE", "include not found = NOQUOTE\r\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.include_line);
    testing::ScanFixture f;
    f.add("A.CLA", c.include_line + "\nafter\n");
    f.open("A.CLA");
    EXPECT_EQ(f.delivered_lines(), (Lines{"AFTER"}));
    EXPECT_EQ(f.console.text(), c.message);
    EXPECT_EQ(f.state.effort_points, c.effort);
  }
}

TEST(SourceReader, UnrecognisedIncludeFormsAreOrdinaryLines) {
  testing::ScanFixture f;
  // The statement counts only when "INCLUDE(" comes first after the leading blanks, with no blank
  // before the parenthesis. B.INC exists, so following either line would show up as "B1" and as
  // effort points.
  f.add("A.CLA", "X INCLUDE('B.INC')\nINCLUDE ('B.INC')\n");
  f.add("B.INC", "b1\n");
  f.open("A.CLA");
  EXPECT_EQ(f.delivered_lines(), (Lines{"X INCLUDE('B.INC')", "INCLUDE ('B.INC')"}));
  EXPECT_EQ(f.state.effort_points, 0);
}

TEST(SourceReader, SecondOfTwoConsecutiveIncludesIsDelivered) {
  testing::ScanFixture f;
  f.add("A.CLA", "INCLUDE('B.INC')\nINCLUDE('C.INC')\nend\n");
  // C.INC is there to be found, so "C1" would appear if the second INCLUDE were followed.
  f.add("C.INC", "c1\n");
  f.open("A.CLA");
  // B.INC is missing; the line after its INCLUDE is not examined for INCLUDE again.
  EXPECT_EQ(f.delivered_lines(), (Lines{"INCLUDE('C.INC')", "END"}));
  EXPECT_EQ(f.console.text(), "include not found = B.INC\r\n");
}

TEST(SourceReader, IncludesDoNotNest) {
  testing::ScanFixture f;
  f.add("A.CLA", "INCLUDE('B.INC')\nlast\n");
  f.add("B.INC", "b1\nINCLUDE('C.INC')\nb3\n");
  // C.INC exists, yet it is reported as not found: the reader has one include file, still busy
  // with B.INC, and the second open ends in an error. Reading then goes on in B.INC, and the
  // failed attempt is weighted as well, 7 + 7 = 14.
  f.add("C.INC", "c1\n");
  f.open("A.CLA");
  EXPECT_EQ(f.delivered_lines(), (Lines{"B1", "B3", "LAST"}));
  EXPECT_EQ(f.console.text(), "include not found = C.INC\r\n");
  EXPECT_EQ(f.state.effort_points, 14);
}

TEST(SourceReader, EmptyIncludeFileIsWeightedButNeverFlagged) {
  testing::ScanFixture f;
  f.add("A.CLA", "INCLUDE('B.INC')\nafter\n");
  // The open succeeds and sets the flag to "O", but the first read finds no line, closes the file,
  // blanks the flag and takes "AFTER" from the source file within the same call.
  f.add("B.INC", "");
  f.open("A.CLA");
  next_line(f.state);
  EXPECT_EQ(trim(f.state.reader.current_line), "AFTER");
  EXPECT_EQ(f.state.reader.include_flag, ' ');
  EXPECT_EQ(f.state.effort_points, 7);
}

TEST(SourceReader, SkipsOmittedBlocksAndNoticesTheGeneratedMarker) {
  struct Case {
    std::string text;
    Lines lines;
    char generated;
  };
  // The marker is looked for in the lines read after the OMIT line, before the terminator is
  // tested. So it counts on the terminator's own line but not on the line with the OMIT itself.
  // Text in front of an OMIT is lost with its line, as "X = 1 ;" shows.
  const std::vector<Case> cases = {
      {"a\n  OMIT('**')\nhidden\n** end\nb\n", {"A", "** END", "B"}, ' '},
      {"OMIT('**') !GENERATED PROCEDURE\nx\n**\n", {"**"}, ' '},
      {"OMIT('**')\n!GENERATED PROCEDURE\n**\n", {"**"}, 'Y'},
      {"OMIT('**')\n** !GENERATED PROCEDURE\n", {"** !GENERATED PROCEDURE"}, 'Y'},
      {"  ! OMIT('**')\nx\n", {"  ! OMIT('**')", "X"}, ' '},
      {"X = 1 ; OMIT('@@')\nskipped\n@@\n", {"@@"}, ' '},
      // No terminator before the end: the rest of the file is skipped.
      {"a\nOMIT('**END**')\n!GENERATED PROCEDURE\nrest\n", {"A"}, 'Y'},
      // A terminator of no characters is never found.
      {"OMIT('')\nx\ny\n", {}, ' '},
      // An INCLUDE inside the block is not followed.
      {"OMIT('**')\nINCLUDE('B.INC')\n**\n", {"**"}, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ScanFixture f;
    f.add("A.CLA", c.text);
    f.add("B.INC", "b1\n");
    f.open("A.CLA");
    EXPECT_EQ(f.delivered_lines(), c.lines);
    EXPECT_EQ(f.state.reader.generated_flag, c.generated);
    // Stays 0 even for the block with an INCLUDE, since skipped lines are joined but not checked
    // for includes.
    EXPECT_EQ(f.state.effort_points, 0);
  }
}

TEST(SourceReader, ContinuedLineCutByTheEndOfTheFileIsAFatalStop) {
  testing::ScanFixture f;
  f.add("A.CLA", "first\n    X = 1 + |\n");
  f.open("A.CLA");
  next_line(f.state);
  try {
    next_line(f.state);
    FAIL() << "no fatal stop";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.status, 6);
  }
  // At the end of input the record still holds the last line read, which is how the message can
  // quote the unfinished line.
  EXPECT_EQ(f.console.text(), "unexpected error X = 1 + |\r\nFatal error");
}

TEST(SourceReader, EndOfInputSetsTheFlagAndClosesTheFile) {
  testing::ScanFixture f;
  // The last line has no line end and must still be delivered.
  f.add("A.CLA", "only");
  f.open("A.CLA");
  next_line(f.state);
  EXPECT_EQ(trim(f.state.reader.current_line), "ONLY");
  EXPECT_EQ(f.state.reader.end_of_input_flag, ' ');
  next_line(f.state);
  EXPECT_EQ(f.state.reader.end_of_input_flag, 'E');
  EXPECT_FALSE(f.state.reader.source_file.is_open());
  // The old text stays in the record, so a caller has to test the flag and not the line to notice
  // the end.
  EXPECT_EQ(trim(f.state.reader.current_line), "ONLY");
}

TEST(SourceReader, ClosingTheSourceFileClosesAnOpenInclude) {
  testing::ScanFixture f;
  f.add("A.CLA", "INCLUDE('B.INC')\n");
  f.add("B.INC", "b1\nb2\n");
  f.add("C.CLA", "c1\n");
  f.open("A.CLA");
  // Leaves B.INC open with "b2" unread. If the flag survived the close, the scan of C.CLA would
  // begin with that line.
  next_line(f.state);
  EXPECT_EQ(f.state.reader.include_flag, 'O');
  close_source_file(f.state);
  EXPECT_EQ(f.state.reader.include_flag, ' ');
  f.open("C.CLA");
  EXPECT_EQ(f.delivered_lines(), (Lines{"C1"}));
}

}  // namespace
}  // namespace quantor
