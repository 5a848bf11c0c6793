#include "modern/declarations.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/diagnostics.h"
#include "modern/code_part.h"
#include "modern/declaration_depth.h"
#include "modern/modern_reader.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kModuleNameWidth = 63;

bool has_source_extension(std::string_view extension) {
  return extension == "CLW" || extension == "CLA" || extension == "INC";
}

class Declarations {
 public:
  explicit Declarations(RunState& state) : state_(state), reader_(state, nullptr) {}

  void read() {
    const std::string main_file = state_.names.source_file_name;
    state_.module_counter = 1;
    add_module_row(main_file);
    module_by_file_.emplace(main_file, 1);
    sources_.push_back(1);
    source_files_.emplace(1, main_file);
    read_first_map(main_file);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      std::int16_t number = sources_[i];
      read_module(number, source_files_[number]);
    }
    state_.procedures.clear_record();
    state_.procedures.record.procedure_name = kMainProcedureName;
    state_.procedures.record.module_number = 1;
    state_.procedures.record.kind = RowKind::kMain;
    state_.procedures.append(state_.error);
    if (state_.error.code != kNoError) fatal_error(state_, "unexpected error add(modules) ");
  }

 private:
  // The MAP being read: its depth and the module entry it is in.
  struct OpenMap {
    int depth = 1;
    std::int16_t module = 0;  // 0 outside every MODULE
    std::int16_t status = kStatusScanned;
  };
  // A global class met: listed at its first method prototype.
  struct OpenClass {
    std::string name;
    std::string module_line;  // the declaration line, for its MODULE attribute
    bool external = false;
    bool met_method = false;
    int level = 1;
  };

  // The next non-blank line, normalised. With `only_maps`, lines that cannot
  // open a MAP (they hold no "MAP") are passed over unseen.
  bool next_normalised(bool only_maps = false) {
    for (;;) {
      if (!reader_.next_line(false)) return false;
      const std::string& line = reader_.line();
      if (is_blank(std::string_view(line).substr(0, kModernLineWidth))) continue;
      if (only_maps && line.find("MAP") == std::string::npos) continue;
      reader_.fill_current_line();
      cut_line(state_.reader.current_line, state_.reader.label, state_.reader.token_list, 2);
      return true;
    }
  }

  void read_first_map(const std::string& file) {
    if (reader_.open(file) != kNoError) return;
    while (next_normalised()) {
      if (compare(state_.token(1), "MAP") != 0) continue;
      OpenMap map;
      while (next_normalised()) {
        if (!read_map_line(map, 1)) return;
      }
      return;
    }
  }

  void read_module(std::int16_t number, const std::string& file) {
    if (reader_.open(file) != kNoError) return;  // a missing module is skipped
    const bool main = number == 1;
    DeclarationDepth depth;
    std::optional<OpenMap> map;
    std::optional<OpenClass> open_class;
    bool header_met = false;
    bool code_met = false;
    // After the first header only MAPs are looked for: no global class can
    // follow, and a MAP opens at any depth.
    while (next_normalised(header_met && !map)) {
      const std::string& token = state_.token(1);
      const bool labelled = !is_blank(state_.reader.label);
      if (map) {
        if (!read_map_line(*map, number)) map.reset();
        depth.update(state_);
        continue;
      }
      if (compare(token, "MAP") == 0) map = OpenMap{};
      const int before = depth.value();
      if (before == 0) {
        if (labelled && starts_procedure(token)) header_met = true;
        if (main && !header_met && is_code_line(state_.reader.current_line)) code_met = true;
        if (labelled && is_keyword(token, "CLASS") && !header_met && !(main && code_met)) {
          open_class = OpenClass{};
          open_class->name = std::string(trim(state_.reader.label));
          open_class->module_line = reader_.line();
          open_class->external =
              blank_free(code_part(reader_.line())).find(",EXTERNAL") != std::string::npos;
        }
      } else if (open_class && before == open_class->level && starts_procedure(token)) {
        met_method(*open_class, number);
      }
      depth.update(state_);
      if (open_class && depth.value() < open_class->level) open_class.reset();
    }
  }

  // A method prototype of a global class: the first one lists the class.
  void met_method(OpenClass& open_class, std::int16_t reading_module) {
    if (open_class.met_method) return;
    open_class.met_method = true;
    if (open_class.external || listed_.count(open_class.name) != 0) return;
    std::int16_t module = reading_module;
    std::int16_t status = kStatusScanned;
    if (code_part(open_class.module_line).find("MODULE(") != std::string::npos) {
      ModuleEntry entry =
          module_entry(state_, code_part(open_class.module_line), EntryPlace::kClassAttribute);
      module = module_number(entry);
      status = entry.status;
    }
    add_row(open_class.name, module, status, RowKind::kClass);
  }

  // One line of an open MAP. False when the line closes the MAP.
  bool read_map_line(OpenMap& map, std::int16_t reading_module) {
    const std::string& token = state_.token(1);
    std::string_view line = skip_white_space(reader_.line());
    if (begins_with(line, "MODULE(")) {
      ModuleEntry entry = module_entry(state_, line, EntryPlace::kMap);
      map.module = module_number(entry);
      map.status = entry.status;
      ++map.depth;
      return true;
    }
    if (is_closer(token)) {
      --map.depth;
      if (map.depth > 0 && is_closer(state_.token(2))) --map.depth;
      if (map.depth <= 1) map.module = 0;  // after a MODULE's END, outside every MODULE
      return map.depth > 0;
    }
    if (compare(token, "!") == 0 || begins_with(token, "COMPILE(") || begins_with(token, "OMIT(")) {
      return true;
    }
    std::string_view name =
        is_blank(state_.reader.label) ? std::string_view(token) : trim(state_.reader.label);
    name = name.substr(0, name.find_first_of("(, "));
    name = name.substr(0, kProcedureNameSize - 1);
    if (name.empty() || !(name[0] == '_' || (name[0] >= 'A' && name[0] <= 'Z'))) return true;
    if (declares_type(reader_.line())) return true;
    std::string listed(name);
    if (listed_.count(listed) != 0) return true;
    if (map.module == 0) {
      add_row(listed, reading_module, kStatusScanned, RowKind::kProcedure);
    } else {
      add_row(listed, map.module, map.status, RowKind::kProcedure);
    }
    return true;
  }

  // A prototype with ",TYPE" followed by "," or by nothing declares a type.
  static bool declares_type(std::string_view line) {
    std::string text = blank_free(code_part(line));
    for (std::size_t at = text.find(",TYPE"); at != std::string::npos;
         at = text.find(",TYPE", at + 1)) {
      if (at + 5 == text.size() || text[at + 5] == ',') return true;
    }
    return false;
  }

  void add_row(const std::string& name, std::int16_t module, std::int16_t status, RowKind kind) {
    state_.procedures.clear_record();
    state_.procedures.record.procedure_name = terminated_text(name, kProcedureNameSize);
    state_.procedures.record.module_number = module;
    state_.procedures.record.procedure_status = status;
    state_.procedures.record.kind = kind;
    state_.procedures.append(state_.error);
    if (state_.error.code != kNoError) fatal_error(state_, "unexpected error add(queue) ");
    listed_.insert(name);
  }

  // The number of the module row of `entry`, added when it is new; a new
  // source module is read in its turn.
  std::int16_t module_number(const ModuleEntry& entry) {
    auto found = module_by_file_.find(entry.file);
    if (found != module_by_file_.end()) return found->second;
    state_.module_counter = wrap16(state_.module_counter + 1);
    std::int16_t number = state_.module_counter;
    add_module_row(entry.file);
    module_by_file_.emplace(entry.file, number);
    if (entry.status == kStatusScanned) {
      sources_.push_back(number);
      source_files_.emplace(number, entry.file);
    }
    return number;
  }

  void add_module_row(const std::string& file) {
    state_.modules.clear_record();
    state_.modules.record.module_number = state_.module_counter;
    state_.modules.record.module_file = terminated_text(file, kModuleFileSize);
    state_.modules.append(state_.error);  // a failed append leaves the row missing
  }

  RunState& state_;
  ModernReader reader_;
  std::unordered_set<std::string> listed_;  // the names of the rows
  std::unordered_map<std::string, std::int16_t> module_by_file_;
  std::vector<std::int16_t> sources_;  // the source modules, in the order they are read
  std::unordered_map<std::int16_t, std::string> source_files_;
};

}  // namespace

ModuleEntry module_entry(RunState& state, std::string_view line, EntryPlace place) {
  ModuleEntry entry;
  std::size_t at = line.find("MODULE(");
  std::size_t quote = at == std::string_view::npos ? at : line.find('\'', at + 7);
  std::string name;
  if (quote != std::string_view::npos) {
    std::size_t close = line.find('\'', quote + 1);
    name = std::string(close == std::string_view::npos ? trim(line.substr(quote + 1))
                                                       : line.substr(quote + 1, close - quote - 1));
  }
  name = upper(name.substr(0, kModuleNameWidth));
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
  if (state.platform.read_shared(with_extension, bytes) == kNoError) {
    entry.file = with_extension;
  } else {
    entry.status = kStatusLibrary;  // a block of declarations without source
  }
  return entry;
}

void read_declarations(RunState& state) {
  Declarations(state).read();
}

}  // namespace quantor
