#include "modern/map_finder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <memory>

#include "modern/equates.h"
#include "modern/modern_reader.h"
#include "text/error_state.h"
#include "text/line_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// The position of the first byte of `bytes` at or after `at` that may end
// "MAP" or "INCLUDE(": a P in either case or "(" (with a few other bytes that
// look alike once ORed with 0x20); its size when there is none.
std::size_t next_candidate(std::string_view bytes, std::size_t at) {
  const std::size_t size = bytes.size();
  const char* data = bytes.data();
#if defined(__SSE2__)
  const __m128i case_bit = _mm_set1_epi8(0x20);
  const __m128i p = _mm_set1_epi8('p');
  const __m128i paren = _mm_set1_epi8('(');
  for (; at + 16 <= size; at += 16) {
    __m128i v =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), case_bit);
    int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, p), _mm_cmpeq_epi8(v, paren)));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; at < size; ++at) {
    const char c = static_cast<char>(data[at] | 0x20);
    if (c == 'p' || c == '(') return at;
  }
  return size;
}

}  // namespace

bool MapFinder::may_open_map(std::string_view bytes) {
  const std::size_t size = bytes.size();
  // Looked for by their last letters: the P of MAP and the "(" after INCLUDE.
  for (std::size_t at = next_candidate(bytes, 0); at < size; at = next_candidate(bytes, at + 1)) {
    if (at >= 2 && equals_in_capitals(bytes.substr(at - 2, 3), "MAP")) return true;
    if (bytes[at] == '(' && at >= 7 && equals_in_capitals(bytes.substr(at - 7, 7), "INCLUDE") &&
        include_may_open_map(bytes.substr(at - 7))) {
      return true;
    }
  }
  return false;
}

std::string MapFinder::include_at(std::string_view from, bool& unknown) const {
  std::size_t line_end = from.find('\n');
  std::string_view piece = from.substr(0, line_end);
  if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
  // A line that the reader would join to the next, or whose bytes it would
  // change (a TAB), may name another file than its bytes show.
  unknown = false;
  for (char b : piece) {
    if (b == '|' || static_cast<unsigned char>(b) < 0x20) {
      unknown = true;
      return {};
    }
  }
  std::string name = include_name(upper(piece));
  if (is_blank(name) || is_never_read(name)) return {};
  return name;
}

// Whether the INCLUDE statement at the start of `from` can bring in a MAP.
bool MapFinder::include_may_open_map(std::string_view from) {
  bool unknown = false;
  const std::string name = include_at(from, unknown);
  return unknown || (!name.empty() && file_may_open_map(name));
}

bool MapFinder::may_read_equates(std::string_view bytes) {
  Words words;
  add_words(bytes, words);
  return words.both();
}

void MapFinder::add_words(std::string_view bytes, Words& words) {
  for (std::size_t at = bytes.find('('); at != std::string_view::npos && !words.both();
       at = bytes.find('(', at + 1)) {
    if (at >= 6 && equals_in_capitals(bytes.substr(at - 6, 6), "EQUATE")) words.equate = true;
    if (directive_word_before(bytes, at)) words.directive = true;
    if (at < 7 || !equals_in_capitals(bytes.substr(at - 7, 7), "INCLUDE")) continue;
    bool unknown = false;
    const std::string name = include_at(bytes.substr(at - 7), unknown);
    if (unknown) {
      words.equate = words.directive = true;
    } else if (!name.empty()) {
      const Words included = file_words(name);
      words.equate = words.equate || included.equate;
      words.directive = words.directive || included.directive;
    }
  }
}

MapFinder::Words MapFinder::file_words(const std::string& name) {
  auto [found, added] = include_words_.emplace(name, Words{});
  if (!added) return found->second;
  TextFile file;
  ErrorState error;
  file.open(name, platform_, error);
  Words words;
  if (error.code == kNoError) add_words(file.bytes(), words);
  include_words_[name] = words;
  return words;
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
