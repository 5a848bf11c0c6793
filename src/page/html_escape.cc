/*
 * Turns bytes one at a time into HTML text: markup characters become references, control
 * characters become visible pictures, and the rest is written as UTF-8. No state is kept between
 * bytes, so a text may be appended in pieces with the same result.
 */
#include "page/html_escape.h"

namespace quantor {

namespace {

// A code point below U+10000 in UTF-8.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

constexpr unsigned kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL
constexpr unsigned kDeletePicture = 0x2421;    // U+2421 SYMBOL FOR DELETE

}  // namespace

void append_html_text(std::string& out, std::string_view bytes) {
  for (char byte : bytes) {
    // Through unsigned char, as a plain char may be signed: byte C9 must give 201, not a negative
    // number that would pass the test for controls.
    auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\t':
      case '\n':
        out += byte;
        break;
      default:
        if (c < 0x20) {
          // CR (13) becomes U+240D, the three bytes E2 90 8D.
          append_utf8(out, kControlPictures + c);
        } else if (c == 0x7f) {
          append_utf8(out, kDeletePicture);
        } else {
          append_utf8(out, c);
        }
    }
  }
}

std::string html_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_html_text(out, bytes);
  return out;
}

}  // namespace quantor
