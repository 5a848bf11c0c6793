// Whole --modern runs over small applications in memory: the generated mark
// that the older template chain's routine banners give, and the reader's
// own readings: a directive with blanks before its parenthesis, a line joined
// past 254 characters, and a file that ends in Ctrl-Z inside a continued
// line.
#include <gtest/gtest.h>

#include <string>

#include "modern_run.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

// WORK's procedure (after MEMBER) and its generated mark.
struct MarkCase {
  const char* what;
  const char* procedure;
  const char* mark;
};

const MarkCase kMarks[] = {
    {"the exit routine's banner",
     "Work PROCEDURE\n  CODE\n  DO ProcedureReturn\n"
     "ProcedureReturn ROUTINE\n"
     "!|\n"
     "!| This routine provides a common procedure exit point for all template\n"
     "!| generated procedures.\n"
     "  RETURN\n",
     "Y"},
    {"the banner of the routine that closes the files",
     "Work PROCEDURE\n  CODE\n"
     "RICloseFiles ROUTINE\n"
     "!| This routine is called to close any files opened durint RI processing\n"
     "  Relate:Orders.Close()\n",
     "Y"},
    {"a banner in a FILE declaration's lines",
     "Work PROCEDURE\n"
     "Local FILE,DRIVER('ASCII')\n"
     "! This routine is called to close any files opened durint RI processing\n"
     "Record  RECORD\nLine      STRING(80)\n  . .\n"
     "  CODE\n",
     "Y"},
    {"a banner in a method of the procedure's class",
     "Work PROCEDURE\nThisWindow CLASS(WindowManager)\nKill PROCEDURE\n  END\n  CODE\n"
     "ThisWindow.Kill PROCEDURE\n  CODE\n"
     "  ! THIS ROUTINE PROVIDES A COMMON PROCEDURE EXIT POINT FOR ALL TEMPLATE\n",
     "Y"},
    {"a hand-written routine of the same name",
     "Work PROCEDURE\n  CODE\n  DO ProcedureReturn\n"
     "ProcedureReturn ROUTINE\n  ! close the files and leave\n  RETURN\n",
     "N"},
    {"the banner's words over two lines",
     "Work PROCEDURE\n  CODE\n"
     "ProcedureReturn ROUTINE\n"
     "!| This routine provides a common procedure exit point for all\n"
     "!| template generated procedures.\n",
     "N"},
    {"the banner on a line that is no comment line",
     "Work PROCEDURE\n  CODE\n"
     "  RETURN ! This routine provides a common procedure exit point for all template\n",
     "N"},
    {"the banner in another procedure",
     "Other PROCEDURE\n  CODE\n"
     "!| This routine is called to close any files opened durint RI processing\n"
     "Work PROCEDURE\n  CODE\n",
     "N"},
};

TEST(ModernRunGenerated, TheOlderTemplatesRoutineBannersMarkTheirRow) {
  for (const MarkCase& c : kMarks) {
    SCOPED_TRACE(c.what);
    RunResult result = run_modern(
        {{"APP.CLW", kWorkMain}, {"APP001.CLW", std::string("  MEMBER('APP')\n") + c.procedure}});
    Columns work = report_row(result.output, "WORK");
    ASSERT_EQ(work.size(), 10U) << result.output;
    EXPECT_EQ(work[9], c.mark);
  }
}

// WORK's procedure (after MEMBER), an include file it may include, and a
// piece of what the run writes (with `words`).
struct ReadingCase {
  const char* what;
  std::string procedure;
  std::string include;
  bool json;
  std::string piece;
};

TEST(ModernRunReadings, TheReaderReadsTheseLinesAsTheCompilerAndItsLineReaderDo) {
  const std::string long_literal = "  X = '" + std::string(300, 'A') + "' & |\n      'B'\n";
  const std::string long_middle =
      "  Y = 1 + |\n      " + std::string(300, 'C') + " + |\n      'B'\n";
  const ReadingCase cases[] = {
      {"OMIT with a blank before its parenthesis",
       "Work PROCEDURE\n  OMIT ('**')\n  X = 1\n** the end\n  CODE\n", "", false,
       "WORK                     3     0    0     0     0     0     0   N   N   N\r\n"},
      // CODE (6) and the joined line: its first 254 characters, then the
      // blank before the last piece, which ends the 255 delivered.
      {"a first piece past 254 characters", "Work PROCEDURE\n  CODE\n" + long_literal, "", true,
       "\"text_length\": 260,"},
      {"a line joined past 254 characters before its last piece",
       "Work PROCEDURE\n  CODE\n" + long_middle, "", true, "\"text_length\": 260,"},
      // The read that meets a Ctrl-Z leaves the line it reads into blank.
      {"a Ctrl-Z right after a continued line", "Work PROCEDURE\n  CODE\n  X = 1 |\n\x1A", "",
       false, "unexpected error \r\nFatal error"},
      {"the end of the file right after a continued line", "Work PROCEDURE\n  CODE\n  X = 1 |\n",
       "", false, "unexpected error X = 1 |\r\nFatal error"},
      {"a Ctrl-Z that ends an include file after a continued line",
       "Work PROCEDURE\n  CODE\n  INCLUDE('PART.INC')\n", "  X = 1 |\n\x1A", false,
       "unexpected error X = 1 |\r\nFatal error"},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = {{"APP.CLW", kWorkMain}, {"APP001.CLW", "  MEMBER('APP')\n" + c.procedure}};
    if (!c.include.empty()) files.emplace_back("PART.INC", c.include);
    RunResult result =
        run_modern(files, c.json ? std::vector<std::string>{"--modern", "--json", "APP"}
                                 : std::vector<std::string>{"--modern", "APP"});
    EXPECT_TRUE(contains(result.output, c.piece)) << visible(result.output);
  }
}

}  // namespace
}  // namespace quantor::testing
