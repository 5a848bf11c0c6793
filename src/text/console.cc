#include "text/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quantor {

namespace {
constexpr std::size_t kBufferLimit = 1 << 16;
}

StdoutConsole::StdoutConsole() : is_terminal_(isatty(STDOUT_FILENO) == 1) {}

StdoutConsole::~StdoutConsole() {
  flush();
}

void StdoutConsole::write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferLimit) flush();
}

void StdoutConsole::flush() {
  std::string_view rest = buffer_;
  while (!rest.empty() && !failed_) {
    ssize_t put = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      pipe_closed_ = errno == EPIPE;
      failure_ = std::strerror(errno);
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  buffer_.clear();
}

void StdoutConsole::progress_line_written() {
  if (is_terminal_) flush();
}

}  // namespace quantor
