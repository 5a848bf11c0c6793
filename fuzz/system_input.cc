#include "system_input.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "text/console.h"
#include "text/memory_platform.h"
#include "text/platform.h"
#include "text/text.h"

namespace quantor::fuzzing {

namespace {

// The applications a system can have: their folders, the names that the
// command line gives them and the names of their main files on disk, in
// other letter cases than the names the runs look for.
struct MemberName {
  const char* folder;
  const char* name;
  const char* classic_main;
  const char* modern_main;
};
constexpr MemberName kMembers[] = {{"A/", "ALPHA", "ALPHA.CLA", "ALPHA.CLW"},
                                   {"B/", "Beta", "Beta.Cla", "Beta.Clw"},
                                   {"C/", "gamma", "gamma.cla", "gamma.clw"}};
constexpr std::size_t kMostMembers = std::size(kMembers);

constexpr char kListName[] = "system.lst";

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// `name` as a file system resolves it: "\" and "/" alike, "." parts and
// repeated separators left out, a name that ends in a separator or in "."
// naming a folder (it ends with "/"). ".." stays, as the folders here have
// no parents to go to. A name with a drive designator stays as it is.
std::string file_system_name(std::string_view name) {
  if (name.empty() || has_drive_designator(name)) return std::string(name);
  std::string out = is_separator(name.front()) ? "/" : "";
  bool folder = false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < name.size() && !is_separator(name[end]))
      ++end;
    std::string_view part = name.substr(start, end - start);
    bool last = end == name.size();
    if (part.empty() || part == ".") {
      folder = last;
    } else {
      if (!out.empty() && out.back() != '/') out += '/';
      out += part;
    }
    if (last) break;
    start = end + 1;
  }
  if (folder && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

// A platform that looks every name up as file_system_name() resolves it, so
// that "A/" + "./B" finds what "./B" finds in A.
class FileSystemNames : public ForwardingPlatform {
 public:
  explicit FileSystemNames(Platform& inner) : ForwardingPlatform(inner) {}
  std::int16_t read_file(std::string_view name, std::string& contents) override {
    return inner().read_file(file_system_name(name), contents);
  }
  std::int16_t read_shared(std::string_view name,
                           std::shared_ptr<const std::string>& bytes) override {
    return inner().read_shared(file_system_name(name), bytes);
  }
};

char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the word before the "(" at `open` is MODULE, in any letter case.
bool module_before(std::string_view text, std::size_t open) {
  constexpr std::string_view kModule = "MODULE";
  if (open < kModule.size()) return false;
  for (std::size_t i = 0; i < kModule.size(); ++i) {
    if (upper_char(text[open - kModule.size() + i]) != kModule[i]) return false;
  }
  return true;
}

// The module name that application `self` writes for entry `entry`, owned
// by application `owner`: the owner's DLL or LIB in several forms, the DLL
// of the third application (the wrong one, or one outside a system of two),
// one outside the system, or its own. The classic rules take a library
// module only when its name begins with "%".
std::string import_name(std::size_t self, std::size_t owner, std::size_t entry, std::size_t count,
                        bool modern) {
  std::string owner_name = upper(kMembers[owner].name);
  std::string name;
  switch ((entry / count) % 5) {
    case 0:
      name = owner_name + ".DLL";
      break;
    case 1:
      name = std::string("lib\\") + kMembers[owner].name + ".lib";
      break;
    case 2:
      name = upper(kMembers[kMostMembers - self - owner].name) + ".Dll";
      break;
    case 3:
      name = "%BIN%:" + owner_name + ".LIB";
      break;
    default:
      name = (entry % 2 == 0 ? "VENDOR.DLL" : upper(kMembers[self].name) + ".DLL");
      break;
  }
  return modern || name.front() == '%' ? name : "%" + name;
}

// `text` with the quoted name of every MODULE entry that another
// application owns replaced by an import from it. The entries are numbered
// across the files from `entry` on; entry n belongs to application n % count.
std::string with_imports(std::string_view text, std::size_t self, std::size_t count, bool modern,
                         std::size_t& entry) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1)) {
    if (!module_before(text, at)) continue;
    std::size_t quote = at + 1;
    while (quote < text.size() && (text[quote] == ' ' || text[quote] == '\t'))
      ++quote;
    if (quote >= text.size() || text[quote] != '\'') continue;
    std::size_t close = text.find_first_of("'\r\n", quote + 1);
    if (close == std::string_view::npos || text[close] != '\'') continue;
    std::size_t owner = entry++ % count;
    if (owner != self) {
      out += text.substr(copied, quote + 1 - copied);
      out += import_name(self, owner, entry - 1, count, modern);
      copied = close;
    }
    at = close;
  }
  out += text.substr(copied);
  return out;
}

// The stem (up to its last ".") and the extension of the last part of a
// file name, upper-cased.
std::pair<std::string, std::string> stem_and_extension(std::string_view name) {
  std::size_t start = name.find_last_of("/\\:");
  name = start == std::string_view::npos ? name : name.substr(start + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {upper(name), ""};
  return {upper(name.substr(0, dot)), upper(name.substr(dot + 1))};
}

// The file of `app` that its command line names as the main file (with the
// rule set's extension, else with the other one's), else its first file with
// the rule set's extension, else its first file.
std::size_t main_file_of(const Application& app, bool modern) {
  std::string wanted;
  for (const std::string& word : app.words) {
    if (word.front() == '-' || is_trace_word(word) || word == "/?") continue;
    wanted = stem_and_extension(word).first;
    if (!modern && wanted.size() > 8) wanted.resize(8);
    break;
  }
  const std::string extension = modern ? "CLW" : "CLA";
  const std::string other = modern ? "CLA" : "CLW";
  const std::size_t none = app.files.size();
  std::size_t named_other = none, first_source = none;
  for (std::size_t i = 0; i < app.files.size(); ++i) {
    auto [stem, file_extension] = stem_and_extension(app.files[i].first);
    if (file_extension == extension && stem == wanted) return i;
    if (file_extension == other && stem == wanted) named_other = std::min(named_other, i);
    if (file_extension == extension) first_source = std::min(first_source, i);
  }
  if (named_other != none) return named_other;
  return first_source != none ? first_source : 0;
}

// Whether a file of that name can be found from a folder: not absolute,
// not a folder.
bool relative_file(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.back() != '/' && !has_drive_designator(name);
}

}  // namespace

SystemInput cut_system_input(std::string_view input) {
  input.remove_prefix(1);  // the mark
  unsigned choice = 0;
  if (!input.empty()) {
    choice = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
  }
  const std::size_t count = 2 + (choice & 1);
  SystemInput system;
  system.listed = (choice & 2) != 0;
  system.modern = (choice & 8) == 0;
  const bool modern = system.modern;
  Application app = cut_input(input);
  const std::size_t main = main_file_of(app, modern);
  // The application's folder is the main file's: the files below it are
  // named from there, the others as the input names them.
  std::string home;
  if (main < app.files.size()) {
    std::string main_name = file_system_name(app.files[main].first);
    home = main_name.substr(0, main_name.rfind('/') + 1);
  }
  for (std::size_t m = 0; m < count; ++m) {
    SystemMember member{kMembers[m].folder, kMembers[m].name, {}};
    std::size_t entry = 0;
    for (std::size_t i = 0; i < app.files.size(); ++i) {
      std::string name = file_system_name(app.files[i].first);
      if (!home.empty() && starts_with(name, home)) name.erase(0, home.size());
      std::string contents = with_imports(app.files[i].second, m, count, modern, entry);
      if (i == main) {
        member.files.emplace_back(modern ? kMembers[m].modern_main : kMembers[m].classic_main,
                                  contents);
      }
      if (relative_file(name)) member.files.emplace_back(std::move(name), std::move(contents));
    }
    if (app.files.empty()) {
      member.files.emplace_back(modern ? kMembers[m].modern_main : kMembers[m].classic_main, "");
    }
    system.members.push_back(std::move(member));
  }
  if ((choice & 4) != 0) std::reverse(system.members.begin(), system.members.end());
  return system;
}

std::vector<std::string> system_words(const SystemInput& system, const char* format) {
  std::vector<std::string> words = {"--system"};
  if (system.modern) words.emplace_back("--modern");
  if (*format != '\0') words.emplace_back(format);
  if (system.listed) {
    words.push_back(std::string("@") + kListName);
  } else {
    for (const SystemMember& member : system.members)
      words.push_back(member.folder + member.name);
  }
  return words;
}

Files system_files(const SystemInput& system) {
  Files files;
  // The list names the applications from its folder, with a comment, a
  // blank line and blanks around a name.
  std::string list = "# the applications of the system\r\n";
  for (const SystemMember& member : system.members) {
    for (const auto& [name, contents] : member.files)
      files.emplace_back(member.folder + name, contents);
    list += "  " + member.folder + member.name + " \r\n\r\n";
  }
  files.emplace_back(kListName, list);
  return files;
}

Outcome run_on(const std::vector<std::string>& words, const Files& files,
               const RunOptions& options) {
  MemoryPlatform memory;
  for (const auto& [name, contents] : files)
    memory.add_file(name, contents);
  FileSystemNames platform(memory);
  StringConsole console;
  Outcome outcome;
  outcome.status = run(words, platform, console, options);
  outcome.output = console.text();
  return outcome;
}

}  // namespace quantor::fuzzing
