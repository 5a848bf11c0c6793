// A long module file is read in parts, each from a procedure header on; the
// parts are joined only where the reading before a part reaches its header as
// the part assumed, and the joined reading must be the reading in one go.
#include "scan/read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "model/run_state.h"
#include "test_support.h"
#include "text/error_state.h"
#include "text/memory_platform.h"

namespace quantor {
namespace {

using testing::crlf;

std::vector<std::size_t> starts_of(const std::string& bytes, std::size_t part_bytes) {
  MemoryPlatform platform;
  platform.add_file("M.CLA", bytes);
  TextFile file;
  ErrorState error;
  file.open("M.CLA", platform, error);
  EXPECT_EQ(error.code, kNoError);
  return part_starts(file, part_bytes);
}

TEST(PartStarts, EachStartIsAHeaderTheReaderDeliversAsItStands) {
  // With parts of 16 bytes the first start is looked for from byte 15 on.
  const std::string text =
      "MAIN PROCEDURE\n"  // 0: before the first part's end
      "  CODE\n"          // 15
      "Q PROCEDURE |\n"   // 22: continued, so not delivered as it stands
      "  Q2\n"            // 36: indented
      "R\tPROCEDURE\n"    // 41: a TAB is no plain line
      "s procedure\n"     // 53: a header in any letter case: the first start
      "  X = 1\n"         // 65
      "!T PROCEDURE\n"    // 73: a comment; the second start is looked for from 68 on
      "U PROCEDURE\n"     // 86: the second start
      "  Y = 2\n"         // 98
      "V PROCEDURE\n";    // 106: the third; less than two parts follow it
  EXPECT_EQ(starts_of(text, 16), (std::vector<std::size_t>{53, 86, 106}));
  // A file shorter than two parts is read in one go.
  EXPECT_TRUE(starts_of(text, text.size() / 2 + 1).empty());
  // Labels that are no headers, and INCLUDE or OMIT lines, start nothing.
  EXPECT_TRUE(starts_of("  CODE\n"
                        "X ROUTINE\n"
                        "INCLUDE('A') PROCEDURE\n"
                        "Y PROCEDURE OMIT('**')\n"
                        "  Z = 1\n",
                        8)
                  .empty());
}

// A file read as the worker threads read it: the reading inputs of a run
// whose MAP names `procedures`.
struct PartsFixture {
  MemoryPlatform platform;
  std::unordered_set<std::string> procedures;
  ReadingInputs inputs{platform, EffortWeights{1, 2, 7, 50, 7}, true, procedures};

  PartsFixture(const std::string& text, std::unordered_set<std::string> names)
      : procedures(std::move(names)) {
    platform.add_file("M.CLA", crlf(text));
  }

  // Part `part` of the file cut at `starts`.
  ReadingPart part(const std::vector<std::size_t>& starts, std::size_t part) {
    PartBounds bounds{part == 0 ? 0 : starts[part - 1], &starts, part > 0};
    return read_part(inputs, "M.CLA", bounds);
  }

  std::unique_ptr<ModuleReading> whole() { return read_module(inputs, "M.CLA"); }

  // Where line `line` (0-based) of the file starts.
  std::size_t line_start(const std::string& text, int line) {
    return crlf(text.substr(0, nth_line(text, line))).size();
  }
  static std::size_t nth_line(const std::string& text, int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i)
      at = text.find('\n', at) + 1;
    return at;
  }
};

void expect_same_mark(const ReadingMark& a, const ReadingMark& b) {
  EXPECT_EQ(a.output_end, b.output_end);
  EXPECT_EQ(a.messages_end, b.messages_end);
  EXPECT_EQ(a.effort_parts, b.effort_parts);
  EXPECT_EQ(a.generated, b.generated);
  EXPECT_EQ(a.source_file.position(), b.source_file.position());
  ASSERT_EQ(a.counted.has_value(), b.counted.has_value());
  if (!a.counted) return;
  EXPECT_EQ(a.counted->counters.line_count, b.counted->counters.line_count);
  EXPECT_EQ(a.counted->counters.comment_line_count, b.counted->counters.comment_line_count);
  EXPECT_EQ(a.counted->counters.embedded_block_count, b.counted->counters.embedded_block_count);
  EXPECT_EQ(a.counted->parts_added, b.counted->parts_added);
  EXPECT_EQ(a.counted->output_end, b.counted->output_end);
  EXPECT_EQ(a.counted->messages_end, b.counted->messages_end);
  EXPECT_EQ(a.counted->files.size(), b.counted->files.size());
}

void expect_same_reading(const ModuleReading& a, const ModuleReading& b) {
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(a.messages, b.messages);
  EXPECT_EQ(a.fatal, b.fatal);
  ASSERT_EQ(a.code_line.has_value(), b.code_line.has_value());
  if (a.code_line) expect_same_mark(*a.code_line, *b.code_line);
  ASSERT_EQ(a.headers.size(), b.headers.size());
  for (const auto& [name, mark] : a.headers) {
    SCOPED_TRACE(name);
    auto found = b.headers.find(name);
    ASSERT_NE(found, b.headers.end());
    expect_same_mark(mark, found->second);
  }
  expect_same_mark(a.end, b.end);
}

const std::string kModule =
    "  MEMBER('MYAPP')\n"
    "  CODE\n"
    "A PROCEDURE\n"
    "  INCLUDE('NOPE.INC')\n"  // a message and points before the part's start
    "  EMBED(X)\n"
    "  X = 1 ! SET X\n"
    "  ENDEMBED \n"
    "B PROCEDURE\n"  // line 7: where the second part starts
    "  Y = 2\n"
    "C PROCEDURE\n"
    "  Z = 3\n";

TEST(JoinPart, PartsThatMeetAsAssumedJoinIntoTheWholeReading) {
  PartsFixture f(kModule, {"A", "B", "C"});
  std::vector<std::size_t> starts{f.line_start(kModule, 7)};
  ReadingPart first = f.part(starts, 0);
  ReadingPart second = f.part(starts, 1);
  ASSERT_TRUE(first.reading && second.reading);
  EXPECT_EQ(first.stopped_at, 0U);  // reached the start of part 1
  EXPECT_FALSE(second.stopped_at);  // read to the end of the file
  ASSERT_TRUE(join_part(*first.reading, *second.reading));
  expect_same_reading(*first.reading, *f.whole());
}

TEST(JoinPart, PartsDoNotJoinWhereTheReadingBeforeDiffers) {
  struct Case {
    const char* what;
    std::string text;
    int start_line;
  };
  const Case cases[] = {
      {"the first CODE line comes after the part's start",
       "A PROCEDURE\n  X = 1\nB PROCEDURE\n  CODE\n", 2},
      {"a procedure of the part was met before it",
       "  CODE\nA PROCEDURE\n  X = 1\nB PROCEDURE\n  Y = 2\nA PROCEDURE\n  Z = 3\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartsFixture f(c.text, {"A", "B"});
    std::vector<std::size_t> starts{f.line_start(c.text, c.start_line)};
    ReadingPart first = f.part(starts, 0);
    ReadingPart second = f.part(starts, 1);
    ASSERT_TRUE(first.reading && second.reading);
    EXPECT_EQ(first.stopped_at, 0U);
    EXPECT_FALSE(join_part(*first.reading, *second.reading));
  }
}

TEST(JoinPart, AReadingDoesNotStopAtAStartItReachesOtherwiseThanAssumed) {
  struct Case {
    const char* what;
    std::string text;
    int start_line;
  };
  const Case cases[] = {
      {"the start lies in an omitted block",
       "  CODE\nA PROCEDURE\n  OMIT('**')\nB PROCEDURE\n**\n  X = 1\n", 3},
      {"the read that delivers the start opens an empty include file first",
       "  CODE\nA PROCEDURE\n  INCLUDE('EMPTY.INC')\nB PROCEDURE\n  X = 1\n", 3},
      {"the start lies in a FILE declaration",
       "  CODE\nA PROCEDURE\nF FILE,DRIVER('X')\nB PROCEDURE\n  .\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartsFixture f(c.text, {"A", "B"});
    f.platform.add_file("EMPTY.INC", "");
    std::vector<std::size_t> starts{f.line_start(c.text, c.start_line)};
    ReadingPart first = f.part(starts, 0);
    ASSERT_TRUE(first.reading);
    EXPECT_FALSE(first.stopped_at);  // read on to the end of the file
    expect_same_reading(*first.reading, *f.whole());
  }
}

TEST(ReadAhead, ReadingsMadeInPartsAreTheReadingsInOneGo) {
  // Parts of 8 bytes: every header starts a part; those of the second file do
  // not join (its first CODE line comes last), so it is read again in one go,
  // and only that one. Whether a worker or the taking thread makes a part
  // depends on timing; either way the reading must be the reading in one go.
  const std::string joined = kModule;
  const std::string not_joined =
      "A PROCEDURE\n  X = 1\nB PROCEDURE\n  Y = 2\nC PROCEDURE\n  CODE\n";
  MemoryPlatform platform;
  platform.add_file("J.CLA", crlf(joined));
  platform.add_file("N.CLA", crlf(not_joined));
  std::unordered_set<std::string> procedures{"A", "B", "C"};
  ReadingInputs inputs{platform, EffortWeights{1, 2, 7, 50, 7}, true, procedures};
  ReadAhead ahead(inputs, {"J.CLA", "N.CLA", "NONE.CLA"}, 3, 8);
  for (const char* name : {"N.CLA", "J.CLA"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ModuleReading> made = ahead.take(name);
    ASSERT_TRUE(made);
    expect_same_reading(*made, *read_module(inputs, name));
    EXPECT_EQ(ahead.read_again(), 1U);
  }
  EXPECT_FALSE(ahead.take("NONE.CLA"));   // does not open
  EXPECT_FALSE(ahead.take("J.CLA"));      // handed over already
  EXPECT_FALSE(ahead.take("OTHER.CLA"));  // not in the list
}

}  // namespace
}  // namespace quantor
