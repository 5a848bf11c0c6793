/*
 * Checks the report's figures on one small run built by hand. The helpers fill a table's record
 * buffer and append it, as the tables expect, and the test then reads the finished measurement.
 * The rows are chosen so that sorting, a repeated module number, an unmeasured row, a generated
 * row and the scaling by files each change some expected number.
 */
#include "model/report_figures.h"

#include <gtest/gtest.h>

#include <string>

#include "scan_fixture.h"
#include "text/text.h"

namespace quantor {
namespace {

void add_module(RunState& state, std::int16_t number, const std::string& file) {
  state.modules.record.module_number = number;
  // Padded to the fixed width of 18, so the later comparison with "UPD.CLA" also shows that the
  // blanks were trimmed.
  state.modules.record.module_file = fixed_text(file, 18);
  state.modules.append(state.error);
}

// `marks` holds three characters in the order screen, report, generated: "NYY" is a generated
// report without a screen. Comment lines are a tenth of `lines`, so 40 lines give 4.
void add_row(RunState& state, const std::string& name, std::int16_t module, std::int16_t status,
             std::int32_t lines, const char* marks) {
  ProcedureRecord& row = state.procedures.record;
  row = ProcedureRecord{};
  row.procedure_name = name;
  row.module_number = module;
  row.procedure_status = status;
  row.figures.line_count = lines;
  row.figures.comment_line_count = lines / 10;
  row.figures.embedded_block_count = 1;
  row.figures.routine_count = 2;
  row.figures.screen_mark = marks[0];
  row.figures.report_mark = marks[1];
  row.figures.generated_mark = marks[2];
  state.procedures.append(state.error);
}

TEST(ReportFigures, RowsSortedModulesSummedAndTheEffortRaisedOnce) {
  testing::ScanFixture f;
  RunState& state = f.state;
  add_module(state, 1, "MYAPP.CLA");
  add_module(state, 2, "UPD.CLA");
  add_module(state, 2, "SHADOWED.CLA");  // a second row of a number: the first counts
  add_module(state, 3, "EMPTY.CLA");
  add_row(state, "ZETA", 2, kStatusScanned, 40, "YNN");
  add_row(state, "ALPHA", 2, kStatusScanned, 20, "NYY");
  // Counts as a listed row and as a row of module 2, but its 500 lines and two marks must appear
  // in no sum.
  add_row(state, "LOST", 2, kFileNotFound, 500, "YYN");
  add_row(state, " Main", 1, kStatusScanned, 10, "NNN");
  for (int i = 0; i < 12; ++i) {  // 12 files: the points are scaled
    state.files.clear_record();
    // The labels run from F20 down to F9. Sorted as text, F10 comes first and F9 last.
    state.files.record.file_label = "F" + std::to_string(20 - i);
    state.files.record.field_count = 1;
    state.files.append(state.error);
  }
  MeasuredApplication m = f.report();

  ASSERT_EQ(m.procedures.size(), 4u);
  EXPECT_EQ(m.procedures[0].procedure_name, " Main");
  EXPECT_EQ(m.procedures[1].procedure_name, "ALPHA");
  EXPECT_EQ(m.procedures[3].procedure_name, "ZETA");
  EXPECT_EQ(m.files.front().file_label, "F10");
  EXPECT_EQ(state.procedures.count(), 0u);  // the rows moved into the value

  EXPECT_EQ(m.procedure_totals.procedures, 4);
  // 40 + 20 + 10, without the 500 lines of the row that was not found.
  EXPECT_EQ(m.procedure_totals.line_count, 70);
  EXPECT_EQ(m.procedure_totals.screens, 1);
  EXPECT_EQ(m.procedure_totals.reports, 1);
  EXPECT_EQ(m.procedure_totals.generated, 1);
  EXPECT_EQ(m.file_totals.files, 12);
  EXPECT_EQ(m.file_totals.field_count, 12);

  // Four module rows make three entries, since the second row of number 2 is dropped.
  ASSERT_EQ(m.modules.size(), 3u);
  const ModuleFigures& upd = m.modules[1];
  EXPECT_EQ(upd.module_file, "UPD.CLA");
  EXPECT_EQ(upd.procedures, 3);
  EXPECT_EQ(upd.measured, 2);
  EXPECT_EQ(upd.counters.line_count, 60);
  EXPECT_EQ(upd.counters.comment_line_count, 6);
  EXPECT_EQ(upd.counters.embedded_block_count, 2);
  EXPECT_EQ(upd.counters.routine_count, 4);
  EXPECT_EQ(upd.screens, 1);
  EXPECT_EQ(upd.reports, 1);
  EXPECT_EQ(upd.generated, 1);
  // A module without procedures keeps its entry, with zero figures.
  EXPECT_EQ(m.modules[2].procedures, 0);
  EXPECT_EQ(*m.module_file(2), "UPD.CLA");
  EXPECT_EQ(m.module_file(4), nullptr);

  // A screen and a report (50 each), the lines of the rows not generated
  // (10 + 40) * 2, and 4 listed rows * 7; then (12 / 10) ^ 1.3.
  EXPECT_EQ(m.effort_parts.listed_procedures.count, 4);
  // ZETA's 40 lines and the main row's 10; ALPHA's 20 are left out because it is generated.
  EXPECT_EQ(m.effort_parts.lines_not_generated.count, 50);
  EXPECT_EQ(m.points_before_scaling, 50 + 50 + 100 + 28);
  EXPECT_EQ(m.effort_parts.points(), m.points_before_scaling);
  EXPECT_EQ(m.points_after_scaling, 288);  // 228 * 1.2671 truncated
  EXPECT_DOUBLE_EQ(m.programming_hours, 288 / 80.0);
}

}  // namespace
}  // namespace quantor
