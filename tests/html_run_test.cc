// The page run (--html), in memory: what it writes, its command-line errors,
// runs that measure nothing or stop at a fatal error, an application of
// 100,000 procedures (more than the procedures table holds), and the page of
// a full table written in time that grows with the rows.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/report_figures.h"
#include "model/run_state.h"
#include "report/html_report.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

TEST(HtmlRun, WritesOnlyThePage) {
  MemoryPlatform platform = small_application();
  RunResult result = run_in_memory({"--html", "MYAPP"}, platform);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n", 0), 0u);
  EXPECT_EQ(result.output.substr(result.output.size() - 8), "</html>\n");
  for (const char* text_only : {"QUANTOR ", "Processing", "mod=", "\r", "\f", "Fatal"}) {
    EXPECT_FALSE(contains(result.output, text_only)) << text_only;
  }
  for (const char* part :
       {"<title>MYAPP.CLA \xc2\xb7 size and effort report</title>",
        "<li><code>include not found = NOFIL\xc3\x89.INC</code></li>",
        "<td class=\"status\" colspan=\"10\">Lib or DLL - not processed</td>",
        "<tr data-part=\"screens\"><th scope=\"row\">Procedures with a screen</th><td "
        "class=\"num\">1</td>"}) {
    EXPECT_TRUE(contains(result.output, part)) << part;
  }
  EXPECT_FALSE(contains(result.output, "role=\"alert\""));
}

TEST(HtmlRun, CommandLineErrorsAndUnfinishedRunsSaySoFirst) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string banner;  // the banner's first words
    std::string message;
  };
  MemoryPlatform stopping;  // a continued line at the end of the file: the fatal stop
  stopping.add_file("STOP.CLA", crlf("  PROGRAM\n  MAP\n  END\n  CODE\n  X = 1 |\n"));
  const std::vector<Case> cases = {
      {{"--html", "MYAPP", "/debug"},
       2,
       "Not completed:",
       "Error - --html cannot be used with /DEBUG."},
      {{"--html"}, 2, "Not completed:", "Error - missing file name."},
      {{"--html", "NOWHERE"}, 2, "Main file not found:", "NOWHERE.CLA:open=File Not Found"},
      {{"--html", "STOP"}, 6, "Not completed:", "Fatal error"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform = c.words.back() == "STOP" ? stopping : small_application();
    RunResult result = run_in_memory(c.words, platform);
    EXPECT_EQ(result.status, c.status) << c.words.back();
    std::size_t banner = result.output.find("<div class=\"banner\" role=\"alert\"><strong>");
    ASSERT_NE(banner, std::string::npos) << c.words.back();
    EXPECT_LT(banner, result.output.find("<section"));
    EXPECT_TRUE(contains(result.output.substr(banner, 100), c.banner)) << c.words.back();
    EXPECT_TRUE(contains(result.output, "<li><code>" + c.message)) << c.words.back();
    // The report's parts show no figures when it was not made.
    bool completed = c.banner == "Main file not found:";
    EXPECT_EQ(contains(result.output, "<table"), completed) << c.words.back();
  }
}

TEST(HtmlRun, AnApplicationWithoutProceduresHasAnEmptyChart) {
  MemoryPlatform platform;
  platform.add_file("EMPTY.CLA", crlf("  PROGRAM\n  MAP\n  END\n"));
  RunResult result = run_in_memory({"--html", "EMPTY"}, platform);
  EXPECT_EQ(result.status, 0);
  // Only " Main", whose CODE line is missing.
  EXPECT_TRUE(contains(result.output, "<th scope=\"row\"> Main</th>"));
  EXPECT_TRUE(contains(result.output, "Label not found in source."));
  EXPECT_TRUE(contains(result.output, "<p class=\"note\">No procedure was measured.</p>"));
  EXPECT_TRUE(contains(result.output, "No files for this application."));
}

// A run state after its walk over the rows, with `rows` measured
// procedures in 100 modules.
void fill_tables(RunState& state, int rows) {
  state.weights = EffortWeights{1, 2, 7, 50, 7};
  for (std::int16_t m = 1; m <= 100; ++m) {
    state.modules.record.module_number = m;
    state.modules.record.module_file = "MOD" + std::to_string(m) + ".CLA";
    state.modules.append(state.error);
  }
  for (int i = 0; i < rows; ++i) {
    ProcedureRecord& row = state.procedures.record;
    row = ProcedureRecord{};
    row.procedure_name = "P" + std::to_string(100000 + i);
    row.module_number = static_cast<std::int16_t>(1 + i % 100);
    row.figures.line_count = 1 + (i * 7919) % 2000;
    row.figures.text_length = 40 * row.figures.line_count;
    row.figures.screen_mark = 'N';
    row.figures.report_mark = 'N';
    row.figures.generated_mark = 'N';
    state.procedures.append(state.error);
  }
}

double seconds_to_write(int rows, std::string& page) {
  StringConsole console;
  MemoryPlatform platform;
  RunState state(console, platform);
  fill_tables(state, rows);
  MeasuredApplication measured;
  make_report_figures(state, measured);
  measured.application = "BIG.CLA";
  measured.completed = true;
  measured.main_file_opened = true;
  auto start = std::chrono::steady_clock::now();
  page = html_report(measured);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HtmlRun, AMapOf100000ProceduresEndsInTheFatalStopOfAFullTable) {
  std::string map = "  PROGRAM\n  MAP\n    MODULE('BIGMOD')\n";
  for (int i = 0; i < 100000; ++i)
    map += "      P" + std::to_string(100000 + i) + " PROCEDURE\n";
  MemoryPlatform platform;
  platform.add_file("BIG.CLA", crlf(map + "    END\n  END\n  CODE\n"));
  RunResult result = run_in_memory({"--html", "BIG"}, platform);
  EXPECT_EQ(result.status, 6);
  EXPECT_TRUE(contains(result.output, "<li><code>unexpected error add(queue)"));
  EXPECT_TRUE(contains(result.output, "<li><code>Fatal error</code></li>"));
  EXPECT_EQ(result.output.substr(result.output.size() - 8), "</html>\n");
}

TEST(HtmlRun, APageOfAFullTableIsWrittenInTimeLinearInTheRows) {
  std::string small;
  std::string large;
  double small_seconds = seconds_to_write(6553, small);
  double large_seconds = seconds_to_write(65535, large);  // the most the table holds
  EXPECT_TRUE(contains(large, "<th scope=\"row\">P165534</th>"));
  EXPECT_TRUE(contains(large, "<span id=\"elapsed\">"));
  // Ten times the rows: about ten times the bytes and the time (a writer
  // that went over the rows for each row would take a hundred times as long).
  EXPECT_LT(large.size(), small.size() * 11);
  EXPECT_LT(large_seconds, small_seconds * 30 + 0.05)
      << small_seconds << " s for 6,553 rows, " << large_seconds << " s for 65,535";
  std::cout << "the page of 6,553 rows: " << small.size() << " bytes in " << small_seconds
            << " s; of 65,535 rows: " << large.size() << " bytes in " << large_seconds << " s\n";
}

}  // namespace
}  // namespace quantor::testing
