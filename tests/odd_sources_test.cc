// Sources that no one would write on purpose: empty files, binary bytes,
// NULs, huge lines, CR-only line ends, directories and link loops as modules,
// declarations that never close. Each case must give what the system's rules
// give, without a crash, a hang or unbounded memory.
//
// Large inputs are generated here, not kept as files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "expected_output.h"
#include "run_process.h"
#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

TEST(OddSources, EmptyOrCtrlZMainFileMeasuresNothing) {
  // No line at all: no MAP, no global data, and the " Main" row finds no CODE.
  const std::string expected =
      opening("MYAPP.CLA") + progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
      not_measured(" Main", " Label not found in source.") +
      procedure_totals("1", {"0", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
      ending("0.0875");
  for (const std::string& contents :
       {std::string(), std::string("\x1A"), std::string("\x1A") + crlf("  MAP\n  END\n  CODE\n")}) {
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", contents);
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(visible(result.output), visible(expected)) << visible(contents);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(OddSources, CrOnlyLineEndsMakeOneLongLineCutEvery256Characters) {
  // A CR alone is an ordinary byte: the module is one line of 1,280 bytes,
  // delivered as five records of 256. The first holds the header; the last
  // begins with "!" and so is a comment line, whose comment characters run
  // from after the "!" (position 3) to its end.
  std::string module = "P PROCEDURE    \r";
  for (int i = 0; i < 30; ++i)
    module += "  X = 1\r";
  for (int chunk = 0; chunk < 4; ++chunk) {
    module += chunk == 3 ? "  ! = 1\r" : "  X = 1\r";
    for (int i = 1; i < 32; ++i)
      module += "  X = 1\r";
  }
  ASSERT_EQ(module.size(), 1280u);
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", main_program({{"CRONLY", {"P"}}}));
  platform.add_file("CRONLY.CLA", module);
  RunResult result = run_in_memory({"MYAPP"}, platform);
  // P: the header and four lines, 1,024 characters of text, 253 of comment.
  const std::string expected =
      opening("MYAPP.CLA") + progress("P", 2, "CRONLY.CLA") + progress(" Main", 1, "MYAPP.CLA") +
      "\r\n" + kHeading + measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
      measured("P", {"5", "1", "24", "0", "0", "0", "0"}, "NNN") +
      procedure_totals("2", {"6", "1", "24", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
      ending("0.325");  // 5 * 2 + 1 * 2 + 2 * 7 = 26 points
  EXPECT_EQ(visible(result.output), visible(expected));
  EXPECT_EQ(result.status, 0);
}

// Bytes without letters, blanks, "!", "|", TAB, CR, LF or Ctrl-Z: nothing in
// them can be a keyword, a comment or a line end.
std::string binary_bytes(std::size_t count, std::uint32_t& seed) {
  std::string alphabet;
  for (int b = 0; b < 256; ++b) {
    bool excluded = b == '\t' || b == '\n' || b == '\r' || b == 0x1A || (b >= 0x20 && b < 0x80);
    if (!excluded) alphabet += static_cast<char>(b);
  }
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    out += alphabet[(seed >> 16) % alphabet.size()];
  }
  return out;
}

TEST(OddSources, BinaryModuleIsReadLineByLine) {
  // After the header, 2,000 lines of 100 binary bytes (high bytes, control
  // bytes, NULs); every tenth is all NULs, which counts as a blank line. A
  // second module is 64 KB of such bytes without a line end and without a
  // header.
  std::uint32_t seed = 1;
  std::string module = "BIN PROCEDURE\r\n";
  for (int line = 0; line < 2000; ++line) {
    module += line % 10 == 9 ? std::string(100, '\0') : binary_bytes(100, seed);
    module += line % 2 == 0 ? "\r\n" : "\n";
  }
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", main_program({{"BIN", {"BIN"}}, {"JUNK", {"JUNKP"}}}));
  platform.add_file("BIN.CLA", module);
  platform.add_file("JUNK.CLA", binary_bytes(65536, seed));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  // BIN: 1 + 1,800 lines, 180,000 characters, no comment; 3,602 + 2 + 21 points.
  const std::string expected =
      opening("MYAPP.CLA") + progress("BIN", 2, "BIN.CLA") + progress("JUNKP", 3, "JUNK.CLA") +
      progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
      measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
      measured("BIN", {"1,801", "0", "0", "0", "0", "0", "0"}, "NNN") +
      not_measured("JUNKP", " Label not found in source.") +
      procedure_totals("3", {"1,802", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
      ending("45.3125");
  EXPECT_EQ(visible(result.output), visible(expected));
  EXPECT_EQ(result.status, 0);
}

TEST(OddSources, NulBytesInNamesAndLines) {
  // In the MAP a NUL separates words like a blank; in a label it is kept, but
  // trailing NULs do not count when labels are compared; a file name ends at
  // its first NUL; a line of NULs is blank; a NUL at the start of a line's
  // text is an empty first token; a line's length loses its trailing blanks
  // only, not its NULs. "@" stands for a NUL byte.
  auto with_nuls = [](std::string text) {
    std::replace(text.begin(), text.end(), '@', '\0');
    return crlf(text);
  };
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", with_nuls("  PROGRAM\n"
                                           "  MAP\n"
                                           "    MODULE('MO@D')\n"
                                           "      FOO@BAR PROCEDURE\n"
                                           "      BAZ PROCEDURE\n"
                                           "    END\n"
                                           "  END\n"
                                           "  CODE\n"));
  platform.add_file("MO.CLA", with_nuls("  MEMBER('MYAPP')\n"
                                        "FOO@ PROCEDURE\n"
                                        "  CODE\n"
                                        "@@@\n"
                                        "  INCLUDE('A@B.INC')\n"
                                        "  @X = 1\n"
                                        "  Y = 2 ! Z@@\n"
                                        "BAZ@QUX PROCEDURE\n"
                                        "  RETURN\n"));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  // FOO: the header, "  CODE" (6 characters), "  \0X = 1" (8) and
  // "  Y = 2 ! Z\0\0" (13, of which 4 after the "!"): 4 lines, 400 / 27 = 14%.
  // BAZ's header is labelled "BAZ\0QUX": not found. The include name is "A";
  // each scan that passes it tries it: 2 * 7 + 4 * 2 + 1 * 2 + 3 * 7 points.
  const std::string expected =
      opening("MYAPP.CLA") + progress("FOO", 2, "MO.CLA") + "include not found = A\r\n" +
      progress("BAZ", 2, "MO.CLA") + "include not found = A\r\n" +
      progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
      measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
      not_measured("BAZ", " Label not found in source.") +
      measured("FOO", {"4", "0", "14", "0", "0", "0", "0"}, "NNN") +
      procedure_totals("3", {"5", "0", "14", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
      ending("0.5625");
  EXPECT_EQ(visible(result.output), visible(expected));
  EXPECT_EQ(result.status, 0);
}

TEST(OddSources, TenMegabyteLineWithoutLineEnd) {
  constexpr std::size_t kSize = 10 * 1024 * 1024;
#ifndef _WIN32  // the run from disk measures its peak memory
  {
    // As a procedure's body, read from disk by the executable: 40,960 lines of
    // 256 characters after the header. The file is written in pieces, so that
    // this process stays small; a child's peak memory counts this process's
    // memory at the fork, so a run on a tiny application is the baseline.
    std::string dir = make_temp_directory();
    write_file(dir + "/MYAPP.CLA", main_program({{"LONG", {"P"}}}));
    {
      std::ofstream out(dir + "/LONG.CLA", std::ios::binary);
      out << crlf("P PROCEDURE\n");
      const std::string piece(64 * 1024, 'A');
      for (std::size_t written = 0; written < kSize; written += piece.size())
        out << piece;
    }
    std::string tiny = make_temp_directory();
    write_file(tiny + "/MYAPP.CLA", main_program({}));
    Process baseline = spawn({"MYAPP"}, tiny, Output::kPipe);
    Process run = spawn({"MYAPP"}, dir, Output::kPipe);
    // 40,961 * 2 + 1 * 2 + 2 * 7 = 81,938 points.
    const std::string expected =
        opening("MYAPP.CLA") + progress("P", 2, "LONG.CLA") + progress(" Main", 1, "MYAPP.CLA") +
        "\r\n" + kHeading + measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
        measured("P", {"40961", "0", "0", "0", "0", "0", "0"}, "NNN") +
        procedure_totals("2", {"40962", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
        ending("1024.225");
    EXPECT_EQ(visible(mask_processing_time(run.out)), visible(mask_processing_time(expected)));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_LT(run.max_rss_kb, baseline.max_rss_kb + 4 * 10 * 1024)
        << "peak memory in KB: " << run.max_rss_kb << ", for a tiny application "
        << baseline.max_rss_kb;
    fs::remove_all(dir);
    fs::remove_all(tiny);
  }
#endif
  {
    // As the main program: 40,960 lines without a MAP or CODE.
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", std::string(kSize, 'A'));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(visible(result.output),
              visible(opening("MYAPP.CLA") + progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
                      not_measured(" Main", " Label not found in source.") +
                      procedure_totals("1", {"0", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) +
                      kNoFiles + ending("0.0875")));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(OddSources, DirectoryAndLinkLoopAsModules) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a loop of symbolic links";
#else
  // Neither can be read: status 5 (Access Denied), shown as an unknown error.
  std::string dir = make_temp_directory();
  write_file(dir + "/MYAPP.CLA", main_program({{"DIRMOD", {"D"}}, {"LOOPMOD", {"L"}}}));
  fs::create_directory(dir + "/DIRMOD.CLA");
  fs::create_symlink("LOOPMOD.CLA", dir + "/LOOPMOD.CLA");
  Process run = spawn({"MYAPP"}, dir, Output::kPipe);
  const std::string denied = padded("Access Denied", 80) + "\r\n";
  const std::string expected =
      opening("MYAPP.CLA") + progress("D", 2, "DIRMOD.CLA") + "DIRMOD.CLA        :open=" + denied +
      progress("L", 3, "LOOPMOD.CLA") + "LOOPMOD.CLA       :open=" + denied +
      progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
      measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
      not_measured("D", " Unknown error 5") + not_measured("L", " Unknown error 5") +
      procedure_totals("3", {"1", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) + kNoFiles +
      ending("0.2875");
  EXPECT_EQ(visible(mask_processing_time(run.out)), visible(mask_processing_time(expected)));
  EXPECT_EQ(run.exit_status, 0);
  fs::remove_all(dir);
#endif
}

TEST(OddSources, FileDeclarationThatNeverCloses) {
  {
    // Inside a procedure it takes the rest of the module, the next header
    // included: Q's header and CODE are fields of CUST and lines of P.
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", main_program({{"UPD", {"P", "Q"}}}));
    platform.add_file("UPD.CLA", crlf("  MEMBER('MYAPP')\n"
                                      "P PROCEDURE\n"
                                      "CUST FILE,DRIVER('DOS'),PRE(CUS)\n"
                                      "K1 KEY(CUS:ID)\n"
                                      "  RECORD\n"
                                      "ID LONG\n"
                                      "NAME STRING(20)\n"
                                      "Q PROCEDURE\n"
                                      "  CODE\n"));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    const std::string expected =
        opening("MYAPP.CLA") + progress("P", 2, "UPD.CLA") + progress("Q", 2, "UPD.CLA") +
        progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
        measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
        measured("P", {"8", "0", "0", "0", "1", "0", "0"}, "NNN") +
        measured("Q", {"2", "0", "0", "0", "0", "0", "0"}, "NNN") +
        procedure_totals("3", {"11", "0", "0", "0", "1", "0", "0"}, {"0", "0", "0"}) +
        kFilesHeading + file_row("CUST", "DOS", {"1", "0", "4", "1", "3", "0"}) + kFilesDashes +
        "Files=   1         Totals         1      0      4      1      3      0\r\n\n" +
        ending("0.5375");  // (8 + 2 + 1) * 2 + 3 * 7 = 43 points
    EXPECT_EQ(visible(result.output), visible(expected));
    EXPECT_EQ(result.status, 0);
  }
  {
    // In the global data it takes the main program's CODE line too, which the
    // " Main" row still finds as its header when it reads the file afresh.
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", crlf("  PROGRAM\n  MAP\n  END\n"
                                        "G FILE,DRIVER('ASCII')\n"
                                        "  RECORD\n"
                                        "A STRING(1)\n"
                                        "  CODE\n"
                                        "  X = 1\n"));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    const std::string expected =
        opening("MYAPP.CLA") + progress(" Main", 1, "MYAPP.CLA") + "\r\n" + kHeading +
        measured(" Main", {"2", "0", "0", "0", "0", "0", "0"}, "NNN") +
        procedure_totals("1", {"2", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) +
        kFilesHeading + file_row("G", "ASCII", {"0", "0", "3", "1", "2", "0"}) + kFilesDashes +
        "Files=   1         Totals         0      0      3      1      2      0\r\n\n" +
        ending("0.1375");
    EXPECT_EQ(visible(result.output), visible(expected));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(OddSources, NestedGroupsWrapTheEightBitDepth) {
  // The declaration's depth starts at 2 and counts in 8 bits: 300 GROUPs leave
  // it at 46, so the 46th END ends the declaration; 254 GROUPs wrap it to 0, so
  // it takes 256 ENDs. A ROUTINE line after `ends` closing lines tells who read
  // it: the scanner (a routine) or the analyser (one more field).
  struct Case {
    int groups, ends;
    bool routine_seen;
  };
  for (Case c : {Case{3, 5, true}, Case{3, 4, false}, Case{300, 46, true}, Case{300, 45, false},
                 Case{254, 256, true}, Case{254, 255, false}}) {
    std::string module = "  MEMBER('MYAPP')\nP PROCEDURE\nF FILE,DRIVER('TOPSPEED')\n  RECORD\n";
    for (int i = 0; i < c.groups; ++i)
      module += "  GROUP\n";
    for (int i = 0; i < c.ends; ++i)
      module += "  END\n";
    module += "R ROUTINE\n";
    for (int i = c.ends; i < c.groups + 2; ++i)
      module += "  END\n";
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", main_program({{"NEST", {"P"}}}));
    platform.add_file("NEST.CLA", crlf(module));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    std::string fields = std::to_string(c.groups + (c.routine_seen ? 0 : 1));
    std::string lines = std::to_string(2 * c.groups + 6);
    EXPECT_NE(result.output.find(measured(
                  "P", {lines, "0", "0", "0", "1", "0", c.routine_seen ? "1" : "0"}, "NNN")),
              std::string::npos)
        << c.groups << " groups, " << c.ends << " ends\n"
        << visible(result.output);
    EXPECT_NE(result.output.find(file_row(
                  "F", "TOPSPEED", {"0", "0", fields, "0", fields, std::to_string(c.groups)})),
              std::string::npos)
        << c.groups << " groups, " << c.ends << " ends\n"
        << visible(result.output);
    EXPECT_EQ(result.status, 0);
  }
}

}  // namespace
}  // namespace quantor::testing
