// The code part of a Windows-era line: what stands before its comment, with
// string literals taken into account.
#ifndef QUANTOR_SCAN_CODE_PART_H_
#define QUANTOR_SCAN_CODE_PART_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quantor {

// The length of the code part of `line`: the line up to, not including, the
// first "!" outside a string literal (every "'" switches between outside and
// inside; an unclosed literal runs to the end of the line), or the whole line.
std::size_t code_part_length(std::string_view line);

inline std::string_view code_part(std::string_view line) {
  return line.substr(0, code_part_length(line));
}

// The position of the "|" that continues `line`: the last non-blank character
// of its code part when it is a "|" outside literals. npos when the line does
// not continue.
std::size_t continuation_bar(std::string_view line);

// The position of the first `word` that stands outside literals in the code
// part of `line`, or npos.
std::size_t find_in_code(std::string_view line, std::string_view word);

// `text` with every blank removed (so that ", ONCE" and ",ONCE" look alike).
std::string blank_free(std::string_view text);

}  // namespace quantor

#endif  // QUANTOR_SCAN_CODE_PART_H_
