// The three tables: the record buffer, append, fetch, write back, the lookup
// by module number, the stable sort by name and the row limit.
#include "model/tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/error_state.h"

namespace quantor {
namespace {

// Clears the buffer first, so that nothing left by an earlier fetch or append gets into the new
// row. A failed ASSERT returns from this helper only; the calling test goes on.
void append_procedure(ProceduresTable& table, const std::string& name, std::int16_t module,
                      ErrorState& error) {
  table.clear_record();
  table.record.procedure_name = name;
  table.record.module_number = module;
  table.append(error);
  ASSERT_EQ(error.code, kNoError);
}

// Rows must be added in increasing number order, as the lookup by module number is a binary search
// and the table does not sort itself.
void append_module(ModulesTable& table, std::int16_t number, const std::string& file,
                   ErrorState& error) {
  table.clear_record();
  table.record.module_number = number;
  table.record.module_file = file;
  table.append(error);
  ASSERT_EQ(error.code, kNoError);
}

// Procedure names and module numbers of the rows, in table order.
std::vector<std::pair<std::string, int>> procedure_rows(const ProceduresTable& table) {
  std::vector<std::pair<std::string, int>> rows;
  for (const ProcedureRecord& row : table.rows())
    rows.emplace_back(row.procedure_name, row.module_number);
  return rows;
}

TEST(Table, AppendFetchWriteBackAndCount) {
  ErrorState error;
  ProceduresTable table;
  EXPECT_EQ(table.count(), 0u);
  append_procedure(table, "FIRST", 1, error);
  append_procedure(table, "SECOND", 2, error);
  append_procedure(table, "THIRD", 3, error);
  EXPECT_EQ(table.count(), 3u);

  // Rows are copies: changing the buffer after the append changes no row.
  table.record.procedure_name = "CHANGED";
  // rows() is indexed from 0, so index 2 is the row that fetch calls position 3.
  EXPECT_EQ(table.rows()[2].procedure_name, "THIRD");

  table.fetch(2, error);
  ASSERT_EQ(error.code, kNoError);
  EXPECT_EQ(table.record.procedure_name, "SECOND");
  table.record.figures.line_count = 42;
  table.record.procedure_status = 98;
  table.write_back(error);
  ASSERT_EQ(error.code, kNoError);

  // Both neighbours of row 2 are fetched as well, to show that the write back changed that row
  // alone.
  table.fetch(1, error);
  EXPECT_EQ(table.record.procedure_name, "FIRST");
  EXPECT_EQ(table.record.figures.line_count, 0);
  table.fetch(2, error);
  EXPECT_EQ(table.record.figures.line_count, 42);
  EXPECT_EQ(table.record.procedure_status, 98);
  table.fetch(3, error);
  EXPECT_EQ(table.record.figures.line_count, 0);
  EXPECT_EQ(table.count(), 3u);

  // The appended row is the current row: a write back right after it changes it.
  append_procedure(table, "FOURTH", 4, error);
  // The buffer still holds the row just appended, so the write back changes only this counter and
  // keeps the name and module number.
  table.record.figures.routine_count = 7;
  table.write_back(error);
  ASSERT_EQ(error.code, kNoError);
  EXPECT_EQ(table.rows()[3].figures.routine_count, 7);
  EXPECT_EQ(table.rows()[2].figures.routine_count, 0);
}

TEST(Table, FetchByPositionZeroOrBeyondCountGives30) {
  ErrorState error;
  ProceduresTable table;
  append_procedure(table, "FIRST", 1, error);
  append_procedure(table, "SECOND", 2, error);
  // With two rows, 3 is the first position past the end and 65535 is the row limit. Position 0
  // needs its own test in fetch, because position - 1 would wrap around for an unsigned type.
  for (std::size_t position : {std::size_t{0}, std::size_t{3}, std::size_t{65535}}) {
    SCOPED_TRACE(position);
    table.fetch(1, error);  // a current row to lose
    // These values differ from row 1, so the checks below can tell an untouched buffer from a
    // reloaded one, and would show a write back that wrongly reached the row.
    table.record.procedure_name = "IN BUFFER";
    table.record.figures.line_count = 5;
    table.fetch(position, error);
    EXPECT_EQ(error.code, kEntryNotFound);
    // The text is padded to 80 characters: 15 of message and 65 blanks.
    EXPECT_EQ(error.text, std::string("Entry Not Found") + std::string(65, ' '));
    EXPECT_EQ(table.record.procedure_name, "IN BUFFER");  // buffer unchanged
    EXPECT_EQ(table.record.figures.line_count, 5);
    table.write_back(error);  // no current row now
    EXPECT_EQ(error.code, kEntryNotFound);
    EXPECT_EQ(table.rows()[0].procedure_name, "FIRST");
    EXPECT_EQ(table.rows()[0].figures.line_count, 0);
  }
  // A successful fetch clears the error.
  table.fetch(2, error);
  EXPECT_EQ(error.code, kNoError);
  // Success leaves 80 blanks, not an empty string.
  EXPECT_EQ(error.text, std::string(80, ' '));
}

TEST(Table, WriteBackBeforeAnyFetchGives30) {
  ErrorState error;
  FilesTable table;
  table.write_back(error);
  EXPECT_EQ(error.code, kEntryNotFound);
  EXPECT_EQ(table.count(), 0u);
}

TEST(ModulesTable, FetchByModuleNumber) {
  ErrorState error;
  ModulesTable table;
  append_module(table, 1, "MYAPP.CLA", error);
  append_module(table, 2, "UPDATE.CLA", error);
  append_module(table, 3, "BROWSE.CLA", error);
  // Number 4 is left out so that the search can also miss between two rows, where it stops at 5
  // instead of running off the end.
  append_module(table, 5, "REPORT.CLA", error);

  struct Case {
    std::int16_t number;
    std::string file;  // empty: not found
  };
  // The misses cover each side: -1 and 0 stop at the first row, 4 stops at the row for 5, and 6
  // reaches the end of the rows.
  const std::vector<Case> cases = {
      {1, "MYAPP.CLA"}, {2, "UPDATE.CLA"}, {3, "BROWSE.CLA"}, {5, "REPORT.CLA"},
      {0, ""},          {4, ""},           {6, ""},           {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    table.record.module_number = c.number;
    // Put in the buffer before each lookup, so that a hit passes only if the whole row was copied
    // over it and not just its number matched.
    table.record.module_file = "IN BUFFER";
    table.fetch_by_module_number(error);
    if (c.file.empty()) {
      EXPECT_EQ(error.code, kEntryNotFound);
      // The preceding case may have left a current row; this write back fails only if the miss
      // dropped it.
      table.write_back(error);  // no current row
      EXPECT_EQ(error.code, kEntryNotFound);
    } else {
      EXPECT_EQ(error.code, kNoError);
      EXPECT_EQ(table.record.module_number, c.number);
      EXPECT_EQ(table.record.module_file, c.file);
    }
  }
  // The found row becomes the current row.
  table.record.module_number = 3;
  // Module 3 is at index 2, so the change must show there and leave index 1 alone.
  table.fetch_by_module_number(error);
  table.record.module_file = "RENAMED.CLA";
  table.write_back(error);
  ASSERT_EQ(error.code, kNoError);
  EXPECT_EQ(table.rows()[2].module_file, "RENAMED.CLA");
  EXPECT_EQ(table.rows()[1].module_file, "UPDATE.CLA");
}

TEST(ProceduresTable, SortByNameIsStableByteOrder) {
  ErrorState error;
  ProceduresTable table;
  // The numbers differ for every row, so they tell the three "DUP" rows apart: after a stable sort
  // they must still read 3, 8, 12. The byte C4 checks that characters above 127 compare as
  // unsigned; as signed values they would come first.
  const std::vector<std::pair<std::string, int>> appended = {
      {"abc", 1}, {"ABC", 2}, {"DUP", 3}, {"AB ", 4},    {"Zed", 5}, {" Main", 6},
      {"AB", 7},  {"DUP", 8}, {"1X", 9},  {"\xC4X", 10}, {"_U", 11}, {"DUP", 12},
  };
  for (const auto& [name, module] : appended) {
    append_procedure(table, name, static_cast<std::int16_t>(module), error);
  }
  table.sort_by_name();
  // The first bytes ascend: blank 20, "1" 31, "A" 41, "D" 44, "Z" 5A, "_" 5F, "a" 61, then C4, all
  // in hexadecimal. "AB" precedes "AB " because it is a prefix of it, and "AB " precedes "ABC"
  // because a blank is below "C".
  const std::vector<std::pair<std::string, int>> expected = {
      {" Main", 6}, {"1X", 9},   {"AB", 7},  {"AB ", 4}, {"ABC", 2}, {"DUP", 3},
      {"DUP", 8},   {"DUP", 12}, {"Zed", 5}, {"_U", 11}, {"abc", 1}, {"\xC4X", 10},
  };
  EXPECT_EQ(procedure_rows(table), expected);

  // Positions refer to the new order; a row appended after the sort goes last.
  table.fetch(1, error);
  EXPECT_EQ(table.record.procedure_name, " Main");
  // "AAA" would sort between "1X" and "AB", yet append does not keep the order: it becomes row 13,
  // after the twelve sorted ones.
  append_procedure(table, "AAA", 13, error);
  EXPECT_EQ(table.rows().back().procedure_name, "AAA");
  table.fetch(13, error);
  EXPECT_EQ(table.record.procedure_name, "AAA");
}

TEST(FilesTable, SortByLabelKeepsPaddedLabelsInByteOrder) {
  ErrorState error;
  FilesTable table;
  // Pads to 40 characters, the most a label holds. A longer name would make the unsigned
  // subtraction wrap around to a huge count.
  auto label = [](const std::string& name) { return name + std::string(40 - name.size(), ' '); };
  // The key count serves as a row identifier, so the two equal "ORDERS" labels can be followed
  // through the sort.
  const std::vector<std::pair<std::string, int>> appended = {
      {label("ORDERS"), 1}, {label("CUSTOMER"), 2}, {label("ORDERS"), 3},
      {label("cust"), 4},   {label("CUST"), 5},     {label("ORD"), 6},
  };
  for (const auto& [file_label, keys] : appended) {
    table.clear_record();
    table.record.file_label = file_label;
    table.record.key_count = keys;
    table.append(error);
    ASSERT_EQ(error.code, kNoError);
  }
  table.sort_by_name();
  std::vector<std::pair<std::string, int>> rows;
  for (const FileRecord& row : table.rows())
    rows.emplace_back(row.file_label, row.key_count);
  // "CUST" padded has a blank where "CUSTOMER" has "O", so it sorts first.
  const std::vector<std::pair<std::string, int>> expected = {
      {label("CUST"), 5},   {label("CUSTOMER"), 2}, {label("ORD"), 6},
      {label("ORDERS"), 1}, {label("ORDERS"), 3},   {label("cust"), 4},
  };
  EXPECT_EQ(rows, expected);
}

TEST(Table, The65536thAppendFailsWith8AndLeavesTableUnchanged) {
  ErrorState error;
  ModulesTable table;
  // The cast wraps above 32767: 32768 is stored as -32768 and 65535 as -1. The numbers are
  // therefore not ascending throughout, and this table is not fit for the lookup by module number;
  // only positions and the count matter here.
  for (int i = 1; i <= 65535; ++i) {
    table.record.module_number = static_cast<std::int16_t>(i);
    table.append(error);
    ASSERT_EQ(error.code, kNoError) << "row " << i;
  }
  ASSERT_EQ(table.count(), 65535u);
  // Both values differ from those of the last row, which holds -1 and an empty file name, so a
  // failed append that overwrote it would be noticed.
  table.record.module_number = 1;
  table.record.module_file = "ONE TOO MANY";
  table.append(error);
  EXPECT_EQ(error.code, kInsufficientMemory);
  // Again 80 characters: 19 of message and 61 blanks.
  EXPECT_EQ(error.text, std::string("Insufficient Memory") + std::string(61, ' '));
  EXPECT_EQ(table.count(), 65535u);
  EXPECT_EQ(table.rows().back().module_number, static_cast<std::int16_t>(65535));
  EXPECT_EQ(table.rows().back().module_file, "");
}

TEST(Table, ClearRecordZeroesNumbersBlanksFixedTextsEmptiesTerminatedTexts) {
  ProceduresTable procedures;
  // The nested braces are left out, so values are taken in declaration order: the first eight fill
  // the counters and the next three the marks of the figures, then come module number 9, status 10
  // and the name. A field added or moved in either struct shifts them. The row kind is not given
  // and keeps its default.
  procedures.record = ProcedureRecord{1, 2, 3, 4, 5, 6, 7, 8, 'Y', 'N', 'Y', 9, 10, "NAME"};
  procedures.clear_record();
  const ProcedureRecord& p = procedures.record;
  EXPECT_EQ(p.figures.line_count, 0);
  EXPECT_EQ(p.figures.comment_line_count, 0);
  EXPECT_EQ(p.figures.text_length, 0);
  EXPECT_EQ(p.figures.comment_length, 0);
  EXPECT_EQ(p.figures.embedded_block_count, 0);
  EXPECT_EQ(p.figures.file_declaration_count, 0);
  EXPECT_EQ(p.figures.include_count, 0);
  EXPECT_EQ(p.figures.routine_count, 0);
  EXPECT_EQ(p.figures.screen_mark, ' ');
  EXPECT_EQ(p.figures.report_mark, ' ');
  EXPECT_EQ(p.figures.generated_mark, ' ');
  EXPECT_EQ(p.module_number, 0);
  EXPECT_EQ(p.procedure_status, 0);
  EXPECT_EQ(p.procedure_name, "");

  FilesTable files;
  // Six counters, then the driver name, written out at its full width of 16, and the label. Every
  // field starts out different from its cleared value, so one that clear_record missed would fail.
  files.record = FileRecord{1, 2, 3, 4, 5, 6, "TOPSPEED        ", "LABEL"};
  files.clear_record();
  const FileRecord& f = files.record;
  EXPECT_EQ(f.field_count, 0);
  EXPECT_EQ(f.key_count, 0);
  EXPECT_EQ(f.memo_count, 0);
  EXPECT_EQ(f.string_count, 0);
  EXPECT_EQ(f.other_count, 0);
  EXPECT_EQ(f.group_count, 0);
  EXPECT_EQ(f.driver_name, std::string(16, ' '));
  EXPECT_EQ(f.file_label, "");

  ModulesTable modules;
  modules.record = ModuleRecord{3, "UPDATE.CLA"};
  modules.clear_record();
  EXPECT_EQ(modules.record.module_number, 0);
  EXPECT_EQ(modules.record.module_file, "");
}

}  // namespace
}  // namespace quantor
