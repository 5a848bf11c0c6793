// Whole --modern runs over small Windows-era applications in memory: what
// each row counts, with continued lines, the methods of classes, include
// files, OMIT blocks, marks, files and embedded blocks, and structures that
// no one would write on purpose.
#include <gtest/gtest.h>

#include <string>

#include "modern_run.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

TEST(ModernRun, ContinuedLinesJoinOnlyAtABarOutsideLiteralsAndComments) {
  RunResult result = run_modern({{"APP.CLW", kWorkMain},
                                 {"APP001.CLW",
                                  "  MEMBER('APP')\n"
                                  "!|  a banner that ends in a bar  |\n"
                                  "Work PROCEDURE\n"
                                  "  CODE\n"
                                  "  MESSAGE('A' & |   ! the first part\n"
                                  "          'B')\n"
                                  "  X = 'A|'\n"
                                  "  Y = 1\n"}});
  // The header, CODE, the joined MESSAGE line, and the two assignments.
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"5", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
}

TEST(ModernRun, MethodsCountForTheProcedureThatDeclaredTheirClass) {
  RunResult result =
      run_modern({{"APP.CLW", kWorkMain},
                  {"APP001.CLW",
                   "  MEMBER('APP')\n"
                   "  MAP\n"
                   "Helper PROCEDURE\n"  // a local procedure of the module
                   "  END\n"
                   "Work PROCEDURE\n"
                   "ThisWindow CLASS(WindowManager)\n"
                   "Init PROCEDURE(),BYTE,VIRTUAL\n"
                   "  END\n"
                   "  CODE\n"
                   "Helper PROCEDURE\n"
                   "  CODE\n"
                   "ThisWindow.Init PROCEDURE\n"  // after the local procedure
                   "  CODE\n"
                   "  RETURN 1\n"
                   "Nowhere.Kill PROCEDURE\n"  // no class of that name: the extent before
                   "  CODE\n"}});
  // Work: its header, the 3 class lines, CODE; the method's 3 lines; the
  // 2 lines of Nowhere.Kill, whose extent follows the method's.
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"10", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
  EXPECT_EQ(report_row(result.output, "HELPER"),
            (Columns{"2", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
}

TEST(ModernRun, IncludesAreFollowedNestedAndOnce) {
  RunResult result = run_modern({{"APP.CLW", kWorkMain},
                                 {"APP001.CLW",
                                  "  MEMBER('APP')\n"
                                  "Work PROCEDURE\n"
                                  "  INCLUDE( 'A.INC' ),ONCE\n"
                                  "  INCLUDE('A.INC') , ONCE\n"  // opened already: skipped
                                  "  INCLUDE('B.INC','SECTION')\n"
                                  "  INCLUDE('EQUATES.CLW')\n"
                                  "  INCLUDE('NOPE.INC')\n"
                                  "  INCLUDE('NOPE.INC')\n"  // its failure is told once
                                  "  INCLUDE('')\n"
                                  "  CODE\n"},
                                 {"A.INC", "A1 LONG\n  INCLUDE('C.INC')\n"},
                                 {"B.INC", "B1 LONG\n"},
                                 {"C.INC", "C1 LONG\n"}});
  // The header, A1, C1, B1 and CODE; three include files opened: 21 points.
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"5", "0", "0", "0", "0", "3", "0", "N", "N", "N"}));
  EXPECT_EQ(count_of(result.output, "include not found = NOPE.INC\r\n"), 1U);
  EXPECT_TRUE(has_line(result.output, "bad include name INCLUDE('')"));
  // 21 + 7 per listed row (2) + 2 per line of the two measured rows (5 + 2).
  EXPECT_TRUE(has_line(result.output, "Programming Hours = 0.6125"));
}

TEST(ModernRun, AnIncludeFileThatIncludesItselfIsReadOnce) {
  RunResult result = run_modern(
      {{"APP.CLW", kWorkMain},
       {"APP001.CLW", "  MEMBER('APP')\nWork PROCEDURE\n  INCLUDE('SELF.INC')\n  CODE\n"},
       {"SELF.INC", "  INCLUDE('SELF.INC')\nS LONG\n"}});
  EXPECT_EQ(count_of(result.output, "include nested too deep = SELF.INC\r\n"), 1U);
  // SELF.INC is open when it names itself, so it is not opened again: the
  // header, its S line once, and CODE; one include.
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"3", "0", "0", "0", "0", "1", "0", "N", "N", "N"}));
}

TEST(ModernRun, OmitStartsOnlyInTheCodePart) {
  RunResult result = run_modern({{"APP.CLW", kWorkMain},
                                 {"APP001.CLW",
                                  "  MEMBER('APP')\n"
                                  "Work PROCEDURE\n"
                                  "  CODE\n"
                                  "  X = 'OMIT(''**'')'\n"
                                  "  ! OMIT('**')\n"
                                  "  OMIT('**')\n"
                                  "  skipped\n"
                                  "!GENERATED PROCEDURE\n"
                                  "  ** the end\n"
                                  "  Y = 1\n"}});
  // Header, CODE, X, the comment, the terminator line and Y; generated.
  Columns work = report_row(result.output, "WORK");
  ASSERT_EQ(work.size(), 10U);
  EXPECT_EQ(work[0], "6");
  EXPECT_EQ(work[1], "1");
  EXPECT_EQ(work[9], "Y");
}

TEST(ModernRun, MarksFilesAndEmbeddedBlocksOfAnExtent) {
  RunResult result =
      run_modern({{"APP.CLW",
                   "  PROGRAM\n"
                   "  MAP\n"
                   "    MODULE('APP001.CLW')\n"
                   "Work  PROCEDURE\n"
                   "Print  PROCEDURE\n"
                   "Never  PROCEDURE\n"
                   "    END\n"
                   "  END\n"
                   "Customers FILE,DRIVER('TOPSPEED'),PRE(CUS)\n"  // global: a row only
                   "IdKey    KEY(CUS:Id)\n"
                   "Notes    BLOB\n"
                   "Record   RECORD,PRE()\n"
                   "Id         LONG\n"
                   "! a comment is no field\n"
                   "Name       STRING(40)\n"
                   "         END\n"
                   "       END\n"
                   "  CODE\n"},
                  {"APP001.CLW",
                   "  MEMBER('APP')\n"
                   "!!! Generated from procedure template - Window\n"
                   "! the window to work in\n"
                   "\n"
                   "Work PROCEDURE\n"
                   "Resizer  WindowResizeClass\n"
                   "Window WINDOW('Work'),AT(,,100,50)\n"
                   "  END\n"
                   "Local FILE,DRIVER('ASCII')\n"
                   "Record  RECORD\n"
                   "Line      STRING(80)\n"
                   "  . .\n"
                   "  CODE\n"
                   "  ! Start of \"Window Events\"\n"
                   "  X = 1\n"
                   "  ! End of \"Window Events\"\n"
                   "Print PROCEDURE\n"
                   "Report REPORT,AT(0,0,100,100)\n"
                   "  END\n"
                   "  CODE\n"}});
  // Work: header, Resizer, 2 window lines, 4 FILE lines, CODE, 3 block lines.
  Columns work = report_row(result.output, "WORK");
  ASSERT_EQ(work.size(), 10U);
  EXPECT_EQ((Columns{work[0], work[1], work[3], work[4], work[7], work[8], work[9]}),
            (Columns{"12", "2", "1", "1", "Y", "N", "Y"}));
  EXPECT_EQ(report_row(result.output, "PRINT"),
            (Columns{"4", "0", "0", "0", "0", "0", "0", "N", "Y", "N"}));
  EXPECT_EQ(report_row(result.output, "NEVER"), (Columns{"Label not found in source."}));
  EXPECT_TRUE(has_line(result.output,
                       "CUSTOMERS          TOPSPEED       1      1      2      1      1      0"));
  EXPECT_TRUE(has_line(result.output,
                       "LOCAL              ASCII          0      0      1      1      0      0"));
}

// Whether a FILE is EXTERNAL is read from its whole line, continued lines
// joined and literals and comments left out; the JSON document writes it
// after "groups" and the files table as Y or N. A classic run never tells it.
TEST(ModernRun, FilesRowsTellWhetherTheFileIsExternal) {
  const std::string record =
      "Record     RECORD,PRE()\n"
      "Id           LONG\n"
      "           END\n"
      "         END\n";
  const std::string wide_name = "NAME('" + std::string(250, 'W') + "')";  // past column 255
  std::string sources = "  PROGRAM\n  MAP\n  END\n";
  sources += "Customers FILE,DRIVER('TOPSPEED'),PRE(CUS),BINDABLE, |  ! owned by the DLL\n";
  sources += "            External(''),DLL(dll_mode)\n" + record;
  sources += "Log      FILE,DRIVER('ASCII'),NAME('LOG,EXTERNAL')  ! not ,EXTERNAL\n" + record;
  sources += "Wide     FILE,DRIVER('DOS')," + wide_name + ",EXTERNAL\n" + record;
  sources += "  CODE\n";
  const Files modern = {{"APP.CLW", sources}};
  EXPECT_EQ(run_modern(modern, {"--modern", "--csv=files", "APP"}).output,
            "application,label,driver,keys,memos,fields,strings,others,groups,external\r\n"
            "APP,CUSTOMERS,TOPSPEED,0,0,1,0,1,0,Y\r\n"
            "APP,LOG,ASCII,0,0,1,0,1,0,N\r\n"
            "APP,WIDE,DOS,0,0,1,0,1,0,Y\r\n");
  const std::string document = run_modern(modern, {"--modern", "--json", "APP"}).output;
  EXPECT_EQ(count_of(document, "\"groups\": 0,\n      \"external\": true\n    }"), 2U) << document;
  EXPECT_EQ(count_of(document, "\"groups\": 0,\n      \"external\": false\n    }"), 1U);

  const Files classic = {{"APP.CLA",
                          "  PROGRAM\n  MAP\n  END\n"
                          "Customers FILE,DRIVER('TOPSPEED'),PRE(CUS),EXTERNAL\n"
                          "Record     RECORD\nId           LONG\n           . .\n  CODE\n"}};
  EXPECT_EQ(run_modern(classic, {"--csv=files", "APP"}).output,
            "application,label,driver,keys,memos,fields,strings,others,groups,external\r\n"
            "APP,CUSTOMERS,TOPSPEED,0,0,1,0,1,0,\r\n");
  const std::string classic_document = run_modern(classic, {"--json", "APP"}).output;
  EXPECT_TRUE(contains(classic_document, "\"groups\": 0\n    }")) << classic_document;
  EXPECT_FALSE(contains(classic_document, "external"));
}

TEST(ModernRun, HostileStructuresEndInRowsNotInHangs) {
  std::string many_classes = "  MEMBER('APP')\nWork PROCEDURE\n";
  for (int i = 0; i < 100000; ++i)
    many_classes += "C" + std::to_string(i) + " CLASS\n  END\n";
  many_classes += "  CODE\nC99999.Init PROCEDURE\n  CODE\n";
  // The method counts for Work, which declared its class: 1 + 2 x 100,000 + 3 lines.
  RunResult classes = run_modern({{"APP.CLW", kWorkMain}, {"APP001.CLW", many_classes}},
                                 {"--modern", "--json", "APP"});
  EXPECT_EQ(classes.status, 0);
  EXPECT_NE(
      classes.output.find("\"name\": \"WORK\",\n      \"kind\": \"procedure\",\n"
                          "      \"module_number\": 2,\n      \"module_file\": \"APP001.CLW\",\n"
                          "      \"status\": 0,\n      \"status_text\": null,\n"
                          "      \"lines\": 200004,"),
      std::string::npos);

  // A CLASS that is never closed hides every header after it.
  RunResult unclosed =
      run_modern({{"APP.CLW", kWorkMain},
                  {"APP001.CLW", "  MEMBER('APP')\nOpen CLASS\nWork PROCEDURE\n  CODE\n"}});
  EXPECT_EQ(unclosed.status, 0);
  EXPECT_EQ(report_row(unclosed.output, "WORK"), (Columns{"Label not found in source."}));
}

}  // namespace
}  // namespace quantor::testing
