// The line reader on real files: line ends, TAB expansion, the 256-character
// cut, Ctrl-Z, the end test and the error codes of a text-file handle.
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "text/error_state.h"
#include "text/system_platform.h"
#include "text/text.h"

namespace quantor::testing {
namespace {

// Writes small files to a temporary directory, opens them through the system platform and compares
// the records, views, positions and codes that the handle gives with expected ones. One table of
// awkward file contents drives three tests: the first checks read_next() against the lines listed
// in the table, the other two check the remaining ways of reading against read_next() and
// read_whole() on the same bytes. Each test has one handle and one error state for all its files,
// so the handle must be closed before the next open, which would otherwise give 52.
const std::string kCtrlZ(1, '\x1A');

// A 256-character record holding `text`.
std::string record_of(const std::string& text) {
  return fixed_text(text, kRecordSize);
}

// The records one by one, shown with their control bytes visible.
void expect_same_records(const std::vector<std::string>& lines,
                         const std::vector<std::string>& expected) {
  // The loop indexes both vectors by the same counter, so unequal sizes have to end the helper
  // here. An ASSERT returns from the helper only; the calling test runs on.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visible(lines[i]), visible(expected[i]));
  }
}

class LineReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = make_temp_directory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Writes `contents` to a file of the temporary directory and opens it.
  void open_with(const std::string& contents) {
    // Each call overwrites the same file name, so the platform has to read the file anew at each
    // open. A CachingPlatform here would hand back the bytes of the first case every time.
    write_file(directory_ + "/LINES.TXT", contents);
    // The name is cut at its first blank and upper-cased, directory included. The temporary path
    // must therefore hold no blank, and on a case-sensitive disk it is found through the
    // platform's lookup without regard to letter case.
    file_.open(directory_ + "/LINES.TXT", platform_, error_);
    ASSERT_EQ(error_.code, kNoError);
    ASSERT_TRUE(file_.is_open());
  }

  // Reads until a read fails; the records delivered, in order. The failing
  // read must give code 33.
  std::vector<std::string> read_to_end() {
    std::vector<std::string> lines;
    std::string record;
    while (file_.read_next(record, error_)) {
      EXPECT_EQ(error_.code, kNoError);
      lines.push_back(record);
    }
    // Code 33 covers both ways a file can finish: no byte left, and a line that starts at a
    // Ctrl-Z. The handle stays open at that place, so callers can still ask at_end() and must
    // close it themselves.
    EXPECT_EQ(error_.code, kRecordNotAvailable);
    return lines;
  }

  std::string directory_;
  SystemPlatform platform_;
  ErrorState error_;
  TextFile file_;
};

// `lines` lists what read_next() delivers, so a line of more than 256 bytes appears there as
// several entries. The tests of plain lines and of views use only `contents`.
struct ReaderCase {
  std::string name;
  std::string contents;
  std::vector<std::string> lines;  // without their padding
};

// Files of awkward shapes and the lines a reader delivers from them.
std::vector<ReaderCase> reader_cases() {
  // The letters repeat every 26 bytes, so a cut at the wrong place shows in the text: byte 256 is
  // 'A' + 256 % 26 = 'A' + 22 = 'W', and the second record must begin with W and hold the
  // remaining 44 bytes.
  const std::string s300 = [] {
    std::string s;
    for (int i = 0; i < 300; ++i)
      s += static_cast<char>('A' + i % 26);
    return s;
  }();
  const std::string s256 = s300.substr(0, 256);
  // The length is given because a string made from the bare literal would end at the NUL, after
  // one byte.
  const std::string controls("A\0\x01\x7F\xFF", 5);  // NUL and other control bytes
  // A TAB after 250 bytes runs to column 256, the next multiple of 8, so its six blanks fill the
  // record and XYZ falls into the next one. The six blanks look like padding, which is why the
  // expected line is `s250` alone.
  const std::string s250 = s300.substr(0, 250);
  // Lower-case letters and bytes from 128 on, in lines of 1 to 17 bytes.
  std::string mixed;
  std::vector<std::string> mixed_lines;
  for (std::size_t n = 1; n <= 17; ++n) {
    std::string line;
    // The starting index shifts with the length, so the same byte lands in different columns:
    // length 1 gives "z", length 2 gives the bytes at indexes 2 and 3. The set holds a and z with
    // their neighbours ` and {, and all of them must come back unchanged.
    for (std::size_t i = 0; i < n; ++i)
      line += "az\xE9Q{`@9"[(n + i) % 8];
    mixed += line + "\r\n";
    mixed_lines.push_back(line);
  }
  // A line of exactly 256 bytes yields an extra empty record: the cut stops before the line end,
  // and the next read finds that line end at once. With 255 bytes the same read still consumes the
  // line end, so no empty record follows.
  return {
      {"LettersAndHighBytesOfEveryShortLength", mixed, mixed_lines},
      {"TabAfterOneByte", "A\tB\r\n", {"A       B"}},
      {"TabFirst", "\tX\r\n", {"        X"}},
      {"TabAfterThreeBytes", "ABC\tD\r\n", {"ABC     D"}},
      {"TabAfterSevenBytesGivesOneBlank", "ABCDEFG\tH\r\n", {"ABCDEFG H"}},
      {"TabAtMultipleOfEightGivesEight", "ABCDEFGH\tI\r\n", {"ABCDEFGH        I"}},
      {"TwoTabs", "\t\tX\r\n", {std::string(16, ' ') + "X"}},
      {"LineOf300Bytes", s300 + "\r\nNEXT\r\n", {s256, s300.substr(256), "NEXT"}},
      {"TabFillingToTheCut", s250 + "\tXYZ\r\n", {s250, "XYZ"}},
      {"LineOfExactly256ThenCrLf", s256 + "\r\nNEXT\r\n", {s256, "", "NEXT"}},
      {"LineOfExactly256ThenLf", s256 + "\nNEXT\n", {s256, "", "NEXT"}},
      {"LineOf255ThenCrLf", s256.substr(0, 255) + "\r\nNEXT\r\n", {s256.substr(0, 255), "NEXT"}},
      {"LastLineWithoutCrLf", "ONE\r\nTWO", {"ONE", "TWO"}},
      {"LoneCrIsAByte", "A\rB\r\n", {"A\rB"}},
      {"CrAtEndOfData", "A\r", {"A\r"}},
      {"CrBeforeCrLf", "A\r\r\nB\r\n", {"A\r", "B"}},
      {"LoneLfEndsALine", "A\nB\r\nC\n", {"A", "B", "C"}},
      {"LfCrIsLineEndThenByte", "A\n\rB\r\n", {"A", "\rB"}},
      {"EmptyLines", "\r\n\n\r\n", {"", "", ""}},
      {"ControlBytesAndNulStored", controls + "B\r\n", {controls + "B"}},
      {"EmptyFile", "", {}},
      {"CtrlZInsideALineEndsIt", "AB" + kCtrlZ + "CD\r\nEF\r\n", {"AB"}},
      {"CtrlZAfterLineEnd", "ONE\r\n" + kCtrlZ + "TWO\r\n", {"ONE"}},
  };
}

TEST_F(LineReaderTest, LinesOfVariousFilesAreDeliveredAsRecords) {
  const std::vector<ReaderCase> cases = reader_cases();
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    open_with(c.contents);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines)
      expected.push_back(record_of(line));
    std::vector<std::string> lines = read_to_end();
    expect_same_records(lines, expected);
    // Holds for every case, whether the last read stopped for lack of bytes or before a Ctrl-Z.
    EXPECT_TRUE(file_.at_end(error_));
    file_.close(error_);
    EXPECT_EQ(error_.code, kNoError);
  }
}

// Taking plain lines where they are offered, and reading the rest, delivers
// what reading every line delivers, and leaves the handle at the same place.
TEST_F(LineReaderTest, PlainLinesTakenGiveTheSameRecordsAsReading) {
  for (const ReaderCase& c : reader_cases()) {
    SCOPED_TRACE(c.name);
    open_with(c.contents);
    // The expected records come from read_next() itself, so this test checks agreement between the
    // two ways; the test above checks the records against the table.
    const std::vector<std::string> expected = read_to_end();
    file_.close(error_);
    open_with(c.contents);
    std::vector<std::string> lines;
    std::string record;
    TextFile::PlainLine plain;
    for (;;) {
      // After a cut, the peek starts in the middle of a long line: of 300 bytes, read_next()
      // delivers 256, and the other 44 are then offered as a plain line. No read may come between
      // the peek and take(), which sets the position to the one found by the peek.
      if (file_.peek_plain_line(plain)) {
        file_.take(plain);
        EXPECT_EQ(file_.last_length(), plain.text.size());
        lines.push_back(record_of(std::string(plain.text)));
      } else if (file_.read_next(record, error_)) {
        lines.push_back(record);
      } else {
        break;
      }
    }
    expect_same_records(lines, expected);
    EXPECT_TRUE(file_.at_end(error_));
    file_.close(error_);
  }
}

// Reading lines as views gives the whole lines that reading them into a
// string gives, at the same positions; only a line with a TAB is copied.
TEST_F(LineReaderTest, LinesReadAsViewsAreTheWholeLines) {
  for (const ReaderCase& c : reader_cases()) {
    SCOPED_TRACE(c.name);
    open_with(c.contents);
    // The copy shares the file's bytes but moves its own position, so both handles read the same
    // lines side by side.
    TextFile copy = file_;
    std::string whole;
    std::string expanded;
    std::string_view view;
    ErrorState copy_error;
    for (;;) {
      const std::size_t start = file_.position();
      const bool read = copy.read_whole(whole, copy_error);
      ASSERT_EQ(file_.read_view(view, expanded, error_), read);
      EXPECT_EQ(error_.code, copy_error.code);
      EXPECT_EQ(file_.position(), copy.position());
      if (!read) break;
      // Lines are whole here: the 300-byte line comes as one line, not as 256 and 44 bytes, so the
      // table's `lines` would not match.
      EXPECT_EQ(visible(std::string(view)), visible(whole));
      const std::string_view read_bytes = file_.bytes().substr(start, file_.position() - start);
      if (read_bytes.find('\t') != std::string_view::npos) {
        EXPECT_EQ(view.data(), expanded.data());
      } else {
        // The pointer shows that nothing was copied. An empty line must satisfy this too: its view
        // has length 0 but still points at the line's start.
        EXPECT_EQ(view.data(), file_.bytes().data() + start);
      }
    }
    file_.close(error_);
  }
}

TEST_F(LineReaderTest, OnlyShortLinesOfPrintableBytesArePlain) {
  const std::string s256(256, 'A');
  // A line of 256 bytes is not plain because read_next() would stop before its LF and deliver an
  // empty record next, which a take() past the LF would skip. `text` is compared only where
  // `plain` is true.
  const struct {
    std::string contents;
    bool plain;
    std::string text;
  } cases[] = {
      {"ONE\r\nTWO", true, "ONE"},
      {"ONE", true, "ONE"},
      {"\nX", true, ""},
      {s256.substr(0, 255) + "\n", true, s256.substr(0, 255)},
      {s256 + "\n", false, ""},
      {"A\tB\n", false, ""},
      {"A\rB\n", false, ""},
      {"A\r", false, ""},
      {std::string("A\0B\n", 4), false, ""},
      {"AB" + kCtrlZ + "\n", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(visible(c.contents));
    open_with(c.contents);
    TextFile::PlainLine plain;
    ASSERT_EQ(file_.peek_plain_line(plain), c.plain);
    if (c.plain) {
      EXPECT_EQ(plain.text, c.text);
    }
    file_.close(error_);
    EXPECT_FALSE(file_.peek_plain_line(plain));  // closed handle
  }
}

TEST_F(LineReaderTest, EndTestSeesLastLineAndCtrlZ) {
  open_with("ONE\r\nTWO\r\n");
  std::string record;
  EXPECT_FALSE(file_.at_end(error_));
  EXPECT_EQ(error_.code, kNoError);
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_FALSE(file_.at_end(error_));
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_TRUE(file_.at_end(error_));  // the CR LF of the last line is consumed
  file_.close(error_);

  // The Ctrl-Z ends a line that already holds bytes, so the first read succeeds with "AB"; "CD" is
  // never reached.
  open_with("AB" + kCtrlZ + "CD");
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(record, record_of("AB"));
  EXPECT_TRUE(file_.at_end(error_));  // the Ctrl-Z was not consumed
  EXPECT_EQ(error_.code, kNoError);
}

TEST_F(LineReaderTest, CtrlZAtLineStartFailsWithBlankRecordEveryTime) {
  open_with("ONE\r\n" + kCtrlZ + "TWO\r\nTHREE\r\n");
  std::string record;
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(record, record_of("ONE"));
  EXPECT_TRUE(file_.at_end(error_));
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    // Refilled before each attempt, so that a record blanked by this read can be told from one
    // left over from the last.
    record = record_of("SENTINEL");
    EXPECT_FALSE(file_.read_next(record, error_));
    EXPECT_EQ(error_.code, kRecordNotAvailable);
    EXPECT_EQ(record, std::string(kRecordSize, ' '));
    EXPECT_TRUE(file_.at_end(error_));
  }
}

TEST_F(LineReaderTest, ReadPastEndFailsWith33AndKeepsRecord) {
  open_with("ONLY");
  std::string record;
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(record, record_of("ONLY"));
  EXPECT_TRUE(file_.at_end(error_));
  EXPECT_FALSE(file_.read_next(record, error_));
  EXPECT_EQ(error_.code, kRecordNotAvailable);
  EXPECT_EQ(error_.text, fixed_text("Record Not Available", kErrorTextWidth));
  // Unlike a read that meets a Ctrl-Z, one with no byte left leaves the record as it was.
  EXPECT_EQ(record, record_of("ONLY"));
  EXPECT_FALSE(file_.read_next(record, error_));
  EXPECT_EQ(error_.code, kRecordNotAvailable);
}

TEST_F(LineReaderTest, SuccessfulReadClearsEarlierError) {
  open_with("A\r\n");
  // Set after the open, since a successful open resets the code to 0 itself.
  error_.set(kFileNotFound);
  std::string record;  // not yet 256 characters: the read sizes it
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(error_.code, kNoError);
  EXPECT_EQ(error_.text, std::string(kErrorTextWidth, ' '));
  EXPECT_EQ(record, record_of("A"));
}

TEST_F(LineReaderTest, ClosedHandleGivesCode37) {
  std::string record = record_of("KEPT");
  EXPECT_FALSE(file_.read_next(record, error_));
  EXPECT_EQ(error_.code, kFileNotOpen);
  EXPECT_EQ(error_.text, fixed_text("File Not Open", kErrorTextWidth));
  // Answering true lets a loop that runs until the end stop on a closed handle.
  EXPECT_TRUE(file_.at_end(error_));
  EXPECT_EQ(error_.code, kFileNotOpen);
  file_.close(error_);
  EXPECT_EQ(error_.code, kFileNotOpen);

  // The same after a close.
  open_with("A\r\n");
  file_.close(error_);
  EXPECT_EQ(error_.code, kNoError);
  EXPECT_FALSE(file_.is_open());
  EXPECT_FALSE(file_.read_next(record, error_));
  EXPECT_EQ(error_.code, kFileNotOpen);
  EXPECT_TRUE(file_.at_end(error_));
  EXPECT_EQ(error_.code, kFileNotOpen);
  file_.close(error_);
  EXPECT_EQ(error_.code, kFileNotOpen);
}

TEST_F(LineReaderTest, OpeningAnOpenHandleGives52AndKeepsTheFirstFile) {
  write_file(directory_ + "/FIRST.TXT", "FIRST\r\n");
  write_file(directory_ + "/SECOND.TXT", "SECOND\r\n");
  file_.open(directory_ + "/FIRST.TXT", platform_, error_);
  ASSERT_EQ(error_.code, kNoError);
  file_.open(directory_ + "/SECOND.TXT", platform_, error_);
  EXPECT_EQ(error_.code, kFileAlreadyOpen);
  EXPECT_EQ(error_.text, fixed_text("File Already Open", kErrorTextWidth));
  EXPECT_TRUE(file_.is_open());
  std::string record;
  ASSERT_TRUE(file_.read_next(record, error_));
  // The refused open changed neither the file nor the position: reading starts at the first byte
  // of the first file.
  EXPECT_EQ(record, record_of("FIRST"));

  // Closed, it opens the other name from its first byte.
  file_.close(error_);
  file_.open(directory_ + "/SECOND.TXT", platform_, error_);
  ASSERT_EQ(error_.code, kNoError);
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(record, record_of("SECOND"));
}

TEST_F(LineReaderTest, FailedOpenLeavesHandleClosed) {
  file_.open(directory_ + "/MISSING.TXT", platform_, error_);
  EXPECT_EQ(error_.code, kFileNotFound);
  EXPECT_FALSE(file_.is_open());
  std::string record;
  EXPECT_FALSE(file_.read_next(record, error_));
  // The read reports the closed handle with 37 and replaces the code 2 left by the open.
  EXPECT_EQ(error_.code, kFileNotOpen);
}

TEST_F(LineReaderTest, NameIsCutAtFirstBlankAndUpperCased) {
  write_file(directory_ + "/MYAPP.CLA", "MAIN\r\n");
  // Only the part before the blank counts, so OTHER.CLA need not exist.
  file_.open(directory_ + "/myapp.cla OTHER.CLA", platform_, error_);
  ASSERT_EQ(error_.code, kNoError);
  std::string record;
  ASSERT_TRUE(file_.read_next(record, error_));
  EXPECT_EQ(record, record_of("MAIN"));
}

TEST(ErrorTexts, EveryCodeHasItsTextPaddedTo80) {
  struct Case {
    std::int16_t code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {2, "File Not Found"},        {3, "Path Not Found"},      {4, "Too Many Open Files"},
      {5, "Access Denied"},         {8, "Insufficient Memory"}, {30, "Entry Not Found"},
      {33, "Record Not Available"}, {37, "File Not Open"},      {52, "File Already Open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ErrorState error;
    error.set(c.code);
    EXPECT_EQ(error.code, c.code);
    ASSERT_EQ(error.text.size(), 80u);
    // For example, "File Not Found" has 14 characters and is followed by 66 blanks.
    EXPECT_EQ(error.text, c.text + std::string(80 - c.text.size(), ' '));
    error.clear();
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(error.text, std::string(80, ' '));
  }
  // A new state must equal a cleared one: code 0 and 80 blanks, not an empty text.
  ErrorState fresh;
  EXPECT_EQ(fresh.code, 0);
  EXPECT_EQ(fresh.text, std::string(80, ' '));
}

}  // namespace
}  // namespace quantor::testing
