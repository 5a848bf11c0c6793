/*
 * Adds up the figures of measured rows, derives the comment percentage, and finds or sorts table
 * rows. The sums walk the column lists of member pointers, so a counter missing from its list
 * would never be added. Lookup by module number needs rows in increasing number order. Sorting
 * drops the current row, so a row must be fetched or appended again before it can be written back.
 */
#include "model/tables.h"

#include <algorithm>

#include "text/text.h"

namespace quantor {

void LineCounters::add_counters(const LineCounters& more) {
  for (const FigureColumn& column : kFigureColumns) {
    // The comment percentage has a null member pointer, which must not be dereferenced;
    // percentages cannot be summed anyway.
    if (column.counter != nullptr) add32(this->*column.counter, more.*column.counter);
  }
}

std::int64_t comment_percentage(const LineCounters& counters) {
  if (counters.text_length == 0) return 0;
  // Widened before multiplying: a comment length of 30,000,000 times 100 would not fit in 32 bits.
  return static_cast<std::int64_t>(counters.comment_length) * 100 / counters.text_length;
}

void FileCounts::add_counts(const FileCounts& more) {
  for (const FileCountColumn& member : kFileCountColumns)
    add32(this->*member.count, more.*member.count);
}

std::int64_t figure(const LineCounters& counters, const FigureColumn& column) {
  return column.counter == nullptr ? comment_percentage(counters) : counters.*column.counter;
}

void RowFigures::add(const RowFigures& more) {
  add_counters(more);
  for (auto [mark, other] :
       {std::pair{&screen_mark, more.screen_mark}, std::pair{&report_mark, more.report_mark},
        std::pair{&generated_mark, more.generated_mark}}) {
    // Only "Y" carries over, so a blank mark stays blank when the other is "N".
    if (other == 'Y') *mark = 'Y';
  }
}

const ModuleRecord* ModulesTable::find_by_module_number(std::int16_t number) const {
  // With rows 1, 2 and 4, a search for 3 stops at 4, so the number is compared again.
  auto it = std::lower_bound(
      rows_.begin(), rows_.end(), number,
      [](const ModuleRecord& row, std::int16_t wanted) { return row.module_number < wanted; });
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
  // The saved index would now point at a different row, and write_back would overwrite it.
  current_.reset();
}

void FilesTable::sort_by_name() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const FileRecord& a, const FileRecord& b) {
    return a.file_label < b.file_label;
  });
  current_.reset();
}

}  // namespace quantor
