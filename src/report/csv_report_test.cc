/*
 * Checks the CSV output byte for byte. The first test calls csv_text_field() directly with pairs
 * of input and expected field. The others share a fixture whose SetUp() appends modules,
 * procedures and a file to the run's tables and turns them into a MeasuredApplication, which
 * csv_report() then writes as each of the three tables.
 */
#include "report/csv_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan_fixture.h"
#include "text/text.h"

namespace quantor {
namespace {

TEST(CsvReport, TextFieldsAreGuardedAndQuoted) {
  // The guard goes on before the need for quotes is judged: "\rCR" first gains its "'", then is
  // quoted because it holds a CR. A TAB calls for the guard but not for quotes, and "=" matters
  // only as the first byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PLAIN", "PLAIN"},
      {"", ""},
      {" Main", " Main"},
      {"A,B", "\"A,B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"A\rB", "\"A\rB\""},
      {"A\nB", "\"A\nB\""},
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@CMD", "'@CMD"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"=A,B", "\"'=A,B\""},
      {"A=B", "A=B"},
      {"'QUOTED'", "'QUOTED'"},
      {"CAF\xc9", "CAF\xc3\x89"},  // the Latin-1 byte in UTF-8
  };
  for (const auto& [bytes, field] : cases)
    EXPECT_EQ(csv_text_field(bytes), field) << testing::visible(bytes);
}

class CsvTables : public ::testing::Test {
 protected:
  void SetUp() override {
    RunState& state = fixture_.state;
    // Module 1 is an ordinary source module; module 2 stands for a library, whose procedure is not
    // measured.
    for (std::int16_t number : {1, 2}) {
      state.modules.record.module_number = number;
      state.modules.record.module_file = fixed_text(number == 1 ? "MYAPP.CLA" : "%LIB%", 18);
      state.modules.append(state.error);
    }
    ProcedureRecord& row = state.procedures.record;
    row = ProcedureRecord{};
    // The leading blank must survive into the table: the expected line has ", Main".
    row.procedure_name = " Main";
    row.kind = RowKind::kMain;
    row.module_number = 1;
    row.figures.line_count = 3;
    // 30 comment characters of 90 give the comment_percentage 33 expected below, without decimals.
    row.figures.text_length = 90;
    row.figures.comment_length = 30;
    row.figures.screen_mark = 'Y';
    row.figures.report_mark = row.figures.generated_mark = 'N';
    state.procedures.append(state.error);
    // `row` refers to the table's own record, so it is reset to keep the figures and marks of "
    // Main" out of the second row.
    row = ProcedureRecord{};
    row.procedure_name = "LIBPROC";
    row.module_number = 2;
    row.procedure_status = kStatusLibrary;
    row.figures.line_count = 99;  // never measured: never written
    state.procedures.append(state.error);
    FileRecord& file = state.files.record;
    file.file_label = fixed_text("CUSTOMER", 40);
    file.driver_name = fixed_text("TOPSPEED", 16);
    file.key_count = 2;
    file.field_count = 7;
    state.files.append(state.error);
    // Called only after all the rows have been appended, so that the measurement holds them.
    measured_ = fixture_.report();
    measured_.application_name = "MYAPP";
  }

  testing::ScanFixture fixture_;
  MeasuredApplication measured_;
};

TEST_F(CsvTables, EachTableInReportOrderWithEmptyFieldsForWhatWasNotMeasured) {
  // The 99 in the LIBPROC line is its status, not its line count. After the status text come
  // twelve empty fields: nine figures and three marks.
  EXPECT_EQ(csv_report(measured_, CsvTable::kProcedures),
            "application,name,kind,module_number,module_file,status,status_text,lines,"
            "comment_lines,text_length,comment_length,comment_percentage,embedded_blocks,"
            "file_declarations,includes,routines,screen,report,generated\r\n"
            "MYAPP, Main,main,1,MYAPP.CLA,0,,3,0,90,30,33,0,0,0,0,Y,N,N\r\n"
            "MYAPP,LIBPROC,procedure,2,%LIB%,99,Lib or DLL - not processed,,,,,,,,,,,,\r\n");
  // The last field, external, is empty because this measurement is not a modern one; only then
  // would it be Y or N.
  EXPECT_EQ(csv_report(measured_, CsvTable::kFiles),
            "application,label,driver,keys,memos,fields,strings,others,groups,external\r\n"
            "MYAPP,CUSTOMER,TOPSPEED,2,0,7,0,0,0,\r\n");
  // Module 2 counts one procedure but none measured, and its lines stay 0 despite the 99 set on
  // LIBPROC. Here the unmeasured figures are zeros, not empty fields.
  EXPECT_EQ(csv_report(measured_, CsvTable::kModules),
            "application,module_number,module_file,procedures,measured,lines,comment_lines,"
            "embedded_blocks,routines,screens,reports,generated\r\n"
            "MYAPP,1,MYAPP.CLA,1,1,3,0,0,0,1,0,0\r\n"
            "MYAPP,2,%LIB%,1,0,0,0,0,0,0,0,0\r\n");
}

TEST_F(CsvTables, ARunThatMeasuredNothingHasItsHeaderAlone) {
  for (bool main_file_not_found : {false, true}) {
    // A fresh copy each time round, so that only one of the two flags is false and each is shown
    // to be enough by itself.
    MeasuredApplication nothing = measured_;
    if (main_file_not_found) {
      nothing.main_file_opened = false;
    } else {
      nothing.completed = false;
    }
    for (CsvTable table : {CsvTable::kProcedures, CsvTable::kFiles, CsvTable::kModules}) {
      std::string csv = csv_report(nothing, table);
      // The first line end being also the last two bytes proves that the header is the only line.
      EXPECT_EQ(csv.find("\r\n"), csv.size() - 2) << testing::visible(csv);
      EXPECT_EQ(csv.rfind("application,", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace quantor
