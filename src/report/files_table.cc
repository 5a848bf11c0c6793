/*
 * Lays out file records and their totals as fixed-width text and writes them to a Console. Rows
 * and totals both get their figures from count_columns, so the order of kFileCountColumns decides
 * what stands under each heading.
 */
#include "report/files_table.h"

#include "text/text.h"

namespace quantor {

namespace {

constexpr char kNoFiles[] = "-- No files for this application! ";
constexpr char kHeading[] =
    "Name               Driver      Keys  Memos Fields Strngs Others Groups ";
constexpr char kDashes[] = "                              ----- ------ ------ ------ ------ ------";

// Keys, Memos, Fields, Strngs, Others and Groups, each in six characters,
// separated by single blanks.
std::string count_columns(const FileCounts& counts) {
  std::string out;
  for (const FileCountColumn& member : kFileCountColumns) {
    if (!out.empty()) out += ' ';
    out += number_picture(counts.*member.count, 6);
  }
  return out;
}

}  // namespace

std::string file_line(const FileRecord& row) {
  return fixed_text(row.file_label, 18) + ' ' + fixed_text(row.driver_name, 10) +
         count_columns(row);
}

std::string file_totals_line(const FileTotals& t) {
  // The text before the counts is 6 + 4 + 19 = 29 characters, the same as 18 + 1 + 10 in
  // file_line, so each total stands under the column it sums.
  return "Files=" + number_picture(t.files, 4) + "         Totals    " + count_columns(t);
}

void write_files_table(const MeasuredApplication& measured, Console& out) {
  out.write("\r\n");
  if (measured.files.empty()) {
    out.write(std::string(kNoFiles) + "\r\n\n");
    return;
  }
  out.write(std::string(kHeading) + "\r\n");
  for (const FileRecord& row : measured.files)
    out.write(file_line(row) + "\r\n");
  out.write(std::string(kDashes) + "\r\n");
  out.write(file_totals_line(measured.file_totals) + "\r\n\n");
}

}  // namespace quantor
