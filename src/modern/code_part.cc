/*
 * Scans source lines while tracking whether a position lies within quotes, so that "!" starts a
 * comment, "|" continues a line and a word counts as code only outside strings. Quote state starts
 * afresh with each line.
 */
#include "modern/code_part.h"

namespace quantor {

std::size_t code_part_length(std::string_view line) {
  bool inside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') {
      // A doubled quote toggles twice, so 'it''s' stays one string.
      inside = !inside;
    } else if (line[i] == '!' && !inside) {
      return i;
    }
  }
  return line.size();
}

std::size_t continuation_bar(std::string_view line) {
  if (line.find('|') == std::string_view::npos) return std::string_view::npos;  // most lines
  bool inside = false;
  std::size_t last = std::string_view::npos;  // the last non-blank character so far
  bool last_inside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '!' && !inside) break;
    if (c == '\'') inside = !inside;
    if (c != ' ') {
      // Trailing blanks leave this in place: "A |  ! note" gives 2.
      last = i;
      last_inside = inside;
    }
  }
  if (last == std::string_view::npos || line[last] != '|' || last_inside) {
    return std::string_view::npos;
  }
  return last;
}

std::size_t find_in_code(std::string_view line, std::string_view word) {
  if (line.find(word) == std::string_view::npos) return std::string_view::npos;  // most lines
  std::string_view code = code_part(line);
  bool inside = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'') {
      // Quotes are consumed here, so a word beginning with one is never found.
      inside = !inside;
    } else if (!inside && code.substr(i, word.size()) == word) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string blank_free(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Drops blanks within quotes too; tabs stay.
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace quantor
