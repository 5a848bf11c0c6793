#include "modern/declarations.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/diagnostics.h"
#include "modern/declaration_depth.h"
#include "modern/map_finder.h"
#include "modern/modern_reader.h"
#include "scan/code_part.h"
#include "scan/keywords.h"
#include "scan/map_reader.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/console.h"
#include "text/text.h"
#include "text/work_ahead.h"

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
  for (const char* word : {"MAP", "CLASS", "INTERFACE", "PROCED", "FUNCTI", "CODE"}) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// One declaration that the declarations reading of a file meets. A reading
// depends only on the bytes of its files (and on which names of module
// entries have a .CLW file beside them), so it can be made ahead; the run
// then turns what each file declares into rows and modules, file after file.
struct Declared {
  enum Kind {
    kModule,          // a MODULE entry of a MAP: the prototypes after it belong to it
    kOutsideModules,  // the entry's END, or the MAP's: they belong to the file read
    kPrototype,       // a prototype of a MAP
    kClass,           // a global class with a method prototype
  };
  Kind kind = kPrototype;
  std::string name;        // of a prototype or a class
  bool has_entry = false;  // a class with a MODULE attribute
  ModuleEntry entry;       // of kModule, and of a class with a MODULE attribute
};
using FileDeclared = std::vector<Declared>;  // what one file declares, in order

// Reads the declarations of files, silently, with a reader of its own.
class DeclarationReader {
 public:
  explicit DeclarationReader(RunState& state) : state_(state), reader_(state, nullptr) {}

  // The first MAP of the main file.
  FileDeclared first_map(const std::string& file) {
    FileDeclared declared;
    if (reader_.open(file) != kNoError) return declared;
    while (next_normalised()) {
      if (compare(state_.token(1), "MAP") != 0) continue;
      int depth = 1;
      while (next_normalised()) {
        if (!read_map_line(depth, declared)) return declared;
      }
      return declared;
    }
    return declared;
  }

  // Every MAP of a module file, and its global classes.
  FileDeclared module(const std::string& file, bool main) {
    FileDeclared declared;
    if (reader_.open(file) != kNoError) return declared;  // a missing module is skipped
    DeclarationDepth depth;
    std::optional<int> map_depth;  // while a MAP is open
    std::optional<OpenClass> open_class;
    bool header_met = false;
    bool code_met = false;
    // After the first header only MAPs are looked for: no global class can
    // follow, and a MAP opens at any depth. When what is left of the file
    // can open no MAP, the reading ends there.
    while (next_normalised(header_met && !map_depth,
                           !header_met && !map_depth && depth.value() == 0)) {
      const std::string& token = state_.token(1);
      const bool labelled = !is_blank(state_.reader.label);
      if (map_depth) {
        if (!read_map_line(*map_depth, declared)) map_depth.reset();
        depth.update(state_.reader);
        continue;
      }
      if (compare(token, "MAP") == 0) map_depth = 1;
      const int before = depth.value();
      if (before == 0) {
        if (labelled && starts_procedure(token) && !header_met) {
          header_met = true;
          if (!map_depth && reader_.in_source_only() &&
              !MapFinder(state_.platform).may_open_map(reader_.rest_of_source())) {
            break;
          }
        }
        if (main && !header_met && is_code_line(state_.reader.current_line)) code_met = true;
        if (labelled && is_keyword(token, "CLASS") && !header_met && !(main && code_met)) {
          open_class = OpenClass{};
          open_class->name = std::string(trim(state_.reader.label));
          open_class->module_line = reader_.line();
          open_class->external =
              blank_free(code_part(reader_.line())).find(",EXTERNAL") != std::string::npos;
        }
      } else if (open_class && before == open_class->level && starts_procedure(token)) {
        met_method(*open_class, declared);
      }
      depth.update(state_.reader);
      if (open_class && depth.value() < open_class->level) open_class.reset();
    }
    return declared;
  }

 private:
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
  // With `at_top` (depth 0, before the first header, no MAP open), lines that
  // can neither open a structure, nor be a header or the CODE line, are
  // passed over too.
  bool next_normalised(bool only_maps = false, bool at_top = false) {
    for (;;) {
      if (!reader_.next_line(false)) return false;
      const std::string& line = reader_.line();
      if (is_blank(std::string_view(line).substr(0, kModernLineWidth))) continue;
      if (only_maps && line.find("MAP") == std::string::npos) continue;
      if (at_top && !matters_at_top(line)) continue;
      reader_.fill_current_line();
      cut_line(state_.reader.current_line, state_.reader.label, state_.reader.token_list, 2);
      return true;
    }
  }

  // A method prototype of a global class: the first one lists the class.
  void met_method(OpenClass& open_class, FileDeclared& declared) {
    if (open_class.met_method) return;
    open_class.met_method = true;
    if (open_class.external) return;
    Declared entry{Declared::kClass, open_class.name, false, {}};
    std::string_view code = code_part(open_class.module_line);
    if (code.find("MODULE(") != std::string_view::npos) {
      entry.has_entry = true;
      entry.entry = module_entry(state_, code, EntryPlace::kClassAttribute);
    }
    declared.push_back(std::move(entry));
  }

  // One line of an open MAP of `depth`. False when the line closes the MAP.
  bool read_map_line(int& depth, FileDeclared& declared) {
    const std::string& token = state_.token(1);
    std::string_view line = skip_white_space(reader_.line());
    if (begins_with(line, "MODULE(")) {
      declared.push_back(
          Declared{Declared::kModule, {}, true, module_entry(state_, line, EntryPlace::kMap)});
      ++depth;
      return true;
    }
    if (is_closer(token)) {
      --depth;
      if (depth > 0 && is_closer(state_.token(2))) --depth;
      if (depth <= 1) declared.push_back(Declared{Declared::kOutsideModules, {}, false, {}});
      return depth > 0;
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
    declared.push_back(Declared{Declared::kPrototype, std::string(name), false, {}});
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

  RunState& state_;
  ModernReader reader_;
};

// Turns what the files declare into modules and rows, file after file; the source
// modules are read in module-number order, those added on the way in turn,
// ahead on worker threads unless the run reads plainly.
class Declarations {
 public:
  explicit Declarations(RunState& state) : state_(state) {}

  void read() {
    const std::string main_file = state_.names.source_file_name;
    state_.module_counter = 1;
    add_module_row(main_file);
    module_by_file_.emplace(main_file, 1);
    sources_.emplace_back(1, main_file);
    DeclarationReader reader(state_);
    take(reader.first_map(main_file), 1);

    std::unique_ptr<WorkAhead<FileDeclared>> ahead;
    const unsigned threads = state_.options.reading_threads;
    if (!state_.reads_modules_plainly() && threads >= 2) {
      ahead = std::make_unique<WorkAhead<FileDeclared>>(
          [this](std::size_t i) { return read_ahead(i); }, threads);
    }
    std::size_t queued = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      if (ahead) {
        for (; queued < sources_.size(); ++queued)
          ahead->add();
        take(ahead->take(i), sources_[i].first);
      } else {
        take(reader.module(sources_[i].second, sources_[i].first == 1), sources_[i].first);
      }
    }
    ahead.reset();
    append_main_row(state_);
  }

 private:
  // Source module `index`, read on a worker thread in a run state of its own.
  FileDeclared read_ahead(std::size_t index) {
    std::pair<std::int16_t, std::string> source;
    {
      std::lock_guard<std::mutex> lock(sources_mutex_);
      source = sources_[index];
    }
    DiscardingConsole console;
    RunState scratch(console, state_.platform);
    return DeclarationReader(scratch).module(source.second, source.first == 1);
  }

  // The rows and modules of what source module `module_read` declares.
  void take(const FileDeclared& declared, std::int16_t module_read) {
    std::int16_t module = 0;  // the MODULE entry the prototypes are in, or none
    std::int16_t status = kStatusScanned;
    for (const Declared& d : declared) {
      switch (d.kind) {
        case Declared::kModule:
          module = module_number(d.entry);
          status = d.entry.status;
          break;
        case Declared::kOutsideModules:
          module = 0;
          break;
        case Declared::kPrototype:
          if (listed_.count(d.name) != 0) break;
          if (module == 0) {
            add_row(d.name, module_read, kStatusScanned, RowKind::kProcedure);
          } else {
            add_row(d.name, module, status, RowKind::kProcedure);
          }
          break;
        case Declared::kClass:
          if (listed_.count(d.name) != 0) break;
          if (d.has_entry) {
            add_row(d.name, module_number(d.entry), d.entry.status, RowKind::kClass);
          } else {
            add_row(d.name, module_read, kStatusScanned, RowKind::kClass);
          }
          break;
      }
    }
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
      std::lock_guard<std::mutex> lock(sources_mutex_);
      sources_.emplace_back(number, entry.file);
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
  std::unordered_set<std::string> listed_;  // the names of the rows
  std::unordered_map<std::string, std::int16_t> module_by_file_;
  // The source modules (number, file), in the order they are read; the
  // workers read it while the run adds to it.
  std::vector<std::pair<std::int16_t, std::string>> sources_;
  std::mutex sources_mutex_;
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
