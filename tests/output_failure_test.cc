// Standard output that cannot be written: a full disk, and a pipe whose
// reader has gone or goes after the first bytes. The run must end with the
// system's status, without a hang.
#ifndef _WIN32
#include <signal.h>
#endif

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "expected_output.h"
#include "run_process.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(count_of(run.err, "\n"), 1u) << run.err;
    EXPECT_TRUE(ends_with(run.err, "\n")) << run.err;
    EXPECT_EQ(run.err.rfind("quantor: cannot write the report: ", 0), 0u) << run.err;
  }
  // The message names what could not be written.
  write_file(small + "/a.json", run_binary({"MYAPP", "--json"}, small).output);
  write_file(small + "/b.json", run_binary({"MYAPP", "--json"}, small).output);
  for (const auto& [words, what] : std::vector<std::pair<std::vector<std::string>, std::string> >{
           {{"--version"}, "the version"},
           {{"--help"}, "the help text"},
           {{"MYAPP", "--json"}, "the JSON document"},
           {{"MYAPP", "--html"}, "the page"},
           {{"--csv=files", "MYAPP"}, "the CSV table"},
           {{"--compare", "a.json", "b.json"}, "the comparison"}}) {
    Process run = spawn(words, small, Output::kDevFull);
    EXPECT_EQ(run.exit_status, 6) << what;
    EXPECT_EQ(run.err.rfind("quantor: cannot write " + what + ": ", 0), 0u) << run.err;
  }
  for (const std::string& dir : {small, large})
    fs::remove_all(dir);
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

}  // namespace
}  // namespace quantor::testing
