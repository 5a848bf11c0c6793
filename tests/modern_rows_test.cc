// Whole --modern runs over small Windows-era applications in memory: which
// rows there are, from the main file's MAP, the maps of the modules and the
// global classes, which status each row gets, and which messages the run
// writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run.h"
#include "modern_run.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

// The word on the command line may carry another extension and mixed case: EmployeesApp.txt leads
// to EMPLOYEESAPP.CLW with all twelve letters kept, where the classic run tested further down cuts
// the same name to the eight of EMPLOYEE.
TEST(ModernRun, TheMainFileIsNamedWhole) {
  RunResult result = run_modern({{"EMPLOYEESAPP.CLW", "  PROGRAM\n  MAP\n  END\n  CODE\n"}},
                                {"EmployeesApp.txt", "--modern"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(has_line(result.output, " Processing EMPLOYEESAPP.CLW"));
  // The main file's row is keyed with a leading blank. Its first column is 1 because only the CODE
  // line counts; PROGRAM and the empty MAP before it add nothing.
  EXPECT_EQ(report_row(result.output, " Main"),
            (Columns{"1", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
}

// The text inside MODULE, together with which files exist, decides whether a row is measured. A
// row that is not measured holds its status text as its sole column, so comparing with a
// one-element Columns also shows that no counts were printed for it.
TEST(ModernRun, ModuleEntriesGiveTheirStatuses) {
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\n"
                                  "  MAP\n"
                                  "    MODULE('%CLAPFX%CLA')\n"
                                  "Inner  PROCEDURE\n"
                                  "    END\n"
                                  "    MODULE('Windows API')\n"
                                  "Beep  PROCEDURE(LONG),LONG,PASCAL\n"
                                  "    END\n"
                                  "    MODULE('TOOLS.DLL')\n"
                                  "Tool  PROCEDURE\n"
                                  "    END\n"
                                  "    MODULE('DECLS')\n"  // no DECLS.CLW: a block of declarations
                                  "Decl  PROCEDURE\n"
                                  "    END\n"
                                  "    MODULE('LIB')\n"  // LIB.CLW exists
                                  "Lib1  PROCEDURE\n"
                                  "    END\n"
                                  "    MODULE('GONE.CLW')\n"
                                  "Gone  PROCEDURE\n"
                                  "    END\n"
                                  "  END\n"
                                  "  CODE\n"},
                                 {"LIB.CLW", "  MEMBER('APP')\nLib1 PROCEDURE\n  CODE\n"}});
  EXPECT_EQ(report_row(result.output, "INNER"), (Columns{"Internal Clarion or C function."}));
  EXPECT_EQ(report_row(result.output, "BEEP"), (Columns{"Lib or DLL - not processed"}));
  EXPECT_EQ(report_row(result.output, "TOOL"), (Columns{"Lib or DLL - not processed"}));
  EXPECT_EQ(report_row(result.output, "DECL"), (Columns{"Lib or DLL - not processed"}));
  // The name LIB has no extension, yet LIB.CLW is found and measured: the header and CODE make 2,
  // and the MEMBER line is not counted.
  EXPECT_EQ(report_row(result.output, "LIB1"),
            (Columns{"2", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
  // Unlike DECLS, this name carries .CLW itself, so its absence is told as a missing source and
  // not taken for a library.
  EXPECT_EQ(report_row(result.output, "GONE"), (Columns{"Source file not found "}));
  // The number after a row's name is its place, counting the main row as 1: Inner 2, Beep 3, Tool
  // 4, Decl 5, Lib1 6, Gone 7. A progress entry ends in a bare CR, so both entries and the open
  // error run together up to the first CR LF. The error text is filled with blanks to 80
  // characters, 14 for its words and 66 after them.
  EXPECT_TRUE(has_line(result.output,
                       "mod=LIB1 6 LIB.CLW                  \rmod=GONE 7 GONE.CLW"
                       "                  \rGONE.CLW:open=File Not Found" +
                           std::string(66, ' ')));
}

TEST(ModernRun, MapsAfterTheFirstHeaderAreReadInAnyLetterCaseAndThroughIncludes) {
  // A.CLW's local map (in lower case) and the MAP that B.CLW's procedure
  // brings in through an include file declare rows; C.CLW holds no MAP after
  // its first header, and its reading of the declarations can end there.
  RunResult result =
      run_modern({{"APP.CLW",
                   "  PROGRAM\n  MAP\n    MODULE('A.CLW')\nA1 PROCEDURE\n    END\n"
                   "    MODULE('B.CLW')\nB1 PROCEDURE\n    END\n"
                   "    MODULE('C.CLW')\nC1 PROCEDURE\n    END\n  END\n  CODE\n"},
                  {"A.CLW",
                   "  MEMBER('APP')\nA1 PROCEDURE\n  map\n    module('A2.CLW')\n"
                   "A2 PROCEDURE\n    end\n  end\n  CODE\n"},
                  {"A2.CLW", "  MEMBER('APP')\nA2 PROCEDURE\n  CODE\n  X = 1\n"},
                  {"B.CLW", "  MEMBER('APP')\nB1 PROCEDURE\n  include('B.INC')\n  CODE\n"},
                  {"B.INC", "  MAP\nB2 PROCEDURE\n  END\n"},
                  {"C.CLW", "  MEMBER('APP')\nC1 PROCEDURE\n  CODE\nC2 PROCEDURE\n  CODE\n"}});
  // A2.CLW is named only in A1's lower-case local map, so these 3 lines (header, CODE and the
  // assignment) appear only if that map was read and its module then opened.
  EXPECT_EQ(report_row(result.output, "A2"),
            (Columns{"3", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
  // B2 is declared in B.CLW, which has no header of that name.
  EXPECT_EQ(report_row(result.output, "B2"), (Columns{"Label not found in source."}));
  // C.CLW does hold a header for C2, but no MAP declares it, and a header alone makes no row.
  EXPECT_TRUE(report_row(result.output, "C2").empty());
}

TEST(ModernRun, PrototypesAreListedOnceAndTypesNotAtAll) {
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\n"
                                  "  MAP\n"
                                  "NextRealStop,REAL\n"
                                  "  Indented  PROCEDURE\n"  // token 1 names it
                                  "CallBack  PROCEDURE(LONG),TYPE\n"
                                  "NextRealStop  PROCEDURE\n"
                                  "  COMPILE('***')\n"
                                  "***\n"
                                  "END\n"  // in column 1: a label, so a prototype
                                  "  END\n"
                                  "  CODE\n"}});
  // These prototypes stand in no MODULE block, so they belong to APP.CLW, which holds no header
  // for them. The name is declared twice, first without PROCEDURE.
  EXPECT_EQ(report_row(result.output, "NEXTREALSTOP"), (Columns{"Label not found in source."}));
  EXPECT_EQ(report_row(result.output, "INDENTED"), (Columns{"Label not found in source."}));
  // As the END in column 1 is a label, the MAP stays open until the indented END after it.
  EXPECT_EQ(report_row(result.output, "END"), (Columns{"Label not found in source."}));
  EXPECT_TRUE(report_row(result.output, "CALLBACK").empty());
  // The four are the main row, NEXTREALSTOP, INDENTED and END; a second NextRealStop, or a row for
  // CallBack or COMPILE, would raise the number. The total of 1 is the main file's CODE line,
  // since rows without a header add no lines.
  EXPECT_TRUE(has_line(
      result.output, "Procs=   4    Totals     1     0    0     0     0     0     0   0   0   0"));
}

TEST(ModernRun, GlobalClassesWithMethodsAreRowsOfTheirModule) {
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\n"
                                  "  MAP\n"
                                  "  END\n"
                                  "Dict  CLASS,MODULE('DICT'),THREAD\n"
                                  "Init  PROCEDURE\n"
                                  "  END\n"
                                  "Ext  CLASS,EXTERNAL\n"
                                  "Init  PROCEDURE\n"
                                  "  END\n"
                                  "Bare  CLASS\n"
                                  "Count   LONG\n"
                                  "  END\n"
                                  "  CODE\n"},
                                 {"DICT.CLW",
                                  "  MEMBER('APP')\n"
                                  "Dict.Init PROCEDURE\n"
                                  "  CODE\n"
                                  "  SELF.Count = 0\n"}});
  // MODULE('DICT') reaches DICT.CLW without naming the extension. The class row counts its method
  // there: header, CODE and the statement make 3.
  EXPECT_EQ(report_row(result.output, "DICT"),
            (Columns{"3", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
  // Ext has a method just as Dict does, so EXTERNAL alone keeps it out of the table; Bare is left
  // out for having only a data field.
  EXPECT_TRUE(report_row(result.output, "EXT").empty());
  EXPECT_TRUE(report_row(result.output, "BARE").empty());
  // The main row has place 1 but is processed after the class, so its entry comes last. The two
  // blanks-and-name parts differ because the main row's name begins with a blank.
  EXPECT_TRUE(has_line(result.output,
                       "mod=DICT 2 DICT.CLW                  \rmod= Main 1 APP.CLW"
                       "                  \r"));
}

TEST(ModernRun, AModuleThatCannotBeOpenedIsToldOnceForAllItsRows) {
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\n"
                                  "  MAP\n"
                                  "    MODULE('GONE.CLW')\n"
                                  "One  PROCEDURE\n"
                                  "Two  PROCEDURE\n"
                                  "    END\n"
                                  "  END\n"
                                  "  CODE\n"}});
  // Both rows share one module, so the failed open is written once while each row still gets its
  // own status.
  EXPECT_EQ(count_of(result.output, "GONE.CLW:open=File Not Found"), 1U);
  EXPECT_EQ(report_row(result.output, "ONE"), (Columns{"Source file not found "}));
  EXPECT_EQ(report_row(result.output, "TWO"), (Columns{"Source file not found "}));
}

// The classic run looks for EMPLOYEE.CLA and fails with status 2. The hint goes to the separate
// error console and depends on a .CLW file under the uncut name; the normal output keeps its usual
// open error.
TEST(ModernRun, TheClassicRunHintsAtWindowsEraSourcesOnStandardError) {
  MemoryPlatform platform;
  platform.add_file("EMPLOYEESAPP.CLW", crlf("  PROGRAM\n  CODE\n"));
  StringConsole output;
  StringConsole errors;
  int status = run({"EmployeesApp"}, platform, output, {}, &errors);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors.text(),
            "quantor: EMPLOYEESAPP.CLW is there; --modern measures Windows-era sources\n");
  EXPECT_TRUE(has_line(output.text(), "EMPLOYEE.CLA:open=File Not Found" + std::string(66, ' ')));

  // No OTHER.CLW exists here, so no hint is due. A fresh error console keeps the earlier hint out
  // of this comparison.
  StringConsole quiet;
  run({"OTHER"}, platform, output, {}, &quiet);
  EXPECT_EQ(quiet.text(), "");
}

TEST(ModernRun, TheJsonDocumentNamesTheModeAndEachRowsKind) {
  MemoryPlatform platform;
  platform.add_file("APP.CLW", crlf("  PROGRAM\n"
                                    "  MAP\n"
                                    "Work  PROCEDURE\n"
                                    "  END\n"
                                    "Dict  CLASS\n"
                                    "Init  PROCEDURE\n"
                                    "  END\n"
                                    "  CODE\n"
                                    "Work PROCEDURE\n"
                                    "  CODE\n"
                                    "Dict.Init PROCEDURE\n"
                                    "  CODE\n"));
  // The options stand on both sides of the application's name, so their order must not matter.
  RunResult json = run_in_memory({"--json", "APP", "--modern"}, platform);
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.output.find("\"mode\": \"modern\",\n"), std::string::npos);
  // Each piece spans two members, line break and indentation included, so it ties a kind to its
  // own row; changing the JSON layout breaks these matches.
  for (const char* member : {"\"name\": \"WORK\",\n      \"kind\": \"procedure\"",
                             "\"name\": \"DICT\",\n      \"kind\": \"class\"",
                             "\"name\": \" Main\",\n      \"kind\": \"main\""}) {
    EXPECT_NE(json.output.find(member), std::string::npos) << member;
  }
}

}  // namespace
}  // namespace quantor::testing
