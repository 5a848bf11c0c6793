// Sources that may not be written: a run over a read-only tree, also as the
// user nobody when the tests run as root, gives the same report and changes
// no entry of the tree.
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "run_process.h"
#include "test_support.h"

namespace quantor::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
struct Entry {
  fs::file_type type;
  std::uintmax_t size;
  std::int64_t modified_ns;
  unsigned mode;
  bool operator==(const Entry&) const = default;
};

// Every entry below `root`, and `root` itself, by relative name.
std::map<std::string, Entry> snapshot(const std::string& root) {
  std::map<std::string, Entry> entries;
  auto add = [&](const fs::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) throw std::runtime_error("lstat failed");
    Entry e{fs::symlink_status(path).type(),
            S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<unsigned>(info.st_mode)};
    entries.emplace(fs::relative(path, root).string(), e);
  };
  add(root);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    add(entry.path());
  return entries;
}

void make_read_only(const std::string& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444),
                    fs::perm_options::replace);
  }
  fs::permissions(root, fs::perms(0555), fs::perm_options::replace);
}

// Why the user nobody could not run an executable placed in the folder
// `root`: the first folder above it that other users may not enter, or a file
// system mounted without execution; empty when nothing stands in the way.
std::string why_nobody_cannot_run_from(const std::string& root) {
  struct statvfs volume;
  if (statvfs(root.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC) != 0)
    return root + " lies on a file system mounted noexec";
  for (fs::path folder = fs::path(root).parent_path();; folder = folder.parent_path()) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
      return folder.string() + " may not be entered by other users";
    if (folder == folder.root_path()) return "";
  }
}

void make_writable(const std::string& root) {
  fs::permissions(root, fs::perms(0755), fs::perm_options::replace);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}
#endif

TEST(ReadOnlySources, RunChangesNothingAndNeedsNoWriteAccess) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX file modes and the user nobody";
#else
  std::string root = make_temp_directory();
  std::string tree = root + "/orders";
  fs::copy(std::string(QUANTOR_EXAMPLES) + "/orders", tree, fs::copy_options::recursive);
  Process writable = spawn({"ORDERS"}, tree, Output::kPipe);
  ASSERT_EQ(writable.exit_status, 0) << writable.err;

  // Root may write anything, so the run is made as nobody too, for whom the
  // modes hold. The build folder may be closed to other users (a clone in a
  // 0700 folder), so nobody runs a copy of the executable beside the sources.
  const bool as_root = geteuid() == 0;
  const std::string obstacle = as_root ? why_nobody_cannot_run_from(root) : "";
  const std::string nobody_binary = root + "/quantor";
  if (as_root && obstacle.empty()) {
    fs::copy_file(QUANTOR_BINARY, nobody_binary);
    fs::permissions(nobody_binary, fs::perms(0755), fs::perm_options::replace);
  }
  make_read_only(tree);
  fs::permissions(root, fs::perms(0755), fs::perm_options::replace);
  std::map<std::string, Entry> before = snapshot(tree);
  Process read_only = spawn({"ORDERS"}, tree, Output::kPipe);
  EXPECT_EQ(read_only.exit_status, 0) << read_only.err;
  EXPECT_EQ(visible(mask_processing_time(read_only.out)),
            visible(mask_processing_time(writable.out)));
  if (as_root && obstacle.empty()) {
    Process nobody = spawn({"ORDERS"}, tree, Output::kPipe, nobody_binary);
    EXPECT_EQ(nobody.exit_status, 0) << nobody.err;
    EXPECT_EQ(visible(mask_processing_time(nobody.out)),
              visible(mask_processing_time(writable.out)));
  }
  std::map<std::string, Entry> after = snapshot(tree);
  EXPECT_EQ(after.size(), before.size()) << "entries appeared or disappeared";
  for (const auto& [name, entry] : before) {
    auto found = after.find(name);
    ASSERT_NE(found, after.end()) << name << " disappeared";
    EXPECT_EQ(found->second, entry) << name << " changed";
  }
  for (const auto& [name, entry] : after)
    EXPECT_TRUE(before.count(name)) << name << " appeared";
  make_writable(tree);
  fs::remove_all(root);
  if (!obstacle.empty()) GTEST_SKIP() << "no run as the user nobody: " << obstacle;
#endif
}

}  // namespace
}  // namespace quantor::testing
