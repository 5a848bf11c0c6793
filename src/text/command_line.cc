/*
 * Looks up command-line words and flags, and cuts a file name by position into drive, directory,
 * base name and extension, each part starting where the one before ends. The functions share no
 * state, and a missing part or word comes back as empty text.
 */
#include "text/command_line.h"

#include "text/text.h"

namespace quantor {

std::string command_word(const std::vector<std::string>& words, std::size_t n) {
  // Zero must be caught here, as n - 1 would wrap around.
  if (n == 0 || n > words.size()) return {};
  return words[n - 1];
}

std::string find_flag(const std::vector<std::string>& words, std::string_view flag) {
  std::string wanted = upper(flag);
  for (const std::string& word : words) {
    if (word.size() >= flag.size() && upper(word.substr(0, flag.size())) == wanted) {
      // Returns the caller's spelling, not the word's: "/debugx" gives "DEBUG" for "/DEBUG".
      return std::string(flag.substr(flag.empty() || flag[0] != '/' ? 0 : 1));
    }
  }
  return {};
}

FileNameParts split_file_name(std::string_view name, std::size_t name_limit) {
  FileNameParts parts;
  std::size_t drive_end = 0;  // bytes taken by the drive
  if ((name.size() >= 2 && name[1] == ':') || (name.size() >= 3 && name[2] == ':')) {
    drive_end = name.find(':') + 1;
  }
  // The size counts the terminator, so "AB:" is kept as "AB", while the directory still starts
  // after the colon.
  parts.drive = terminated_text(name.substr(0, drive_end), 3);

  std::size_t slash = name.find_last_of("\\/");
  std::size_t directory_end = drive_end;
  // A slash inside the drive is ignored; it would make the length below negative.
  if (slash != std::string_view::npos && slash >= drive_end) directory_end = slash + 1;
  parts.directory = terminated_text(name.substr(drive_end, directory_end - drive_end), 64);

  std::string_view rest = name.substr(directory_end);
  std::size_t dot = std::string_view::npos;
  // Runs from the last byte down to position 1; an empty rest ends it at once.
  for (std::size_t i = rest.size(); i-- > 1;) {  // position 0 never starts an extension
    if (rest[i] == '.' && (i + 1 == rest.size() || rest[i + 1] != '.')) {
      dot = i;
      break;
    }
  }
  std::string_view base = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  parts.name = terminated_text(base.substr(0, name_limit), name_limit + 1);
  if (dot != std::string_view::npos) parts.extension = terminated_text(rest.substr(dot, 4), 5);
  return parts;
}

}  // namespace quantor
