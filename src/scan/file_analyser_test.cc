/*
 * Checks the classic FILE analyser end to end: a source text is put into a scan fixture, its
 * header is read and normalised, and the resulting files-table row, line figures and reader
 * position are compared. The EXTERNAL check is tested directly on single lines, without a fixture.
 * Several cases pin down results that look odd but follow from the classic rules, so a change to
 * the shared loop shows up here.
 */
#include "scan/file_analyser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/diagnostics.h"
#include "scan/normaliser.h"
#include "scan_fixture.h"
#include "text/console.h"

namespace quantor {
namespace {

// Analyses the declaration whose header is the first line of `text`.
FileRecord analyse(testing::ScanFixture& f, const std::string& text) {
  // The analyser expects its header to be current and normalised already, hence the read before
  // the call. The count check below means that each call needs a fresh fixture.
  f.add("A.CLA", text);
  f.open("A.CLA");
  next_line(f.state);
  normalise_line(f.state);
  analyse_file_declaration(f.state);
  EXPECT_EQ(f.state.files.count(), 1u);
  return f.state.files.rows().back();
}

TEST(FileAnalyser, TakesTheDriverNameFromTheHeaderLine) {
  struct Case {
    std::string header;
    std::string driver;
  };
  // The name always starts eight characters after the D of DRIVER(. A blank before the quote
  // therefore puts the start on the quote itself and leaves an empty name, an unquoted ASCII loses
  // its A, and the 19-letter name is cut to 16.
  const std::vector<Case> cases = {
      {"CUST FILE,DRIVER('DOS'),PRE(CUS)", "DOS"},
      {"CUST FILE,DRIVER('ASCII', '/CLIP=ON'),PRE(CUS)", "ASCII"},
      {"CUST FILE,DRIVER( 'ASCII'),PRE(CUS)", ""},
      {"CUST FILE,DRIVER(ASCII),PRE(CUS)", "SCII),PRE(CUS)"},
      {"CUST FILE,PRE(CUS)", ""},
      {"CUST FILE,DRIVER('AVERYLONGDRIVERNAME')", "AVERYLONGDRIVERN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    testing::ScanFixture f;
    FileRecord row = analyse(f, c.header + "\n  RECORD\n  . .\n");
    EXPECT_EQ(row.driver_name, fixed_text(c.driver, 16));
    EXPECT_EQ(row.file_label, fixed_text("CUST", 40));
  }
}

TEST(FileAnalyser, ExternalIsAnAttributeInTheCodePartOfTheFileLine) {
  // The doubled quote in 'IT''S' leaves and re-enters the literal, so the scan is outside again
  // after it. A literal that is never closed swallows the rest of the line, and in the last case
  // no comma stands directly before EXTERNAL.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"CUST FILE,DRIVER('TOPSPEED'),PRE(CUS),EXTERNAL", true},
      {"CUST FILE,DRIVER('TOPSPEED'),external(''),DLL(dll_mode)", true},
      {"CUST FILE,EXTERNAL,DLL", true},
      {"Cust FILE,Driver('TopSpeed'),ExTeRnAl", true},
      {"CUST FILE,DRIVER('TOPSPEED'),EXTERNAL   ! owned by the data DLL", true},
      // A continued line joined: one blank after the piece that ended in "|".
      {"CUST FILE,DRIVER('TOPSPEED'), EXTERNAL(''),DLL(1)", true},
      {"CUST FILE,NAME('IT''S'),DRIVER('DOS','!'),EXTERNAL", true},
      {"CUST FILE,DRIVER('TOPSPEED'),NAME('A,EXTERNAL')", false},
      {"CUST FILE,NAME('NEVER CLOSED,EXTERNAL", false},
      {"CUST FILE,DRIVER('TOPSPEED') ! ,EXTERNAL", false},
      {"CUST FILE,DRIVER('TOPSPEED'),EXTERNALS", false},
      {"CUST FILE,DRIVER(X,EXTERNAL)", false},
      {"EXTERNAL FILE,PRE(EXTERNAL)", false},
  };
  for (const auto& [line, external] : cases)
    EXPECT_EQ(declares_external(line), external) << line;
}

TEST(FileAnalyser, CountsKeysMemosAndFieldsOfADeclaration) {
  testing::ScanFixture f;
  // INDEX comes before the record and matches no counted keyword, so it adds only a line. The
  // period after LONG closes nothing, because a line closes a level only when its first token is a
  // closer; the two END lines do that.
  FileRecord row = analyse(f,
                           "CUST FILE,DRIVER('DOS'),PRE(CUS)\n"
                           "BYNAME KEY(CUS:NAME)\n"
                           "BYZIP  KEY(CUS:ZIP),DUP\n"
                           "NOTES  MEMO(200)\n"
                           "       INDEX(CUS:NAME)\n"
                           "       RECORD\n"
                           "NAME     STRING(20)\n"
                           "ZIP      CSTRING(5)\n"
                           "\n"
                           "NOTE     PSTRING(10)\n"
                           "AMOUNT   DECIMAL(7,2)\n"
                           "DATE     LONG.\n"
                           "       END\n"
                           "     END\n"
                           "AFTER  STRING(1)\n");
  EXPECT_EQ(row.key_count, 2);
  EXPECT_EQ(row.memo_count, 1);
  EXPECT_EQ(row.field_count, 5);
  // NAME, ZIP and NOTE are the strings; AMOUNT and DATE are the others.
  EXPECT_EQ(row.string_count, 3);
  EXPECT_EQ(row.other_count, 2);
  EXPECT_EQ(row.group_count, 0);
  // The declaration's lines count for the procedure (the header is the scanner's).
  EXPECT_EQ(f.state.procedures.record.figures.line_count, 12);
  // The reader stays on the closing line, so AFTER is left for the caller.
  EXPECT_EQ(trim(f.state.reader.current_line), "     END");
}

TEST(FileAnalyser, GroupInsideTheRecordIsAGroupAndAnOtherField) {
  testing::ScanFixture f;
  // Depth goes from 2 to 3 at ADDR, and the three END lines bring it to 0.
  FileRecord row = analyse(f,
                           "CUST FILE\n"
                           "  RECORD\n"
                           "ADDR GROUP\n"
                           "STREET STRING(30)\n"
                           "CITY   STRING(20)\n"
                           "  END\n"
                           "  ! a comment inside the record is a field too\n"
                           "  END\n"
                           "  END\n"
                           "NEXT STRING(1)\n");
  EXPECT_EQ(row.group_count, 1);
  // ADDR, STREET, CITY and the comment line; the first and last of these are the two other fields.
  EXPECT_EQ(row.field_count, 4);
  EXPECT_EQ(row.string_count, 2);
  EXPECT_EQ(row.other_count, 2);
  EXPECT_EQ(trim(f.state.reader.current_line), "  END");
  next_line(f.state);
  EXPECT_EQ(trim(f.state.reader.current_line), "NEXT STRING(1)");
}

TEST(FileAnalyser, OneLineClosesAtMostTwoStructures) {
  // Two closers already bring the depth from 2 to 0, so the third period is never looked at.
  for (std::string closing : {"  . .", "  END END", "  . . ."}) {
    SCOPED_TRACE(closing);
    testing::ScanFixture f;
    analyse(f, "CUST FILE\n  RECORD\nA LONG\n" + closing + "\nNEXT\n");
    EXPECT_EQ(trim(f.state.reader.current_line), closing);
  }
}

// The classic rule wants the token to be exactly RECORD. Here the record never starts, so A and B
// are passed over, yet the two periods still end the declaration.
TEST(FileAnalyser, RecordWithAttributesStartsNoRecord) {
  testing::ScanFixture f;
  FileRecord row = analyse(f, "CUST FILE\n  RECORD,PRE(X)\nA STRING(2)\nB LONG\n  . .\n");
  EXPECT_EQ(row.field_count, 0);
}

// KEY( and MEMO( are recognised only before the record; after it they fall through to the field
// count.
TEST(FileAnalyser, KeysAfterTheRecordLineAreFields) {
  testing::ScanFixture f;
  FileRecord row = analyse(f, "CUST FILE\n  RECORD\nK KEY(A)\nM MEMO(2)\n  . .\n");
  EXPECT_EQ(row.key_count, 0);
  EXPECT_EQ(row.memo_count, 0);
  EXPECT_EQ(row.field_count, 2);
  EXPECT_EQ(row.other_count, 2);
}

TEST(FileAnalyser, DeclarationThatNeverClosesEndsAtTheEndOfTheFile) {
  testing::ScanFixture f;
  // The last line has no line end and still counts as a field.
  FileRecord row = analyse(f, "CUST FILE\n  RECORD\nA STRING(2)\nB LONG");
  EXPECT_EQ(row.field_count, 2);
  EXPECT_EQ(f.state.reader.end_of_input_flag, ' ');  // stopped by the end test before a read
}

TEST(FileAnalyser, FullFilesTableIsAFatalStop) {
  testing::ScanFixture f;
  // Fills the table to its limit of 65535 rows, so that the append made by the analyser is the one
  // that fails.
  for (int i = 0; i < 65535; ++i)
    f.state.files.append(f.state.error);
  f.add("A.CLA", "CUST FILE\n  RECORD\n  . .\n");
  f.open("A.CLA");
  next_line(f.state);
  normalise_line(f.state);
  EXPECT_THROW(analyse_file_declaration(f.state), RunEnded);
  // The caller's text comes first, then the text of the error, then the fatal line.
  EXPECT_EQ(f.console.text(), "unexpected error add(files)  Insufficient Memory\r\nFatal error");
}

}  // namespace
}  // namespace quantor
