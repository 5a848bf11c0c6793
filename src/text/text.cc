#include "text/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quantor {

namespace {

// Position (0-based) where substring() starts for a text of `size` bytes.
std::size_t start_offset(std::size_t size, int start) {
  if (start > 0) {
    std::size_t s = static_cast<std::size_t>(start) - 1;
    return s > size ? size : s;
  }
  if (start == 0) return 0;
  // Negative: -1 is the last byte.
  std::int64_t s = static_cast<std::int64_t>(size) + start;
  return s < 0 ? 0 : static_cast<std::size_t>(s);
}

}  // namespace

std::string fixed_text(std::string_view value, std::size_t n) {
  std::string out(value.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string terminated_text(std::string_view value, std::size_t size) {
  std::size_t nul = value.find('\0');
  if (nul != std::string_view::npos) value = value.substr(0, nul);
  return std::string(value.substr(0, size == 0 ? 0 : size - 1));
}

int compare_from(std::string_view a, std::string_view b, std::size_t i) {
  // The first difference decides unless what follows it on both sides is only
  // blanks and NULs; this way a long blank tail is looked at only when the
  // texts agree up to it.
  bool a_goes_on = has_content(a, i);
  bool b_goes_on = has_content(b, i);
  if (!a_goes_on && !b_goes_on) return 0;
  if (!a_goes_on) return -1;
  if (!b_goes_on) return 1;
  // Both have content from i on, so i < min(size): the bytes at i differ.
  return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

std::string_view substring(std::string_view t, int start, int length) {
  std::size_t from = start_offset(t.size(), start);
  std::size_t count = static_cast<std::uint16_t>(length);
  return t.substr(from, count);
}

std::string_view substring(std::string_view t, int start) {
  return t.substr(start_offset(t.size(), start));
}

int search(std::string_view pattern, std::string_view t, int start) {
  if (start <= 0) start = 1;
  if (pattern.empty() || t.empty() || pattern.size() > t.size()) return 0;
  if (static_cast<std::size_t>(start) > t.size()) return 0;
  std::size_t at = t.find(pattern, static_cast<std::size_t>(start) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string left_align(std::string_view t, std::size_t width) {
  return fixed_text(skip_white_space(t), width);
}

std::string right_align(std::string_view t, std::size_t width) {
  std::string_view rest = trim(t);
  if (rest.size() >= width) return std::string(rest.substr(0, width));
  return std::string(width - rest.size(), ' ') + std::string(rest);
}

std::string utf8_of_latin1(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char byte : bytes) {
    auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      utf8 += byte;
    } else {
      // U+0080 to U+00FF take two bytes in UTF-8: 110xxxxx 10xxxxxx.
      utf8 += static_cast<char>(0xc0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return utf8;
}

std::string_view trim(std::string_view t) {
  // Lines are mostly blank padding: it is passed eight bytes at a time.
  std::size_t n = t.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, t.data() + n - 8, sizeof word);
    if (word != 0x2020202020202020ULL) break;
    n -= 8;
  }
  while (n > 0 && t[n - 1] == ' ')
    --n;
  return t.substr(0, n);
}

std::string upper(std::string_view t) {
  std::string out(t);
  upper_in_place(out);
  return out;
}

void upper_copy(std::string_view from, char* to) {
  const std::size_t n = from.size();
  const char* p = from.data();
  // Eight bytes at a time: the high bit of each byte of `mask` is set where the
  // byte is a to z (bytes from 128 on excluded), and becomes the 0x20 that
  // turns the letter into its capital.
  auto upper_word = [p, to](std::size_t at) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t word;
    std::memcpy(&word, p + at, sizeof word);
    std::uint64_t at_least_a = (word & kLow7) + (0x80 - 'a') * kOnes;
    std::uint64_t beyond_z = (word & kLow7) + (0x80 - 'z' - 1) * kOnes;
    std::uint64_t mask = at_least_a & ~beyond_z & ~word & kHigh;
    word ^= mask >> 2;
    std::memcpy(to + at, &word, sizeof word);
  };
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
      upper_word(i);
    // The last bytes as the word that ends the text: the bytes it takes again
    // come out the same, as capitals stay capitals.
    if (i < n) upper_word(n - 8);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    char c = p[i];
    to[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  }
}

void upper_in_place(std::string& t, std::size_t length) {
  upper_copy(std::string_view(t.data(), std::min(length, t.size())), t.data());
}

std::string number_text(std::int64_t n) {
  std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  return n < 0 ? "-" + digits : digits;
}

std::string grouped_number(std::int64_t n) {
  const std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void append_number_picture(std::string& out, std::int64_t n, int width) {
  std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  char digits[20];  // least significant first
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t grouped = count + (count - 1) / 3;  // with a comma before each group of 3
  if (grouped <= w) {
    out.append(w - grouped, ' ');
    for (std::size_t i = count; i-- > 0;) {
      out += digits[i];
      if (i > 0 && i % 3 == 0) out += ',';
    }
  } else if (count <= w) {
    out.append(w - count, ' ');
    for (std::size_t i = count; i-- > 0;)
      out += digits[i];
  } else {
    out.append(w, '#');
  }
}

std::string number_picture(std::int64_t n, int width) {
  std::string out;
  append_number_picture(out, n, width);
  return out;
}

std::string time_picture(std::int64_t value) {
  std::uint64_t t =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::uint64_t s = 0;
  if (t <= 8640000 && t > 0) s = (t - 1) / 100;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%2u:%02u:%02u", static_cast<unsigned>(s / 3600),
                static_cast<unsigned>((s / 60) % 60), static_cast<unsigned>(s % 60));
  return buffer;
}

std::string real_text(double x) {
  // %g with 14 digits gives plain notation from 1e-4 up to 1e14, rounded, with
  // the trailing zeros and a bare point removed.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14g", x);
  return buffer;
}

}  // namespace quantor
