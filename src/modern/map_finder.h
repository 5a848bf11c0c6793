// Whether the rest of a Windows-era source file can still open a MAP: the
// declarations reading of a module looks only for MAPs after the module's
// first procedure header, and ends there when none can follow; and whether
// it can hold a directive whose condition reads an EQUATE delivered there,
// for which that reading follows the procedure headers too.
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

  // Whether `bytes`, with the include files they name, can deliver both an
  // EQUATE line and a directive: each holds "EQUATE(", or OMIT or COMPILE
  // before a "(" (blanks between or not), in any letter case.
  bool may_read_equates(std::string_view bytes);

 private:
  // What the bytes of a file, with their include files, may deliver.
  struct Words {
    bool equate = false;
    bool directive = false;
    bool both() const { return equate && directive; }
  };

  bool include_may_open_map(std::string_view from);
  bool file_may_open_map(const std::string& name);
  void add_words(std::string_view bytes, Words& words);
  Words file_words(const std::string& name);
  // The name of the INCLUDE statement at the start of `from`, or empty when
  // it may name another file than its bytes show (then anything may follow).
  std::string include_at(std::string_view from, bool& unknown) const;

  Platform& platform_;
  // The answers for the include files looked at (false while one is being
  // looked at: a file that includes itself brings nothing new).
  std::unordered_map<std::string, bool> includes_;
  std::unordered_map<std::string, Words> include_words_;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MAP_FINDER_H_
