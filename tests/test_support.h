// Helpers shared by the tests: running the program in memory or as a process,
// and writing fixture files.
#ifndef QUANTOR_TESTS_TEST_SUPPORT_H_
#define QUANTOR_TESTS_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "text/memory_platform.h"

namespace quantor::testing {

struct RunResult {
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error (by an in-memory run)
  int status = -1;     // the exit status
};

// Runs the program in this process on `platform`, capturing its output.
RunResult run_in_memory(const std::vector<std::string>& words, MemoryPlatform& platform);

// Runs the built quantor executable with `args` in `directory`, without a
// controlling terminal (on Windows without a console) and with standard input
// from /dev/null (NUL).
RunResult run_binary(const std::vector<std::string>& args, const std::string& directory);

#ifndef _WIN32
// In a forked child: replaces the process by the quantor executable `binary`
// (by default the built one) with `args`; exits with 127 when that fails.
[[noreturn]] void exec_quantor(const std::vector<std::string>& args,
                               std::string binary = QUANTOR_BINARY);
#endif

// `text` with every "\n" not preceded by "\r" turned into CR LF: for writing
// source fixtures readably.
std::string crlf(const std::string& text);

// A fresh empty directory under the system's temporary directory.
std::string make_temp_directory();

// Writes `contents` to `path`, creating the directories on the way.
void write_file(const std::string& path, const std::string& contents);

// The whole contents of `path`.
std::string read_file(const std::string& path);

// A main program with one global file, one module with a screen procedure
// that includes a missing file (its name holds byte 0xC9), and a library
// procedure. `label` names the global file.
MemoryPlatform small_application(const std::string& label = "CUSTOMER");

// `output` with the eight characters after every "  Processing time = "
// replaced by "XX:XX:XX", and so the text of every element of a page whose
// id ends in "elapsed" and every "elapsed_seconds" of a document, so that
// the outputs of different runs compare equal.
std::string mask_processing_time(std::string output);

// The columns of row `name` in the procedure table (Lines to Gen), or its
// status text; empty when the table has no such row.
std::vector<std::string> report_row(const std::string& output, const std::string& name);

// Whether `part` stands in `text`; whether `text` ends with `tail`.
bool contains(const std::string& text, const std::string& part);
bool ends_with(const std::string& text, const std::string& tail);

// How many times `text` stands in `output` (overlapping ones counted).
std::size_t count_of(const std::string& output, const std::string& text);

// Output bytes made readable for failure messages: CR, LF and FF shown as
// \r, \n and \f, other control bytes as \xNN.
std::string visible(const std::string& bytes);

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_TEST_SUPPORT_H_
