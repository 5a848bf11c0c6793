// Tables and counters at their limits: a full procedures table, the 16-bit
// module and embedded-line counters, the 32-bit totals and the scaling by the
// number of files. Each must give what the system's rules give, without a
// crash.
//
// Large inputs are generated here, not kept as files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expected_output.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "scan_fixture.h"
#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

TEST(Limits, FullProceduresTableIsAFatalStop) {
  // The table holds 65,535 rows: the 65,536th prototype cannot be added, and
  // with 65,535 prototypes the " Main" row cannot.
  for (const auto& [count, message] : std::vector<std::pair<int, std::string>>{
           {70000, "unexpected error add(queue) "}, {65535, "unexpected error add(modules) "}}) {
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", map_of(count, "%LIB"));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(visible(result.output),
              visible(opening("MYAPP.CLA") + message + " Insufficient Memory\r\nFatal error"))
        << count;
    EXPECT_EQ(result.status, 6);
  }
}

TEST(Limits, FullProceduresTableIsListedWithTheCountWrapped) {
  // 65,534 prototypes and " Main" fill the table. All rows are listed; the
  // 16-bit count of listed procedures ends at -1, shown without its sign, and
  // its 7 points per procedure make -7: 1 * 2 - 7 = -5 points.
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", map_of(65534, "%LIB"));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  EXPECT_EQ(count_of(result.output, progress("P", 2, "%LIB")), 65534u);
  EXPECT_EQ(count_of(result.output, not_measured("P", " Lib or DLL - not processed")), 65534u);
  EXPECT_TRUE(ends_with(
      result.output, procedure_totals("1", {"1", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) +
                         kNoFiles + ending("-0.0625")))
      << visible(result.output.substr(result.output.size() - 400));
  EXPECT_EQ(result.status, 0);
}

TEST(Limits, ModuleCounterWrapsAndTheModuleIsNotFound) {
  // The 16-bit module counter gives the 32,767th MODULE entry the number
  // -32,768; the modules table holds no row that the lookup can find for it.
  std::string text = "  PROGRAM\n  MAP\n";
  for (int i = 0; i < 32767; ++i)
    text += "    MODULE('%M')\n";
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf(text + "      P PROCEDURE\n"));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  EXPECT_EQ(visible(result.output),
            visible(opening("MYAPP.CLA") + "internal err srcmod Entry Not Found\r\nFatal error"));
  EXPECT_EQ(result.status, 6);
}

// An application of `files` global FILE declarations and a generated
// procedure P with `blocks` embedded blocks of `body` lines each.
MemoryPlatform embedded_blocks_application(int files, int blocks, int body) {
  std::string main_file =
      "  PROGRAM\n  MAP\n    MODULE('GEN')\n      P PROCEDURE\n    END\n  END\n";
  for (int i = 1; i <= files; ++i)
    main_file += "F" + std::to_string(i) + " FILE,\n  . .\n";
  std::string module =
      "  MEMBER('MYAPP')\n  OMIT('**END**')\n!GENERATED PROCEDURE\n**END**\n"
      "P PROCEDURE\n  CODE\n";
  for (int b = 0; b < blocks; ++b) {
    module += "  EMBED(%X)\n";
    for (int i = 0; i < body; ++i)
      module += "  X = 1\n";
    module += "  ENDEMBED\n";
  }
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf(main_file + "  CODE\n"));
  platform.add_file("GEN.CLA", crlf(module));
  return platform;
}

TEST(Limits, EmbedLineCounterWrapsAtSixteenBits) {
  // The block's counter starts at 1 on its EMBED( line and rises on every
  // later line while it is above 0. With 32,765 lines between EMBED( and
  // ENDEMBED it ends at 32,767: 65,534 points. One line more wraps it to
  // -32,768, where it stays: -32,768 points. P is generated, so its lines add
  // nothing; " Main" adds 2 and the two procedures 14.
  struct Case {
    int body;
    std::string lines, total_lines, hours;
  };
  for (const Case& c :
       {Case{32765, "32769", "32770", "819.375"}, Case{32766, "32770", "32771", "-409.4"}}) {
    MemoryPlatform platform = embedded_blocks_application(0, 1, c.body);
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_TRUE(ends_with(
        result.output,
        kHeading + measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
            measured("P", {c.lines, "0", "0", "1", "0", "0", "0"}, "NNY") +
            procedure_totals("2", {c.total_lines, "0", "0", "1", "0", "0", "0"}, {"0", "0", "1"}) +
            kNoFiles + ending(c.hours)))
        << visible(result.output.substr(result.output.size() - 600));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Limits, FilesScalingIsHeldAtTheThirtyTwoBitRange) {
  // 32,767 files scale the points by (3,276.7) ^ 1.3, about 37,159: 131,084
  // points (two blocks of 65,534) would be 4.87e9, -65,520 points (two blocks
  // of -32,768) -2.43e9; both are held at the ends of the 32-bit range.
  struct Case {
    int body;
    std::string hours;
  };
  for (const Case& c : {Case{32765, "26843545.5875"}, Case{32766, "-26843545.6"}}) {
    MemoryPlatform platform = embedded_blocks_application(32767, 2, c.body);
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(count_of(result.output, "                0      0      0      0      0      0\r\n"),
              32767u);
    EXPECT_TRUE(ends_with(result.output, kFilesDashes +
                                             "Files=####         Totals         0      0      0"
                                             "      0      0      0\r\n\n" +
                                             ending(c.hours)))
        << visible(result.output.substr(result.output.size() - 400));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Limits, ThirtyTwoBitTotalsWrap) {
  // Sums of the 32-bit counters wrap; the pictures show the magnitude, and the
  // comment percentage of two wrapped totals is computed from them as they are.
  ScanFixture f;
  f.state.modules.record.module_number = 1;
  f.state.modules.append(f.state.error);
  for (const char* name : {"A", "B"}) {
    f.state.procedures.clear_record();
    ProcedureRecord& row = f.state.procedures.record;
    row.procedure_name = name;
    row.module_number = 1;
    row.figures.line_count = 2000000000;
    row.figures.text_length = 2100000000;
    row.figures.comment_length = 2000000000;
    row.figures.screen_mark = row.figures.report_mark = row.figures.generated_mark = 'N';
    f.state.procedures.append(f.state.error);
  }
  for (int i = 0; i < 2; ++i) {
    f.state.files.clear_record();
    f.state.files.record.file_label = "F";
    f.state.files.record.field_count = 2000000000;
    f.state.files.record.other_count = 2000000000;
    f.state.files.append(f.state.error);
  }
  MeasuredApplication report = f.report();
  write_procedure_table(report, f.console);
  // 4,000,000,000 lines wrap to -294,967,296; 4,200,000,000 characters to
  // -94,967,296: 100 * -294,967,296 / -94,967,296 = 310.6.
  EXPECT_EQ(report.procedure_totals.line_count, -294967296);
  EXPECT_EQ(report.procedure_totals.text_length, -94967296);
  EXPECT_EQ(
      visible(f.console.text()),
      visible("\r\n" + kHeading + measured("A", {"#####", "0", "95", "0", "0", "0", "0"}, "NNN") +
              measured("B", {"#####", "0", "95", "0", "0", "0", "0"}, "NNN") +
              procedure_totals("2", {"#####", "0", "310", "0", "0", "0", "0"}, {"0", "0", "0"})));
  // Each row's 2 * 2,000,000,000 wraps to -294,967,296; the sum to -589,934,592; + 14.
  EXPECT_EQ(report.points_before_scaling, -589934578);

  f.console.clear();
  write_files_table(report, f.console);
  EXPECT_EQ(report.file_totals.field_count, -294967296);
  EXPECT_TRUE(ends_with(f.console.text(),
                        "Files=   2         Totals         0      0 ######      0 ######      0"
                        "\r\n\n"))
      << visible(f.console.text());
  write_time_and_estimate(report, f.console);
  EXPECT_TRUE(ends_with(f.console.text(), ending("-7374182.225")));
}

}  // namespace
}  // namespace quantor::testing
