// Text rules shared by every layer: the two field kinds, comparison, substring,
// search, alignment, trimming, upper-casing and the number, time and real pictures.
//
// All text is single bytes; no character set conversion is ever made. Positions
// are 1-based, as everywhere in the system's rules.
#ifndef QUANTOR_TEXT_TEXT_H_
#define QUANTOR_TEXT_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quantor {

// The value of a fixed text of `n` characters holding `value`: exactly n bytes,
// cut when longer, blank padded when shorter.
std::string fixed_text(std::string_view value, std::size_t n);

// The value of a terminated text of `size` bytes holding `value`: at most
// size - 1 bytes, and nothing from the first NUL on.
std::string terminated_text(std::string_view value, std::size_t size);

// True when `t` holds a byte other than blank and NUL at or after 0-based
// position `from`.
inline bool has_content(std::string_view t, std::size_t from = 0) {
  // Lines are mostly blank padding: it is passed eight bytes at a time (a
  // byte b is a blank or a NUL exactly when b | 0x20 is 0x20).
  std::size_t i = from;
  while (i + 8 <= t.size()) {
    std::uint64_t word;
    std::memcpy(&word, t.data() + i, sizeof word);
    if ((word | 0x2020202020202020ULL) != 0x2020202020202020ULL) break;
    i += 8;
  }
  for (; i < t.size(); ++i) {
    if (t[i] != ' ' && t[i] != '\0') return true;
  }
  return false;
}

// compare() from position `i`, up to which `a` and `b` agree.
int compare_from(std::string_view a, std::string_view b, std::size_t i);

// -1, 0 or 1. Trailing blanks and NULs (mixed) are ignored on both sides; the
// rest is compared byte by byte as unsigned values, the shorter text first.
inline int compare(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  while (i < n && a[i] == b[i])
    ++i;
  // Two different bytes that are neither blank nor NUL decide at once.
  if (i < n && a[i] != ' ' && a[i] != '\0' && b[i] != ' ' && b[i] != '\0') {
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return compare_from(a, b, i);
}

// True when `t` equals the empty text under compare(): empty, or only blanks and NULs.
inline bool is_blank(std::string_view t) {
  return !has_content(t);
}

// True when the first length(keyword) characters of `token` compare equal to
// `keyword`. A shorter token never matches a keyword that is not blank-ended.
inline bool begins_with(std::string_view token, std::string_view keyword) {
  // A keyword that does not end in a blank or NUL keeps all its bytes under
  // the comparison rule, so the token's first bytes must be exactly those.
  if (!keyword.empty() && keyword.back() != ' ' && keyword.back() != '\0') {
    return token.size() >= keyword.size() &&
           std::memcmp(token.data(), keyword.data(), keyword.size()) == 0;
  }
  return compare(token.substr(0, keyword.size()), keyword) == 0;
}

// substring(t, start, length): start 0 counts as 1, a negative start counts from
// the end; the length is read as an unsigned 16-bit count.
std::string_view substring(std::string_view t, int start, int length);

// The rest of `t` from position `start` (same start rules as substring).
std::string_view substring(std::string_view t, int start);

// The 1-based position of the first occurrence of `pattern` in `t` at or after
// `start` (0 counts as 1), or 0. No trimming of either side.
int search(std::string_view pattern, std::string_view t, int start = 1);

// True for the bytes that left alignment removes: blank, TAB, LF, VT, FF, CR.
inline bool is_white_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// `t` without its leading white space (blank, TAB, LF, VT, FF, CR), not padded.
inline std::string_view skip_white_space(std::string_view t) {
  std::size_t i = 0;
  // Blank lines and indentation: runs of blanks are passed eight at a time.
  while (i + 8 <= t.size()) {
    std::uint64_t word;
    std::memcpy(&word, t.data() + i, sizeof word);
    if (word != 0x2020202020202020ULL) break;
    i += 8;
  }
  while (i < t.size() && is_white_space(t[i]))
    ++i;
  return t.substr(i);
}

// `t` without its leading white space, blank padded or cut to `width`.
std::string left_align(std::string_view t, std::size_t width);
// The same with the width of `t` itself.
inline std::string left_align(std::string_view t) {
  return left_align(t, t.size());
}

// `t` without its trailing blanks, right-aligned in `width` bytes (blank filled on
// the left); when longer than `width`, its first `width` bytes.
std::string right_align(std::string_view t, std::size_t width);

// The single bytes of `bytes` as the Latin-1 characters they are, in UTF-8:
// bytes 0 to 127 as themselves, 128 to 255 as two bytes each.
std::string utf8_of_latin1(std::string_view bytes);

// `t` without trailing blanks (0x20 only).
std::string_view trim(std::string_view t);

// True when `t`, read with a-z as A-Z, equals `capitals` (which holds no
// a-z): a word looked for in the bytes of a line before it is upper-cased.
inline bool equals_in_capitals(std::string_view t, std::string_view capitals) {
  if (t.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != capitals[i]) return false;
  }
  return true;
}

// `t` with a-z replaced by A-Z; every other byte unchanged.
std::string upper(std::string_view t);
// The same, in place, for the first `length` bytes of `t` only.
void upper_in_place(std::string& t, std::size_t length = std::string::npos);
// The same, written to `to` (room for from.size() bytes; `to` may be from.data()).
void upper_copy(std::string_view from, char* to);

// "-" for a negative n, then the decimal digits of the magnitude.
std::string number_text(std::int64_t n);
// The same with a "," before every group of three digits (-1,234,567).
std::string grouped_number(std::int64_t n);

// The numeric picture of width 3 to 6: the sign dropped, the grouped form
// (1,234) when it fits, else the plain digits when they fit, else `width` "#".
std::string number_picture(std::int64_t n, int width);
// The same, appended to `out`.
void append_number_picture(std::string& out, std::int64_t n, int width);

// The 8-character time picture (hours:minutes:seconds) of a duration or clock
// value in hundredths of a second.
std::string time_picture(std::int64_t value);

// `x` with at most 14 significant digits, plain decimal, no trailing zeros.
std::string real_text(double x);

// Two's complement wraparound of the system's 16- and 32-bit quantities.
inline std::int16_t wrap16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}
inline std::int32_t wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
// a += b in 32 bits, wrapping.
inline void add32(std::int32_t& a, std::int64_t b) {
  a = wrap32(static_cast<std::int64_t>(a) + b);
}

}  // namespace quantor

#endif  // QUANTOR_TEXT_TEXT_H_
