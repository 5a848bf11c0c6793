// Whole --modern runs over small applications in memory: which OMIT and
// COMPILE directives start a block, by their conditions and the EQUATEs the
// reading delivered before them; the include-guard idiom of class headers.
#include <gtest/gtest.h>

#include <string>

#include "modern_run.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

// One directive in WORK's procedure, and whether it starts a block. The main
// file's `main` lines stand before its CODE line, the module's `top` lines
// before its first header, and WORK's `before` lines (each one counted)
// between its header and the directive.
struct DirectiveCase {
  const char* what;
  const char* main;
  const char* top;
  const char* before;
  const char* directive;
  bool block;
};

const DirectiveCase kDirectives[] = {
    {"OMIT without an expression", "", "", "", "  OMIT('**')", true},
    {"COMPILE without an expression", "", "", "", "  COMPILE('**')", false},
    {"a 32-bit compiler's switch", "", "", "", "  OMIT('**',_WIDTH32_)", true},
    {"COMPILE for 32 bits", "", "", "", "  COMPILE('**',_WIDTH32_)", false},
    {"OMIT of a false comparison", "", "", "", "  OMIT('**',_WIDTH32_=0)", false},
    {"COMPILE of a false comparison", "", "", "", "  COMPILE('**',_WIDTH32_=0)", true},
    {"an undefined label is 0", "", "", "", "  OMIT('**',NOWHERE)", false},
    {"COMPILE of an undefined label", "", "", "", "  COMPILE('**',NOWHERE)", true},
    {"the include guard: its label is defined after the directive", "", "", "",
     "  OMIT('**',_GUARD_)\n_GUARD_ EQUATE(1)", false},
    {"a hexadecimal constant", "", "", "LIMIT EQUATE(0FFH)\n", "  OMIT('**',LIMIT=255)", true},
    {"a binary constant", "", "", "MASK EQUATE(101B)\n", "  COMPILE('**',MASK<>5)", true},
    {"an octal constant", "", "", "OCT EQUATE(17O)\n", "  OMIT('**',OCT>=15)", true},
    {"less than", "", "", "LEVEL EQUATE(3)\n", "  OMIT('**',LEVEL<3)", false},
    {"at most", "", "", "LEVEL EQUATE(3)\n", "  OMIT('**',LEVEL<=3)", true},
    {"blanks in the expression", "", "", "LEVEL EQUATE( 3 )\n", "  COMPILE('**', LEVEL > 2 )",
     false},
    {"the latest EQUATE", "", "", "V EQUATE(1)\nV EQUATE(0)\n", "  OMIT('**',V)", false},
    {"a negative constant", "", "", "V EQUATE(-2)\n", "  OMIT('**',V<-1)", true},
    {"blanks before the parenthesis", "", "", "", "  OMIT ('**')", true},
    {"COMPILE with blanks before the parenthesis", "", "", "", "  Compile  ('**',NOWHERE)", true},
    {"a directive in a literal", "", "", "", "  X = 'OMIT(''**'')'", false},
    {"a directive after the comment mark", "", "", "", "  Y = 1 ! OMIT('**')", false},
    {"a directive on a comment line", "", "", "", "  ! COMPILE('**',NOWHERE)", false},
    {"an EQUATE of a string", "", "", "NAME EQUATE('X')\n", "  OMIT('**',NAME)", true},
    {"COMPILE of an EQUATE of a string", "", "", "NAME EQUATE('X')\n", "  COMPILE('**',NAME)",
     false},
    {"a version switch", "", "", "", "  OMIT('**',_C60_)", true},
    {"COMPILE of a version switch", "", "", "", "  COMPILE('**',_VER_C55)", false},
    {"a version switch compared", "", "", "", "  OMIT('**',_CWVER_>=6000)", true},
    {"a version switch that an EQUATE defines", "", "", "_C60_ EQUATE(0)\n", "  OMIT('**',_C60_)",
     false},
    {"NOT is no form", "", "", "", "  OMIT('**',NOT NOWHERE)", true},
    {"AND is no form", "", "", "", "  COMPILE('**',_WIDTH32_ AND NOWHERE)", false},
    {"a label of the module's top", "", "FLAG EQUATE(1)\n", "", "  OMIT('**',FLAG)", true},
    {"a label of an earlier procedure", "", "Earlier PROCEDURE\nFLAG EQUATE(1)\n  CODE\n", "",
     "  OMIT('**',FLAG)", false},
    {"the block of a directive defines no EQUATE", "", "  OMIT('##')\nHIDDEN EQUATE(1)\n##\n", "",
     "  OMIT('**',HIDDEN)", false},
    {"a label of the main file", "FLAG EQUATE(1)\n", "", "", "  OMIT('**',FLAG)", true},
    {"the module's EQUATE before the main file's", "FLAG EQUATE(1)\n", "FLAG EQUATE(0)\n", "",
     "  OMIT('**',FLAG)", false},
    {"the procedure's EQUATE before the module's", "", "FLAG EQUATE(0)\n", "FLAG EQUATE(1)\n",
     "  OMIT('**',FLAG)", true},
};

// Runs the application of `c` and returns WORK's lines.
std::string lines_of_work(const DirectiveCase& c) {
  const std::string main = std::string("  PROGRAM\n") + c.main +
                           "  MAP\n    MODULE('APP001.CLW')\nWork  PROCEDURE\n    END\n  END\n" +
                           "  CODE\nLATE EQUATE(1)\n  Work()\n";
  const std::string module = std::string("  MEMBER('APP')\n") + c.top + "Work PROCEDURE\n" +
                             c.before + c.directive + "\n  X = 1\n** the end\n  CODE\n";
  RunResult result = run_modern({{"APP.CLW", main}, {"APP001.CLW", module}});
  EXPECT_EQ(result.status, 0) << result.output;
  Columns work = report_row(result.output, "WORK");
  return work.empty() ? std::string() : work[0];
}

TEST(ModernRunDirectives, TheConditionDecidesWhetherADirectiveStartsABlock) {
  for (const DirectiveCase& c : kDirectives) {
    SCOPED_TRACE(c.what);
    std::size_t before = 0;
    for (const char* at = c.before; *at != '\0'; ++at)
      before += *at == '\n';
    // Its header, the lines before, the directive line (with the EQUATE after
    // it, if any) and the line inside the block when no block starts, the
    // terminator line and CODE.
    std::size_t directive_lines = 1;
    for (const char* at = c.directive; *at != '\0'; ++at)
      directive_lines += *at == '\n';
    const std::size_t expected = 1 + before + (c.block ? 0 : directive_lines + 1) + 2;
    EXPECT_EQ(lines_of_work(c), std::to_string(expected));
  }
}

TEST(ModernRunDirectives, AnEquateAfterTheMainCodeLineIsNotSeenFromAModule) {
  // LATE EQUATE(1) stands after the main file's CODE line: 0 for the module.
  const DirectiveCase late{"", "", "", "", "  OMIT('**',LATE)", false};
  EXPECT_EQ(lines_of_work(late), "5");
}

// A class header guarded against a second inclusion.
const char kGuardedHeader[] =
    "  OMIT('_EndOfInclude_',_LogPresent_)\n"
    "_LogPresent_ EQUATE(1)\n"
    "Log   CLASS,TYPE,MODULE('LOG.CLW')\n"
    "Write   PROCEDURE(STRING Text)\n"
    "      END\n"
    "  _EndOfInclude_\n";

TEST(ModernRunDirectives, AGuardedHeaderIsReadOnceWithOrWithoutOnce) {
  for (const char* once : {"", ",ONCE"}) {
    SCOPED_TRACE(once);
    const std::string include = std::string("  INCLUDE('LOG.INC')") + once + "\n";
    RunResult result = run_modern(
        {{"APP.CLW", "  PROGRAM\n" + include + include +
                         "  MAP\n    MODULE('APP001.CLW')\nWork PROCEDURE\n    END\n  END\n"
                         "  CODE\n  Work()\n"},
         {"LOG.INC", kGuardedHeader},
         // The module includes the header again: the main file's EQUATE omits it.
         {"APP001.CLW", "  MEMBER('APP')\n" + include + "Work PROCEDURE\n" + include + include +
                            "  CODE\n  Work2 = 1\n"},
         {"LOG.CLW",
          "  MEMBER('APP')\nLog.Write PROCEDURE(STRING Text)\n  CODE\n  MESSAGE(Text)\n"}});
    EXPECT_EQ(result.status, 0);
    // The class is declared once and its method counts for its row.
    EXPECT_EQ(report_row(result.output, "LOG"),
              (Columns{"3", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
    // WORK's includes are omitted whole: the header, each terminator line
    // delivered (none that ,ONCE skips), CODE and the statement.
    const bool skipped_again = once[0] == '\0';
    EXPECT_EQ(report_row(result.output, "WORK"),
              (Columns{skipped_again ? "5" : "3", "0", "0", "0", "0", skipped_again ? "2" : "0",
                       "0", "N", "N", "N"}));
  }
}

TEST(ModernRunDirectives, TheDeclarationsSeeTheMainFilesEquatesToo) {
  // NOLOCAL omits the module's MAP: HIDDEN is declared nowhere, and its
  // header belongs to no row.
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\nNOLOCAL EQUATE(1)\n  MAP\n    MODULE('APP001.CLW')\n"
                                  "Work  PROCEDURE\n    END\n  END\n  CODE\n"},
                                 {"APP001.CLW",
                                  "  MEMBER('APP')\n  OMIT('**',NOLOCAL)\n  MAP\n"
                                  "Hidden PROCEDURE\n  END\n**\n"
                                  "Work PROCEDURE\n  CODE\nHidden PROCEDURE\n  CODE\n"}});
  EXPECT_TRUE(report_row(result.output, "HIDDEN").empty()) << result.output;
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"2", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
}

TEST(ModernRunDirectives, ADirectiveThatStartsNoBlockInAMapIsNoPrototype) {
  RunResult result = run_modern({{"APP.CLW",
                                  "  PROGRAM\n  MAP\n    MODULE('APP001.CLW')\n"
                                  "  COMPILE ('***',_WIDTH32_)\nWork  PROCEDURE\n  ***\n"
                                  "  OMIT ('***',_WIDTH32_)\nWork16  PROCEDURE\n  ***\n"
                                  "    END\n  END\n  CODE\n"},
                                 {"APP001.CLW", "  MEMBER('APP')\nWork PROCEDURE\n  CODE\n"}});
  EXPECT_EQ(report_row(result.output, "WORK"),
            (Columns{"2", "0", "0", "0", "0", "0", "0", "N", "N", "N"}));
  EXPECT_TRUE(report_row(result.output, "COMPILE").empty()) << result.output;
  EXPECT_TRUE(report_row(result.output, "WORK16").empty());
  EXPECT_TRUE(contains(result.output, "Procs=   2 ")) << result.output;
}

}  // namespace
}  // namespace quantor::testing
