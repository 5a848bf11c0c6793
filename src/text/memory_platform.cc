/*
 * Serves file reads from a map of names to bytes, and clock values, keys and prompt answers from
 * queues filled beforehand. Names are normalised both when stored and when looked up, so the two
 * sides share one form, while letter case is folded only at comparison. The order of the checks in
 * read_file decides which error a name gets: a missing directory is reported before a missing
 * file.
 */
#include "text/memory_platform.h"

#include "text/error_state.h"
#include "text/text.h"

namespace quantor {

namespace {

// True when some file lies below `directory` (compared without regard to case).
bool directory_exists(const std::map<std::string, std::string>& files,
                      const std::string& directory) {
  if (directory.empty()) return true;
  // The added "/" ends the match at a whole directory name: "dir" becomes "DIR/", which matches
  // "DIR/A.CLA" but not "DIRX/A.CLA".
  std::string prefix = upper(directory) + "/";
  for (const auto& entry : files) {
    if (upper(entry.first).compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

std::string normalise_name(std::string_view name) {
  std::string out;
  for (char c : name)
    out += c == '\\' ? '/' : c;
  while (out.size() >= 2 && out[0] == '.' && out[1] == '/')
    out.erase(0, 2);
  return out;
}

}  // namespace

void MemoryPlatform::add_file(const std::string& name, std::string contents) {
  files_[normalise_name(name)] = std::move(contents);
}

std::int16_t MemoryPlatform::read_file(std::string_view name, std::string& contents) {
  contents.clear();
  if (name.empty()) return kFileNotFound;
  if (has_drive_designator(name)) return kPathNotFound;
  std::string wanted = normalise_name(name);
  std::size_t slash = wanted.rfind('/');
  std::string directory = slash == std::string::npos ? "" : wanted.substr(0, slash);
  if (!directory_exists(files_, directory)) return kPathNotFound;
  if (!wanted.empty() && wanted.back() == '/') return kAccessDenied;
  auto exact = files_.find(wanted);
  if (exact != files_.end()) {
    contents = exact->second;
    return kNoError;
  }
  std::string wanted_upper = upper(wanted);
  for (const auto& [file_name, bytes] : files_) {  // byte order: the first match wins
    if (upper(file_name) == wanted_upper) {
      contents = bytes;
      return kNoError;
    }
  }
  return kFileNotFound;
}

std::int32_t MemoryPlatform::clock_value() {
  // Needs a queue that is not empty; leaving the last value in place keeps it so.
  std::int32_t v = clock_.front();
  if (clock_.size() > 1) clock_.pop_front();
  return v;
}

Key MemoryPlatform::read_key() {
  if (keys_.empty()) return Key::kNoTerminal;
  Key k = keys_.front();
  keys_.pop_front();
  // Counts scripted keys handed out, not the kNoTerminal answers after them.
  ++keys_read_;
  return k;
}

bool MemoryPlatform::ask_end_run() {
  if (end_answers_.empty()) return false;
  bool answer = end_answers_.front();
  end_answers_.pop_front();
  return answer;
}

}  // namespace quantor
