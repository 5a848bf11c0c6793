// Windows-era include files that include themselves or each other many times:
// a file open already is not opened again, one reading opens at most 1,000
// include files, and each refusal is told once per name in a run, so that
// neither the time of a run nor its output can multiply.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "driver/run.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

using Columns = std::vector<std::string>;

std::string repeated(const std::string& line, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += line;
  return text;
}

// Runs --modern APP over `files` both ways: modules one by one, and ahead on
// two threads in parts of a few bytes; both must write the same bytes.
RunResult run_both_ways(const Files& files) {
  RunResult results[2];
  for (int ahead = 0; ahead < 2; ++ahead) {
    MemoryPlatform platform;
    for (const auto& [name, text] : files)
      platform.add_file(name, crlf(text));
    StringConsole console;
    RunOptions options;
    options.reading_threads = ahead ? 2 : 1;
    options.reading_part_bytes = ahead ? 32 : 0;
    results[ahead].status = run({"--modern", "APP"}, platform, console, options);
    results[ahead].output = mask_processing_time(console.text());
  }
  EXPECT_EQ(results[0].status, results[1].status);
  EXPECT_EQ(visible(results[0].output), visible(results[1].output));
  return results[0];
}

// The report from the procedure table's heading on: the figures without the
// progress lines and messages before it.
std::string report_part(const std::string& output) {
  std::size_t at = output.find("Procedure");
  return at == std::string::npos ? output : output.substr(at);
}

const char kMainWithInclude[] =
    "  PROGRAM\n"
    "  MAP\n"
    "  END\n"
    "  CODE\n"
    "  INCLUDE('X.INC')\n"
    "  X = 1\n";

TEST(IncludeBounds, AFileThatIncludesItselfManyTimesIsReadOnce) {
  // X.INC holds its own INCLUDE k times: each is refused as X.INC is open,
  // so whatever k the figures are those of one reading of X.INC (the Main
  // row counts CODE, the X = 1 line and X.INC's line X1, and one include),
  // and the refusal is told once.
  std::string first_report;
  for (std::size_t k : {3, 10, 1000}) {
    SCOPED_TRACE("k = " + std::to_string(k));
    RunResult result =
        run_both_ways({{"APP.CLW", kMainWithInclude},
                       {"X.INC", repeated("  INCLUDE('X.INC')\n", k) + "X1 LONG\n"}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(count_of(result.output, "include nested too deep = X.INC\r\n"), 1U);
    if (first_report.empty()) {
      first_report = report_part(result.output);
      EXPECT_EQ(report_row(result.output, " Main"),
                (Columns{"3", "0", "0", "0", "0", "1", "0", "N", "N", "N"}));
    } else {
      EXPECT_EQ(report_part(result.output), first_report);
    }
  }
}

TEST(IncludeBounds, FilesThatIncludeEachOtherAreReadOnceEach) {
  // A includes B, B includes A: A is open when B names it.
  RunResult result =
      run_both_ways({{"APP.CLW", kMainWithInclude},
                     {"X.INC", "  INCLUDE('Y.INC')\nX1 LONG\n"},
                     {"Y.INC", "  INCLUDE('X.INC')\n  INCLUDE('APP.CLW')\nY1 LONG\n"}});
  EXPECT_EQ(count_of(result.output, "include nested too deep = X.INC\r\n"), 1U);
  // The source file itself is open too.
  EXPECT_EQ(count_of(result.output, "include nested too deep = APP.CLW\r\n"), 1U);
  // CODE, X = 1, X1 and Y1; two includes.
  EXPECT_EQ(report_row(result.output, " Main"),
            (Columns{"4", "0", "0", "0", "0", "2", "0", "N", "N", "N"}));
}

TEST(IncludeBounds, EightIncludeFilesAreOpenAtMost) {
  // D1.INC includes D2.INC and so on to D10.INC: with D1 to D8 open, D9 is
  // refused, and D10 is never named.
  Files files = {{"APP.CLW", "  PROGRAM\n  MAP\n  END\n  CODE\n  INCLUDE('D1.INC')\n"}};
  for (int n = 1; n <= 10; ++n)
    files.emplace_back("D" + std::to_string(n) + ".INC",
                       "  INCLUDE('D" + std::to_string(n + 1) + ".INC')\nD LONG\n");
  RunResult result = run_both_ways(files);
  EXPECT_EQ(count_of(result.output, "include nested too deep = "), 1U);
  EXPECT_EQ(count_of(result.output, "include nested too deep = D9.INC\r\n"), 1U);
  // CODE and the D line of each of the 8 files; 8 includes.
  EXPECT_EQ(report_row(result.output, " Main"),
            (Columns{"9", "0", "0", "0", "0", "8", "0", "N", "N", "N"}));
}

// C1.INC to C6.INC: each includes the next four times (C6 is a leaf), and
// each holds one line of its own. The main code includes C1 once. Without
// a limit the reading would open 1 + 4 + 16 + 64 + 256 + 1024 = 1365 files.
Files chain_application() {
  Files files = {{"APP.CLW", "  PROGRAM\n  MAP\n  END\n  CODE\n  INCLUDE('C1.INC')\n"}};
  for (int n = 1; n <= 6; ++n) {
    std::string text = "C" + std::to_string(n) + " LONG\n";
    if (n < 6) text += repeated("  INCLUDE('C" + std::to_string(n + 1) + ".INC')\n", 4);
    files.emplace_back("C" + std::to_string(n) + ".INC", text);
  }
  return files;
}

TEST(IncludeBounds, OneReadingOpensAtMostAThousandIncludeFiles) {
  RunResult result = run_both_ways(chain_application());
  EXPECT_EQ(result.status, 0);
  // The files are opened depth first. The 1,000th open is the last C6 of the
  // third C5 of the fourth C4 of the fourth C3 of the fourth C2... counted
  // below by the same walk over the tree, independently of the reader.
  std::size_t opened = 0;
  std::vector<std::string> refused;  // names refused, in order
  auto walk = [&](auto&& self, int n) -> void {
    if (opened == 1000) {
      refused.push_back("C" + std::to_string(n) + ".INC");
      return;
    }
    ++opened;
    if (n == 6) return;
    for (int i = 0; i < 4; ++i)
      self(self, n + 1);
  };
  walk(walk, 1);
  ASSERT_EQ(opened, 1000U);
  // Every refused name is told once, in the order they were first refused.
  std::vector<std::string> told;
  for (const std::string& name : refused) {
    bool seen = false;
    for (const std::string& t : told)
      seen = seen || t == name;
    if (!seen) told.push_back(name);
  }
  std::size_t at = 0;
  for (const std::string& name : told) {
    SCOPED_TRACE(name);
    const std::string line = "too many includes = " + name + "\r\n";
    EXPECT_EQ(count_of(result.output, line), 1U);
    std::size_t here = result.output.find(line);
    EXPECT_GE(here, at);
    at = here;
  }
  EXPECT_EQ(count_of(result.output, "too many includes = "), told.size());
  // The Main row: CODE and the line of each of the 1,000 files opened, and
  // 1,000 includes.
  EXPECT_EQ(report_row(result.output, " Main"),
            (Columns{"1,001", "0", "0", "0", "0", "1,000", "0", "N", "N", "N"}));
}

TEST(IncludeBounds, TheThousandIncludeFilesOfAReadingCountAcrossItsParts) {
  // Two procedures of one module open 600 include files each. Read in parts,
  // the second procedure's part begins at its header; joined, the parts must
  // still stop at the 1,000th include file of the module's reading, as one
  // reading from the top does: the second procedure opens 400 of its 600.
  // (An INCLUDE line is not counted: the included file's line is.)
  Files files;
  std::string app =
      "  PROGRAM\n"
      "  MAP\n"
      "P1 PROCEDURE\n"
      "P2 PROCEDURE\n"
      "  END\n"
      "  CODE\n"
      "  P1\n";
  for (const char* procedure : {"P1", "P2"}) {
    app += std::string(procedure) + " PROCEDURE\n  CODE\n";
    for (int i = 0; i < 600; ++i) {
      const std::string name = std::string(procedure) + "I" + std::to_string(i) + ".INC";
      app += "  INCLUDE('" + name + "')\n";
      files.emplace_back(name, "  X = 1\n");
    }
    app += "  X = 2\n";
  }
  files.emplace_back("APP.CLW", app);
  RunResult result = run_both_ways(files);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(count_of(result.output, "too many includes = "), 200U);
  EXPECT_EQ(count_of(result.output, "too many includes = P2I400.INC\r\n"), 1U);
  EXPECT_EQ(report_row(result.output, "P1"),
            (Columns{"603", "0", "0", "0", "0", "600", "0", "N", "N", "N"}));
  EXPECT_EQ(report_row(result.output, "P2"),
            (Columns{"403", "0", "0", "0", "0", "400", "0", "N", "N", "N"}));
}

TEST(IncludeBounds, ABadIncludeNameIsToldOncePerPlace) {
  // B.INC holds a bad INCLUDE and is included three times: its line is
  // told once. The same text at another place is told again.
  RunResult result =
      run_both_ways({{"APP.CLW",
                      "  PROGRAM\n  MAP\n  END\n  CODE\n  INCLUDE('B.INC')\n  INCLUDE('B.INC')\n"
                      "  INCLUDE('B.INC')\n  INCLUDE('')\n"},
                     {"B.INC", "  INCLUDE('')\nB1 LONG\n"}});
  EXPECT_EQ(count_of(result.output, "bad include name INCLUDE('')\r\n"), 2U);
}

}  // namespace
}  // namespace quantor::testing
