#include "scan/module_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "scan_fixture.h"

namespace quantor {
namespace {

// Scans procedure `name` of module file M.CLA holding `text`.
ProcedureRecord scan(testing::ScanFixture& f, const std::string& text, const std::string& name) {
  f.add("M.CLA", text);
  f.state.procedures.clear_record();
  f.state.procedures.record.procedure_name = name;
  f.state.procedures.record.module_number = 2;
  f.state.procedures.append(f.state.error);
  f.state.procedures.fetch(f.state.procedures.count(), f.state.error);
  f.state.names.source_file_name = "M.CLA";
  ModuleReadings readings;
  RowOutcome outcome = scan_procedure(f.state, readings);
  EXPECT_FALSE(f.state.reader.source_file.is_open());
  ProcedureRecord row = f.state.procedures.record;
  row.procedure_status = outcome.status;
  row.figures = outcome.figures;
  return row;
}

TEST(ModuleScanner, CountsLinesCommentsAndCommentCharacters) {
  testing::ScanFixture f;
  ProcedureRecord row = scan(f,
                             "OTHER PROCEDURE\n"
                             "  X = 0\n"
                             "MYPROC PROCEDURE ! main menu\n"
                             "  ! a comment line\n"
                             "LBL ! labelled comment line\n"
                             "\n"
                             "  X = 1 ! SET X\n"
                             "  MESSAGE('HI!')\n"
                             "NEXTPROC FUNCTION\n"
                             "  Y = 2\n",
                             "MYPROC");
  EXPECT_EQ(row.procedure_status, 0);
  EXPECT_EQ(row.figures.line_count, 5);
  EXPECT_EQ(row.figures.comment_line_count, 2);
  // Text length / characters after the first "!": "  ! A COMMENT LINE" 18/15,
  // "LBL ! LABELLED COMMENT LINE" 27/22, "  X = 1 ! SET X" 15/6, "  MESSAGE('HI!')" 16/2.
  EXPECT_EQ(row.figures.text_length, 18 + 27 + 15 + 16);
  EXPECT_EQ(row.figures.comment_length, 15 + 22 + 6 + 2);
  EXPECT_EQ(row.figures.screen_mark, 'N');
  EXPECT_EQ(row.figures.report_mark, 'N');
  EXPECT_EQ(row.figures.generated_mark, 'N');
}

TEST(ModuleScanner, EmbeddedBlocksOfTwentyAndTwentyOneLines) {
  struct Case {
    int body_lines;  // lines between EMBED( and ENDEMBED
    int effort;
  };
  for (Case c : {Case{18, 20}, Case{19, 42}}) {
    SCOPED_TRACE(c.body_lines);
    testing::ScanFixture f;
    std::string text = "P PROCEDURE\n  EMBED('X')\n";
    for (int i = 0; i < c.body_lines; ++i)
      text += "  A = 1\n\n";
    text += "  ENDEMBED\n";
    ProcedureRecord row = scan(f, text, "P");
    EXPECT_EQ(row.figures.embedded_block_count, 1);
    EXPECT_EQ(f.state.effort_points, c.effort);
  }
}

TEST(ModuleScanner, EmbedBlockEdgeCases) {
  testing::ScanFixture f;
  ProcedureRecord row = scan(f,
                             "P PROCEDURE\n"
                             "  ENDEMBED\n"  // no open block: adds 0
                             "  EMBED(1)\n"
                             "ENDEMBED X = 1\n"  // a label: does not close
                             "  EMBED(2)\n"      // a second block restarts the counter
                             "  A = 1\n"
                             "  ENDEMBED\n"  // 3 lines
                             "  EMBED(3)\n"  // open at the end: adds nothing
                             "  B = 1\n",
                             "P");
  EXPECT_EQ(row.figures.embedded_block_count, 3);
  EXPECT_EQ(f.state.effort_points, 3);
  EXPECT_EQ(row.figures.line_count, 9);
}

TEST(ModuleScanner, RoutinesScreensReportsAndFilesNeedALabel) {
  testing::ScanFixture f;
  ProcedureRecord row = scan(f,
                             "P PROCEDURE\n"
                             "  SCREEN(10,20)\n"
                             "  REPORT\n"
                             "  ROUTINE\n"
                             "CUST FILE\n"  // no comma: not a declaration
                             "  FILE,DRIVER('DOS')\n"
                             "W1 SCREEN\n"
                             "W2 SCREEN\n"
                             "R1 ROUTINE\n"
                             "R2 ROUTINE\n"
                             "ORDERS FILE,DRIVER('DOS')\n"
                             "  RECORD\n"
                             "A LONG\n"
                             "  . .\n"
                             "  CODE\n",
                             "P");
  EXPECT_EQ(row.figures.screen_mark, 'Y');
  EXPECT_EQ(row.figures.report_mark, 'N');
  EXPECT_EQ(row.figures.routine_count, 2);
  EXPECT_EQ(row.figures.file_declaration_count, 1);
  EXPECT_EQ(f.state.files.count(), 1u);
  EXPECT_EQ(row.figures.line_count, 15);
}

TEST(ModuleScanner, HeaderMustStartInColumnOneWithProcedOrFuncti) {
  struct Case {
    std::string text;
    int status;
    int lines;
  };
  const std::vector<Case> cases = {
      {"P PROC\n  X\n", 98, 0},
      {"P FUNC\n  X\n", 98, 0},
      {" P PROCEDURE\n  X\n", 98, 0},
      {"P PROCEDURE\n  X\n", 0, 2},
      {"P FUNCTION(LONG),LONG\n  X\n", 0, 2},
      {"P PROCEDURE", 0, 1},  // the header is the last line
      // An indented prototype does not end the procedure; one in column 1 does.
      {"P PROCEDURE\n  SUB PROCEDURE\nSUB2 PROCEDURE\n  X\n", 0, 2},
      {"P PROCEDURE\n  X\n  PROCEDURE\n  Y\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ScanFixture f;
    ProcedureRecord row = scan(f, c.text, "P");
    EXPECT_EQ(row.procedure_status, c.status);
    EXPECT_EQ(row.figures.line_count, c.lines);
    if (c.status == 98) {
      EXPECT_EQ(row.figures.screen_mark, 'N');
      EXPECT_EQ(row.figures.generated_mark, ' ');
    }
  }
}

TEST(ModuleScanner, MainRowCountsFromTheCodeLine) {
  testing::ScanFixture f;
  ProcedureRecord row = scan(f,
                             "  PROGRAM\n"
                             "  CODE ! not the header\n"
                             "  CODE\n"
                             "  MAINMENU\n"
                             "  RETURN\n"
                             "MAINMENU PROCEDURE\n",
                             " Main");
  EXPECT_EQ(row.figures.line_count, 3);
}

TEST(ModuleScanner, MissingModuleFileMakesTheErrorCodeTheStatus) {
  testing::ScanFixture f;
  f.state.procedures.clear_record();
  f.state.procedures.record.procedure_name = "P";
  f.state.procedures.append(f.state.error);
  f.state.names.source_file_name = "NOFILE.CLA        ";
  ModuleReadings readings;
  RowOutcome row = scan_procedure(f.state, readings);
  EXPECT_EQ(row.status, 2);
  EXPECT_EQ(row.figures.screen_mark, ' ');
  EXPECT_EQ(row.figures.line_count, 0);
  EXPECT_EQ(f.console.text(),
            "NOFILE.CLA        :open=File Not Found" + std::string(66, ' ') + "\r\n");
}

TEST(ModuleScanner, IncludesCountWhenTheirFirstLineIsCounted) {
  testing::ScanFixture f;
  f.add("A.INC", "  A = 1\n  A = 2\n");
  f.add("B.INC", "\n  B = 1\n");  // first line blank: not counted as an include
  ProcedureRecord row = scan(f,
                             "INCLUDE('A.INC')\n"
                             "P PROCEDURE\n"
                             "  INCLUDE('A.INC')\n"
                             "  INCLUDE('B.INC')\n"
                             "  INCLUDE('KEYCODES.EQU')\n"
                             "  X = 1\n",
                             "P");
  EXPECT_EQ(row.figures.include_count, 1);
  EXPECT_EQ(row.figures.line_count, 1 + 2 + 1 + 1);
  // Every include attempt on the way from the top of the file is weighted.
  EXPECT_EQ(f.state.effort_points, 21);
}

TEST(ModuleScanner, GeneratedMarkerAnywhereAboveMarksTheProcedure) {
  testing::ScanFixture f;
  ProcedureRecord row = scan(f,
                             "FIRST PROCEDURE\n"
                             "  OMIT('**')\n"
                             "!GENERATED PROCEDURE\n"
                             "**\n"
                             "SECOND PROCEDURE\n"
                             "  X = 1\n",
                             "SECOND");
  EXPECT_EQ(row.figures.generated_mark, 'Y');
  EXPECT_EQ(row.figures.line_count, 2);
}

// A count that the module's reading made adds the rows of its FILE
// declarations where it read them, so a files table that fills up stops the
// run at the same point, with the same output and points, as a count made
// from the top of the file.
TEST(ModuleScanner, FullFilesTableStopsBothWaysAtTheSamePoint) {
  const std::string text =
      "P PROCEDURE\n"
      "F1 FILE,DRIVER('DOS')\n"
      "  RECORD\n"
      "  . .\n"
      "  INCLUDE('MISSING.INC')\n"
      "  EMBED('X')\n"
      "  X = 1\n"
      "  ENDEMBED\n"
      "F2 FILE,DRIVER('DOS')\n"
      "  RECORD\n"
      "  . .\n"
      "  INCLUDE('ALSO.MISSING')\n"
      "Q PROCEDURE\n";
  struct Outcome {
    std::string output;
    std::int32_t points;
    std::size_t file_rows;
  };
  auto run_way = [&text](bool plain) {
    testing::ScanFixture f;
    f.state.options.plain_module_reads = plain;
    for (std::size_t i = 0; i + 1 < FilesTable::kMaxRows; ++i)
      f.state.files.append(f.state.error);
    EXPECT_THROW(scan(f, text, "P"), RunEnded);
    return Outcome{f.console.text(), f.state.effort_points, f.state.files.count()};
  };
  Outcome plain = run_way(true);
  Outcome replayed = run_way(false);
  EXPECT_EQ(replayed.output, plain.output);
  EXPECT_EQ(replayed.points, plain.points);
  EXPECT_EQ(replayed.file_rows, plain.file_rows);
  EXPECT_EQ(plain.file_rows, FilesTable::kMaxRows);
  // The first include was tried and weighted, the block of three lines
  // (EMBED to ENDEMBED) closed, the second declaration could not be added and
  // the second include was never reached.
  EXPECT_NE(plain.output.find("include not found = MISSING.INC"), std::string::npos);
  EXPECT_NE(plain.output.find("unexpected error add(files)"), std::string::npos);
  EXPECT_EQ(plain.output.find("ALSO.MISSING"), std::string::npos);
  EXPECT_EQ(plain.points, 7 + 3 * 1);
}

}  // namespace
}  // namespace quantor
