// Trace mode on a real terminal: the program runs on a pseudo-terminal, shows
// its trace blocks, waits for a key after each one, and leaves the terminal's
// settings as it found them.
#include <gtest/gtest.h>

#ifdef _WIN32

namespace quantor::testing {
namespace {

// A console cannot be driven from a test as a pseudo-terminal can: these runs
// are POSIX only.
constexpr char kNeedsPseudoTerminal[] =
    "needs a pseudo-terminal (forkpty) to type keys and read the terminal's settings";

TEST(TraceOnTerminal, OrdinaryKeyContinuesAndEscapeOffersToEndTheRun) {
  GTEST_SKIP() << kNeedsPseudoTerminal;
}

TEST(TraceOnTerminal, RunAnsweredWithOrdinaryKeysCompletes) {
  GTEST_SKIP() << kNeedsPseudoTerminal;
}

TEST(TraceOnTerminal, SignalWhileWaitingRestoresTheTerminal) {
  GTEST_SKIP() << kNeedsPseudoTerminal;
}

}  // namespace
}  // namespace quantor::testing

#else

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "test_support.h"

namespace quantor::testing {
namespace {

class TerminalRun {
 public:
  TerminalRun(const std::string& directory, const std::vector<std::string>& args) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // Output as written: no CR inserted before each LF.
      struct termios t;
      if (tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_oflag &= static_cast<tcflag_t>(~OPOST);
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
      }
      if (chdir(directory.c_str()) != 0) _exit(127);
      exec_quantor(args);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads until `text` has appeared after everything seen so far, or 10 s pass.
  bool wait_for(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen_.find(text, consumed_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!read_some(100)) return false;
    }
    consumed_ = seen_.find(text, consumed_) + text.size();
    return true;
  }

  // True when nothing more arrives within `milliseconds` (the program waits).
  bool quiet_for(int milliseconds) {
    std::size_t before = seen_.size();
    read_some(milliseconds);
    return seen_.size() == before;
  }

  void send(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits for the program to end and answers its exit status.
  int finish() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      read_some(50);
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  struct termios settings() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t;
  }

  const std::string& seen() const { return seen_; }

 private:
  bool read_some(int milliseconds) {
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string seen_;
  std::size_t consumed_ = 0;
};

std::string make_application() {
  std::string dir = make_temp_directory();
  write_file(dir + "/APP.CLA", crlf("  PROGRAM\n  MAP\n    ONE PROCEDURE\n  END\n  CODE\n  ONE\n"
                                    "ONE PROCEDURE\n  X = 1\n"));
  return dir;
}

TEST(TraceOnTerminal, OrdinaryKeyContinuesAndEscapeOffersToEndTheRun) {
  std::string dir = make_application();
  TerminalRun run(dir, {"APP", "/DEBUG"});
  ASSERT_TRUE(run.started());
  const tcflag_t before = run.settings().c_lflag & (ICANON | ECHO);

  // The MAP reader's first examined line is "  PROGRAM".
  ASSERT_TRUE(run.wait_for(" 1={PROGRAM} \r\n----ask\r\n")) << run.seen();
  EXPECT_TRUE(run.quiet_for(300)) << "the run did not wait for a key";
  EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), 0u) << "no single-key mode while waiting";
  run.send("x");
  ASSERT_TRUE(run.wait_for(" 1={MAP} \r\n----ask\r\n")) << run.seen();
  run.send("\x1b");
  ASSERT_TRUE(run.wait_for("C = continue")) << run.seen();
  run.send("c");
  ASSERT_TRUE(run.wait_for(" 2={ONE} {PROCEDURE} \r\n----ask\r\n")) << run.seen();
  run.send("\x1b");
  ASSERT_TRUE(run.wait_for("C = continue")) << run.seen();
  run.send("e");
  EXPECT_EQ(run.finish(), 6);
  EXPECT_EQ(run.seen().find("Programming Hours"), std::string::npos);
  EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), before) << "terminal not restored";
}

TEST(TraceOnTerminal, RunAnsweredWithOrdinaryKeysCompletes) {
  std::string dir = make_application();
  TerminalRun run(dir, {"APP", "/debug"});
  ASSERT_TRUE(run.started());
  const tcflag_t before = run.settings().c_lflag & (ICANON | ECHO);
  int answered = 0;
  while (answered < 100 && run.wait_for("----ask\r\n")) {
    run.send(" ");
    ++answered;
  }
  EXPECT_EQ(run.finish(), 0);
  EXPECT_NE(run.seen().find("Programming Hours = "), std::string::npos);
  EXPECT_GT(answered, 5);
  EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), before);
}

TEST(TraceOnTerminal, SignalWhileWaitingRestoresTheTerminal) {
  std::string dir = make_application();
  TerminalRun run(dir, {"APP", "/DEBUG"});
  ASSERT_TRUE(run.started());
  const tcflag_t before = run.settings().c_lflag & (ICANON | ECHO);
  ASSERT_TRUE(run.wait_for("----ask\r\n"));
  ASSERT_TRUE(run.quiet_for(200));
  run.send("\x03");  // Ctrl+C: the terminal's interrupt
  EXPECT_EQ(run.finish(), 128 + SIGINT);
  EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), before);
}

}  // namespace
}  // namespace quantor::testing

#endif  // _WIN32
