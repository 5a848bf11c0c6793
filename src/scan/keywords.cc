/*
 * Answers yes-or-no questions about a line or token from its text alone, keeping no state. Some
 * tests want the whole word and others only its beginning, which decides whether a longer word
 * passes.
 */
#include "scan/keywords.h"

#include "text/text.h"

namespace quantor {

bool is_code_line(std::string_view line) {
  return compare(skip_white_space(line), "CODE") == 0;
}

bool starts_procedure(std::string_view token) {
  return begins_with(token, "PROCED") || begins_with(token, "FUNCTI");
}

bool is_closer(std::string_view token) {
  return compare(token, ".") == 0 || compare(token, "END") == 0;
}

bool is_keyword(std::string_view token, std::string_view keyword) {
  if (compare(token, keyword) == 0) return true;
  // Past this line the token is longer than the keyword, which keeps the index of the next
  // character in range.
  if (token.size() <= keyword.size() || token.substr(0, keyword.size()) != keyword) return false;
  char next = token[keyword.size()];
  return next == '(' || next == ',';
}

// No word boundary is asked for: BARCODE holds CODE, so true only means that the line may open
// something.
bool holds_structure_word(std::string_view line, bool file_too) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const std::string_view from = line.substr(at);
    switch (line[at]) {
      case 'P':
        if (begins_with(from, "PROCED")) return true;
        break;
      case 'F':
        if (begins_with(from, "FUNCTI") || (file_too && begins_with(from, "FILE"))) return true;
        break;
      case 'C':
        if (begins_with(from, "CODE") || begins_with(from, "CLASS")) return true;
        break;
      case 'M':
        if (begins_with(from, "MAP")) return true;
        break;
      case 'I':
        if (begins_with(from, "INTERFACE")) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace quantor
