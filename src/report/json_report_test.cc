// The JSON document of a measurement.
#include "report/json_report.h"

#include <gtest/gtest.h>

#include <string>

#include "scan_fixture.h"
#include "text/console.h"
#include "text/memory_platform.h"
#include "text/text.h"

namespace quantor::testing {
namespace {

// Builds a scan state by hand, has the fixture turn it into a measurement, and leaves that in
// measured_ for the tests to adjust. The four procedures cover a measured row, an unreadable
// module, a library import and a generated main row; they are added out of name order, while the
// document is expected to list them by name.
class JsonReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add_module(1, fixed_text("MYAPP.CLA", 18));
    add_module(2, fixed_text("UPDATE.CLA", 18));
    add_module(3, "%LIB%");

    // 1 of 9 lines is a comment, but 50 of 300 characters are, and the expected percentage is 16:
    // it comes from the lengths, with the fraction of 16.67 dropped.
    ProcedureRecord updcust = measured("UPDCUST", 2);
    updcust.figures.line_count = 9;
    updcust.figures.comment_line_count = 1;
    updcust.figures.text_length = 300;
    updcust.figures.comment_length = 50;
    updcust.figures.file_declaration_count = 1;
    updcust.figures.routine_count = 2;
    updcust.figures.screen_mark = 'Y';
    add_procedure(updcust);
    // Built without measured(), as its marks and figures do not matter: a status other than
    // scanned makes them null in the document.
    ProcedureRecord updord;
    updord.procedure_name = "UPDORD";
    updord.module_number = 2;
    updord.procedure_status = kAccessDenied;  // the module file could not be read
    add_procedure(updord);
    ProcedureRecord library;
    // The byte C9 must come out as the two UTF-8 bytes C3 89.
    library.procedure_name = "CAF\xc9";  // a Latin-1 name
    library.module_number = 3;
    // This status has a text of its own in status_text, while kAccessDenied above falls to the
    // default case and yields "Unknown error 5".
    library.procedure_status = kStatusLibrary;
    add_procedure(library);
    // The leading blank belongs to the name: it puts the row first in the report, though it was
    // added last, and it must survive the trimming.
    ProcedureRecord main_row = measured(" Main", 1);
    main_row.kind = RowKind::kMain;
    main_row.figures.line_count = 2;
    main_row.figures.text_length = 10;
    // Keeps these 2 lines out of the effort's lines that are not generated, which leaves the 9 of
    // UPDCUST; the procedure totals still count 11.
    main_row.figures.generated_mark = 'Y';
    add_procedure(main_row);

    add_file("ORDERS", "ASCII", 1, 0, 3);
    add_file("CUSTOMER", "TOPSPEED", 2, 1, 5);

    // The rows must be in the state by now, as the report is made from it here; the members set
    // below are put on the result.
    measured_ = fixture_.report();
    // The tests start from a stopped run; one that wants the report's members sets this to true.
    measured_.completed = false;
    measured_.messages = {"UPDATE.CLA        :open=Access Denied",
                          "include not found = NOFIL\xc9.INC"};
    measured_.application = "MYAPP.CLA";
  }

  // A row that counts as measured: the status keeps its default, which the document shows as 0,
  // and the marks are set to N because a mark that is neither Y nor N would come out as null.
  // Figures the caller does not set are expected as 0.
  static ProcedureRecord measured(const std::string& name, std::int16_t module) {
    ProcedureRecord row;
    row.procedure_name = name;
    row.module_number = module;
    row.figures.screen_mark = 'N';
    row.figures.report_mark = 'N';
    row.figures.generated_mark = 'N';
    return row;
  }

  // The table takes rows through its `record` buffer: fill the buffer, then append stores it as a
  // row. The two helpers below work the same way.
  void add_module(std::int16_t number, const std::string& file) {
    fixture_.state.modules.record.module_number = number;
    fixture_.state.modules.record.module_file = file;
    fixture_.state.modules.append(fixture_.state.error);
  }

  void add_procedure(const ProcedureRecord& row) {
    fixture_.state.procedures.record = row;
    fixture_.state.procedures.append(fixture_.state.error);
  }

  // The label kept with its blank padding, the driver as a fixed text of 16.
  void add_file(const std::string& label, const std::string& driver, std::int32_t keys,
                std::int32_t memos, std::int32_t fields) {
    FileRecord& row = fixture_.state.files.record;
    // Clears what the previous file left in the shared buffer, so members not set here are back at
    // their defaults.
    row = FileRecord{};
    row.file_label = fixed_text(label, 40);
    row.driver_name = fixed_text(driver, 16);
    row.key_count = keys;
    row.memo_count = memos;
    row.field_count = fields;
    // One field is of another type and the rest are strings, so the two counts add up to the
    // fields: 5 = 4 + 1.
    row.string_count = fields - 1;
    row.other_count = 1;
    fixture_.state.files.append(fixture_.state.error);
  }

  ScanFixture fixture_;
  MeasuredApplication measured_;
};

TEST_F(JsonReportTest, ACompletedRunCarriesTheReportsFiguresInReportOrder) {
  measured_.completed = true;
  measured_.main_file_opened = true;
  measured_.elapsed_hundredths = 6530;
  // 50 for the screen, 2 x 9 lines of the one procedure that is not
  // generated, 7 for each of the 4 listed procedures; 2 files: no scaling.
  ASSERT_EQ(measured_.points_before_scaling, 96);
  ASSERT_EQ(measured_.points_after_scaling, 96);

  // Compares the whole text, so member order, indentation and the final line end count too. The
  // raw string is broken off for the version macro and for the UTF-8 bytes, as it would keep \xc3
  // as four plain characters; adjacent literals are joined again.
  EXPECT_EQ(json_report(measured_), R"({
  "program": "quantor",
  "version": ")" QUANTOR_VERSION R"(",
  "mode": "classic",
  "application": "MYAPP.CLA",
  "completed": true,
  "exit_status": 0,
  "fatal_message": null,
  "procedures": [
    {
      "name": " Main",
      "kind": "main",
      "module_number": 1,
      "module_file": "MYAPP.CLA",
      "status": 0,
      "status_text": null,
      "lines": 2,
      "comment_lines": 0,
      "text_length": 10,
      "comment_length": 0,
      "comment_percentage": 0,
      "embedded_blocks": 0,
      "file_declarations": 0,
      "includes": 0,
      "routines": 0,
      "screen": false,
      "report": false,
      "generated": true
    },
    {
      "name": "CAF)"
                                    "\xc3\x89"
                                    R"(",
      "kind": "procedure",
      "module_number": 3,
      "module_file": "%LIB%",
      "status": 99,
      "status_text": "Lib or DLL - not processed",
      "lines": null,
      "comment_lines": null,
      "text_length": null,
      "comment_length": null,
      "comment_percentage": null,
      "embedded_blocks": null,
      "file_declarations": null,
      "includes": null,
      "routines": null,
      "screen": null,
      "report": null,
      "generated": null
    },
    {
      "name": "UPDCUST",
      "kind": "procedure",
      "module_number": 2,
      "module_file": "UPDATE.CLA",
      "status": 0,
      "status_text": null,
      "lines": 9,
      "comment_lines": 1,
      "text_length": 300,
      "comment_length": 50,
      "comment_percentage": 16,
      "embedded_blocks": 0,
      "file_declarations": 1,
      "includes": 0,
      "routines": 2,
      "screen": true,
      "report": false,
      "generated": false
    },
    {
      "name": "UPDORD",
      "kind": "procedure",
      "module_number": 2,
      "module_file": "UPDATE.CLA",
      "status": 5,
      "status_text": "Unknown error 5",
      "lines": null,
      "comment_lines": null,
      "text_length": null,
      "comment_length": null,
      "comment_percentage": null,
      "embedded_blocks": null,
      "file_declarations": null,
      "includes": null,
      "routines": null,
      "screen": null,
      "report": null,
      "generated": null
    }
  ],
  "procedure_totals": {
    "procedures": 4,
    "lines": 11,
    "comment_lines": 1,
    "text_length": 310,
    "comment_length": 50,
    "comment_percentage": 16,
    "embedded_blocks": 0,
    "file_declarations": 1,
    "includes": 0,
    "routines": 2,
    "screens": 1,
    "reports": 0,
    "generated": 1
  },
  "files": [
    {
      "label": "CUSTOMER",
      "driver": "TOPSPEED",
      "keys": 2,
      "memos": 1,
      "fields": 5,
      "strings": 4,
      "others": 1,
      "groups": 0
    },
    {
      "label": "ORDERS",
      "driver": "ASCII",
      "keys": 1,
      "memos": 0,
      "fields": 3,
      "strings": 2,
      "others": 1,
      "groups": 0
    }
  ],
  "file_totals": {
    "files": 2,
    "keys": 3,
    "memos": 1,
    "fields": 8,
    "strings": 6,
    "others": 2,
    "groups": 0
  },
  "effort_points": {
    "before_scaling": 96,
    "after_scaling": 96
  },
  "effort_breakdown": {
    "lines_not_generated": {
      "count": 9,
      "weight": 2,
      "points": 18
    },
    "listed_procedures": {
      "count": 4,
      "weight": 7,
      "points": 28
    },
    "screens": {
      "count": 1,
      "weight": 50,
      "points": 50
    },
    "reports": {
      "count": 0,
      "weight": 50,
      "points": 0
    },
    "includes": {
      "count": 0,
      "weight": 7,
      "points": 0
    },
    "short_embedded_blocks": {
      "count": 0,
      "lines": 0,
      "weight": 1,
      "points": 0
    },
    "long_embedded_blocks": {
      "count": 0,
      "lines": 0,
      "weight": 2,
      "points": 0
    },
    "files_scaling": {
      "files": 2,
      "distinct_labels": 2,
      "factor": 1,
      "points_before": 96,
      "points_after": 96
    }
  },
  "programming_hours": 1.2,
  "elapsed_seconds": 65.3,
  "messages": [
    "UPDATE.CLA        :open=Access Denied",
    "include not found = NOFIL)"
                                    "\xc3\x89"
                                    R"(.INC"
  ]
}
)");
}

// A label met again, in another case or padding, is one label.
TEST_F(JsonReportTest, TheFilesScalingCountsEachLabelOnce) {
  measured_.completed = true;
  // Five rows result, but just two labels: "customer" and the padded "CUSTOMER" match one existing
  // row, "ORDERS" the other. The stored total of files is not touched, hence "files": 2 below.
  for (const char* label : {"customer", "CUSTOMER  ", "ORDERS"}) {
    // A copy, not a reference: push_back may move the vector's elements.
    FileRecord again = measured_.files.front();
    again.file_label = fixed_text(label, 40);
    measured_.files.push_back(again);
  }
  // The member that follows ties the match to the scaling object; "file_totals" also has "files":
  // 2, but with "keys" after it.
  EXPECT_NE(json_report(measured_).find("\"files\": 2,\n      \"distinct_labels\": 2,\n"),
            std::string::npos);
}

// measured_ still holds its rows here, so the nulls come from `completed` being false and not from
// empty data.
TEST_F(JsonReportTest, AStoppedRunHasNoReportButItsMessages) {
  measured_.messages.push_back("Fatal error");
  measured_.exit_status = 6;
  measured_.fatal_message = "include not found = NOFIL\xc9.INC";
  std::string document = json_report(measured_);
  for (const char* member :
       {"\"procedures\": null", "\"procedure_totals\": null", "\"files\": null",
        "\"file_totals\": null", "\"effort_points\": null", "\"effort_breakdown\": null",
        "\"programming_hours\": null", "\"elapsed_seconds\": null", "\"completed\": false",
        "\"exit_status\": 6"}) {
    EXPECT_NE(document.find(member), std::string::npos) << member;
  }
  EXPECT_NE(document.find("\"fatal_message\": \"include not found = NOFIL\xc3\x89.INC\""),
            std::string::npos);
  // Matches through the closing bracket, so the added message must come last, right after the ones
  // already there.
  EXPECT_NE(document.find("    \"include not found = NOFIL\xc3\x89.INC\",\n"
                          "    \"Fatal error\"\n"
                          "  ]\n"),
            std::string::npos);
}

TEST_F(JsonReportTest, ARunWithoutAFileNameHasNoApplication) {
  // Default-built, so neither the application nor the fatal message has a value, and the run
  // counts as not completed.
  MeasuredApplication refused;
  refused.exit_status = 2;
  std::string document = json_report(refused);
  EXPECT_NE(document.find("\"application\": null,"), std::string::npos);
  EXPECT_NE(document.find("\"fatal_message\": null,"), std::string::npos);
  EXPECT_NE(document.find("\"procedures\": null,"), std::string::npos);
}

}  // namespace
}  // namespace quantor::testing
