// What the real file system hands the program besides regular files: devices
// and sockets are refused at once, pipes and FIFOs are read to their end
// however late their writer comes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "test_support.h"
#include "text/error_state.h"
#include "text/system_platform.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// Long enough that the reader is normally already waiting when the first byte comes. late_writer
// sleeps this long twice, so its text is complete only after about 600 ms.
constexpr auto kLate = std::chrono::milliseconds(300);

// Writes `text` into the FIFO or pipe end `path` a moment after it is
// started, in two pieces with a pause between them.
std::thread late_writer(const std::string& path, const std::string& text) {
  // Path and text are captured by value because the thread outlives this call, and a caller may
  // pass a temporary, as the module test does with its crlf() text.
  return std::thread([path, text] {
    std::this_thread::sleep_for(kLate);
    // Opening a FIFO for writing blocks until some reader opens it, so the join in a test returns
    // only once the FIFO has been opened for reading.
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    std::size_t half = text.size() / 2;
    EXPECT_EQ(write(fd, text.data(), half), static_cast<ssize_t>(half));
    std::this_thread::sleep_for(kLate);
    // The second half comes after a pause in which the FIFO is empty but still open: a reader that
    // took the empty moment for the end would return only the first half.
    EXPECT_EQ(write(fd, text.data() + half, text.size() - half),
              static_cast<ssize_t>(text.size() - half));
    // Closing the only writing end is what gives the reader its end of file.
    close(fd);
  });
}
#endif

TEST(DevicesAndPipes, DevicesSocketsAndLinksToThemAreRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX devices and sockets (Windows refuses its device names)";
#else
  std::string dir = make_temp_directory();
  // The link has an ordinary source file name, so the refusal has to come from what it points to.
  fs::create_symlink("/dev/zero", dir + "/ZERO.CLA");
  std::string socket_path = dir + "/SOCK.CLA";
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because copy() adds no terminating zero: the zeroed address must keep at least
  // one zero byte after the path.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  // Binding creates the socket's entry in the directory; no connection is needed for the test.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  SystemPlatform platform;
  auto start = std::chrono::steady_clock::now();
  for (const std::string& name : {std::string("/dev/zero"), std::string("/dev/null"),
                                  std::string("/dev/urandom"), dir + "/ZERO.CLA", socket_path}) {
    // Filled beforehand to show that a refused read also empties the caller's string.
    std::string contents = "left over";
    EXPECT_EQ(platform.read_file(name, contents), kAccessDenied) << name;
    EXPECT_TRUE(contents.empty()) << name;
  }
  // /dev/zero and /dev/urandom never end, so reading them to the end would not finish; the limit
  // covers all five names together.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  close(listener);
  fs::remove_all(dir);
#endif
}

TEST(DevicesAndPipes, FifoAndPipeAreReadToTheirEndHoweverLateTheWriter) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX FIFOs";
#else
  // More than a Linux pipe holds by default (65536 bytes), so the writer can finish only while the
  // reader is draining it.
  const std::string text(200000, 'x');
  std::string dir = make_temp_directory();
  std::string fifo = dir + "/LATE.CLA";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  SystemPlatform platform;
  std::thread writer = late_writer(fifo, text);
  std::string contents;
  EXPECT_EQ(platform.read_file(fifo, contents), kNoError);
  writer.join();
  EXPECT_EQ(contents.size(), text.size());

  // A pipe, as /dev/stdin is when the program's input comes from one.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Gives the anonymous pipe a path, since read_file takes a name and not a descriptor.
  std::string reading_end = "/proc/self/fd/" + std::to_string(ends[0]);
  std::thread pipe_writer([&] {
    std::this_thread::sleep_for(kLate);
    EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
  });
  contents.clear();
  if (fs::exists(reading_end)) {
    EXPECT_EQ(platform.read_file(reading_end, contents), kNoError);
    EXPECT_EQ(contents.size(), text.size());
  }
  pipe_writer.join();
  // Closed only after the join: without a reading end, a write still under way would fail with
  // SIGPIPE.
  close(ends[0]);
  fs::remove_all(dir);
#endif
}

TEST(DevicesAndPipes, ModuleInAFifoIsMeasuredLikeAFile) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX FIFOs";
#else
  std::string dir = make_temp_directory();
  write_file(dir + "/MYAPP.CLA", crlf("  PROGRAM\n  MAP\n    MODULE('UPDATE')\n"
                                      "      UPDA PROCEDURE\n    END\n  END\n  CODE\n  UPDA\n"));
  std::string fifo = dir + "/UPDATE.CLA";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Started before the program runs, because run_binary hands back the finished result and the
  // program needs a writer for the FIFO.
  std::thread writer =
      late_writer(fifo, crlf("  MEMBER('MYAPP')\nUPDA PROCEDURE\n  CODE\n  X = 1\n  Y = 2\n"));
  RunResult result = run_binary({"MYAPP"}, dir);
  writer.join();
  EXPECT_EQ(result.status, 0);
  // The body of UPDA exists only in the FIFO, so these figures depend on its text having been read
  // through.
  EXPECT_EQ(report_row(result.output, "UPDA"),
            (std::vector<std::string>{"4", "0", "0", "0", "0", "0", "0", "N", "N", "N"}))
      << visible(result.output);
  fs::remove_all(dir);
#endif
}

}  // namespace
}  // namespace quantor::testing
