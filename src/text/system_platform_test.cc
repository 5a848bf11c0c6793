// Opening files by the names the program forms: the error codes of a failed
// open, the letter-case lookup of every part of a path, the in-memory
// platform answering the same lookups as the disk, and the cache that reads
// each file once.
#include "text/system_platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "text/error_state.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

// Changes the working directory for one test and changes it back.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& directory) : previous_(fs::current_path()) {
    fs::current_path(directory);
  }
  ~WorkingDirectory() { fs::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path previous_;
};

class SystemPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory();
    write_file(root_ + "/myapp.cla", "lower myapp");
    write_file(root_ + "/Update.cla", "mixed update");
    write_file(root_ + "/SUB/A.CLA", "sub a");
    write_file(root_ + "/Apps/sRc/x.Cla", "nested x");
    write_file(root_ + "/FILE.TXT", "plain file");
#ifndef _WIN32
    // Entries that differ only by letter case (which a Windows directory
    // cannot hold); none is exactly DUP.CLA.
    write_file(root_ + "/CASE/dup.cla", "dup");
    write_file(root_ + "/CASE/Dup.cla", "Dup");
    write_file(root_ + "/CASE/dUP.cla", "dUP");
    write_file(root_ + "/CASE/ABC.CLA", "upper abc");
    write_file(root_ + "/CASE/abc.cla", "lower abc");
    fs::create_symlink("nowhere", root_ + "/DANGLING");
    fs::create_symlink("LOOP2", root_ + "/LOOP1");
    fs::create_symlink("LOOP1", root_ + "/LOOP2");
#endif
  }
  void TearDown() override {
    fs::remove_all(root_);
  }

  // The code of opening `name`; `contents` gets the bytes read.
  std::int16_t open_code(const std::string& name) {
    contents_ = "left over";
    std::int16_t code = platform_.read_file(name, contents_);
    if (code != kNoError) {
      EXPECT_EQ(contents_, "") << "contents after a failed open";
    }
    return code;
  }

#ifdef _WIN32
  // "Q:", the last drive letter that names no drive here.
  static std::string missing_drive() {
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'A'; --letter) {
      if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
    }
    return "";
  }
#endif

  std::string root_;
  SystemPlatform platform_;
  std::string contents_;
};

TEST_F(SystemPlatformTest, FailedOpensGiveTheirCodes) {
  struct Case {
    std::string name;
    std::int16_t code;
  };
  const std::vector<Case> cases = {
      {root_ + "/NONE.CLA", kFileNotFound},
      {root_ + "/NODIR/A.CLA", kPathNotFound},
      {root_ + "/NODIR/DEEPER/A.CLA", kPathNotFound},
      {root_ + "/SUB", kAccessDenied},  // a directory opened as a file
      {root_ + "/SUB/", kAccessDenied},
      {root_ + "/SUB\\", kAccessDenied},
      {root_ + "/NODIR/", kPathNotFound},
      {root_ + "/FILE.TXT/A.CLA", kPathNotFound},  // a file used as a directory
      {root_ + "/FILE.TXT/", kPathNotFound},
#ifdef _WIN32
      // A drive letter names a drive: the one of the test's directory, or
      // one that does not exist.
      {root_.substr(0, 2) + "\\NONE.CLA", kFileNotFound},
      {missing_drive() + "\\X.CLA", kPathNotFound},
      {missing_drive() + "X.CLA", kPathNotFound},
      // A device is no file: it would wait for input.
      {"CON", kAccessDenied},
      {root_ + "\\NUL.CLA", kAccessDenied},
#else
      {root_ + "/DANGLING", kFileNotFound},
      {root_ + "/LOOP1", kAccessDenied},
      {root_ + "/DANGLING/A.CLA", kPathNotFound},
      {root_ + "/LOOP1/A.CLA", kPathNotFound},
      {"C:\\X.CLA", kPathNotFound},
      {"C:X.CLA", kPathNotFound},
      {"c:\\X.CLA", kPathNotFound},
#endif
      {"", kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_code(c.name), c.code);
  }
}

TEST_F(SystemPlatformTest, FileWithoutReadPermissionGivesCode5) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX file modes";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write_file(root_ + "/NOREAD.CLA", "secret");
  fs::permissions(root_ + "/NOREAD.CLA", fs::perms::none);
  EXPECT_EQ(open_code(root_ + "/NOREAD.CLA"), kAccessDenied);
#endif
}

TEST_F(SystemPlatformTest, NamesAreFoundWithoutRegardToLetterCase) {
  struct Case {
    std::string name;
    std::string contents;
  };
  const std::vector<Case> cases = {
      {root_ + "/MYAPP.CLA", "lower myapp"},
      {root_ + "/UPDATE.CLA", "mixed update"},
      {root_ + "/SUB/A.CLA", "sub a"},
      {root_ + "/APPS/SRC/X.CLA", "nested x"},  // directories on the way too
#ifndef _WIN32
      {root_ + "/CASE/DUP.CLA", "Dup"},        // the first match in byte order
      {root_ + "/CASE/abc.cla", "lower abc"},  // an exact name wins over byte order
      {root_ + "/CASE/ABC.CLA", "upper abc"},
#endif
      {root_ + "\\SUB\\A.CLA", "sub a"},  // backslash separates directories
      {root_ + "/APPS\\SRC/X.CLA", "nested x"},
      {root_ + "/SUB/../MYAPP.CLA", "lower myapp"},
      {root_ + "/./SUB//A.CLA", "sub a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open_code(c.name), kNoError);
    EXPECT_EQ(contents_, c.contents);
  }
}

TEST_F(SystemPlatformTest, AbsoluteNameWrittenWithBackslashesIsFound) {
  std::string name = root_ + "/APPS/SRC/X.CLA";
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  ASSERT_EQ(open_code(name), kNoError);
  EXPECT_EQ(contents_, "nested x");
}

TEST_F(SystemPlatformTest, RelativeNamesResolveInTheWorkingDirectory) {
  WorkingDirectory here(root_);
  ASSERT_EQ(open_code("MYAPP.CLA"), kNoError);
  EXPECT_EQ(contents_, "lower myapp");
  ASSERT_EQ(open_code("APPS\\SRC\\X.CLA"), kNoError);
  EXPECT_EQ(contents_, "nested x");
  ASSERT_EQ(open_code(".\\SUB\\A.CLA"), kNoError);
  EXPECT_EQ(contents_, "sub a");
  EXPECT_EQ(open_code("NONE.CLA"), kFileNotFound);
  EXPECT_EQ(open_code("NODIR\\A.CLA"), kPathNotFound);
  EXPECT_EQ(open_code("SUB\\"), kAccessDenied);
}

#ifdef _WIN32
// A source that an editor holds open for writing can still be read: the file
// is opened shared for reading and writing.
TEST_F(SystemPlatformTest, FileOpenForWritingElsewhereIsRead) {
  std::string name = root_ + "\\OPEN.CLA";
  write_file(name, "being edited");
  HANDLE editor =
      CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(open_code(name), kNoError);
  EXPECT_EQ(contents_, "being edited");
  CloseHandle(editor);
}
#endif

TEST_F(SystemPlatformTest, WholeFileIsReadByteForByte) {
  const std::string bytes = std::string("A\0B\r\n\x1A\xFF\tZ", 9) + std::string(70000, 'x');
  write_file(root_ + "/BIG.CLA", bytes);
  ASSERT_EQ(open_code(root_ + "/BIG.CLA"), kNoError);
  EXPECT_EQ(contents_, bytes);
}

// The in-memory platform stands in for the disk in other tests, so it must
// answer the same lookups the same way.
class MemoryPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.add_file("myapp.cla", "lower myapp");
    platform_.add_file("Update.cla", "mixed update");
    platform_.add_file("Apps/sRc/x.Cla", "nested x");
    platform_.add_file("CASE/dup.cla", "dup");
    platform_.add_file("CASE/Dup.cla", "Dup");
    platform_.add_file("CASE/dUP.cla", "dUP");
    platform_.add_file("CASE/ABC.CLA", "upper abc");
    platform_.add_file("CASE/abc.cla", "lower abc");
  }

  std::int16_t open_code(const std::string& name) {
    contents_ = "left over";
    std::int16_t code = platform_.read_file(name, contents_);
    if (code != kNoError) {
      EXPECT_EQ(contents_, "") << "contents after a failed open";
    }
    return code;
  }

  MemoryPlatform platform_;
  std::string contents_;
};

TEST_F(MemoryPlatformTest, NamesCaseAndDriveAnswerAsOnDisk) {
  struct Case {
    std::string name;
    std::int16_t code;
    std::string contents;
  };
  const std::vector<Case> cases = {
      {"MYAPP.CLA", kNoError, "lower myapp"},
      {"UPDATE.CLA", kNoError, "mixed update"},
      {"APPS\\SRC\\X.CLA", kNoError, "nested x"},
      {"APPS/SRC\\X.CLA", kNoError, "nested x"},
      {".\\MYAPP.CLA", kNoError, "lower myapp"},
      {"CASE\\DUP.CLA", kNoError, "Dup"},
      {"CASE\\abc.cla", kNoError, "lower abc"},
      {"NONE.CLA", kFileNotFound, ""},
      {"", kFileNotFound, ""},
      {"C:\\MYAPP.CLA", kPathNotFound, ""},
      {"C:MYAPP.CLA", kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open_code(c.name), c.code);
    if (c.code == kNoError) {
      EXPECT_EQ(contents_, c.contents);
    }
  }
}

// A directory on the way that does not exist, or is a file, is "Path Not
// Found" in memory as on disk, so a run in memory with
// MODULE('NODIR\UPDATE.CLA') reports the status a run on disk reports.
TEST_F(MemoryPlatformTest, MissingDirectoryOnTheWayGivesCode3AsOnDisk) {
  EXPECT_EQ(open_code("NODIR\\UPDATE.CLA"), kPathNotFound);
  EXPECT_EQ(open_code("MYAPP.CLA\\X.CLA"), kPathNotFound);
  EXPECT_EQ(open_code("NODIR/"), kPathNotFound);
}

// Counts the reads that reach it; a read of "BUSY" fails with "insufficient
// memory" until `memory_back` is set. Reads take a little while, so that
// threads meet while one of them reads.
class CountingFiles : public Platform {
 public:
  std::int16_t read_file(std::string_view name, std::string& contents) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard<std::mutex> lock(mutex_);
    ++reads_[std::string(name)];
    if (name == "BUSY" && !memory_back) return kInsufficientMemory;
    return files_.read_file(name, contents);
  }
  std::int32_t clock_value() override { return 1; }
  Key read_key() override { return Key::kNoTerminal; }
  bool ask_end_run() override { return false; }

  int reads(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_[name];
  }

  MemoryPlatform files_;
  std::atomic<bool> memory_back = false;

 private:
  std::mutex mutex_;
  std::map<std::string, int> reads_;
};

// Every name reaches the wrapped platform once, from however many threads it
// is read at once, and every reader gets the same bytes or the same code; a
// shortage of memory is not kept.
TEST(CachingPlatformTest, EachNameIsReadOnceFromManyThreads) {
  CountingFiles inner;
  inner.files_.add_file("A.CLA", "alpha");
  inner.files_.add_file("B.CLA", "beta");
  CachingPlatform cached(inner);
  const std::vector<std::string> names = {"A.CLA", "B.CLA", "NONE.CLA"};
  std::vector<std::thread> threads;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&cached, &names, &wrong, t] {
      for (int i = 0; i < 30; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i + t) % names.size()];
        std::shared_ptr<const std::string> bytes;
        std::int16_t code = cached.read_shared(name, bytes);
        bool right = name == "NONE.CLA" ? code == kFileNotFound && !bytes
                                        : code == kNoError && bytes &&
                                              *bytes == (name == "A.CLA" ? "alpha" : "beta");
        if (!right) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, 0);
  for (const std::string& name : names)
    EXPECT_EQ(inner.reads(name), 1) << name;

  std::string contents;
  EXPECT_EQ(cached.read_file("BUSY", contents), kInsufficientMemory);
  inner.files_.add_file("BUSY", "at last");
  inner.memory_back = true;
  EXPECT_EQ(cached.read_file("BUSY", contents), kNoError);
  EXPECT_EQ(contents, "at last");
  EXPECT_EQ(cached.read_file("BUSY", contents), kNoError);
  EXPECT_EQ(inner.reads("BUSY"), 2);
}

}  // namespace
}  // namespace quantor::testing
