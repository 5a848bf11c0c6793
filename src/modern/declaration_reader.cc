#include "modern/declaration_reader.h"

#include <memory>
#include <optional>
#include <utility>

#include "modern/declaration_depth.h"
#include "modern/map_finder.h"
#include "scan/code_part.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "text/parts_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kModuleFileWidth = 63;

bool has_source_extension(std::string_view extension) {
  return extension == "CLW" || extension == "CLA" || extension == "INC";
}

// Whether a line (upper case) at depth 0 before a module's first header can
// change what its declarations reading finds: it opens a structure (CLASS,
// INTERFACE or MAP), is a procedure header, or is the CODE line.
bool matters_at_top(std::string_view line) {
  return holds_structure_word(line, false);
}

// What an include file holds that may matter to a declarations reading:
// where none of its lines can, it is passed over unread. A file that holds
// an INCLUDE, an OMIT, a COMPILE or a "|" is always read, as it may open
// files, skip lines beyond its end or join its last line to the next; else it
// matters at the top if a line can (see matters_at_top), and after the first
// header if a line can open a MAP. The bytes are looked at in any letter case.
struct IncludeWords {
  bool always_read = false;
  bool top_word = false;
  bool map_word = false;
  bool equate_word = false;  // its EQUATEs are defined when it is passed over
};

IncludeWords words_of(std::string_view bytes) {
  IncludeWords words;
  for (std::size_t at = 0; at < bytes.size() && !words.always_read; ++at) {
    const char c = bytes[at];
    if (c == '|') {
      words.always_read = true;
      continue;
    }
    auto holds = [&](std::string_view capitals) {
      return equals_in_capitals(bytes.substr(at, capitals.size()), capitals);
    };
    switch (c & ~0x20) {  // a letter as its capital
      case 'M':
        if (holds("MAP")) words.map_word = words.top_word = true;
        break;
      case 'C':
        if (holds("CLASS") || holds("CODE")) words.top_word = true;
        if (holds("COMPILE")) words.always_read = true;
        break;
      case 'E':
        if (holds("EQUATE")) words.equate_word = true;
        break;
      case 'I':
        if (holds("INCLUDE")) words.always_read = true;
        if (holds("INTERFACE")) words.top_word = true;
        break;
      case 'O':
        if (holds("OMIT")) words.always_read = true;
        break;
      case 'P':
        if (holds("PROCED")) words.top_word = true;
        break;
      case 'F':
        if (holds("FUNCTI")) words.top_word = true;
        break;
      default:
        break;
    }
  }
  return words;
}

// A prototype with ",TYPE" followed by "," or by nothing declares a type.
bool declares_type(std::string_view line) {
  std::string text = blank_free(code_part(line));
  for (std::size_t at = text.find(",TYPE"); at != std::string::npos;
       at = text.find(",TYPE", at + 1)) {
    if (at + 5 == text.size() || text[at + 5] == ',') return true;
  }
  return false;
}

}  // namespace

ModuleEntry module_entry(Platform& platform, std::string_view line, EntryPlace place) {
  ModuleEntry entry;
  std::size_t at = line.find("MODULE(");
  std::size_t quote = at == std::string_view::npos ? at : line.find('\'', at + 7);
  std::string name;
  if (quote != std::string_view::npos) {
    std::size_t close = line.find('\'', quote + 1);
    name = std::string(close == std::string_view::npos ? trim(line.substr(quote + 1))
                                                       : line.substr(quote + 1, close - quote - 1));
  }
  name = upper(name.substr(0, kModuleFileWidth));
  entry.file = name;
  if (compare(name, "%CLAPFX%CLA") == 0) {
    entry.status = kStatusInternalFunction;
    return entry;
  }
  if (name.empty() || name[0] == '%' || name.find(' ') != std::string::npos) {
    entry.status = kStatusLibrary;
    return entry;
  }
  std::size_t last_part = name.find_last_of("\\/");
  last_part = last_part == std::string::npos ? 0 : last_part + 1;
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot >= last_part) {
    if (!has_source_extension(std::string_view(name).substr(dot + 1))) {
      entry.status = kStatusLibrary;
    }
    return entry;
  }
  std::string with_extension = terminated_text(name + ".CLW", kModuleFileSize);
  if (place == EntryPlace::kClassAttribute) {
    entry.file = with_extension;
    return entry;
  }
  std::shared_ptr<const std::string> bytes;
  if (platform.read_shared(with_extension, bytes) == kNoError) {
    entry.file = with_extension;
  } else {
    entry.status = kStatusLibrary;  // a block of declarations without source
  }
  return entry;
}

bool join_declared(DeclaredPart& whole, DeclaredPart&& next) {
  if (!whole.includes.may_be_followed_by(next.includes)) return false;
  if (!none_defined(whole.top_equates, next.assumed_equates)) return false;
  whole.declared.insert(whole.declared.end(), std::make_move_iterator(next.declared.begin()),
                        std::make_move_iterator(next.declared.end()));
  whole.includes.add(std::move(next.includes));
  whole.stopped_at = next.stopped_at;
  return true;
}

QuietInclude QuietIncludes::of(const std::string& name, const TextFile& handle) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = files_.find(name);
    if (found != files_.end()) return found->second;
  }
  // Outside the lock: the same for every reading.
  const IncludeWords words = words_of(handle.bytes());
  QuietInclude file;
  file.at_top = !words.always_read && !words.top_word;
  file.only_maps = !words.always_read && !words.map_word;
  if ((file.at_top || file.only_maps) && words.equate_word) {
    // Its lines as the reader delivers them (the bytes are in capitals).
    auto equates = std::make_shared<EquateList>();
    TextFile lines = handle;
    std::string_view line;
    std::string expanded;
    ErrorState error;
    while (lines.read_view(line, expanded, error)) {
      if (std::optional<Equate> equate = equate_of(line)) equates->push_back(std::move(*equate));
    }
    file.equates = std::move(equates);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  files_.emplace(name, file);
  return file;
}

DeclarationReader::DeclarationReader(ReadingState& state, QuietIncludes* quiet)
    : state_(state), reader_(state, nullptr), quiet_(quiet != nullptr ? *quiet : own_quiet_) {
  reader_.pass_over_includes([this](const std::string& name, const TextFile& handle) {
    if (!at_top_ && !only_maps_) return false;
    const QuietInclude file = quiet_.of(name, handle);
    const bool passed_over = at_top_ ? file.at_top : file.only_maps;
    if (passed_over && file.equates) reader_.equates().define_all(file.equates);
    return passed_over;
  });
}

// A global class met: listed at its first method prototype.
struct DeclarationReader::OpenClass {
  std::string name;
  std::string module_line;  // the declaration line, for its MODULE attribute
  bool external = false;
  bool met_method = false;
  int level = 1;
};

FileDeclared DeclarationReader::first_map(const std::string& file, EquateTable& main_equates) {
  FileDeclared declared;
  main_equates.clear();
  if (reader_.open(file) != kNoError) return declared;
  DeclarationDepth depth;
  std::optional<int> map_depth;  // while the first MAP is open
  bool map_read = false;
  bool top_read = false;  // the main file's EQUATEs are known
  bool header_met = false;
  while (!(map_read && top_read) && next_normalised()) {
    const std::string& token = state_.token(1);
    if (map_depth) {
      if (!read_map_line(*map_depth, declared)) {
        map_depth.reset();
        map_read = true;
      }
    } else if (!map_read && compare(token, "MAP") == 0) {
      map_depth = 1;
    } else if (depth.value() == 0) {
      const bool labelled = state_.reader.labelled();
      const bool procedure_header = labelled && starts_procedure(token) &&
                                    trim(state_.reader.label).find('.') == std::string_view::npos;
      const bool code_line = !header_met && is_code_line(state_.reader.current_line);
      if (labelled && starts_procedure(token)) header_met = true;
      if (!top_read && (procedure_header || code_line)) {
        main_equates = reader_.equates().top().table();
        top_read = true;
      }
      if (procedure_header) reader_.equates().procedure_header();
    }
    depth.update(state_.reader);
  }
  if (!top_read) main_equates = reader_.equates().top().table();
  return declared;
}

// Whether the reading of a module, after its first header, follows the
// procedure headers as well as the MAPs: where the rest of the file, with its
// include files, may deliver EQUATEs after a header and directives that read
// them (or may not be looked at from the file alone).
bool DeclarationReader::follows_headers_after(bool in_source_only) {
  return !in_source_only || MapFinder(state_.platform).may_read_equates(reader_.rest_of_source());
}

DeclaredPart DeclarationReader::module(const std::string& file, bool main, const ModulePart& part,
                                       std::shared_ptr<const EquateTable> main_equates) {
  DeclaredPart read;
  FileDeclared& declared = read.declared;
  if (reader_.open(file) != kNoError) return read;  // a missing module is skipped
  reader_.seek_source(part.start);
  Equates& equates = reader_.equates();
  equates.see_main(std::move(main_equates));
  PartStops stops(part.next_starts, part.start);
  DeclarationDepth depth;
  std::optional<int> map_depth;  // while a MAP is open
  std::optional<OpenClass> open_class;
  // A later part begins at a header after the first.
  bool header_met = part.start != 0;
  if (header_met) equates.begin_later_part();
  // After the first header only MAPs are looked for: no global class can
  // follow, and a MAP opens at any depth. When what is left of the file
  // can open no MAP, the reading ends there. Where EQUATEs delivered after
  // a header may decide a directive, every line is still followed, so that
  // the procedure headers are known.
  bool all_lines = header_met && follows_headers_after(true);
  bool code_met = false;
  for (;;) {
    stops_ = header_met && !map_depth && !open_class && (!all_lines || depth.value() == 0)
                 ? &stops
                 : nullptr;
    if (!next_normalised(header_met && !map_depth && !all_lines,
                         !header_met && !map_depth && depth.value() == 0))
      break;
    const std::string& token = state_.token(1);
    const bool labelled = state_.reader.labelled();
    if (map_depth) {
      if (!read_map_line(*map_depth, declared)) map_depth.reset();
      depth.update(state_.reader);
      continue;
    }
    if (compare(token, "MAP") == 0) map_depth = 1;
    const int before = depth.value();
    if (before == 0) {
      if (labelled && starts_procedure(token)) {
        if ((!header_met || all_lines) &&
            trim(state_.reader.label).find('.') == std::string_view::npos) {
          equates.procedure_header();
        }
        if (!header_met) {
          header_met = true;
          if (!map_depth && reader_.in_source_only() &&
              !MapFinder(state_.platform).may_open_map(reader_.rest_of_source())) {
            break;
          }
          all_lines = follows_headers_after(reader_.in_source_only());
        }
      }
      if (main && !header_met && is_code_line(state_.reader.current_line)) code_met = true;
      if (labelled && is_keyword(token, "CLASS") && !header_met && !(main && code_met)) {
        open_class = OpenClass{};
        open_class->name = std::string(trim(state_.reader.label));
        open_class->module_line = std::string(reader_.line());
        open_class->external =
            blank_free(code_part(reader_.line())).find(",EXTERNAL") != std::string::npos;
      }
    } else if (open_class && before == open_class->level && starts_procedure(token)) {
      met_method(*open_class, declared);
    }
    depth.update(state_.reader);
    if (open_class && depth.value() < open_class->level) open_class.reset();
  }
  stops_ = nullptr;
  read.stopped_at = stops.stopped_at();
  read.includes = reader_.includes();
  read.top_equates = std::move(equates.top());
  read.assumed_equates = equates.assumed();
  return read;
}

// The next non-blank line, normalised. With `only_maps`, lines that cannot
// open a MAP (they hold no "MAP") are passed over unseen. With `at_top`
// (depth 0, before the first header, no MAP open), lines that can neither
// open a structure, nor be a header or the CODE line, are passed over too.
// False at the end of the input, or at the start of a later part (in
// `stops_`, when set) that the line of the file itself begins.
bool DeclarationReader::next_normalised(bool only_maps, bool at_top) {
  only_maps_ = only_maps;
  at_top_ = at_top;
  for (;;) {
    if (!reader_.next_line(false)) return false;
    if (stops_ != nullptr && stops_->active() && reader_.delivered_as_read()) {
      if (std::optional<std::size_t> later = stops_->part_at(reader_.line_start())) {
        stops_->stop_at(*later);
        return false;
      }
    }
    const std::string_view line = reader_.line();
    if (is_blank(std::string_view(line).substr(0, kModernLineWidth))) continue;
    if (only_maps && line.find("MAP") == std::string_view::npos) continue;
    if (at_top && !matters_at_top(line)) continue;
    reader_.fill_current_line();
    cut_line(state_.reader.current_line, state_.reader.label, state_.reader.token_list, 2);
    return true;
  }
}

// A method prototype of a global class: the first one lists the class.
void DeclarationReader::met_method(OpenClass& open_class, FileDeclared& declared) {
  if (open_class.met_method) return;
  open_class.met_method = true;
  if (open_class.external) return;
  Declared entry{Declared::kClass, open_class.name, false, {}};
  std::string_view code = code_part(open_class.module_line);
  if (code.find("MODULE(") != std::string_view::npos) {
    entry.has_entry = true;
    entry.entry = module_entry(state_.platform, code, EntryPlace::kClassAttribute);
  }
  declared.push_back(std::move(entry));
}

// One line of an open MAP of `depth`. False when the line closes the MAP.
bool DeclarationReader::read_map_line(int& depth, FileDeclared& declared) {
  const std::string& token = state_.token(1);
  std::string_view line = skip_white_space(reader_.line());
  if (begins_with(line, "MODULE(")) {
    declared.push_back(Declared{
        Declared::kModule, {}, true, module_entry(state_.platform, line, EntryPlace::kMap)});
    ++depth;
    return true;
  }
  if (is_closer(token)) {
    --depth;
    if (depth > 0 && is_closer(state_.token(2))) --depth;
    if (depth <= 1) declared.push_back(Declared{Declared::kOutsideModules, {}, false, {}});
    return depth > 0;
  }
  // A directive that starts no block is delivered: no prototype either when
  // blanks stand before its "(".
  if (compare(token, "!") == 0 || begins_with(token, "COMPILE(") || begins_with(token, "OMIT(") ||
      ((compare(token, "COMPILE") == 0 || compare(token, "OMIT") == 0) &&
       begins_with(state_.token(2), "("))) {
    return true;
  }
  std::string_view name =
      !state_.reader.labelled() ? std::string_view(token) : trim(state_.reader.label);
  name = name.substr(0, name.find_first_of("(, "));
  name = name.substr(0, kProcedureNameSize - 1);
  if (name.empty() || !(name[0] == '_' || (name[0] >= 'A' && name[0] <= 'Z'))) return true;
  if (declares_type(reader_.line())) return true;
  declared.push_back(Declared{Declared::kPrototype, std::string(name), false, {}});
  return true;
}

}  // namespace quantor
