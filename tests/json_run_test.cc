// The command line's "--" options and the JSON run, in memory: where the
// options may stand, the usage errors, and what a JSON run writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "driver/run.h"
#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

// Runs quantor's command line against a MemoryPlatform and checks the two things a run returns,
// its exit status and its output. Where two runs are compared, as words in another order or as a
// text and a JSON run, each gets a platform of its own, so neither can see what the other did to
// it. The statuses met are 0, 2 for a usage error or a missing main file, and 6 for a fatal stop.
// Expected pieces of the document include its indentation and line ends, so a change of layout or
// member order fails here too. The banner is shared by the text expectations.
const std::string kBanner = banner();

TEST(LongOptions, StandAnywhereAndLeaveTheSameRun) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> same_as;
  };
  // Besides order, the pairs fix precedence: a repeated --json changes nothing, and help or
  // version wins over both a file name and --json, so the answer is then plain text and no
  // document.
  const std::vector<Case> cases = {
      {{"--json", "MYAPP"}, {"MYAPP", "--json"}},
      {{"--json", "MYAPP", "--json"}, {"MYAPP", "--json"}},
      {{"--", "MYAPP"}, {"MYAPP"}},
      {{"MYAPP", "--version"}, {"--version"}},
      {{"MYAPP", "--help"}, {"--help"}},
      {{"--json", "-h"}, {"-h"}},
      {{"--json", "/?"}, {"--help"}},
      {{"--json", "MYAPP", "--version"}, {"--version"}},
  };
  for (const Case& c : cases) {
    MemoryPlatform a = small_application();
    MemoryPlatform b = small_application();
    RunResult first = run_in_memory(c.words, a);
    RunResult second = run_in_memory(c.same_as, b);
    EXPECT_EQ(first.status, second.status) << c.words.front();
    EXPECT_EQ(visible(first.output), visible(second.output)) << c.words.front();
  }
}

TEST(LongOptions, HelpAndVersionTexts) {
  // No file is added, so status 0 with MYAPP among the words shows that help and version need no
  // main file.
  MemoryPlatform platform;
  RunResult help = run_in_memory({"MYAPP", "--help"}, platform);
  EXPECT_EQ(help.status, 0);
  // With a start position of 0, rfind can match only at the beginning, so a result of 0 means that
  // the output starts with this text.
  EXPECT_EQ(
      help.output.rfind(
          kBanner + "Usage: quantor NAME [/DEBUG] [--json | --html | --csv[=TABLE]] [--modern]\r\n",
          0),
      0u);
  // The spaces around the last entry matter: a bare "--" would already be found inside "--json".
  for (const char* option : {"/DEBUG", "--json", "--html", "--csv[=TABLE]", "--modern",
                             "--help, -h, /?", "--version", "  --  "}) {
    EXPECT_TRUE(contains(help.output, option)) << option;
  }
  RunResult version = run_in_memory({"MYAPP", "--version"}, platform);
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, so a version run writes no banner.
  EXPECT_EQ(version.output, std::string("quantor ") + QUANTOR_VERSION + "\r\n");
}

TEST(LongOptions, WordsAfterTheEndMarkAreNoOptions) {
  // "--json" after "--" is the file name: --JSON.CLA, which does not exist.
  MemoryPlatform platform = small_application();
  RunResult result = run_in_memory({"--", "--json"}, platform);
  EXPECT_EQ(result.status, 2);
  // Usage errors also end with status 2. The Processing line is what shows that the word was taken
  // as a file name, upper-cased and given its extension.
  EXPECT_EQ(result.output.rfind(kBanner + " Processing --JSON.CLA\r\n", 0), 0u);
}

TEST(LongOptions, UsageErrors) {
  struct Case {
    std::vector<std::string> words;
    // Also selects the check below: when it is filled, the output must equal it and message is not
    // looked at.
    std::string text_output;  // empty for a JSON run
    std::string message;
  };
  const std::string unknown = "Error - unknown option --jsn (quantor --help lists the options).";
  // An unknown option wins over --help, and option names are case-sensitive, so --JSON leaves a
  // text run. In the fourth case --jsn stands before --json and the error still comes as a
  // document: the form of the output depends on all the words, not on those before the error.
  const std::vector<Case> cases = {
      {{"MYAPP", "--jsn"}, kBanner + unknown + "\r\n", unknown},
      {{"--jsn", "--help"}, kBanner + unknown + "\r\n", unknown},
      {{"--JSON", "MYAPP"},
       kBanner + "Error - unknown option --JSON (quantor --help lists the options).\r\n",
       ""},
      {{"--jsn", "--json", "MYAPP"}, "", unknown},
      {{"--json", "MYAPP", "/debug"}, "", "Error - --json cannot be used with /DEBUG."},
      {{"/DEBUGX", "--json"}, "", "Error - --json cannot be used with /DEBUG."},
      {{"--json"}, "", "Error - missing file name."},
      {{"--json", "C:\\"}, "", "Error - invalid file name."},
      // Two documents asked for: neither is written, the error is text.
      {{"--html", "MYAPP", "--json"},
       kBanner + "Error - --html cannot be used with --json.\r\n",
       ""},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform = small_application();
    RunResult result = run_in_memory(c.words, platform);
    EXPECT_EQ(result.status, 2) << c.words.front();
    if (!c.text_output.empty()) {
      EXPECT_EQ(visible(result.output), visible(c.text_output));
      continue;
    }
    // A JSON run: the document alone, with the line among its messages.
    EXPECT_EQ(result.output.rfind("{\n", 0), 0u) << c.words.front();
    // The brackets on both sides make this the sole message, and the closing brace makes
    // "messages" the last member.
    EXPECT_TRUE(contains(result.output, "  \"messages\": [\n    \"" + c.message + "\"\n  ]\n}\n"))
        << result.output;
    EXPECT_TRUE(contains(result.output, "\"completed\": false,"));
    EXPECT_TRUE(contains(result.output, "\"exit_status\": 2,"));
    // Stays null even in the cases that name MYAPP.
    EXPECT_TRUE(contains(result.output, "\"application\": null,"));
  }
}

TEST(JsonRun, WritesOnlyTheDocument) {
  MemoryPlatform platform = small_application();
  RunResult result = run_in_memory({"MYAPP", "--json"}, platform);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.rfind("{\n  \"program\": \"quantor\",\n", 0), 0u);
  EXPECT_EQ(result.output.substr(result.output.size() - 3), "\n}\n");
  // Pieces of the text report. "\r" is among them because the document ends its lines with a bare
  // line feed.
  for (const char* text_only : {"QUANTOR ", "Processing", "mod=", "\r", "\f", "Name  "}) {
    EXPECT_FALSE(contains(result.output, text_only)) << text_only;
  }
  // The bytes C3 89 are É in UTF-8. The dot after them ends the hex escape; a hex digit in its
  // place would be read as part of it. The missing include is reported, yet the status stays 0.
  for (const char* member :
       {"\"application\": \"MYAPP.CLA\",", "\"completed\": true,", "\"exit_status\": 0,",
        "\"label\": \"CUSTOMER\",", "\"driver\": \"TOPSPEED\",", "\"name\": \"LIBFUNC\",",
        "\"status_text\": \"Lib or DLL - not processed\",", "\"screen\": true,",
        "\"messages\": [\n    \"include not found = NOFIL\xc3\x89.INC\"\n  ]"}) {
    EXPECT_TRUE(contains(result.output, member)) << member;
  }
}

TEST(JsonRun, FiguresMatchTheTextRun) {
  MemoryPlatform text_files = small_application();
  MemoryPlatform json_files = small_application();
  RunResult text = run_in_memory({"MYAPP"}, text_files);
  RunResult json = run_in_memory({"MYAPP", "--json"}, json_files);
  ASSERT_EQ(text.status, 0);
  std::size_t hours_at = text.output.find("Programming Hours = ");
  // Must stop the test: adding 20 to npos wraps round to 19, and the figure would be cut from an
  // unrelated place.
  ASSERT_NE(hours_at, std::string::npos);
  // 20 is the length of "Programming Hours = ".
  std::string hours = text.output.substr(hours_at + 20);
  hours = hours.substr(0, hours.find('\r'));
  // Compared as text, so both runs must write the same digits. The comma keeps a longer number
  // from matching.
  EXPECT_TRUE(contains(json.output, "\"programming_hours\": " + hours + ",")) << hours;
  EXPECT_TRUE(contains(text.output, "UPDCUST                  5     0    0"));
  EXPECT_TRUE(contains(
      json.output,
      "\"name\": \"UPDCUST\",\n      \"kind\": \"procedure\",\n      \"module_number\": 2,\n"
      "      \"module_file\": \"UPDATE.CLA\",\n"
      "      \"status\": 0,\n      \"status_text\": null,\n"
      "      \"lines\": 5,"));
}

TEST(JsonRun, ElapsedSecondsAreTheTimeLinesHundredths) {
  // The clock is read when processing starts and once more for the time line.
  struct Case {
    std::deque<std::int32_t> clock;
    std::string time_line;
    std::string elapsed;
  };
  // Clock values are hundredths of a second. 6630 - 100 = 6530 gives 65.3 seconds, which the time
  // line cuts to 0:01:05. A day has 8,640,000 hundredths, so from 8639990 to 50 is 10 + 50 = 60,
  // or 0.6 seconds.
  const std::vector<Case> cases = {
      {{100, 100}, " 0:00:00", "0"},
      {{100, 6630}, " 0:01:05", "65.3"},
      {{8639990, 50}, " 0:00:00", "0.6"},  // over midnight
  };
  for (const Case& c : cases) {
    MemoryPlatform text_files = small_application();
    MemoryPlatform json_files = small_application();
    text_files.set_clock(c.clock);
    json_files.set_clock(c.clock);
    RunResult text = run_in_memory({"MYAPP"}, text_files);
    RunResult json = run_in_memory({"--json", "MYAPP"}, json_files);
    EXPECT_TRUE(contains(text.output, "  Processing time = " + c.time_line + "\r\n")) << c.elapsed;
    EXPECT_TRUE(contains(json.output, "\"elapsed_seconds\": " + c.elapsed + ",")) << json.output;
  }
}

TEST(JsonRun, AFatalStopGivesACompleteDocument) {
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf("  PROGRAM\n"
                                      "  MAP\n"
                                      "    MODULE('UPDATE')\n"
                                      "      UPDA PROCEDURE\n"
                                      "    END\n"
                                      "  END\n"
                                      "  CODE\n"));
  // The last statement ends in a continuation bar with no line after it, which brings about the
  // fatal stop.
  platform.add_file("UPDATE.CLA", crlf("  MEMBER('MYAPP')\n"
                                       "UPDA PROCEDURE\n"
                                       "  CODE\n"
                                       "  Message('Hello', |\n"));
  RunResult result = run_in_memory({"--json", "MYAPP"}, platform);
  EXPECT_EQ(result.status, 6);
  EXPECT_EQ(result.output.substr(result.output.size() - 3), "\n}\n");
  // After a fatal stop "procedures" is null, not an empty list. The error stands both in
  // "fatal_message" and, before "Fatal error", in "messages".
  for (const char* member :
       {"\"completed\": false,", "\"exit_status\": 6,",
        "\"fatal_message\": \"unexpected error MESSAGE('HELLO', |\",", "\"procedures\": null,",
        "\"messages\": [\n"
        "    \"unexpected error MESSAGE('HELLO', |\",\n"
        "    \"Fatal error\"\n"
        "  ]\n"}) {
    EXPECT_TRUE(contains(result.output, member)) << member << "\n" << result.output;
  }
  // "Fatal error" has no line end in a text run, so a second copy would follow it directly.
  EXPECT_FALSE(contains(result.output, "Fatal errorFatal"));
}

TEST(JsonRun, AMissingMainFileStillReportsAndExits2) {
  MemoryPlatform platform;
  RunResult result = run_in_memory({"--json", "myapp.txt"}, platform);
  EXPECT_EQ(result.status, 2);
  // Usage errors exit with 2 as well, but with "completed" false and no application. Here the run
  // goes to its end: the name is upper-cased, .txt gives way to .CLA, and "files" is an empty
  // list.
  for (const char* member :
       {"\"application\": \"MYAPP.CLA\",", "\"completed\": true,", "\"exit_status\": 2,",
        "\"status_text\": \"Source file not found\",", "\"files\": [],"}) {
    EXPECT_TRUE(contains(result.output, member)) << member << "\n" << result.output;
  }
}

}  // namespace
}  // namespace quantor::testing
