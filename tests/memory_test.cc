// Memory that grows with what a run writes or passes: the peak memory of the
// executable, run as a process, must not grow with its message lines or with
// the header lines of a module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "expected_output.h"
#include "run_process.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The runs below need a POSIX feature and are skipped on Windows.
constexpr char kNeedsPeakMemory[] = "measures a child's peak memory (wait4 and its rusage)";
#endif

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
  EXPECT_EQ(count_of(small.out, "include not found = NOPE.INC\r\n"), 200u * 500u);
  EXPECT_EQ(count_of(large.out, "include not found = NOPE.INC\r\n"), 3000u * 500u);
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

#ifndef _WIN32
// Whether this build runs under AddressSanitizer, whose shadow memory
// cannot live in a limited address space.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif
#endif  // _WIN32

TEST(Memory, ALongLineIsReadWithoutACopyAndALackOfMemoryIsAFatalStop) {
#ifdef _WIN32
  GTEST_SKIP() << "limits a child's address space (setrlimit)";
#else
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  // A main file whose last line is 400 MB long (a sparse file: NUL bytes, no
  // line end), read with 700 MB of address space: the file fits, but not a
  // copy of its line beside it. A line as it stands is read without a copy,
  // so every rule set completes. A line that begins with a TAB is expanded
  // in a copy by the Windows-era rules, which runs out of memory: the fatal
  // stop, the banner written, never an abort.
  struct Case {
    std::string last_line_start;
    std::vector<std::string> words;
    int status;
  };
  const std::vector<Case> cases = {
      {"", {"MYAPP"}, 0},
      {"", {"--modern", "MYAPP"}, 0},
      {"", {"--modern", "--json", "MYAPP"}, 0},
      {"\t", {"MYAPP"}, 0},
      {"\t", {"--modern", "MYAPP"}, 6},
      {"\t", {"--modern", "--json", "MYAPP"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words) +
                 (c.last_line_start.empty() ? "" : " with TAB"));
    std::string dir = make_temp_directory();
    for (const char* name : {"/MYAPP.CLA", "/MYAPP.CLW"}) {
      write_file(dir + name, crlf("  PROGRAM\n  MAP\n  END\n  CODE\n") + c.last_line_start);
      fs::resize_file(dir + name, fs::file_size(dir + name) + (std::uintmax_t{400} << 20));
    }
    Process run = spawn(c.words, dir, Output::kPipe, "", 700);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exit_status, c.status) << run.err;
    if (c.words[1] == "--json") {
      EXPECT_EQ(run.out.rfind("{", 0), 0u);
    } else {
      EXPECT_EQ(run.out.rfind("QUANTOR ", 0), 0u);
      if (c.status == 0) {
        EXPECT_NE(run.out.find("\r\nProgramming Hours = "), std::string::npos) << visible(run.out);
      } else {
        EXPECT_TRUE(ends_with(run.out, "\r\nFatal error")) << visible(run.out);
      }
    }
    fs::remove_all(dir);
  }
#endif
}

}  // namespace
}  // namespace quantor::testing
