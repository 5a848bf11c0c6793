#include "model/tables.h"

#include <algorithm>

namespace quantor {

void ModulesTable::fetch_by_module_number(ErrorState& error) {
  error.clear();
  std::int16_t wanted = record.module_number;
  auto it = std::lower_bound(
      rows_.begin(), rows_.end(), wanted,
      [](const ModuleRecord& row, std::int16_t number) { return row.module_number < number; });
  if (it == rows_.end() || it->module_number != wanted) {
    current_.reset();
    error.set(kEntryNotFound);
    return;
  }
  record = *it;
  current_ = static_cast<std::size_t>(it - rows_.begin());
}

// std::string compares its bytes as unsigned values and a prefix first, which
// is the order of NUL-terminated names.
void ProceduresTable::sort_by_name() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const ProcedureRecord& a, const ProcedureRecord& b) {
                     return a.procedure_name < b.procedure_name;
                   });
  current_.reset();
}

void FilesTable::sort_by_name() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const FileRecord& a, const FileRecord& b) {
    return a.file_label < b.file_label;
  });
  current_.reset();
}

}  // namespace quantor
