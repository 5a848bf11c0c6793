// Robustness: sources that no one would write on purpose (binary bytes, NULs,
// huge lines, CR-only line ends, empty files, directories and link loops as
// modules), tables and counters at their limits, standard output that cannot
// be written, and sources that may not be written. Each case must give what
// the system's rules give, without a crash, a hang or unbounded memory.
//
// Large inputs are generated here, not kept as files.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/run.h"
#include "report/files_table.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "scan_fixture.h"
#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

// --- Pieces of the expected output -------------------------------------------

const std::string kHeading =
    "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen\r\n";
const std::string kDashes =
    "                     ----- -----      ----- ----- ----- -----  --- --- ---\r\n";
const std::string kNoFiles = "\r\n-- No files for this application! \r\n\n";
const std::string kFilesHeading =
    "\r\nName               Driver      Keys  Memos Fields Strngs Others Groups \r\n";
const std::string kFilesDashes =
    "                              ----- ------ ------ ------ ------ ------\r\n";

std::string padded(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The banner and the processing line.
std::string opening(const std::string& main_file) {
  return banner() + " Processing " + main_file + "\r\n";
}

// A progress line: the module file is shown in its 18 characters.
std::string progress(const std::string& name, int module, const std::string& file) {
  return "mod=" + name + " " + std::to_string(module) + " " + padded(file, 18) +
         std::string(18, ' ') + "\r";
}

// The line of a measured procedure; the counters as they must read (Lines,
// Comnt, Com%, Embed, Files, Incld, Routn) and the marks Scr, Rpt, Gen.
std::string measured(const std::string& name, const std::array<std::string, 7>& c,
                     const std::string& marks) {
  return padded(name, 20) + " " + right(c[0], 5) + " " + right(c[1], 5) + " " + right(c[2], 4) +
         " " + right(c[3], 5) + " " + right(c[4], 5) + " " + right(c[5], 5) + " " + right(c[6], 5) +
         "   " + marks[0] + "   " + marks[1] + "   " + marks[2] + "\r\n";
}

std::string not_measured(const std::string& name, const std::string& reason) {
  return padded(name, 20) + reason + "\r\n";
}

// The dashes and the totals line of the procedure table.
std::string procedure_totals(const std::string& procs, const std::array<std::string, 7>& c,
                             const std::array<std::string, 3>& counts) {
  return kDashes + "Procs=" + right(procs, 4) + "    Totals " + right(c[0], 5) + " " +
         right(c[1], 5) + " " + right(c[2], 4) + " " + right(c[3], 5) + " " + right(c[4], 5) + " " +
         right(c[5], 5) + " " + right(c[6], 5) + " " + right(counts[0], 3) + " " +
         right(counts[1], 3) + " " + right(counts[2], 3) + "\r\n\n";
}

// A line of the files table: label, driver, Keys, Memos, Fields, Strngs, Others, Groups.
std::string file_row(const std::string& label, const std::string& driver,
                     const std::array<std::string, 6>& c) {
  std::string line = padded(label, 18) + " " + padded(driver, 10) + right(c[0], 6);
  for (std::size_t i = 1; i < 6; ++i)
    line += " " + right(c[i], 6);
  return line + "\r\n";
}

// The last two lines of a run whose clock did not move.
std::string ending(const std::string& hours) {
  return "  Processing time =  0:00:00\r\nProgramming Hours = " + hours + "\r\n\f";
}

// A main program MYAPP.CLA whose MAP names `modules` (module name, then the
// procedures it holds) and whose CODE line is its last line.
std::string main_program(const std::vector<std::pair<std::string, std::vector<std::string>>>& map) {
  std::string text = "  PROGRAM\n  MAP\n";
  for (const auto& [module, procedures] : map) {
    text += "    MODULE('" + module + "')\n";
    for (const std::string& p : procedures)
      text += "      " + p + " PROCEDURE\n";
    text += "    END\n";
  }
  return crlf(text + "  END\n  CODE\n");
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// --- Running the executable with other standard streams ----------------------

#ifdef _WIN32

// The runs below that need a POSIX feature are skipped on Windows, each with
// the feature it needs.
constexpr char kNeedsPeakMemory[] = "measures a child's peak memory (wait4 and its rusage)";

struct ClosedPipeRun {
  DWORD exit_code = 0;
  std::string out;  // what was read before the pipe was closed
  std::string err;  // all of standard error
};

// Runs the quantor executable in `directory` without a console, with a pipe
// as standard output whose reading end is closed after `read_first` bytes (at
// once for 0).
ClosedPipeRun run_with_closed_pipe(const std::string& arguments, const std::string& directory,
                                   std::size_t read_first) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherited, 0) ||
      !CreatePipe(&err_read, &err_write, &inherited, 0)) {
    throw std::runtime_error("pipe failed");
  }
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  ClosedPipeRun result;
  if (read_first == 0) CloseHandle(out_read);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  std::string command = std::string("\"") + QUANTOR_BINARY + "\" " + arguments;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                      directory.c_str(), &startup, &process)) {
    throw std::runtime_error("cannot start " + command);
  }
  CloseHandle(out_write);
  CloseHandle(err_write);
  char buffer[4096];
  DWORD got = 0;
  if (read_first > 0) {
    while (result.out.size() < read_first &&
           ReadFile(out_read, buffer, static_cast<DWORD>(read_first - result.out.size()), &got,
                    nullptr) &&
           got > 0) {
      result.out.append(buffer, got);
    }
    CloseHandle(out_read);
  }
  while (ReadFile(err_read, buffer, sizeof buffer, &got, nullptr) && got > 0)
    result.err.append(buffer, got);
  CloseHandle(err_read);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &result.exit_code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

#else

enum class Output {
  kPipe,              // read to the end
  kPipeClosedAtOnce,  // the reader has gone before the program starts
  kPipeClosedEarly,   // the reader closes after the first bytes, as `| head -1`
  kDevFull,           // every write fails: no space left
};

struct Process {
  int exit_status = -1;  // the status it exited with, -1 when a signal ended it
  int signal = 0;        // the signal that ended it
  std::string out;       // what was read of standard output
  std::string err;       // all of standard error
  long max_rss_kb = 0;   // its peak resident memory, at least this process's at the fork
};

// Runs the quantor executable in `directory` without a controlling terminal,
// with standard input from /dev/null and a watchdog of two minutes. Given
// `nobody_binary` (only possible for root), it runs that copy of the
// executable as the user nobody, so that file permissions hold for it.
Process spawn(const std::vector<std::string>& args, const std::string& directory, Output output,
              const std::string& nobody_binary = "") {
  // Under AddressSanitizer, freed memory is not held back, so that the peak
  // memory shows what the run keeps.
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(given ? given : "") + ":quarantine_size_mb=0";
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  if (output == Output::kPipeClosedAtOnce) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();
    int out_fd = output == Output::kDevFull ? open("/dev/full", O_WRONLY) : out_pipe[1];
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      if (fd >= 0) close(fd);
    }
    signal(SIGPIPE, SIG_DFL);
    setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    alarm(120);
    if (chdir(directory.c_str()) != 0) _exit(125);
    if (nobody_binary.empty()) exec_quantor(args);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    exec_quantor(args, nobody_binary);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  Process result;
  char buffer[65536];
  if (out_pipe[0] >= 0) {
    for (;;) {
      std::size_t want = sizeof buffer;
      if (output == Output::kPipeClosedEarly) want = 100 - result.out.size();
      ssize_t got = read(out_pipe[0], buffer, want);
      if (got <= 0) break;
      result.out.append(buffer, static_cast<std::size_t>(got));
      if (output == Output::kPipeClosedEarly && result.out.size() >= 100) break;
    }
    close(out_pipe[0]);
  }
  for (;;) {
    ssize_t got = read(err_pipe[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(err_pipe[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.max_rss_kb = usage.ru_maxrss;
  return result;
}

#endif  // _WIN32

// --- Odd sources ---------------------------------------------------------------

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

// --- Tables and counters at their limits -------------------------------------------

// A MAP of `count` prototypes in module `module`.
std::string map_of(int count, const std::string& module) {
  std::string text = "  PROGRAM\n  MAP\n    MODULE('" + module + "')\n";
  for (int i = 0; i < count; ++i)
    text += "      P PROCEDURE\n";
  return crlf(text + "    END\n  END\n  CODE\n");
}

TEST(Limits, FullProceduresTableIsAFatalStop) {
  // The table holds 65,535 rows: the 65,536th prototype cannot be added, and
  // with 65,535 prototypes the " Main" row cannot.
  for (const auto& [count, message] : std::vector<std::pair<int, std::string>>{
           {70000, "unexpected error add(queue) "}, {65535, "unexpected error add(modules) "}}) {
    MemoryPlatform platform;
    platform.add_file("MYAPP.CLA", map_of(count, "%LIB"));
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(visible(result.output),
              visible(opening("MYAPP.CLA") + message + " Insufficient Memory\r\nFatal error"))
        << count;
    EXPECT_EQ(result.status, 6);
  }
}

TEST(Limits, FullProceduresTableIsListedWithTheCountWrapped) {
  // 65,534 prototypes and " Main" fill the table. All rows are listed; the
  // 16-bit count of listed procedures ends at -1, shown without its sign, and
  // its 7 points per procedure make -7: 1 * 2 - 7 = -5 points.
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", map_of(65534, "%LIB"));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  EXPECT_EQ(occurrences(result.output, progress("P", 2, "%LIB")), 65534u);
  EXPECT_EQ(occurrences(result.output, not_measured("P", " Lib or DLL - not processed")), 65534u);
  EXPECT_TRUE(ends_with(
      result.output, procedure_totals("1", {"1", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0"}) +
                         kNoFiles + ending("-0.0625")))
      << visible(result.output.substr(result.output.size() - 400));
  EXPECT_EQ(result.status, 0);
}

TEST(Limits, ModuleCounterWrapsAndTheModuleIsNotFound) {
  // The 16-bit module counter gives the 32,767th MODULE entry the number
  // -32,768; the modules table holds no row that the lookup can find for it.
  std::string text = "  PROGRAM\n  MAP\n";
  for (int i = 0; i < 32767; ++i)
    text += "    MODULE('%M')\n";
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf(text + "      P PROCEDURE\n"));
  RunResult result = run_in_memory({"MYAPP"}, platform);
  EXPECT_EQ(visible(result.output),
            visible(opening("MYAPP.CLA") + "internal err srcmod Entry Not Found\r\nFatal error"));
  EXPECT_EQ(result.status, 6);
}

// An application of `files` global FILE declarations and a generated
// procedure P with `blocks` embedded blocks of `body` lines each.
MemoryPlatform embedded_blocks_application(int files, int blocks, int body) {
  std::string main_file =
      "  PROGRAM\n  MAP\n    MODULE('GEN')\n      P PROCEDURE\n    END\n  END\n";
  for (int i = 1; i <= files; ++i)
    main_file += "F" + std::to_string(i) + " FILE,\n  . .\n";
  std::string module =
      "  MEMBER('MYAPP')\n  OMIT('**END**')\n!GENERATED PROCEDURE\n**END**\n"
      "P PROCEDURE\n  CODE\n";
  for (int b = 0; b < blocks; ++b) {
    module += "  EMBED(%X)\n";
    for (int i = 0; i < body; ++i)
      module += "  X = 1\n";
    module += "  ENDEMBED\n";
  }
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf(main_file + "  CODE\n"));
  platform.add_file("GEN.CLA", crlf(module));
  return platform;
}

TEST(Limits, EmbedLineCounterWrapsAtSixteenBits) {
  // The block's counter starts at 1 on its EMBED( line and rises on every
  // later line while it is above 0. With 32,765 lines between EMBED( and
  // ENDEMBED it ends at 32,767: 65,534 points. One line more wraps it to
  // -32,768, where it stays: -32,768 points. P is generated, so its lines add
  // nothing; " Main" adds 2 and the two procedures 14.
  struct Case {
    int body;
    std::string lines, total_lines, hours;
  };
  for (const Case& c :
       {Case{32765, "32769", "32770", "819.375"}, Case{32766, "32770", "32771", "-409.4"}}) {
    MemoryPlatform platform = embedded_blocks_application(0, 1, c.body);
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_TRUE(ends_with(
        result.output,
        kHeading + measured(" Main", {"1", "0", "0", "0", "0", "0", "0"}, "NNN") +
            measured("P", {c.lines, "0", "0", "1", "0", "0", "0"}, "NNY") +
            procedure_totals("2", {c.total_lines, "0", "0", "1", "0", "0", "0"}, {"0", "0", "1"}) +
            kNoFiles + ending(c.hours)))
        << visible(result.output.substr(result.output.size() - 600));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Limits, FilesScalingIsHeldAtTheThirtyTwoBitRange) {
  // 32,767 files scale the points by (3,276.7) ^ 1.3, about 37,159: 131,084
  // points (two blocks of 65,534) would be 4.87e9, -65,520 points (two blocks
  // of -32,768) -2.43e9; both are held at the ends of the 32-bit range.
  struct Case {
    int body;
    std::string hours;
  };
  for (const Case& c : {Case{32765, "26843545.5875"}, Case{32766, "-26843545.6"}}) {
    MemoryPlatform platform = embedded_blocks_application(32767, 2, c.body);
    RunResult result = run_in_memory({"MYAPP"}, platform);
    EXPECT_EQ(
        occurrences(result.output, "                0      0      0      0      0      0\r\n"),
        32767u);
    EXPECT_TRUE(ends_with(result.output, kFilesDashes +
                                             "Files=####         Totals         0      0      0"
                                             "      0      0      0\r\n\n" +
                                             ending(c.hours)))
        << visible(result.output.substr(result.output.size() - 400));
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Limits, ThirtyTwoBitTotalsWrap) {
  // Sums of the 32-bit counters wrap; the pictures show the magnitude, and the
  // comment percentage of two wrapped totals is computed from them as they are.
  ScanFixture f;
  f.state.modules.record.module_number = 1;
  f.state.modules.append(f.state.error);
  for (const char* name : {"A", "B"}) {
    f.state.procedures.clear_record();
    ProcedureRecord& row = f.state.procedures.record;
    row.procedure_name = name;
    row.module_number = 1;
    row.figures.line_count = 2000000000;
    row.figures.text_length = 2100000000;
    row.figures.comment_length = 2000000000;
    row.figures.screen_mark = row.figures.report_mark = row.figures.generated_mark = 'N';
    f.state.procedures.append(f.state.error);
  }
  for (int i = 0; i < 2; ++i) {
    f.state.files.clear_record();
    f.state.files.record.file_label = "F";
    f.state.files.record.field_count = 2000000000;
    f.state.files.record.other_count = 2000000000;
    f.state.files.append(f.state.error);
  }
  MeasuredApplication report = f.report();
  write_procedure_table(report, f.console);
  // 4,000,000,000 lines wrap to -294,967,296; 4,200,000,000 characters to
  // -94,967,296: 100 * -294,967,296 / -94,967,296 = 310.6.
  EXPECT_EQ(report.procedure_totals.line_count, -294967296);
  EXPECT_EQ(report.procedure_totals.text_length, -94967296);
  EXPECT_EQ(
      visible(f.console.text()),
      visible("\r\n" + kHeading + measured("A", {"#####", "0", "95", "0", "0", "0", "0"}, "NNN") +
              measured("B", {"#####", "0", "95", "0", "0", "0", "0"}, "NNN") +
              procedure_totals("2", {"#####", "0", "310", "0", "0", "0", "0"}, {"0", "0", "0"})));
  // Each row's 2 * 2,000,000,000 wraps to -294,967,296; the sum to -589,934,592; + 14.
  EXPECT_EQ(report.points_before_scaling, -589934578);

  f.console.clear();
  write_files_table(report, f.console);
  EXPECT_EQ(report.file_totals.field_count, -294967296);
  EXPECT_TRUE(ends_with(f.console.text(),
                        "Files=   2         Totals         0      0 ######      0 ######      0"
                        "\r\n\n"))
      << visible(f.console.text());
  write_time_and_estimate(report, f.console);
  EXPECT_TRUE(ends_with(f.console.text(), ending("-7374182.225")));
}

// --- Memory that grows with what a run writes or passes ---------------------------

#ifndef _WIN32
// A module BIG of `procedures` procedures below `includes` INCLUDE lines whose
// file does not exist: every scan passes all of them, so the run writes
// procedures * includes message lines.
std::string includes_application(int procedures, int includes) {
  std::vector<std::string> names;
  std::string module = "  MEMBER('MYAPP')\n";
  for (int i = 0; i < includes; ++i)
    module += "  INCLUDE('NOPE.INC')\n  X = 1\n";
  for (int k = 0; k < procedures; ++k) {
    names.push_back("P" + std::to_string(k));
    module += names.back() + " PROCEDURE\n  CODE\n";
  }
  std::string dir = make_temp_directory();
  write_file(dir + "/MYAPP.CLA", main_program({{"BIG", names}}));
  write_file(dir + "/BIG.CLA", crlf(module));
  return dir;
}
#endif

TEST(Memory, MessageLinesAreNotKeptForTheWholeRun) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsPeakMemory;
#else
  // A text run writes each message line and keeps none of them, so its peak
  // memory does not grow with its output (3,000 procedures below 500 missing
  // includes: 1,500,000 message lines, some 60 MB written to a pipe, from some
  // 150 KB of sources).
  std::string few = includes_application(200, 500);
  std::string many = includes_application(3000, 500);
  Process small = spawn({"MYAPP"}, few, Output::kPipe);
  Process large = spawn({"MYAPP"}, many, Output::kPipe);
  EXPECT_EQ(occurrences(small.out, "include not found = NOPE.INC\r\n"), 200u * 500u);
  EXPECT_EQ(occurrences(large.out, "include not found = NOPE.INC\r\n"), 3000u * 500u);
  EXPECT_EQ(large.exit_status, 0);
  EXPECT_LT(large.max_rss_kb, small.max_rss_kb + 32 * 1024)
      << "peak memory in KB: " << small.max_rss_kb << " for 100,000 message lines, "
      << large.max_rss_kb << " for 1,500,000";
  fs::remove_all(few);
  fs::remove_all(many);
#endif
}

TEST(Memory, HeaderLinesOfAModuleCostLittleMemory) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsPeakMemory;
#else
  // Reading a module remembers where the procedures of the MAP begin, not
  // every header line it meets: a module of 200,000 header lines (3.6 MB) of
  // which the MAP names one needs little more memory than a module of the same
  // size without headers.
  auto module_of = [](const std::string& keyword) {
    std::string dir = make_temp_directory();
    write_file(dir + "/MYAPP.CLA", main_program({{"BIG", {"LAST"}}}));
    std::string module = "  MEMBER('MYAPP')\n";
    for (int k = 0; k < 200000; ++k)
      module += "P" + std::to_string(k) + " " + keyword + "\n";
    write_file(dir + "/BIG.CLA", crlf(module + "LAST PROCEDURE\n  CODE\n"));
    return dir;
  };
  std::string headers = module_of("PROCEDURE");
  std::string plain = module_of("PROCESSES");
  Process with_headers = spawn({"MYAPP"}, headers, Output::kPipe);
  Process without = spawn({"MYAPP"}, plain, Output::kPipe);
  const std::string last = measured("LAST", {"2", "0", "0", "0", "0", "0", "0"}, "NNN");
  EXPECT_NE(with_headers.out.find(last), std::string::npos) << visible(with_headers.out);
  EXPECT_NE(without.out.find(last), std::string::npos) << visible(without.out);
  EXPECT_LT(with_headers.max_rss_kb, without.max_rss_kb + 24 * 1024)
      << "peak memory in KB: " << with_headers.max_rss_kb << " with headers, " << without.max_rss_kb
      << " without";
  fs::remove_all(headers);
  fs::remove_all(plain);
#endif
}

// --- Standard output that cannot be written ---------------------------------------

// An application whose report is far larger than a pipe holds.
std::string large_application() {
  std::string dir = make_temp_directory();
  write_file(dir + "/MYAPP.CLA", map_of(20000, "%LIB"));
  return dir;
}

TEST(OutputFailure, FullDiskIsOneMessageAndStatusSix) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /dev/full, on which every write fails";
#else
  std::string small = make_temp_directory();
  write_file(small + "/MYAPP.CLA", main_program({}));
  std::string large = large_application();
  for (const std::string& dir : {small, large}) {
    Process run = spawn({"MYAPP"}, dir, Output::kDevFull);
    EXPECT_EQ(run.exit_status, 6) << dir;
    EXPECT_EQ(run.signal, 0);
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(occurrences(run.err, "\n"), 1u) << run.err;
    EXPECT_TRUE(ends_with(run.err, "\n")) << run.err;
    fs::remove_all(dir);
  }
#endif
}

TEST(OutputFailure, ClosedPipeEndsTheRunQuietly) {
#ifdef _WIN32
  // Windows has no SIGPIPE: the run ends quietly with status 6.
  std::string dir = large_application();
  for (std::size_t read_first : {std::size_t{100}, std::size_t{0}}) {
    ClosedPipeRun run = run_with_closed_pipe("MYAPP", dir, read_first);
    EXPECT_EQ(run.exit_code, 6u) << read_first;
    EXPECT_EQ(run.err, "");
    if (read_first > 0) {
      EXPECT_EQ(run.out, (opening("MYAPP.CLA") + progress("P", 2, "%LIB")).substr(0, 100));
    }
  }
  fs::remove_all(dir);
#else
  std::string dir = large_application();
  for (Output output : {Output::kPipeClosedEarly, Output::kPipeClosedAtOnce}) {
    Process run = spawn({"MYAPP"}, dir, output);
    EXPECT_EQ(run.signal, SIGPIPE) << "exit status " << run.exit_status;
    EXPECT_EQ(run.err, "");
    if (output == Output::kPipeClosedEarly) {
      EXPECT_EQ(run.out, (opening("MYAPP.CLA") + progress("P", 2, "%LIB")).substr(0, 100));
    }
  }
  fs::remove_all(dir);
#endif
}

// --- Sources that may not be written ------------------------------------------------

#ifndef _WIN32
struct Entry {
  fs::file_type type;
  std::uintmax_t size;
  std::int64_t modified_ns;
  unsigned mode;
  bool operator==(const Entry&) const = default;
};

// Every entry below `root`, and `root` itself, by relative name.
std::map<std::string, Entry> snapshot(const std::string& root) {
  std::map<std::string, Entry> entries;
  auto add = [&](const fs::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) throw std::runtime_error("lstat failed");
    Entry e{fs::symlink_status(path).type(),
            S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<unsigned>(info.st_mode)};
    entries.emplace(fs::relative(path, root).string(), e);
  };
  add(root);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    add(entry.path());
  return entries;
}

void make_read_only(const std::string& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444),
                    fs::perm_options::replace);
  }
  fs::permissions(root, fs::perms(0555), fs::perm_options::replace);
}

// Why the user nobody could not run an executable placed in the folder
// `root`: the first folder above it that other users may not enter, or a file
// system mounted without execution; empty when nothing stands in the way.
std::string why_nobody_cannot_run_from(const std::string& root) {
  struct statvfs volume;
  if (statvfs(root.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC) != 0)
    return root + " lies on a file system mounted noexec";
  for (fs::path folder = fs::path(root).parent_path();; folder = folder.parent_path()) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
      return folder.string() + " may not be entered by other users";
    if (folder == folder.root_path()) return "";
  }
}

void make_writable(const std::string& root) {
  fs::permissions(root, fs::perms(0755), fs::perm_options::replace);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}
#endif

TEST(ReadOnlySources, RunChangesNothingAndNeedsNoWriteAccess) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX file modes and the user nobody";
#else
  std::string root = make_temp_directory();
  std::string tree = root + "/orders";
  fs::copy(std::string(QUANTOR_EXAMPLES) + "/orders", tree, fs::copy_options::recursive);
  Process writable = spawn({"ORDERS"}, tree, Output::kPipe);
  ASSERT_EQ(writable.exit_status, 0) << writable.err;

  // Root may write anything, so the run is made as nobody too, for whom the
  // modes hold. The build folder may be closed to other users (a clone in a
  // 0700 folder), so nobody runs a copy of the executable beside the sources.
  const bool as_root = geteuid() == 0;
  const std::string obstacle = as_root ? why_nobody_cannot_run_from(root) : "";
  const std::string nobody_binary = root + "/quantor";
  if (as_root && obstacle.empty()) {
    fs::copy_file(QUANTOR_BINARY, nobody_binary);
    fs::permissions(nobody_binary, fs::perms(0755), fs::perm_options::replace);
  }
  make_read_only(tree);
  fs::permissions(root, fs::perms(0755), fs::perm_options::replace);
  std::map<std::string, Entry> before = snapshot(tree);
  Process read_only = spawn({"ORDERS"}, tree, Output::kPipe);
  EXPECT_EQ(read_only.exit_status, 0) << read_only.err;
  EXPECT_EQ(visible(mask_processing_time(read_only.out)),
            visible(mask_processing_time(writable.out)));
  if (as_root && obstacle.empty()) {
    Process nobody = spawn({"ORDERS"}, tree, Output::kPipe, nobody_binary);
    EXPECT_EQ(nobody.exit_status, 0) << nobody.err;
    EXPECT_EQ(visible(mask_processing_time(nobody.out)),
              visible(mask_processing_time(writable.out)));
  }
  std::map<std::string, Entry> after = snapshot(tree);
  EXPECT_EQ(after.size(), before.size()) << "entries appeared or disappeared";
  for (const auto& [name, entry] : before) {
    auto found = after.find(name);
    ASSERT_NE(found, after.end()) << name << " disappeared";
    EXPECT_EQ(found->second, entry) << name << " changed";
  }
  for (const auto& [name, entry] : after)
    EXPECT_TRUE(before.count(name)) << name << " appeared";
  make_writable(tree);
  fs::remove_all(root);
  if (!obstacle.empty()) GTEST_SKIP() << "no run as the user nobody: " << obstacle;
#endif
}

}  // namespace
}  // namespace quantor::testing
