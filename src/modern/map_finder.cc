#include "modern/map_finder.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "modern/modern_reader.h"
#include "text/error_state.h"
#include "text/line_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// A letter's capital; other bytes come out as some other byte.
char capital(char c) {
  return static_cast<char>(c & ~0x20);
}

}  // namespace

namespace {

// Whether any of the 8 bytes of `word` is `byte` once ORed with 0x20 (so a
// letter in either case): the classic test for a zero byte.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

bool holds_zero_byte(std::uint64_t x) {
  return ((x - kOnes) & ~x & kHigh) != 0;
}

bool holds_letter(std::uint64_t word, char byte) {
  return holds_zero_byte((word | (0x20 * kOnes)) ^ (static_cast<unsigned char>(byte) * kOnes));
}

bool holds_byte(std::uint64_t word, char byte) {
  return holds_zero_byte(word ^ (static_cast<unsigned char>(byte) * kOnes));
}

}  // namespace

bool MapFinder::may_open_map(std::string_view bytes) {
  const std::size_t size = bytes.size();
  // Looked for by their last letters: the P of MAP and the "(" after INCLUDE,
  // eight bytes at a time past those that hold neither.
  for (std::size_t at = 0; at < size; ++at) {
    while (at + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if (holds_letter(word, 'p') || holds_byte(word, '(')) break;
      at += 8;
    }
    if (at >= size) break;
    const char c = bytes[at];
    if (capital(c) == 'P' && at >= 2 && capital(bytes[at - 2]) == 'M' &&
        capital(bytes[at - 1]) == 'A') {
      return true;
    }
    if (c == '(' && at >= 7 && upper(bytes.substr(at - 7, 7)) == "INCLUDE" &&
        include_may_open_map(bytes.substr(at - 7))) {
      return true;
    }
  }
  return false;
}

// Whether the INCLUDE statement at the start of `from` can bring in a MAP.
bool MapFinder::include_may_open_map(std::string_view from) {
  std::size_t line_end = from.find('\n');
  std::string_view piece = from.substr(0, line_end);
  if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
  // A line that the reader would join to the next, or whose bytes it would
  // change (a TAB), may name another file than its bytes show.
  for (char b : piece) {
    if (b == '|' || static_cast<unsigned char>(b) < 0x20) return true;
  }
  std::string name = include_name(upper(piece));
  return !is_blank(name) && !is_never_read(name) && file_may_open_map(name);
}

bool MapFinder::file_may_open_map(const std::string& name) {
  auto [found, added] = includes_.emplace(name, false);
  if (!added) return found->second;
  TextFile file;
  ErrorState error;
  file.open(name, platform_, error);
  // A file that does not open delivers nothing.
  bool may = error.code == kNoError && may_open_map(file.bytes());
  includes_[name] = may;
  return may;
}

}  // namespace quantor
