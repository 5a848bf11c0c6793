// Runs with --csv: standard output holds the table alone, the message lines
// go to standard error, and the status is the run's.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

const std::string kProceduresHeader =
    "application,name,kind,module_number,module_file,status,status_text,lines,comment_lines,"
    "text_length,comment_length,comment_percentage,embedded_blocks,file_declarations,includes,"
    "routines,screen,report,generated\r\n";

// The plain run of the same application is the yardstick: the CSV run must give the same status,
// and its messages are counted against the text report.
TEST(CsvRun, TheTableAloneAndTheMessagesOnStandardError) {
  MemoryPlatform platform = small_application();
  RunResult text = run_in_memory({"MYAPP"}, platform);
  RunResult csv = run_in_memory({"MYAPP", "--csv"}, platform);
  EXPECT_EQ(csv.status, text.status);
  // Searching backwards from offset 0 can match only at offset 0, so this is a prefix test; the
  // rows after the header are not checked here.
  EXPECT_EQ(csv.output.rfind(kProceduresHeader, 0), 0u) << visible(csv.output);
  EXPECT_EQ(csv.output.find("QUANTOR"), std::string::npos);
  // The missing include's name holds byte 0xC9: in UTF-8 on standard error.
  EXPECT_TRUE(contains(csv.errors, "\xc3\x89")) << visible(csv.errors);
  // Each newline on standard error must pair with one "include not found" of the text run, so an
  // extra message or one split over two lines fails.
  EXPECT_EQ(count_of(csv.errors, "\n"), count_of(text.output, "include not found"));
  EXPECT_TRUE(text.errors.empty());
}

TEST(CsvRun, RunsThatMeasureNothingWriteTheHeaderAlone) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string errors;
  };
  MemoryPlatform platform;
  // The MAP sends UPDA to UPDATE.CLA, whose last line ends in a continuation mark with nothing
  // after it. That run starts measuring and then stops with status 6, yet no row may be written.
  platform.add_file("MYAPP.CLA", crlf("  PROGRAM\n  MAP\n    MODULE('UPDATE')\n"
                                      "      UPDA PROCEDURE\n    END\n  END\n  CODE\n  UPDA\n"));
  platform.add_file("UPDATE.CLA", crlf("  MEMBER('MYAPP')\nUPDA PROCEDURE\n  CODE\n  X = 1 |\n"));
  // The 66 blanks bring the 14 characters of "File Not Found" to 80.
  const std::vector<Case> cases = {
      {{"--csv", "MYAPP"}, 6, "unexpected error X = 1 |\nFatal error\n"},
      {{"--csv", "NOPE"}, 2, "NOPE.CLA:open=File Not Found" + std::string(66, ' ') + "\n"},
      {{"--csv", "/DEBUG", "MYAPP"}, 2, "Error - --csv cannot be used with /DEBUG.\n"},
      {{"--csv"}, 2, "Error - missing file name.\n"},
  };
  for (const Case& c : cases) {
    RunResult result = run_in_memory(c.words, platform);
    EXPECT_EQ(result.status, c.status) << c.words[1];
    EXPECT_EQ(result.output, kProceduresHeader) << c.words[1];
    EXPECT_TRUE(contains(result.errors, c.errors)) << visible(result.errors);
  }
}

// Here the table's header must not appear: the banner and the error both go to standard output,
// with CR LF, and standard error stays empty.
TEST(CsvRun, FormatsThatExcludeEachOtherAreRefusedAsText) {
  MemoryPlatform platform = small_application();
  // The message names --csv first even when --html was given first, and a repeated --csv is
  // refused although one of the two has a value.
  for (const auto& [words, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--csv", "--json", "MYAPP"}, "Error - --csv cannot be used with --json.\r\n"},
           {{"--html", "--csv=files", "MYAPP"}, "Error - --csv cannot be used with --html.\r\n"},
           {{"--csv=files", "--csv", "MYAPP"}, "Error - --csv can be given once.\r\n"}}) {
    RunResult result = run_in_memory(words, platform);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.output.rfind("QUANTOR ", 0) == 0 && ends_with(result.output, line))
        << visible(result.output);
    EXPECT_TRUE(result.errors.empty());
  }
}

}  // namespace
}  // namespace quantor::testing
