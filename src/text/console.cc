/*
 * Gathers output in a buffer and passes it to standard output once 65536 bytes are waiting, on
 * flush() or at destruction.
 */
#include "text/console.h"

#include "text/system_platform.h"

namespace quantor {

namespace {
constexpr std::size_t kBufferLimit = 1 << 16;
}

StdoutConsole::StdoutConsole() : is_terminal_(prepare_standard_output()) {}

StdoutConsole::~StdoutConsole() {
  flush();
}

void StdoutConsole::write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferLimit) flush();
}

void StdoutConsole::flush() {
  OutputFailure failure;
  if (!failed_ && !write_standard_output(buffer_, failure)) {
    // Ends all further writing; the buffer is still emptied, so it cannot grow after a failure.
    failed_ = true;
    pipe_closed_ = failure.pipe_closed;
    failure_ = failure.reason;
  }
  buffer_.clear();
}

void StdoutConsole::progress_line_written() {
  if (is_terminal_) flush();
}

}  // namespace quantor
