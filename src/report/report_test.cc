/*
 * Compares the text report character by character: single lines of the procedures and files
 * tables, whole tables with their totals, and the closing time and effort lines. Tests of one line
 * fill a record by hand and check the string that comes back. Tests of a whole table go through
 * ScanFixture: rows are appended to the tables in its state, report() turns that state into a
 * MeasuredApplication, and a writer prints it to the fixture's console. Rows must therefore be in
 * place before report() is called, and report() before the writer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "scan_fixture.h"
#include "text/text.h"

namespace quantor {
namespace {

// A row that prints its counters, because the status keeps its default. Module number 1 matches
// the one module that the whole-table test appends, so the row can be tied to it.
ProcedureRecord measured(const std::string& name) {
  ProcedureRecord row;
  row.procedure_name = name;
  row.module_number = 1;
  row.figures.screen_mark = 'N';
  row.figures.report_mark = 'N';
  row.figures.generated_mark = 'N';
  return row;
}

TEST(ProcedureTable, LineOfAMeasuredProcedure) {
  ProcedureRecord row = measured("MYPROC");
  row.figures.line_count = 12;
  row.figures.comment_line_count = 3;
  // The percentage column comes from the two lengths, not from the line counts: 50 of 300 is 16.67
  // percent, printed as 16.
  row.figures.comment_length = 50;
  row.figures.text_length = 300;
  row.figures.routine_count = 1;
  row.figures.screen_mark = 'Y';
  std::string line = procedure_line(row);
  EXPECT_EQ(line, "MYPROC                  12     3   16     0     0     0     1   Y   N   N");
  EXPECT_EQ(line.size(), 73u);
}

TEST(ProcedureTable, StatusTextsReplaceTheCounters) {
  const std::vector<std::pair<int, std::string>> cases = {
      {2, " Source file not found "},
      {5, " Unknown error 5"},
      {3, " Unknown error 3"},
      {97, " Internal Clarion or C function."},
      {98, " Label not found in source."},
      {99, " Lib or DLL - not processed"},
  };
  for (const auto& [status, text] : cases) {
    // The name has 31 characters and the line keeps 20, with the status text directly after them.
    // The line count of 5 must leave no trace, since a status takes the place of the counters.
    ProcedureRecord row = measured("A_PROCEDURE_NAME_LONGER_THAN_20");
    row.procedure_status = static_cast<std::int16_t>(status);
    row.figures.line_count = 5;
    EXPECT_EQ(procedure_line(row), "A_PROCEDURE_NAME_LON" + text);
  }
}

TEST(ProcedureTable, CommentPercentageIsTruncated) {
  struct Case {
    int comment, text;
    std::int64_t percent;
  };
  // Fractions are dropped toward zero, so -2 of 3 is -66 and not -67. A text length of 0 gives 0
  // instead of a division by zero, and the largest 32-bit lengths still give 100, which needs a
  // product wider than 32 bits.
  for (Case c : {Case{2, 3, 66}, Case{1, 3, 33}, Case{1, 5, 20}, Case{3, 10, 30}, Case{0, 0, 0},
                 Case{5, 0, 0}, Case{-2, 3, -66}, Case{2147483647, 2147483647, 100}}) {
    LineCounters counters;
    counters.comment_length = c.comment;
    counters.text_length = c.text;
    EXPECT_EQ(comment_percentage(counters), c.percent) << c.comment << "/" << c.text;
  }
}

TEST(ProcedureTable, WideCountersOverflowToHashes) {
  ProcedureRecord row = measured("BIG");
  // The lines column holds five digits: 123456 turns into hashes, while 12345 just fits. The width
  // of the line stays the same either way, so later columns do not shift.
  row.figures.line_count = 123456;
  row.figures.comment_line_count = 12345;
  row.figures.embedded_block_count = 1234;
  EXPECT_EQ(procedure_line(row).substr(20, 12), " ##### 12345");
  EXPECT_EQ(procedure_line(row).substr(37, 6), " 1,234");

  ProcedureTotals t;
  // The count of procedures has four places in the totals line, one fewer than the lines column,
  // so 10000 is the first value that overflows it.
  t.procedures = 10000;
  t.line_count = 123456;
  std::string totals = procedure_totals_line(t);
  EXPECT_EQ(totals.substr(0, 10), "Procs=####");
  EXPECT_EQ(totals.substr(21, 5), "#####");
  EXPECT_EQ(totals.size(), 73u);
}

TEST(ProcedureTable, WritesTheSortedTableTotalsAndEffort) {
  testing::ScanFixture f;
  // The module comes first: a row whose module number has no entry ends the run, as the next test
  // shows.
  f.state.modules.record.module_number = 1;
  f.state.modules.append(f.state.error);
  auto add = [&](ProcedureRecord row) {
    f.state.procedures.record = row;
    f.state.procedures.append(f.state.error);
  };
  ProcedureRecord b = measured("BETA");
  b.figures.line_count = 10;
  b.figures.text_length = 100;
  b.figures.comment_length = 10;
  b.figures.report_mark = 'Y';
  ProcedureRecord a = measured("ALPHA");
  a.figures.line_count = 4;
  a.figures.text_length = 40;
  a.figures.comment_length = 30;
  a.figures.screen_mark = 'Y';
  a.figures.generated_mark = 'Y';
  ProcedureRecord lib = measured("CLIB");
  lib.procedure_status = 99;
  lib.figures.line_count = 1000;  // not measured: never totalled
  ProcedureRecord main_row = measured(" Main");
  main_row.figures.line_count = 1;
  // Appended out of order on purpose. In the result \" Main\" leads because a space sorts before
  // the letters.
  add(b);
  add(lib);
  add(a);
  add(main_row);
  MeasuredApplication report = f.report();
  write_procedure_table(report, f.console);
  // CLIB counts among the 4 procedures but adds none of its 1000 lines: 1 + 4 + 10 = 15. The total
  // percentage is taken from the summed lengths, 40 of 140 = 28, not from an average of the rows'
  // percentages.
  EXPECT_EQ(f.console.text(),
            "\r\n"
            "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen\r\n"
            " Main                    1     0    0     0     0     0     0   N   N   N\r\n"
            "ALPHA                    4     0   75     0     0     0     0   Y   N   Y\r\n"
            "BETA                    10     0   10     0     0     0     0   N   Y   N\r\n"
            "CLIB                 Lib or DLL - not processed\r\n"
            "                     ----- -----      ----- ----- ----- -----  --- --- ---\r\n"
            "Procs=   4    Totals    15     0   28     0     0     0     0   1   1   1\r\n\n");
  // Screen 50 + report 50 + lines of the non-generated rows (1 + 10) * 2 + 4 rows * 7.
  EXPECT_EQ(report.points_before_scaling, 50 + 50 + 22 + 28);
}

TEST(ProcedureTable, RowWithoutItsModuleIsAFatalStop) {
  testing::ScanFixture f;
  f.state.procedures.record = measured("LOST");
  // No module is appended, so number 7 cannot be found. The message must reach the console before
  // RunEnded is thrown.
  f.state.procedures.record.module_number = 7;
  f.state.procedures.append(f.state.error);
  EXPECT_THROW(f.report(), RunEnded);
  EXPECT_EQ(f.console.text(), "internal err srcmod2  Entry Not Found\r\nFatal error");
}

TEST(FilesTable, LineOfAFile) {
  FileRecord row;
  row.file_label = fixed_text("CUSTOMER", 40);
  row.driver_name = fixed_text("ASCII", 16);
  row.key_count = 2;
  row.memo_count = 1;
  row.field_count = 10;
  row.string_count = 6;
  row.other_count = 4;
  row.group_count = 1;
  std::string line = file_line(row);
  EXPECT_EQ(line, "CUSTOMER           ASCII          2      1     10      6      4      1");
  EXPECT_EQ(line.size(), 70u);

  // The label is cut to 18 characters and the driver to 10. Six digits fill the whole keys column,
  // so the number touches the driver's name.
  row.file_label = fixed_text("A_VERY_LONG_FILE_LABEL", 40);
  row.driver_name = fixed_text("LONGDRIVERNAME", 16);
  row.key_count = 123456;
  EXPECT_EQ(file_line(row).substr(0, 35), "A_VERY_LONG_FILE_L LONGDRIVER123456");
}

TEST(FilesTable, NoFilesGivesTheNotice) {
  testing::ScanFixture f;
  MeasuredApplication report = f.report();
  write_files_table(report, f.console);
  EXPECT_EQ(f.console.text(), "\r\n-- No files for this application! \r\n\n");
  EXPECT_EQ(report.file_totals.files, 0);
}

TEST(FilesTable, WritesSortedFilesAndTotals) {
  testing::ScanFixture f;
  auto add = [&](const std::string& label, int fields) {
    // Cleared before each use so that no figure of the previous file stays in the record.
    f.state.files.clear_record();
    f.state.files.record.file_label = fixed_text(label, 40);
    f.state.files.record.driver_name = fixed_text("DOS", 16);
    f.state.files.record.field_count = fields;
    f.state.files.record.other_count = fields;
    f.state.files.append(f.state.error);
  };
  add("ORDERS", 12000);
  add("CUSTOMER", 345);
  MeasuredApplication report = f.report();
  write_files_table(report, f.console);
  EXPECT_EQ(f.console.text(),
            "\r\n"
            "Name               Driver      Keys  Memos Fields Strngs Others Groups \r\n"
            "CUSTOMER           DOS            0      0    345      0    345      0\r\n"
            "ORDERS             DOS            0      0 12,000      0 12,000      0\r\n"
            "                              ----- ------ ------ ------ ------ ------\r\n"
            "Files=   2         Totals         0      0 12,345      0 12,345      0\r\n\n");
  EXPECT_EQ(report.file_totals.files, 2);
}

TEST(TimeAndEstimate, FilesScaling) {
  struct Case {
    std::int32_t points;
    std::int16_t files;
    std::int32_t scaled;
  };
  // Up to ten files leave the points alone, and so does 0. Above that a factor applies, 1.267 for
  // 12 files, and a negative sum mirrors a positive one. The lowest 32-bit value is written as a
  // subtraction because 2147483648 does not fit an int.
  const std::vector<Case> cases = {
      {1000, 9, 1000},
      {1000, 10, 1000},
      {1000, 12, 1267},
      {1000, 20, 2462},
      {1000, 0, 1000},
      {-1000, 12, -1267},
      {2147483647, 20, 2147483647},  // held at the 32-bit limit
      {-2147483647 - 1, 20, -2147483647 - 1},
  };
  for (Case c : cases) {
    EXPECT_EQ(scale_by_files(c.points, c.files), c.scaled) << c.points << " with " << c.files;
  }
}

TEST(TimeAndEstimate, HoursTexts) {
  // Points divided by 80, with no rounding and no trailing zeros: 1267 / 80 = 15.8375.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {0, "0"},      {40, "0.5"},       {1, "0.0125"}, {1234, "15.425"},
      {8000, "100"}, {1267, "15.8375"}, {-40, "-0.5"}, {2147483647, "26843545.5875"}};
  for (const auto& [points, text] : cases)
    EXPECT_EQ(programming_hours(points), text);
}

TEST(TimeAndEstimate, WritesTheElapsedTimeAndEndsWithAFormFeed) {
  struct Case {
    std::int32_t start, end;
    std::string shown;
  };
  // Clock readings in hundredths that start at 1 for midnight: 8639001 is 86390 seconds into the
  // day, and 1501 is 15 seconds into it. An end below the start means that midnight has passed.
  const std::vector<Case> cases = {
      {1000, 1523, " 0:00:05"},     // 5.23 seconds
      {1000, 7530, " 0:01:05"},     // 65.30 seconds
      {1000, 1000, " 0:00:00"},     // the same hundredth
      {8639001, 1501, " 0:00:24"},  // 23:59:50.00 to 00:00:15.00 across midnight: 25.00 s
  };
  for (const Case& c : cases) {
    MeasuredApplication measured;
    measured.elapsed_hundredths = elapsed_hundredths(c.end, c.start);
    measured.points_after_scaling = scale_by_files(1000, 12);
    StringConsole console;
    write_time_and_estimate(measured, console);
    EXPECT_EQ(console.text(),
              "  Processing time = " + c.shown + "\r\nProgramming Hours = 15.8375\r\n\f");
  }
}

}  // namespace
}  // namespace quantor
