// The message lines, the fatal stop, the progress line and the trace pause,
// byte for byte.
#include "model/diagnostics.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_state.h"
#include "test_support.h"
#include "text/console.h"
#include "text/error_state.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

// A console that logs writes, flushes and progress-line notices in order.
class RecordingConsole : public Console {
 public:
  // Copies the bytes into the event, because the view need not outlive the call. The prefix keeps
  // written text distinct from the bare "flush" and "progress" events.
  void write(std::string_view bytes) override { events.push_back("write:" + std::string(bytes)); }
  void flush() override { events.push_back("flush"); }
  void progress_line_written() override { events.push_back("progress"); }
  // Oldest event first; public so that tests, and a platform that logs its key reads, can share
  // one sequence.
  std::vector<std::string> events;
};

// Gives each test its own console, platform and run state, so messages, names and errors set by
// one test do not reach the next. Within a test they persist, which is why the table-driven tests
// clear the console for every case.
class DiagnosticsTest : public ::testing::Test {
 protected:
  // Runs `action`, which must end the run, and answers the status it ends with.
  template <typename Action>
  int ended_status(Action action) {
    try {
      action();
    } catch (const RunEnded& ended) {
      return ended.status;
    }
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned; -1 matches no exit status and makes the caller's comparison fail as well.
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  // The state keeps references to the console and the platform, so both are declared before it:
  // they are built first and destroyed last.
  StringConsole console_;
  MemoryPlatform platform_;
  RunState state_{console_, platform_};
};

TEST_F(DiagnosticsTest, FileErrorLineWritesNothingForCode0) {
  // Both names are filled in, so the empty output can come only from the error code and not from
  // missing text.
  state_.names.source_file_name = "MYAPP.CLA";
  state_.names.operation_name = "open";
  state_.error.clear();
  write_file_error(state_);
  EXPECT_EQ(console_.text(), "");
}

TEST_F(DiagnosticsTest, FileErrorLineCarriesWholeErrorText) {
  struct Case {
    std::string file_name;
    std::int16_t code;
    std::string expected;
  };
  // The blanks pad each error text to 80 characters: "File Not Found" has 14 and needs 66, "Access
  // Denied" has 13 and needs 67, "Too Many Open Files" has 19 and needs 61. The line must keep
  // this padding, unlike write_message, which trims it.
  const std::vector<Case> cases = {
      {"C:\\APPS\\UPDATE.CLA", kFileNotFound,
       "C:\\APPS\\UPDATE.CLA:open=File Not Found" + std::string(66, ' ') + "\r\n"},
      // A module file name keeps the blanks that pad it.
      {"UPDATE.CLA        ", kPathNotFound,
       "UPDATE.CLA        :open=Path Not Found" + std::string(66, ' ') + "\r\n"},
      {"MYAPP.CLA", kAccessDenied, "MYAPP.CLA:open=Access Denied" + std::string(67, ' ') + "\r\n"},
      {"MYAPP.CLA", kTooManyOpenFiles,
       "MYAPP.CLA:open=Too Many Open Files" + std::string(61, ' ') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The console gathers output across cases, so without this the second case would also see the
    // first one's line.
    console_.clear();
    state_.names.source_file_name = c.file_name;
    state_.names.operation_name = "open";
    state_.error.set(c.code);
    write_file_error(state_);
    EXPECT_EQ(visible(console_.text()), visible(c.expected));
    EXPECT_EQ(state_.error.code, c.code);  // the line changes no state
  }
}

TEST_F(DiagnosticsTest, MessageJoinsFirstTextBlankAndTrimmedSecondText) {
  struct Case {
    std::string first;
    std::string second;
    std::string expected;
  };
  // The joining blank is added whatever the texts hold. A first text that ends in a blank
  // therefore gives two blanks, and an empty second text leaves one before the CR LF. In the first
  // case 6 blanks, the 9 characters of INCLUDE() and 241 blanks make a full 256-byte record.
  const std::vector<Case> cases = {
      {"bad include name", "      INCLUDE()" + std::string(241, ' '),
       "bad include name INCLUDE()\r\n"},
      {"include not found =", "NAME.INC", "include not found = NAME.INC\r\n"},
      {"unexpected error add(files) ", "Insufficient Memory" + std::string(61, ' '),
       "unexpected error add(files)  Insufficient Memory\r\n"},
      {"internal err srcmod", "Entry Not Found" + std::string(65, ' '),
       "internal err srcmod Entry Not Found\r\n"},
      {"unexpected error", "\t\n\v\f\r  X = Y  ", "unexpected error X = Y\r\n"},
      {"unexpected error", "X\t  ", "unexpected error X\t\r\n"},  // only blanks are trimmed
      {"include not found =", "", "include not found = \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    console_.clear();
    write_message(state_, c.first, c.second);
    EXPECT_EQ(visible(console_.text()), visible(c.expected));
  }
}

TEST_F(DiagnosticsTest, FatalStopWritesFatalErrorWithoutLineEndAndEndsWith6) {
  // The number is written out instead of kExitFatal, so changing the constant makes this test
  // fail.
  EXPECT_EQ(ended_status([&] { fatal_stop(state_); }), 6);
  EXPECT_EQ(console_.text(), "Fatal error");
}

TEST_F(DiagnosticsTest, FatalErrorWritesMessageWithErrorTextThenFatalError) {
  // The error text reaches the line through state_.error, which fatal_error reads itself; its 61
  // padding blanks are gone from the expected output.
  state_.error.set(kInsufficientMemory);
  EXPECT_EQ(ended_status([&] { fatal_error(state_, "unexpected error add(files) "); }), 6);
  EXPECT_EQ(visible(console_.text()),
            visible("unexpected error add(files)  Insufficient Memory\r\nFatal error"));
}

TEST(DiagnosticsOutput, FatalStopFlushesAfterItsMessage) {
  RecordingConsole console;
  MemoryPlatform platform;
  RunState state(console, platform);
  EXPECT_THROW(fatal_stop(state), RunEnded);
  // An assertion that leaves the test, because back() and front() on an empty vector are
  // undefined.
  ASSERT_FALSE(console.events.empty());
  // The flush has to be the last event before the exception, so that the final text is out when
  // the run ends.
  EXPECT_EQ(console.events.back(), "flush");
  EXPECT_EQ(console.events.front(), "write:Fatal error");
}

TEST_F(DiagnosticsTest, ProgressLineEndsWithEighteenBlanksAndCr) {
  struct Case {
    std::string procedure_name;
    std::int16_t module_number;
    std::string module_file;
    std::string expected;
  };
  // Nothing is trimmed here: " Main" keeps its leading blank, and "UPDATE.CLA" keeps the 8 blanks
  // that pad it to 18, followed by the line's own 18. The third file name has no padding and shows
  // that none is added.
  const std::vector<Case> cases = {
      {"BROWSECUSTOMERS", 2, "UPDATE.CLA        ",
       "mod=BROWSECUSTOMERS 2 UPDATE.CLA        " + std::string(18, ' ') + "\r"},
      {" Main", 1, "MYAPP.CLA         ",
       "mod= Main 1 MYAPP.CLA         " + std::string(18, ' ') + "\r"},
      {"P", 123, "C:\\APPS\\P.CLA", "mod=P 123 C:\\APPS\\P.CLA" + std::string(18, ' ') + "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    console_.clear();
    state_.procedures.record.procedure_name = c.procedure_name;
    state_.procedures.record.module_number = c.module_number;
    state_.modules.record.module_file = c.module_file;
    write_progress_line(state_);
    EXPECT_EQ(visible(console_.text()), visible(c.expected));
  }
}

TEST(DiagnosticsOutput, ProgressLineIsAnnouncedToTheConsole) {
  RecordingConsole console;
  MemoryPlatform platform;
  RunState state(console, platform);
  state.procedures.record.procedure_name = "P";
  state.procedures.record.module_number = 2;
  state.modules.record.module_file = "U.CLA";
  write_progress_line(state);
  ASSERT_FALSE(console.events.empty());
  // The notice must follow the write, since it tells the console that the line is already out.
  EXPECT_EQ(console.events.back(), "progress");
}

TEST_F(DiagnosticsTest, TracePauseWithScriptedKeys) {
  struct Case {
    std::string name;
    std::deque<Key> keys;
    std::deque<bool> end_answers;
    int expected_status;  // -1: the pause returns
    int keys_read;
  };
  // Answers of true are scripted even where no prompt is expected: if trace_pause asked after an
  // ordinary key or without a terminal, the run would end with 6 instead of returning.
  const std::vector<Case> cases = {
      {"OrdinaryKeyReturns", {Key::kOther}, {true}, -1, 1},  // no prompt for other keys
      {"EscapeThenContinueReturns", {Key::kEscape}, {false}, -1, 1},
      {"EscapeThenEndEndsWith6", {Key::kEscape}, {true}, 6, 1},
      {"NoTerminalReturnsWithoutWaiting", {}, {true}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform for every case, so keys_read starts from zero and an unused answer cannot
    // carry over into the next case.
    MemoryPlatform platform;
    StringConsole console;
    RunState state(console, platform);
    platform.script_keys(c.keys);
    platform.script_end_answers(c.end_answers);
    // Stays -1 when trace_pause returns normally; a RunEnded replaces it with its status.
    int status = -1;
    try {
      trace_pause(state);
    } catch (const RunEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, c.expected_status);
    EXPECT_EQ(platform.keys_read(), c.keys_read);
    EXPECT_EQ(console.text(), "");  // the pause itself writes nothing
  }
}

TEST(DiagnosticsOutput, TracePauseFlushesBeforeWaiting) {
  // A platform that logs the key read into the console's event list.
  class LoggingPlatform : public MemoryPlatform {
   public:
    // Borrows the console's log, so the console must outlive this platform; the test declares it
    // first.
    explicit LoggingPlatform(RecordingConsole& log) : log_(log) {}
    Key read_key() override {
      // Logged before the base class is asked, so the event marks the moment the pause begins to
      // wait.
      log_.events.push_back("key");
      return MemoryPlatform::read_key();
    }

   private:
    RecordingConsole& log_;
  };
  RecordingConsole console;
  LoggingPlatform platform(console);
  RunState state(console, platform);
  console.write("X 0=\r\n----ask\r\n");
  // An ordinary key makes trace_pause return at once, leaving no prompt and no second flush in the
  // log.
  platform.script_keys({Key::kOther});
  trace_pause(state);
  // Compares the whole sequence: the trace text must be flushed before the key is awaited, or the
  // user would be asked to react to lines not yet shown.
  EXPECT_EQ(console.events,
            (std::vector<std::string>{"write:X 0=\r\n----ask\r\n", "flush", "key"}));
}

TEST_F(DiagnosticsTest, TextRunKeepsNoMessageLines) {
  // keep_messages is left at its default of false, so the line goes to the console but not into
  // the list.
  write_message(state_, "include not found =", "NOFILE.INC");
  EXPECT_TRUE(state_.messages.empty());
  EXPECT_EQ(console_.text(), "include not found = NOFILE.INC\r\n");
}

TEST_F(DiagnosticsTest, MessageLinesAreRecordedInOrderWithoutTheirLineEnds) {
  state_.options.keep_messages = true;  // as in a JSON run
  state_.names.source_file_name = "UPDATE.CLA        ";
  state_.names.operation_name = "open";
  state_.error.set(kFileNotFound);
  write_file_error(state_);
  write_message(state_, "include not found =", "  NOFILE.INC   ");
  state_.error.clear();
  write_file_error(state_);  // code 0: no line, nothing recorded
  // Written straight to the console and not as a message, so the expected list has no entry for
  // it.
  write_progress_line(state_);
  write_message_line(state_, "Error - missing file name.");
  // The error was cleared above, so its trimmed text is empty and the recorded line ends in two
  // blanks: the one that ends the first text and the joining one.
  int status = ended_status([&] { fatal_error(state_, "unexpected error add(files) "); });
  EXPECT_EQ(status, 6);
  const std::string file_error = "UPDATE.CLA        :open=File Not Found" + std::string(66, ' ');
  EXPECT_EQ(state_.messages, (std::vector<std::string>{
                                 file_error,
                                 "include not found = NOFILE.INC",
                                 "Error - missing file name.",
                                 "unexpected error add(files)  ",
                                 "Fatal error",
                             }));
  // The console got the same lines, each with its CR LF, and the stop's text last.
  EXPECT_NE(console_.text().find(file_error + "\r\ninclude not found = NOFILE.INC\r\n"),
            std::string::npos);
  // Begins with the CR LF of the line before, which shows that the message starts on a line of its
  // own.
  const std::string end = "\r\nunexpected error add(files)  \r\nFatal error";
  // Leaves the test if the output is too short, because the unsigned subtraction below would wrap
  // and substr would throw.
  ASSERT_GE(console_.text().size(), end.size());
  EXPECT_EQ(console_.text().substr(console_.text().size() - end.size()), end);
}

}  // namespace
}  // namespace quantor::testing
