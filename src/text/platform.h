// The platform layer: everything the program needs from the operating system
// besides standard output. The real one (SystemPlatform) reads files from disk,
// the clock and the controlling terminal; tests and fuzzers use MemoryPlatform.
#ifndef QUANTOR_TEXT_PLATFORM_H_
#define QUANTOR_TEXT_PLATFORM_H_

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quantor {

// What a trace pause reads from the keyboard.
enum class Key {
  kNoTerminal,  // there is no keyboard to wait for: the run does not pause
  kEscape,      // Esc alone (a terminal cannot tell Ctrl+Esc from Esc)
  kOther,       // any other key
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Opens the file `name` for reading and hands back all its bytes. `name` is the
  // name as the program forms it: "\" and "/" both separate directories. Returns
  // 0, or the error code of the failure (2, 3, 4, 5 or 8); `contents` is then
  // left empty.
  virtual std::int16_t read_file(std::string_view name, std::string& contents) = 0;

  // The same as read_file, with the bytes handed back shared, so that readers
  // of one file can hold them without copying. This one reads the file anew
  // each time; CachingPlatform keeps what it has read.
  virtual std::int16_t read_shared(std::string_view name,
                                   std::shared_ptr<const std::string>& bytes);

  // The time of day in hundredths of a second since midnight, plus 1 (0 at
  // exactly midnight).
  virtual std::int32_t clock_value() = 0;

  // Waits for one key press at the keyboard.
  virtual Key read_key() = 0;

  // Asks the stop prompt of a trace pause at the keyboard: true when the user
  // chooses to end the run, false to continue.
  virtual bool ask_end_run() = 0;
};

// A platform that wraps another and hands every call on to it, so that a
// platform that changes one service of another overrides only that one.
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  std::int16_t read_file(std::string_view name, std::string& contents) override {
    return inner_.read_file(name, contents);
  }
  std::int16_t read_shared(std::string_view name,
                           std::shared_ptr<const std::string>& bytes) override {
    return inner_.read_shared(name, bytes);
  }
  std::int32_t clock_value() override { return inner_.clock_value(); }
  Key read_key() override { return inner_.read_key(); }
  bool ask_end_run() override { return inner_.ask_end_run(); }

 protected:
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

// A platform that reads every file at most once: the bytes (or the error code)
// of each name are kept for the rest of the run and handed out shared. The
// other services are those of the platform it wraps. A run's sources do not
// change while it reads them, so a second read could only cost time. Files
// may be read from several threads at once (the wrapped platform's reads must
// allow that; they run side by side for different files); the other services
// are for one thread only.
class CachingPlatform : public ForwardingPlatform {
 public:
  explicit CachingPlatform(Platform& inner) : ForwardingPlatform(inner) {}

  std::int16_t read_file(std::string_view name, std::string& contents) override;
  std::int16_t read_shared(std::string_view name,
                           std::shared_ptr<const std::string>& bytes) override;

 private:
  struct Entry {
    std::int16_t code = 0;
    std::shared_ptr<const std::string> bytes;
    bool being_read = false;  // by a thread that has released the lock meanwhile
  };
  std::mutex mutex_;  // guards entries_
  std::condition_variable read_done_;
  // Looked up by the names as given, without making strings of them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
};

// A platform that hands back the bytes of every file with the letters a to z
// in capitals, changed in the bytes read rather than in a copy. A Windows-era
// run reads its sources through one: every rule looks at them in capitals, so
// its readers deliver views of the bytes, however long a line.
class CapitalsPlatform : public ForwardingPlatform {
 public:
  explicit CapitalsPlatform(Platform& inner) : ForwardingPlatform(inner) {}
  std::int16_t read_file(std::string_view name, std::string& contents) override;
  std::int16_t read_shared(std::string_view name,
                           std::shared_ptr<const std::string>& bytes) override;
};

// True when `name` starts with a drive designator (a letter and ":"). On
// POSIX and in memory such a name cannot be resolved: opening it gives 3. On
// Windows it names a drive, and only a drive that does not exist gives 3.
bool has_drive_designator(std::string_view name);

// The clock value of a time of day.
std::int32_t make_clock_value(int hours, int minutes, int seconds, int hundredths);

}  // namespace quantor

#endif  // QUANTOR_TEXT_PLATFORM_H_
