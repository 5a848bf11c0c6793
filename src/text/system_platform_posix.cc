#include "text/system_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "text/error_state.h"

namespace quantor {

namespace {

// Folds only a to z, whatever the locale; bytes outside ASCII have to be identical.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

std::string join(const std::string& directory, const std::string& part) {
  // An empty directory stands for the current one, so no "/" is put in front, which would make the
  // path absolute.
  if (directory.empty()) return part;
  if (directory.back() == '/') return directory + part;
  return directory + "/" + part;
}

// Finds the entry `part` of `directory` ("" is the current directory): the exact
// name when it exists (even as a dangling link), else the first entry in byte
// order that equals it without regard to letter case. Returns false when none.
bool find_entry(const std::string& directory, const std::string& part, std::string& path) {
  path = join(directory, part);
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return true;
  if (part == "." || part == "..") return false;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  std::string best;
  bool found = false;
  while (struct dirent* entry = readdir(dir)) {
    std::string_view entry_name = entry->d_name;
    if (!equal_ignoring_case(entry_name, part)) continue;
    // readdir promises no order, so the smallest name is kept: of "a.cla" and "A.CLA" the second
    // wins, as "A" is 65 and "a" is 97. The copy is needed because a later readdir may overwrite
    // the entry.
    if (!found || entry_name < best) best = std::string(entry_name);
    found = true;
  }
  closedir(dir);
  if (found) path = join(directory, best);
  return found;
}

std::int16_t open_error_code(int error_number) {
  switch (error_number) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOMEM:
      return kInsufficientMemory;
    default:
      return kAccessDenied;
  }
}

// Whether a file of this kind is read: a regular file, or a pipe or FIFO,
// which is read to its end however late its writer comes. A device or a
// socket could give bytes without end (/dev/zero) or wait for ever.
bool readable_kind(mode_t mode) {
  return S_ISREG(mode) || S_ISFIFO(mode);
}

std::int16_t read_all(int fd, std::string& contents) {
  struct stat info;
  if (fstat(fd, &info) != 0) return kAccessDenied;
  if (!readable_kind(info.st_mode)) return kAccessDenied;
  try {
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
      contents.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        contents.clear();
        return kAccessDenied;
      }
      if (got == 0) break;
      contents.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    contents.clear();
    contents.shrink_to_fit();
    return kInsufficientMemory;
  }
  return kNoError;
}

// The controlling terminal while a key is awaited: the settings to restore,
// kept where a signal handler can reach them.
int g_terminal_fd = -1;
struct termios g_saved_settings;
volatile std::sig_atomic_t g_terminal_raw = 0;
constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// With the default action back in place, the raised signal ends the process as that same signal
// once the handler returns.
extern "C" void restore_terminal_and_reraise(int signal_number) {
  if (g_terminal_raw) tcsetattr(g_terminal_fd, TCSANOW, &g_saved_settings);
  g_terminal_raw = 0;
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Opens the controlling terminal and switches it to single unechoed key presses.
class RawTerminal {
 public:
  RawTerminal() {
    fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct termios settings;
    if (tcgetattr(fd_, &settings) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    g_terminal_fd = fd_;
    g_saved_settings = settings;
    // The handlers go in after the settings are saved and before the terminal changes, so a signal
    // finds either an untouched terminal or settings to restore.
    for (int s : kRestoredSignals) {
      struct sigaction action;
      std::memset(&action, 0, sizeof action);
      action.sa_handler = restore_terminal_and_reraise;
      sigemptyset(&action.sa_mask);
      sigaction(s, &action, &previous_[index(s)]);
    }
    // ISIG is left as it was, so Ctrl+C can still raise SIGINT during the wait.
    settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    // Set before the switch: a signal between the two lines then merely restores settings that
    // have not changed yet.
    g_terminal_raw = 1;
    tcsetattr(fd_, TCSANOW, &settings);
  }
  ~RawTerminal() {
    if (fd_ < 0) return;
    // The settings are restored while the handlers are still installed, so a signal arriving
    // earlier still leaves a usable terminal.
    tcsetattr(fd_, TCSANOW, &g_saved_settings);
    g_terminal_raw = 0;
    for (int s : kRestoredSignals)
      sigaction(s, &previous_[index(s)], nullptr);
    close(fd_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool ok() const { return fd_ >= 0; }

  // One byte, or -1 when the terminal gives none.
  int read_byte() {
    unsigned char c;
    for (;;) {
      ssize_t got = read(fd_, &c, 1);
      if (got == 1) return c;
      if (got < 0 && errno == EINTR) continue;
      return -1;
    }
  }

  // True when more bytes follow within a tenth of a second (an escape
  // sequence such as an arrow key); they are consumed.
  bool drain_pending() {
    struct termios settings;
    tcgetattr(fd_, &settings);
    // With VMIN 0 and VTIME 1 a read returns nothing after a tenth of a second of silence, which
    // ends the loop below.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 1;
    tcsetattr(fd_, TCSANOW, &settings);
    bool any = false;
    unsigned char c;
    while (read(fd_, &c, 1) == 1)
      any = true;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &settings);
    return any;
  }

  void write_text(std::string_view text) {
    while (!text.empty()) {
      ssize_t put = write(fd_, text.data(), text.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(put));
    }
  }

 private:
  // Maps a signal to its slot in previous_; callers pass only signals from kRestoredSignals.
  static std::size_t index(int s) {
    for (std::size_t i = 0; i < std::size(kRestoredSignals); ++i) {
      if (kRestoredSignals[i] == s) return i;
    }
    return 0;
  }
  int fd_ = -1;
  struct sigaction previous_[std::size(kRestoredSignals)];
};

}  // namespace

std::int16_t SystemPlatform::read_file(std::string_view name, std::string& contents) {
  contents.clear();
  if (name.empty()) return kFileNotFound;
  if (has_drive_designator(name)) return kPathNotFound;
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);

  bool absolute = name[0] == '/' || name[0] == '\\';
  std::string path = absolute ? "/" : "";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) continue;  // a leading or doubled separator
    std::string next;
    if (!find_entry(path, parts[i], next)) return kPathNotFound;
    struct stat info;
    if (stat(next.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
    path = next;
  }
  if (parts.back().empty()) {
    // The name ends in a separator: it names a directory, which cannot be read.
    return kAccessDenied;
  }
  std::string file_path;
  if (!find_entry(path, parts.back(), file_path)) return kFileNotFound;

  // What the name leads to decides how it is opened: a device or a socket is
  // not opened at all, a FIFO is opened waiting for its writer.
  struct stat target;
  if (stat(file_path.c_str(), &target) != 0) return open_error_code(errno);
  if (S_ISDIR(target.st_mode) || !readable_kind(target.st_mode)) return kAccessDenied;
  int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC;
  // Anything else is opened without waiting: a name that has become a FIFO or
  // a device since it was looked at cannot hang the run (read_all refuses it).
  if (!S_ISFIFO(target.st_mode)) flags |= O_NONBLOCK;
  int fd;
  do {
    fd = open(file_path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return open_error_code(errno);
  std::int16_t code = read_all(fd, contents);
  close(fd);
  return code;
}

std::int32_t SystemPlatform::clock_value() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  // A hundredth is 10,000,000 ns: 250,000,000 ns gives 25, and a quarter second after midnight
  // yields 26.
  return make_clock_value(local.tm_hour, local.tm_min, local.tm_sec,
                          static_cast<int>(now.tv_nsec / 10000000));
}

Key SystemPlatform::read_key() {
  RawTerminal terminal;
  if (!terminal.ok()) return Key::kNoTerminal;
  int c = terminal.read_byte();
  if (c < 0) return Key::kNoTerminal;
  // An arrow key typically sends 27, 91 and a letter; the bytes after 27 are drained, so it counts
  // as kOther and leaves nothing for the next read.
  if (c == 27 && !terminal.drain_pending()) return Key::kEscape;
  return Key::kOther;
}

bool SystemPlatform::ask_end_run() {
  RawTerminal terminal;
  if (!terminal.ok()) return false;
  terminal.write_text("\r\nStop: C = continue the run, E = end the run ? ");
  for (;;) {
    int c = terminal.read_byte();
    if (c < 0) return false;
    if (c == 'c' || c == 'C' || c == 'e' || c == 'E') {
      // Echo is off, so the chosen letter is written by hand.
      terminal.write_text(std::string(1, static_cast<char>(c)) + "\r\n");
      return c == 'e' || c == 'E';
    }
  }
}

bool prepare_standard_output() {
  return isatty(STDOUT_FILENO) == 1;
}

bool write_standard_output(std::string_view bytes, OutputFailure& failure) {
  while (!bytes.empty()) {
    ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      // Both uses of errno come straight after the failed write. EPIPE is seen only where SIGPIPE
      // does not end the process first.
      failure.pipe_closed = errno == EPIPE;
      failure.reason = std::strerror(errno);
      return false;
    }
    // A write may take fewer bytes than offered: 10 of 25 leaves 15 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace quantor
