// The command-line words, the flag lookup and the split of a file name.
#ifndef QUANTOR_TEXT_COMMAND_LINE_H_
#define QUANTOR_TEXT_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace quantor {

// Word n (1-based) of the command line, empty when there are fewer words.
std::string command_word(const std::vector<std::string>& words, std::size_t n);

// The flag's text without its "/" (DEBUG for "/DEBUG") when some word begins
// with `flag`, compared without regard to letter case over the flag's length;
// empty text otherwise.
std::string find_flag(const std::vector<std::string>& words, std::string_view flag);

struct FileNameParts {
  std::string drive;      // up to and including the first ":", when it is byte 2 or 3
  std::string directory;  // after the drive, up to and including the last "\" or "/"
  std::string name;       // the base name, at most `name_limit` bytes (8 by default)
  std::string extension;  // from the extension's dot, at most 4 bytes
};

// Splits a file name. A dot in the first position of the base name starts no
// extension; "?" and "*" are ordinary characters. The base name keeps at most
// `name_limit` bytes.
FileNameParts split_file_name(std::string_view name, std::size_t name_limit = 8);

}  // namespace quantor

#endif  // QUANTOR_TEXT_COMMAND_LINE_H_
