/*
 * Implements the operations that depend on the record type: summing figures, binary search by
 * module number and the sorts by name. Search and sorts work on the rows and current-row index
 * inherited from the table; the search relies on ascending module numbers, which the order of
 * appending must provide.
 */
#include "model/tables.h"

#include <algorithm>

#include "text/text.h"

namespace quantor {

void RowFigures::add(const RowFigures& more) {
  add32(line_count, more.line_count);
  add32(comment_line_count, more.comment_line_count);
  add32(text_length, more.text_length);
  add32(comment_length, more.comment_length);
  add32(embedded_block_count, more.embedded_block_count);
  add32(file_declaration_count, more.file_declaration_count);
  add32(include_count, more.include_count);
  add32(routine_count, more.routine_count);
  for (auto [mark, other] :
       {std::pair{&screen_mark, more.screen_mark}, std::pair{&report_mark, more.report_mark},
        std::pair{&generated_mark, more.generated_mark}}) {
    // A "Y" sticks: "N" plus "Y" gives "Y", while a blank plus "N" stays blank.
    if (other == 'Y') *mark = 'Y';
  }
}

const ModuleRecord* ModulesTable::find_by_module_number(std::int16_t number) const {
  auto it = std::lower_bound(
      rows_.begin(), rows_.end(), number,
      [](const ModuleRecord& row, std::int16_t wanted) { return row.module_number < wanted; });
  // The end test must precede the dereference. With rows 1, 2, 3, 5, wanting 4 stops at 5, which
  // differs, so the result is nullptr.
  return it == rows_.end() || it->module_number != number ? nullptr : &*it;
}

void ModulesTable::fetch_by_module_number(ErrorState& error) {
  error.clear();
  const ModuleRecord* found = find_by_module_number(record.module_number);
  if (found == nullptr) {
    current_.reset();
    error.set(kEntryNotFound);
    return;
  }
  record = *found;
  current_ = static_cast<std::size_t>(found - rows_.data());
}

// std::string compares its bytes as unsigned values and a prefix first, which
// is the order of NUL-terminated names.
void ProceduresTable::sort_by_name() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const ProcedureRecord& a, const ProcedureRecord& b) {
                     return a.procedure_name < b.procedure_name;
                   });
  // The old index would now name another row, which a write back would overwrite.
  current_.reset();
}

void FilesTable::sort_by_name() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const FileRecord& a, const FileRecord& b) {
    return a.file_label < b.file_label;
  });
  current_.reset();
}

}  // namespace quantor
