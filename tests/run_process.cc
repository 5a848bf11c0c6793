/*
 * Runs the quantor executable as a child whose standard output goes to a chosen destination, and
 * collects both streams and the way the run ended. Windows and POSIX each have their own function,
 * but the order is shared: the parent gives up its writing ends after the start, reads standard
 * output, closes it, reads standard error to its end, and only then waits for the child. The reads
 * of standard error end when no process holds the writing end any more.
 */
#include "run_process.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <stdexcept>

#include "test_support.h"

namespace quantor::testing {

#ifdef _WIN32

ClosedPipeRun run_with_closed_pipe(const std::string& arguments, const std::string& directory,
                                   std::size_t read_first) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherited, 0) ||
      !CreatePipe(&err_read, &err_write, &inherited, 0)) {
    throw std::runtime_error("pipe failed");
  }
  // The child inherits handles, so a reading end left inheritable would stay open in it, and
  // closing the parent's would not break the pipe.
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
    // Each read asks only for what is still missing, so `out` never grows beyond `read_first`.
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

Process spawn(const std::vector<std::string>& args, const std::string& directory, Output output,
              const std::string& nobody_binary, std::size_t address_space_mb) {
  // Under AddressSanitizer, freed memory is not held back, so that the peak
  // memory shows what the run keeps.
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(given ? given : "") + ":quarantine_size_mb=0";
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  // Closed before the fork, so neither process holds a reader when the program first writes.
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
    // The child must drop its copy of the reading end, or its own standard output would still have
    // a reader after the parent closes.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      if (fd >= 0) close(fd);
    }
    // An ignored signal stays ignored across exec, so the default action is restored for the
    // program.
    signal(SIGPIPE, SIG_DFL);
    setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    // A pending alarm survives exec; if it ends the run, `signal` holds SIGALRM.
    alarm(120);
    if (address_space_mb > 0) {
      struct rlimit limit;
      // MB to bytes: 64 << 20 is 67108864.
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(address_space_mb) << 20;
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(124);
    }
    if (chdir(directory.c_str()) != 0) _exit(125);
    if (nobody_binary.empty()) exec_quantor(args);
    // The group goes first: once setuid has given up root, setgid to another group would be
    // refused. Line by line, the exit statuses tell a failed setup apart: 124 limit, 125
    // directory, 126 user, 127 exec.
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
      // After 60 bytes it asks for 40 more, so at most 100 are taken.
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
  // wait4 also returns the resource usage of this one child.
  wait4(child, &status, 0, &usage);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.max_rss_kb = usage.ru_maxrss;
  return result;
}

#endif  // _WIN32

}  // namespace quantor::testing
