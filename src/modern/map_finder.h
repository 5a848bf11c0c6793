// Whether the rest of a Windows-era source file can still open a MAP: the
// declarations reading of a module looks only for MAPs after the module's
// first procedure header, and ends there when none can follow.
#ifndef QUANTOR_MODERN_MAP_FINDER_H_
#define QUANTOR_MODERN_MAP_FINDER_H_

#include <string>
#include <string_view>
#include <unordered_map>

#include "text/platform.h"

namespace quantor {

class MapFinder {
 public:
  explicit MapFinder(Platform& platform) : platform_(platform) {}

  // Whether `bytes` (of a source or include file, not read yet) can deliver a
  // line that opens a MAP: one that holds "MAP" in any letter case, or an
  // INCLUDE( whose file (read through the platform) can, in turn. The reader
  // joins continued lines with a blank between the pieces, so a word stands
  // within one physical line; looking at every byte, comments and omitted
  // blocks included, can only answer yes where no MAP opens.
  bool may_open_map(std::string_view bytes);

 private:
  bool include_may_open_map(std::string_view from);
  bool file_may_open_map(const std::string& name);

  Platform& platform_;
  // The answers for the include files looked at (false while one is being
  // looked at: a file that includes itself brings nothing new).
  std::unordered_map<std::string, bool> includes_;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MAP_FINDER_H_
