/*
 * Scans a source line while tracking whether the position is inside a quoted literal, to tell code
 * from comments and text. The functions share one rule: each quote flips the state, so a doubled
 * quote flips it twice and leaves it unchanged. Cheap whole-line searches come first, and the
 * character loops run only when those cannot settle the answer.
 */
#include "scan/code_part.h"

namespace quantor {

std::size_t code_part_length(std::string_view line) {
  // Most lines hold no quote before their first "!", if they hold one at all.
  std::size_t bang = line.find('!');
  if (bang == std::string_view::npos && line.find('\'') == std::string_view::npos) {
    return line.size();
  }
  std::size_t quote = line.find('\'');
  // A bang before the first quote cannot be inside a literal: in "  X = 1 ! IT'S" the bang at 8
  // precedes the quote at 12, so the length is 8.
  if (quote == std::string_view::npos || (bang != std::string_view::npos && bang < quote)) {
    return bang == std::string_view::npos ? line.size() : bang;
  }
  bool inside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') {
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
      last = i;
      last_inside = inside;
    }
  }
  // The quote state is kept from the moment the last non-blank was seen: in "X = 'OPEN |" the bar
  // comes last but lies inside the literal, so the line does not continue.
  if (last == std::string_view::npos || line[last] != '|' || last_inside) {
    return std::string_view::npos;
  }
  return last;
}

// Whether `word` (which ends in "(") stands in `line`: found by its "(",
// which lines hold fewer of than of most letters.
bool holds_call(std::string_view line, std::string_view word) {
  const std::size_t before = word.size() - 1;
  // Starting at `before` keeps `at - before` from going below zero.
  for (std::size_t at = line.find('(', before); at != std::string_view::npos;
       at = line.find('(', at + 1)) {
    if (line.substr(at - before, before) == word.substr(0, before)) return true;
  }
  return false;
}

std::size_t find_in_code(std::string_view line, std::string_view word) {
  // This only rules lines out; a hit may still lie in a literal or a comment, which the loop below
  // sorts out.
  bool present = !word.empty() && word.back() == '(' ? holds_call(line, word)
                                                     : line.find(word) != std::string_view::npos;
  if (!present) return std::string_view::npos;  // most lines
  std::string_view code = code_part(line);
  bool inside = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'') {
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
    // Blanks inside literals go too, so the result suits comparisons, not output.
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace quantor
