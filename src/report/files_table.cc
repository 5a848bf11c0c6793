/*
 * Writes the files section to the console in one pass: the table is sorted, each row is fetched,
 * printed and added to the totals, and the totals line is then made from those sums. The totals
 * stay in the run state. They are added to and not reset here, so a second call would count the
 * files twice.
 */
#include "report/files_table.h"

#include "model/diagnostics.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr char kNoFiles[] = "-- No files for this application! ";
constexpr char kHeading[] =
    "Name               Driver      Keys  Memos Fields Strngs Others Groups ";
constexpr char kDashes[] = "                              ----- ------ ------ ------ ------ ------";

// Keys, Memos, Fields, Strngs, Others and Groups, each in six characters,
// separated by single blanks.
std::string count_columns(std::int32_t keys, std::int32_t memos, std::int32_t fields,
                          std::int32_t strings, std::int32_t others, std::int32_t groups) {
  std::string out = number_picture(keys, 6);
  for (std::int32_t v : {memos, fields, strings, others, groups})
    out += ' ' + number_picture(v, 6);
  return out;
}

}  // namespace

std::string file_line(const FileRecord& row) {
  return fixed_text(row.file_label, 18) + ' ' + fixed_text(row.driver_name, 10) +
         count_columns(row.key_count, row.memo_count, row.field_count, row.string_count,
                       row.other_count, row.group_count);
}

std::string file_totals_line(const RunState& state) {
  // The text before the counts is 6 + 4 + 19 = 29 characters, the same as 18 + 1 + 10 in
  // file_line(), so the totals stand under their columns.
  const FileTotals& t = state.totals.files;
  return "Files=" + number_picture(t.files, 4) + "         Totals    " +
         count_columns(t.keys, t.memos, t.fields, t.strings, t.others, t.groups);
}

void write_files_table(RunState& state) {
  FilesTable& files = state.files;
  files.sort_by_name();
  state.console.write("\r\n");
  if (files.count() == 0) {
    state.console.write(std::string(kNoFiles) + "\r\n\n");
    return;
  }
  state.console.write(std::string(kHeading) + "\r\n");
  FileTotals& totals = state.totals.files;
  std::size_t n = files.count();
  // Rows are numbered from 1 up to and including n. The fetched row is read from files.record, so
  // it must be used before the next fetch.
  for (std::size_t i = 1; i <= n; ++i) {
    files.fetch(i, state.error);
    if (state.error.code != kNoError) fatal_error(state, "internal err filget ");
    const FileRecord& row = files.record;
    totals.files = wrap16(totals.files + 1);
    state.console.write(file_line(row) + "\r\n");
    add32(totals.fields, row.field_count);
    add32(totals.keys, row.key_count);
    add32(totals.memos, row.memo_count);
    add32(totals.strings, row.string_count);
    add32(totals.others, row.other_count);
    add32(totals.groups, row.group_count);
  }
  state.console.write(std::string(kDashes) + "\r\n");
  state.console.write(file_totals_line(state) + "\r\n\n");
}

}  // namespace quantor
