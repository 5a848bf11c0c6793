// End-to-end tests: every folder under tests/e2e/fixtures is one run of the
// quantor executable, compared byte for byte with the output it must give.
//
// A fixture folder holds:
//   NOTE.md          what the fixture shows
//   args             the command-line words, one per line (may be empty)
//   app/             the working directory of the run (its source files);
//                    without it the run starts in a fresh empty directory,
//                    unless a file `workdir` names a folder of the repository
//   expected.out     the exact standard output (the processing time is masked)
//   expected.status  the exit status
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> fixture_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(QUANTOR_FIXTURES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> read_args(const fs::path& file) {
  std::vector<std::string> args;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    args.push_back(line);
  return args;
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
    s.pop_back();
  return s;
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, OutputAndStatusMatch) {
  fs::path dir = fs::path(QUANTOR_FIXTURES) / GetParam();
  std::string workdir;
  if (fs::is_directory(dir / "app")) {
    workdir = (dir / "app").string();
  } else if (fs::exists(dir / "workdir")) {
    workdir = (fs::path(QUANTOR_FIXTURES) / ".." / ".." / ".." /
               trimmed(read_file((dir / "workdir").string())))
                  .string();
  } else {
    workdir = make_temp_directory();
  }
  RunResult result = run_binary(read_args(dir / "args"), workdir);
  std::string expected = read_file((dir / "expected.out").string());
  std::string actual = mask_processing_time(result.output);
  expected = mask_processing_time(expected);
  EXPECT_EQ(visible(actual), visible(expected));
  EXPECT_EQ(actual == expected, true) << "outputs differ in bytes";
  EXPECT_EQ(result.status, std::stoi(trimmed(read_file((dir / "expected.status").string()))));
}

INSTANTIATE_TEST_SUITE_P(E2e, Fixture, ::testing::ValuesIn(fixture_names()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                           std::string name = param_info.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace quantor::testing
