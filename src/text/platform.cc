#include "text/platform.h"

#include <new>

#include "text/error_state.h"
#include "text/text.h"

namespace quantor {

bool has_drive_designator(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::int16_t Platform::read_shared(std::string_view name,
                                   std::shared_ptr<const std::string>& bytes) {
  bytes.reset();
  try {
    auto contents = std::make_shared<std::string>();
    std::int16_t code = read_file(name, *contents);
    if (code == kNoError) bytes = std::move(contents);
    return code;
  } catch (const std::bad_alloc&) {
    return kInsufficientMemory;
  }
}

std::int16_t CachingPlatform::read_file(std::string_view name, std::string& contents) {
  std::shared_ptr<const std::string> bytes;
  std::int16_t code = read_shared(name, bytes);
  contents = bytes ? *bytes : std::string();
  return code;
}

std::int16_t CapitalsPlatform::read_file(std::string_view name, std::string& contents) {
  std::int16_t code = inner().read_file(name, contents);
  upper_in_place(contents);
  return code;
}

std::int16_t CapitalsPlatform::read_shared(std::string_view name,
                                           std::shared_ptr<const std::string>& bytes) {
  // The base class's read, which goes through read_file() above.
  return Platform::read_shared(name, bytes);
}

std::int16_t CachingPlatform::read_shared(std::string_view name,
                                          std::shared_ptr<const std::string>& bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = entries_.find(name);
  // Another thread is reading this file: wait for its bytes.
  while (found != entries_.end() && found->second.being_read) {
    read_done_.wait(lock);
    found = entries_.find(name);
  }
  if (found == entries_.end()) {
    // Read it with the lock released, so that other files can be read
    // meanwhile. (Other names may be added then, which can move the table's
    // iterators but not its entries; the entry is found again to drop it.)
    Entry& slot = entries_.emplace(std::string(name), Entry{0, nullptr, true}).first->second;
    lock.unlock();
    Entry entry;
    try {
      entry.code = inner().read_shared(name, entry.bytes);
    } catch (...) {
      lock.lock();
      entries_.erase(entries_.find(name));
      read_done_.notify_all();
      throw;
    }
    lock.lock();
    if (entry.code == kInsufficientMemory) {  // perhaps not for good: not kept
      entries_.erase(entries_.find(name));
      read_done_.notify_all();
      bytes.reset();
      return entry.code;
    }
    slot = std::move(entry);
    read_done_.notify_all();
    bytes = slot.bytes;
    return slot.code;
  }
  bytes = found->second.bytes;
  return found->second.code;
}

std::int32_t make_clock_value(int hours, int minutes, int seconds, int hundredths) {
  std::int32_t v = hours * 360000 + minutes * 6000 + seconds * 100 + hundredths;
  return v == 0 ? 0 : v + 1;
}

}  // namespace quantor
