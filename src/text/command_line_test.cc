// The command-line words, the flag lookup and the split of a file name into
// drive, directory, base name and extension.
#include "text/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantor {
namespace {

TEST(SplitFileName, PartsOfTypicalAndOddNames) {
  struct Case {
    std::string name;
    FileNameParts expected;
  };
  const std::vector<Case> cases = {
      {"MYAPP", {"", "", "MYAPP", ""}},
      {"MYAPP.TXT", {"", "", "MYAPP", ".TXT"}},
      {"C:\\APPS\\MYAPP", {"C:", "\\APPS\\", "MYAPP", ""}},
      {"C:\\APPS\\MYAPP.CLA", {"C:", "\\APPS\\", "MYAPP", ".CLA"}},
      {"APPS\\", {"", "APPS\\", "", ""}},
      {"C:\\", {"C:", "\\", "", ""}},
      {"C:", {"C:", "", "", ""}},
      {"C:MYAPP", {"C:", "", "MYAPP", ""}},
      {"longername12", {"", "", "longerna", ""}},  // base name cut to 8 bytes
      {"LONGERNAME12.TXT", {"", "", "LONGERNA", ".TXT"}},
      {"MYAPP.TEXT", {"", "", "MYAPP", ".TEX"}},  // extension cut to 4 bytes with its dot
      {"/DEBUG", {"", "/", "DEBUG", ""}},
      {".CLA", {"", "", ".CLA", ""}},  // a dot in the first position starts no extension
      {"APPS\\.CLA", {"", "APPS\\", ".CLA", ""}},
      {"A.B.C", {"", "", "A.B", ".C"}},            // the last dot starts the extension
      {"MYAPP..CLA", {"", "", "MYAPP.", ".CLA"}},  // a dot followed by a dot is skipped
      {"MYAPP.", {"", "", "MYAPP", "."}},
      {"MY.DIR\\APP", {"", "MY.DIR\\", "APP", ""}},  // dots in the directory do not count
      {"C:/APPS/SRC/MYAPP.CLA", {"C:", "/APPS/SRC/", "MYAPP", ".CLA"}},
      {"APPS/SRC\\MYAPP", {"", "APPS/SRC\\", "MYAPP", ""}},
      {"MY*APP?.C?A", {"", "", "MY*APP?", ".C?A"}},  // "?" and "*" are ordinary
      {"AB:X", {"AB", "", "X", ""}},     // ":" as third byte; the drive keeps 2 characters
      {"ABC:X", {"", "", "ABC:X", ""}},  // ":" as fourth byte is no drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileNameParts parts = split_file_name(c.name);
    EXPECT_EQ(parts.drive, c.expected.drive);
    EXPECT_EQ(parts.directory, c.expected.directory);
    EXPECT_EQ(parts.name, c.expected.name);
    EXPECT_EQ(parts.extension, c.expected.extension);
  }
}

TEST(CommandWord, NthWordOrEmpty) {
  const std::vector<std::string> words = {"MYAPP", "/DEBUG"};
  EXPECT_EQ(command_word(words, 1), "MYAPP");
  EXPECT_EQ(command_word(words, 2), "/DEBUG");
  EXPECT_EQ(command_word(words, 3), "");
  EXPECT_EQ(command_word({}, 1), "");
  // A flag written before the file name is word 1.
  EXPECT_EQ(command_word({"/DEBUG", "MYAPP"}, 1), "/DEBUG");
}

TEST(FindFlag, WordBeginningWithFlagInAnyCase) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"MYAPP", "/DEBUG"}, "DEBUG"},
      {{"MYAPP", "/debug"}, "DEBUG"},
      {{"/Debug", "MYAPP"}, "DEBUG"},
      {{"MYAPP", "/DEBUGX"}, "DEBUG"},
      {{"MYAPP", "DEBUG"}, ""},  // without the slash it is no flag
      {{"MYAPP", "/DEB"}, ""},   // shorter than the flag
      {{"MYAPP", "X/DEBUG"}, ""},
      {{"MYAPP"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? std::string("no words") : c.words.back());
    EXPECT_EQ(find_flag(c.words, "/DEBUG"), c.expected);
  }
}

}  // namespace
}  // namespace quantor
