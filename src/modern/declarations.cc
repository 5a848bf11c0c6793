#include "modern/declarations.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/diagnostics.h"
#include "modern/declaration_reader.h"
#include "modern/map_finder.h"
#include "scan/map_reader.h"
#include "text/console.h"
#include "text/parts_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

// Turns what the files declare into modules and rows, file after file; the source
// modules are read in module-number order, those added on the way in turn,
// ahead on worker threads unless the run reads plainly.
class Declarations {
 public:
  Declarations(RunState& state, ModulePartStarts* part_starts)
      : state_(state), part_starts_(part_starts != nullptr ? *part_starts : own_part_starts_) {}

  void read() {
    const std::string main_file = state_.names.source_file_name;
    state_.module_counter = 1;
    add_module_row(main_file);
    module_by_file_.emplace(main_file, 1);
    sources_.emplace_back(1, main_file);
    DeclarationReader reader(state_, &quiet_);
    EquateTable main_equates;
    take(reader.first_map(main_file, main_equates), 1);
    read_.main_equates = std::make_shared<const EquateTable>(std::move(main_equates));

    std::unique_ptr<PartsAhead<DeclaredPart>> ahead;
    const unsigned threads = state_.options.reading_threads;
    if (!state_.reads_modules_plainly() && threads >= 2) {
      ahead = std::make_unique<PartsAhead<DeclaredPart>>(
          0, [this](std::size_t i) { return plan(i); },
          [this](std::size_t i, std::size_t part, const std::vector<std::size_t>& starts) {
            return read_part(i, part, starts);
          },
          threads);
    }
    std::size_t queued = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      if (ahead) {
        for (; queued < sources_.size(); ++queued)
          ahead->add_unit();
        take(ahead->take(i, join_declared, [&] { return read_part(i, 0, {}); }).declared,
             sources_[i].first);
      } else {
        const auto [number, file] = sources_[i];  // a copy: take() may add sources
        take(reader.module(file, number == 1, {}, equates_seen_by(number)).declared, number);
      }
    }
    if (ahead) {
      read_.joined = ahead->joined();
      read_.read_again = ahead->read_again();
    }
    ahead.reset();
    append_main_row(state_);
  }

  const DeclarationsRead& result() const { return read_; }

 private:
  // The main file's EQUATEs, which every other module sees.
  std::shared_ptr<const EquateTable> equates_seen_by(std::int16_t module) const {
    return module == 1 ? nullptr : read_.main_equates;
  }

  std::pair<std::int16_t, std::string> source(std::size_t index) {
    std::lock_guard<std::mutex> lock(sources_mutex_);
    return sources_[index];
  }

  // Where the parts of source module `index` after the first start: none
  // unless it is long and something after its first part can open a MAP
  // (else the reading ends at the module's first header).
  std::vector<std::size_t> plan(std::size_t index) {
    const std::string file = source(index).second;
    std::shared_ptr<const std::string> bytes;
    if (state_.platform.read_shared(file, bytes) != kNoError || !bytes) return {};
    const std::size_t part_bytes = state_.options.reading_part_bytes;
    std::vector<std::size_t> starts =
        part_starts_.of(file, *bytes, part_bytes == 0 ? kDefaultPartBytes : part_bytes);
    if (!starts.empty() &&
        !MapFinder(state_.platform).may_open_map(std::string_view(*bytes).substr(starts[0]))) {
      starts.clear();
    }
    return starts;
  }

  // Part `part` of source module `index`, read on a worker thread in a
  // reading state of its own.
  DeclaredPart read_part(std::size_t index, std::size_t part,
                         const std::vector<std::size_t>& starts) {
    const auto [number, file] = source(index);
    DiscardingConsole console;
    ReadingState scratch(console, state_.platform);
    ModulePart bounds{part == 0 ? 0 : starts[part - 1], starts.empty() ? nullptr : &starts};
    return DeclarationReader(scratch, &quiet_)
        .module(file, number == 1, bounds, equates_seen_by(number));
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
  DeclarationsRead read_;
  QuietIncludes quiet_;  // the include files looked at, shared by the readings
  ModulePartStarts own_part_starts_;
  ModulePartStarts& part_starts_;
};

}  // namespace

DeclarationsRead read_declarations(RunState& state, ModulePartStarts* part_starts) {
  Declarations declarations(state, part_starts);
  declarations.read();
  return declarations.result();
}

}  // namespace quantor
