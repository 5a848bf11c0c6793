// The module scanner reads each module once (on worker threads, ahead of the
// scans, unless told otherwise) and replays that reading for every procedure
// of the module; reading every module from its top for every procedure must
// give the same bytes and the same exit status. These tests run
// both ways over every end-to-end fixture and over generated applications.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "compare/document_reader.h"
#include "driver/run.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"
#include "text/system_platform.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

// Files from disk; a fixed clock and no keyboard.
class DiskFiles : public Platform {
 public:
  std::int16_t read_file(std::string_view name, std::string& contents) override {
    return disk_.read_file(name, contents);
  }
  std::int32_t clock_value() override { return 100; }
  Key read_key() override { return Key::kNoTerminal; }
  bool ask_end_run() override { return false; }

 private:
  SystemPlatform disk_;
};

RunResult run_way(const std::vector<std::string>& words, Platform& platform,
                  const RunOptions& options) {
  StringConsole console;
  RunResult result;
  result.status = run(words, platform, console, options);
  result.output = console.text();
  return result;
}

// The text report, the JSON document (which also lists the message lines
// and what raised the effort points) and the page are the same both ways: with the readings
// made as the scans want them, made ahead on worker threads, and made in parts
// of a few bytes (so that every header of a module starts a part) or of a few
// lines. Every way, the parts of the effort add up to the points before the
// scaling.
void expect_same_both_ways(const std::vector<std::string>& words, Platform& platform) {
  std::vector<std::string> json_words = words;
  json_words.push_back("--json");
  std::vector<std::string> page_words = words;
  page_words.push_back("--html");
  auto parts_add_up = [](const EffortBreakdown& parts, std::int32_t points) {
    EXPECT_EQ(parts.points(), points);
  };
  RunOptions plain_way;
  plain_way.effort_seen = parts_add_up;
  plain_way.plain_module_reads = true;
  plain_way.reading_threads = 1;
  struct Way {
    const char* name;
    unsigned threads;
    std::size_t part_bytes;
  };
  const Way ways[] = {
      {"as wanted", 1, 0}, {"ahead", 3, 0}, {"in parts of 1", 3, 1}, {"in parts of 100", 3, 100}};
  for (const auto& w : {words, json_words, page_words}) {
    RunResult plain = run_way(w, platform, plain_way);
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      RunOptions options;
      options.effort_seen = parts_add_up;
      options.reading_threads = way.threads;
      options.reading_part_bytes = way.part_bytes;
      RunResult replayed = run_way(w, platform, options);
      EXPECT_EQ(replayed.status, plain.status);
      EXPECT_EQ(visible(replayed.output), visible(plain.output));
    }
  }
}

TEST(BothWays, EveryFixtureGivesTheSameOutput) {
  fs::path root = fs::path(QUANTOR_FIXTURES);
  fs::path start = fs::current_path();
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    fs::path dir = entry.path();
    fs::path app = dir / "app";
    if (!fs::is_directory(app)) {
      if (!fs::exists(dir / "workdir")) continue;
      std::string relative = read_file((dir / "workdir").string());
      while (!relative.empty() && (relative.back() == '\n' || relative.back() == '\r')) {
        relative.pop_back();
      }
      app = root / ".." / ".." / ".." / relative;
    }
    std::vector<std::string> words;
    std::string args = read_file((dir / "args").string());
    std::size_t from = 0;
    while (from < args.size()) {
      std::size_t end = args.find('\n', from);
      if (end == std::string::npos) end = args.size();
      words.push_back(args.substr(from, end - from));
      from = end + 1;
    }
    SCOPED_TRACE(dir.filename().string());
    fs::current_path(app);
    DiskFiles disk;
    expect_same_both_ways(words, disk);
    fs::current_path(start);
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

// Lines that exercise the reader and the scanners: headers, includes (found,
// missing, nested), omitted blocks, markers, continued lines, FILE
// declarations, embedded blocks.
std::string random_line(std::mt19937& random, int procedures) {
  static const std::string kLines[] = {
      "  X = 1",
      "  ! a comment",
      "LBL ! labelled comment",
      "",
      "  INCLUDE('PART.INC')",
      "  INCLUDE('NESTS.INC')",
      "  INCLUDE('MISSING.INC')",
      "  INCLUDE('EMPTY.INC')",
      "  INCLUDE('   ')",
      "  INCLUDE('KEYCODES.EQU')",
      "  OMIT('**')",
      "!GENERATED PROCEDURE",
      "** end of omitted code",
      "  MESSAGE('Hello', |",
      "     'World')",
      "  CODE",
      "CUST FILE,DRIVER('DOS')",
      "  RECORD",
      "NAME STRING(20)",
      "  . .",
      "  EMBED('X')",
      "  ENDEMBED",
      "W SCREEN",
      "R REPORT",
      "RT ROUTINE",
      "  SUB PROCEDURE",
      // Lines that only the reader's full path can deliver, and their near misses.
      "\tX = 1\t! tabbed",
      "  include('part.inc')",
      "  Include ('PART.INC')",
      "  x = 1  ! omit('**') in a comment",
      "  y = 2 ; omit('**')",
      "  s = 'a|b'  |  ",
      "  lone\rcarriage return",
      std::string("  nul") + '\0' + "byte",
      "p1 procedure ! lower case header",
      // An include statement that is also a header: the line delivered in its
      // place comes after a message.
      "INCLUDE('MISSING.INC') PROCEDURE",
      "INCLUDE('EMPTY.INC') PROCEDURE",
      "  code",
      std::string(255, 'L'),
      std::string(256, 'M'),
      std::string(300, ' ') + "X",
  };
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kLines)) + 2);
  int choice = pick(random);
  if (choice >= static_cast<int>(std::size(kLines))) {
    std::uniform_int_distribution<int> proc(0, procedures);
    return "P" + std::to_string(proc(random)) + (choice % 2 ? " PROCEDURE" : " FUNCTION(LONG)");
  }
  return kLines[choice];
}

void add_generated_application(MemoryPlatform& platform, std::mt19937& random) {
  std::uniform_int_distribution<int> count(1, 12);
  int modules = count(random) / 3 + 1;
  int procedures = count(random);
  std::string map = "  PROGRAM\n  INCLUDE('PART.INC')\n  MAP\n";
  for (int m = 0; m < modules; ++m) {
    map += "    MODULE('M" + std::to_string(m) + ".CLA')\n";
    for (int p = m; p < procedures; p += modules) {
      map += "      P" + std::to_string(p) + " PROCEDURE\n";
    }
    map += "    END\n";
  }
  map += "  END\n";
  std::uniform_int_distribution<int> length(0, 40);
  int main_lines = length(random);
  for (int i = 0; i < main_lines; ++i)
    map += random_line(random, procedures) + "\n";
  platform.add_file("APP.CLA", crlf(map));
  for (int m = 0; m < modules; ++m) {
    if (random() % 10 == 0) continue;  // a missing module file
    std::string text;
    int lines = length(random) * 3;
    for (int i = 0; i < lines; ++i)
      text += random_line(random, procedures) + "\n";
    if (random() % 20 == 0) text += "  ENDS WITH A BAR |";  // a fatal stop when it is reached
    platform.add_file("M" + std::to_string(m) + ".CLA", crlf(text));
  }
  platform.add_file("PART.INC", crlf("  Y = 2\nPI PROCEDURE\n  ! included\n"));
  platform.add_file("NESTS.INC", crlf("  INCLUDE('PART.INC')\n  Z = 3\n"));
  platform.add_file("EMPTY.INC", "");
}

TEST(BothWays, GeneratedApplicationsGiveTheSameOutput) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("application " + std::to_string(i));
    MemoryPlatform platform;
    add_generated_application(platform, random);
    expect_same_both_ways({"APP"}, platform);
    if (HasFailure()) return;
  }
}

// A Windows-era application: module MAPs through include files, local and
// global classes and their methods, files with RECORD,PRE(), includes that
// fail in several modules (each told once, by the first module that meets
// it), and now and then a continued line at the end of a module.
void add_modern_application(MemoryPlatform& platform, std::mt19937& random) {
  static const std::string kLines[] = {
      "  X = 1",
      "  ! a comment",
      "",
      "  INCLUDE('PART.INC'),ONCE",
      "  INCLUDE('MISSING.INC')",
      "  INCLUDE('GONE' & 'X')",
      "  INCLUDE('')",
      "  OMIT('**')",
      "!GENERATED PROCEDURE",
      "** end of omitted code",
      "Flag EQUATE(1)",
      "  OMIT('**',FLAG)",
      "  COMPILE ('**',FLAG=0)",
      "!!! Generated from procedure template - Window",
      "  MESSAGE('Hello!', |   ! the first part",
      "          'World')",
      "ThisWindow CLASS(WindowManager)",
      "Init PROCEDURE(),BYTE,VIRTUAL",
      "  END",
      "ThisWindow.Init PROCEDURE",
      "Other.Kill PROCEDURE",
      "Window WINDOW('W'),AT(,,10,10)",
      "Report REPORT,AT(0,0,10,10)",
      "  ! Start of \"Code\"",
      "  ! End of \"Code\"",
      "F FILE,DRIVER('TOPSPEED'),PRE(F)",
      "Record RECORD,PRE()",
      "Notes BLOB",
      "  MAP",
      "  END",
      "  CODE",
  };
  std::uniform_int_distribution<int> count(1, 12);
  int modules = count(random) / 3 + 1;
  int procedures = count(random);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kLines)) + 2);
  auto line = [&] {
    int choice = pick(random);
    if (choice >= static_cast<int>(std::size(kLines))) {
      return "P" + std::to_string(random() % static_cast<unsigned>(procedures + 1)) + " PROCEDURE";
    }
    return kLines[choice];
  };
  std::string main = "  PROGRAM\n  MAP\n";
  for (int m = 0; m < modules; ++m) {
    main += "    MODULE('M" + std::to_string(m) + ".CLW')\n";
    main += "P" + std::to_string(m) + " PROCEDURE\n    END\n";
  }
  main += "  END\nGlobal CLASS\nInit PROCEDURE\n  END\n";
  for (int i = length(random); i > 0; --i)
    main += line() + "\n";
  platform.add_file("APP.CLW", crlf(main));
  for (int m = 0; m < modules; ++m) {
    if (random() % 10 == 0) continue;  // a missing module file
    std::string text =
        "  MEMBER('APP')\n  MAP\n    INCLUDE('M" + std::to_string(m) + ".INC'),ONCE\n  END\n";
    for (int i = length(random) * 3; i > 0; --i)
      text += line() + "\n";
    if (random() % 20 == 0) text += "  ENDS WITH A BAR |";  // a fatal stop when it is reached
    platform.add_file("M" + std::to_string(m) + ".CLW", crlf(text));
    std::string map = "  MODULE('M" + std::to_string(m) + ".CLW')\n";
    for (int p = m; p < procedures; p += modules)
      map += "P" + std::to_string(p) + " PROCEDURE\n";
    platform.add_file("M" + std::to_string(m) + ".INC", crlf(map + "  END\n"));
  }
  platform.add_file("PART.INC", crlf("  Y = 2\nPI PROCEDURE\n  ! included\n"));
}

TEST(BothWays, GeneratedWindowsEraApplicationsGiveTheSameOutput) {
  std::mt19937 random(20261223);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("application " + std::to_string(i));
    MemoryPlatform platform;
    add_modern_application(platform, random);
    expect_same_both_ways({"--modern", "APP"}, platform);
    if (HasFailure()) return;
  }
}

TEST(BothWays, LinesBeforeTheFirstHeaderKeepTheGeneratorsComment) {
  // Outside every extent a line that holds no word that matters there is not
  // cut into tokens; whether it is a comment still decides whether the
  // generator's comment above it reaches the next header.
  MemoryPlatform platform;
  platform.add_file("APP.CLW", crlf("  PROGRAM\n  MAP\n    MODULE('A.CLW')\nP1 PROCEDURE\n    END\n"
                                    "    MODULE('B.CLW')\nP2 PROCEDURE\n    END\n  END\n  CODE\n"));
  platform.add_file("T.INC", crlf("Top1 EQUATE(1) ! a value\n! a comment\n"));
  platform.add_file("A.CLW", crlf("  MEMBER('APP')\n"
                                  "! Generated from procedure template - Window\n"
                                  "  INCLUDE('T.INC')\n"
                                  "P1 PROCEDURE\n  CODE\n"));
  platform.add_file("B.CLW", crlf("  MEMBER('APP')\n"
                                  "  INCLUDE('T.INC')\n"
                                  "! Generated from procedure template - Window\n"
                                  "Lbl ! only a comment after a label\n"
                                  "  !! and one more\n"
                                  "P2 PROCEDURE\n  CODE\n"));
  expect_same_both_ways({"--modern", "APP"}, platform);
  RunResult result = run_in_memory({"--modern", "APP"}, platform);
  EXPECT_EQ(report_row(result.output, "P1").back(), "N");  // a declaration came between
  EXPECT_EQ(report_row(result.output, "P2").back(), "Y");  // comments only
}

// The comparison of two measurements: the deltas of the rows add up to the
// change of the totals, for every pair of consecutive generated applications
// (runs that end in a fatal stop did not complete and count as empty).
void expect_deltas_add_up(const std::vector<std::string>& words,
                          void (*generate)(MemoryPlatform&, std::mt19937&), unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Measurement> measurements;
  std::vector<std::string> json_words = words;
  json_words.push_back("--json");
  for (int i = 0; i < 150; ++i) {
    MemoryPlatform platform;
    generate(platform, random);
    RunResult document = run_in_memory(json_words, platform);
    std::string fault;
    measurements.emplace_back();
    ASSERT_TRUE(read_measurement(document.output, measurements.back(), fault)) << fault;
  }
  for (std::size_t i = 1; i < measurements.size(); ++i) {
    SCOPED_TRACE("applications " + std::to_string(i - 1) + " and " + std::to_string(i));
    Comparison c = compare_measurements(measurements[i - 1], measurements[i]);
    ProcedureDelta sums;
    std::int64_t measured = 0;
    for (const ProcedureChange& p : c.procedures) {
      for (const ProcedureDeltaMember& d : kProcedureDeltas)
        sums.*d.delta += p.delta.*d.delta;
      measured += (p.new_row != nullptr && p.new_row->measured()) -
                  (p.old_row != nullptr && p.old_row->measured());
    }
    auto total_delta = [&c](std::int64_t MeasuredTotals::*total) {
      for (std::size_t t = 0; t < kComparedTotals.size(); ++t) {
        if (kComparedTotals[t].total == total) return c.totals[t].delta;
      }
      return std::int64_t{-1};
    };
    EXPECT_EQ(sums.lines, total_delta(&MeasuredTotals::lines));
    EXPECT_EQ(sums.comment_lines, total_delta(&MeasuredTotals::comment_lines));
    EXPECT_EQ(sums.embedded_blocks, total_delta(&MeasuredTotals::embedded_blocks));
    EXPECT_EQ(sums.routines, total_delta(&MeasuredTotals::routines));
    EXPECT_EQ(measured, total_delta(&MeasuredTotals::measured_procedures));
    std::int64_t fields = 0;
    std::int64_t files = 0;
    for (const FileChange& f : c.files) {
      fields += f.delta.fields;
      files += (f.new_row != nullptr) - (f.old_row != nullptr);
    }
    EXPECT_EQ(fields, total_delta(&MeasuredTotals::fields));
    EXPECT_EQ(files, total_delta(&MeasuredTotals::files));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(BothWays, ComparedDeltasAddUpToTheTotalsChange) {
  expect_deltas_add_up({"APP"}, add_generated_application, 20261222);
  expect_deltas_add_up({"--modern", "APP"}, add_modern_application, 20261223);
}

}  // namespace
}  // namespace quantor::testing
