/*
 * Gives the tests their common tools: running the program, preparing input and examining output. A
 * run takes place either inside the test process on a MemoryPlatform or as a child process in a
 * real directory, and both ways return a RunResult. Source text passes through crlf before it is
 * added to a platform, and output passes through mask_processing_time before two runs are
 * compared, since their times differ. The remaining functions pick rows and counts out of a report
 * or make its bytes readable in a failure message.
 */
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "driver/run.h"
#include "text/console.h"

namespace quantor::testing {

// The platform is the caller's own, so a test can add the output of one run as a file and run
// again on it. Two consoles keep the output and the errors apart.
RunResult run_in_memory(const std::vector<std::string>& words, MemoryPlatform& platform) {
  StringConsole console;
  StringConsole errors;
  RunResult result;
  result.status = run(words, platform, console, {}, &errors);
  result.output = console.text();
  result.errors = errors.text();
  return result;
}

#ifdef _WIN32

namespace {

// `argument` written so that the C runtime's parser of the command line gives
// it back unchanged: quoted when it is empty or holds a blank, a tab or a
// quote, with the backslashes before a quote doubled.
std::string quoted_argument(const std::string& argument) {
  // Backslashes alone need no quotes: C:\a\b is returned as it is.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote. One backslash and a quote become 2 * 1 + 1 = 3
    // backslashes and the quote; before any other character the count stays the same.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    out += c;
    backslashes = 0;
  }
  // The closing quote follows, so trailing backslashes are doubled, or the last would turn it into
  // a literal quote.
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

}  // namespace

RunResult run_binary(const std::vector<std::string>& args, const std::string& directory) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) throw std::runtime_error("pipe failed");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE null_input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = write_end;
  // Standard error goes where the test's own goes, so `errors` stays empty for such a run.
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string command = quoted_argument(QUANTOR_BINARY);
  for (const std::string& a : args)
    command += " " + quoted_argument(a);
  PROCESS_INFORMATION process{};
  // Detached: the run has no console, so trace pauses do not wait.
  bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                                nullptr, directory.c_str(), &startup, &process);
  // The parent's writing end must be closed before the loop below, which ends only when no writer
  // is left.
  CloseHandle(write_end);
  if (null_input != INVALID_HANDLE_VALUE) CloseHandle(null_input);
  if (!started) {
    CloseHandle(read_end);
    throw std::runtime_error("cannot start " + command);
  }
  RunResult result;
  char buffer[65536];
  DWORD got = 0;
  // Reading comes before waiting: a child that writes more than the pipe holds would block, and
  // the wait would never end.
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0)
    result.output.append(buffer, got);
  CloseHandle(read_end);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  result.status = static_cast<int>(exit_code);
  return result;
}

#else

// Replaces the calling process, so it is meant for a forked child and does not return. execv takes
// pointers to writable characters, hence the copies of the arguments; the path itself serves as
// the first one, and a null pointer ends the array.
void exec_quantor(const std::vector<std::string>& args, std::string binary) {
  std::vector<std::string> copies(args);
  std::vector<char*> argv{binary.data()};
  for (std::string& a : copies)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  // Reached only when execv fails. _exit leaves out the exit handlers and the flushing of buffers
  // that the child has copied from the test process.
  _exit(127);
}

// The child's setup mirrors the Windows version: output into the pipe, no input, standard error
// shared with the test. A directory that cannot be entered gives status 127, the same as a program
// that cannot be started.
RunResult run_binary(const std::vector<std::string>& args, const std::string& directory) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();  // no controlling terminal: trace pauses do not wait
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(127);
    exec_quantor(args);
  }
  close(pipe_fds[1]);
  RunResult result;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  // An end by signal is mapped as shells do it: signal 9 gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return result;
}

#endif

// Adds a CR only where none stands before the LF, so text that already has CR LF is unchanged.
// "a\nb\r\n" becomes "a\r\nb\r\n", and in "\n\n" both get one.
std::string crlf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// Returns a directory that did not exist before the call, so tests running at the same time do not
// share one. It is not removed here.
std::string make_temp_directory() {
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quantor-test-" + std::to_string(random()));
    // create_directory returns false when the path already exists, and the next random name is
    // tried.
    if (std::filesystem::create_directory(path)) return path.string();
  }
  throw std::runtime_error("no fresh temporary directory");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "quantor-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so `pattern` then holds the path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
#endif
}

// Creates the missing parent directories and replaces an existing file. Binary mode keeps CR LF as
// given on every platform.
void write_file(const std::string& path, const std::string& contents) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// A main file and one module, with `label` as the name of the FILE. Module %LIB% and the included
// file have no counterpart in the platform, so a run also meets files it cannot find.
MemoryPlatform small_application(const std::string& label) {
  MemoryPlatform platform;
  platform.add_file("MYAPP.CLA", crlf("  PROGRAM\n"
                                      "  MAP\n"
                                      "    MODULE('UPDATE')\n"
                                      "      UPDCUST PROCEDURE\n"
                                      "    END\n"
                                      "    MODULE('%LIB%')\n"
                                      "      LIBFUNC PROCEDURE\n"
                                      "    END\n"
                                      "  END\n" +
                                      label +
                                      " FILE,DRIVER('TOPSPEED')\n"
                                      "Record RECORD\n"
                                      "Name     STRING(30)\n"
                                      "       . .\n"
                                      "  CODE\n"
                                      "  UPDCUST\n"));
  platform.add_file("UPDATE.CLA", crlf("  MEMBER('MYAPP')\n"
                                       "UPDCUST PROCEDURE\n"
                                       "Screen1 SCREEN\n"
                                       "  END\n"
                                       "  CODE\n"
                                       "  INCLUDE('NOFIL\xc9.INC')\n"
                                       "  RETURN\n"));
  return platform;
}

// Works on its own copy and replaces each time by a fixed text. The JSON number becomes XX:XX:XX
// without quotes, so a masked document can be compared as text but no longer parsed.
std::string mask_processing_time(std::string output) {
  // Every value that follows `marker` up to `end` (or `width` bytes of it).
  auto mask_all = [&](const std::string& marker, const std::string& end, std::size_t width) {
    for (std::size_t at = output.find(marker); at != std::string::npos;
         at = output.find(marker, at + 1)) {
      std::size_t start = at + marker.size();
      // Any one character of `end` stops the value: a number is followed by a comma, or by a line
      // end when it is the last member.
      std::size_t stop = end.empty() ? start + width : output.find_first_of(end, start);
      // An output cut off inside the value is left as it is.
      if (stop == std::string::npos || stop > output.size()) break;
      output.replace(start, stop - start, "XX:XX:XX");
    }
  };
  mask_all("  Processing time = ", "", 8);
  // The page's processing times stand in elements of their own (one per
  // application on a system's page), the document's as a number.
  mask_all("elapsed\">", "<", 0);
  mask_all("\"elapsed_seconds\": ", ",\n", 0);
  return output;
}

// The loop variable is unsigned so that a byte such as 0xC9 compares as above 0x7f and prints as
// \xC9. A line feed is shown and also kept as a break, so the message has the lines of the output.
std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\f') {
      out += "\\f";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Finds the first line that begins with the name, cut or padded to 20 characters, and returns the
// columns after it; no such line gives an empty result. The search includes the line end before
// it, so the very first line of the output is not considered.
std::vector<std::string> report_row(const std::string& output, const std::string& name) {
  std::string prefix = (name + std::string(20, ' ')).substr(0, 20);
  std::size_t at = output.find("\r\n" + prefix);
  if (at == std::string::npos) return {};
  // The row's rest starts after 2 bytes of line end and 20 of name, hence `at` + 22, and runs up
  // to the next CR.
  std::string line = output.substr(at + 2 + 20, output.find('\r', at + 2) - at - 22);
  // A rest made only of digits, blanks, commas, #, Y and N is split at blanks, so "  12 1,234 Y"
  // gives three columns. Any other character makes it a status text, returned whole.
  if (line.size() > 0 && line[0] == ' ' &&
      line.find_first_not_of(" 0123456789,#YN") != std::string::npos) {
    return {std::string(line.substr(1))};  // a status text
  }
  std::vector<std::string> columns;
  std::istringstream words(line);
  for (std::string word; words >> word;)
    columns.push_back(word);
  return columns;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool ends_with(const std::string& text, const std::string& tail) {
  // The size is compared first, as the subtraction would wrap around for a tail longer than the
  // text.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::size_t count_of(const std::string& output, const std::string& text) {
  std::size_t n = 0;
  // The search goes on one byte after each match, so overlapping ones count: "aa" is found twice
  // in "aaa".
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
    ++n;
  return n;
}

}  // namespace quantor::testing
