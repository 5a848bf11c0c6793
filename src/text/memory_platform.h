// A platform whose files live in memory: for tests and fuzzing. Names are
// looked up as the system platform looks them up on disk ("\" and "/" alike,
// exact first, then without regard to letter case); the clock and the keys
// are scripted.
#ifndef QUANTOR_TEXT_MEMORY_PLATFORM_H_
#define QUANTOR_TEXT_MEMORY_PLATFORM_H_

#include <deque>
#include <map>
#include <string>

#include "text/platform.h"

namespace quantor {

class MemoryPlatform : public Platform {
 public:
  // Adds (or replaces) a file; `name` uses "/" between directories.
  void add_file(const std::string& name, std::string contents);

  std::int16_t read_file(std::string_view name, std::string& contents) override;

  // Each call answers the next scripted value; the last one repeats.
  std::int32_t clock_value() override;
  void set_clock(std::deque<std::int32_t> values) { clock_ = std::move(values); }

  // Answers the scripted keys in order, then Key::kNoTerminal.
  Key read_key() override;
  bool ask_end_run() override;
  void script_keys(std::deque<Key> keys) { keys_ = std::move(keys); }
  void script_end_answers(std::deque<bool> answers) { end_answers_ = std::move(answers); }
  int keys_read() const { return keys_read_; }

 private:
  std::map<std::string, std::string> files_;
  std::deque<std::int32_t> clock_{1};
  std::deque<Key> keys_;
  std::deque<bool> end_answers_;
  int keys_read_ = 0;
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_MEMORY_PLATFORM_H_
