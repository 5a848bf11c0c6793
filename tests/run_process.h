// Running the quantor executable as a child process with other standard
// streams than run_binary gives it: a pipe whose reader goes away, /dev/full,
// and (as root) the user nobody; with its standard error and peak memory.
#ifndef QUANTOR_TESTS_RUN_PROCESS_H_
#define QUANTOR_TESTS_RUN_PROCESS_H_

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstddef>
#include <string>
#include <vector>

namespace quantor::testing {

#ifdef _WIN32

struct ClosedPipeRun {
  DWORD exit_code = 0;
  std::string out;  // what was read before the pipe was closed
  std::string err;  // all of standard error
};

// Runs the quantor executable in `directory` without a console, with a pipe
// as standard output whose reading end is closed after `read_first` bytes (at
// once for 0).
ClosedPipeRun run_with_closed_pipe(const std::string& arguments, const std::string& directory,
                                   std::size_t read_first);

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
// executable as the user nobody, so that file permissions hold for it. Given
// `address_space_mb`, the child's address space is limited to that many MB,
// so that its allocations fail beyond it.
Process spawn(const std::vector<std::string>& args, const std::string& directory, Output output,
              const std::string& nobody_binary = "", std::size_t address_space_mb = 0);

#endif  // _WIN32

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_RUN_PROCESS_H_
