// The one output sink of a run: everything the program writes to standard
// output goes through a Console, byte for byte as given.
#ifndef QUANTOR_TEXT_CONSOLE_H_
#define QUANTOR_TEXT_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace quantor {

class Console {
 public:
  virtual ~Console() = default;
  // Writes `bytes` exactly as given.
  virtual void write(std::string_view bytes) = 0;
  // Hands everything written so far to its destination.
  virtual void flush() {}
  // Called after each progress line: a console on a terminal shows it at once.
  virtual void progress_line_written() {}
};

// A console that keeps what is written, for tests.
class StringConsole : public Console {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

// Standard output, buffered. A failed write is remembered and everything after
// it is dropped; the caller asks failed() at the end of the run. A closed pipe
// (EPIPE) counts as failed too, with pipe_closed() true.
class StdoutConsole : public Console {
 public:
  StdoutConsole();
  ~StdoutConsole() override;
  void write(std::string_view bytes) override;
  void flush() override;
  void progress_line_written() override;

  bool failed() const { return failed_; }
  bool pipe_closed() const { return pipe_closed_; }
  // The reason of the failed write, as the operating system words it.
  const std::string& failure() const { return failure_; }

 private:
  std::string buffer_;
  bool is_terminal_ = false;
  bool failed_ = false;
  bool pipe_closed_ = false;
  std::string failure_;
};

// A console that writes nothing: for a run whose text output has nowhere to
// go (a JSON run) and for readings made ahead, which keep their lines.
class DiscardingConsole : public Console {
 public:
  void write(std::string_view) override {}
};

// Standard error, for the hints that are no part of the output; written at once.
class StderrConsole : public Console {
 public:
  void write(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
  void flush() override { std::fflush(stderr); }
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_CONSOLE_H_
