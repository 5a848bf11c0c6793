// The document reader: what it takes from a document, and every kind of
// input that it refuses, each with its one line.
#include "compare/document_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantor::testing {
namespace {

// A document as a run with --json writes it, with one procedure row and one
// file row; `row` and `tail` replace parts of it.
std::string document(const std::string& row = "", const std::string& tail = "") {
  std::string procedure = row.empty() ? R"({"name": " Main", "kind": "main", "module_number": 1,
        "module_file": "A.CLA", "status": 0, "status_text": null, "lines": 14,
        "comment_lines": 1, "text_length": 424, "comment_length": 101,
        "comment_percentage": 23, "embedded_blocks": 0, "file_declarations": 0,
        "includes": 0, "routines": 0, "screen": false, "report": false, "generated": false})"
                                      : row;
  return R"({"program": "quantor", "version": "1.0.0", "mode": "classic",
    "application": "A.CLA", "completed": true, "exit_status": 0, "fatal_message": null,
    "procedures": [)" +
         procedure + R"(],
    "procedure_totals": {"procedures": 1, "lines": 14, "comment_lines": 1, "text_length": 424,
      "comment_length": 101, "comment_percentage": 23, "embedded_blocks": 0,
      "file_declarations": 0, "includes": 0, "routines": 0, "screens": 0, "reports": 0,
      "generated": 0},
    "files": [{"label": "CUSTOMER", "driver": "CLARION", "keys": 2, "memos": 0, "fields": 8,
      "strings": 5, "others": 3, "groups": 1}],
    "file_totals": {"files": 1, "keys": 2, "memos": 0, "fields": 8, "strings": 5, "others": 3,
      "groups": 1},
    "effort_points": {"before_scaling": 35, "after_scaling": 35},
    "programming_hours": 0.4375, "elapsed_seconds": 0, "messages": [])" +
         tail + "}";
}

// The procedure row of document() with `member`'s value replaced by `value`
// (or the member left out when `value` is empty).
std::string row_with(const std::string& member, const std::string& value) {
  std::string row = R"({"name": "P1", "kind": "procedure", "module_file": "A.CLA",
    "status": 0, "lines": 5, "comment_lines": 0, "comment_percentage": 15,
    "embedded_blocks": 0, "file_declarations": 0, "includes": 0, "routines": 0,
    "screen": true, "report": false, "generated": false})";
  std::string key = "\"" + member + "\": ";
  std::size_t at = row.find(key);
  std::size_t end = row.find_first_of(",}", at);
  if (value.empty()) return row.erase(at, end - at + (row[end] == ',' ? 1 : 0));
  return row.replace(at + key.size(), end - at - key.size(), value);
}

TEST(DocumentReader, ReadsWhatTheComparisonNeeds) {
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(document(), m, fault)) << fault;
  EXPECT_EQ(m.version, "1.0.0");
  EXPECT_EQ(m.mode, "classic");
  EXPECT_EQ(m.application, "A.CLA");
  ASSERT_EQ(m.procedures.size(), 1u);
  EXPECT_EQ(m.procedures[0].name, " Main");
  EXPECT_EQ(m.procedures[0].lines, 14);
  EXPECT_EQ(m.procedures[0].screen, false);
  ASSERT_EQ(m.files.size(), 1u);
  EXPECT_EQ(m.files[0].keys, 2);
  EXPECT_EQ(m.totals.lines, 14);
  EXPECT_EQ(m.totals.measured_procedures, 1);
  EXPECT_EQ(m.totals.files, 1);
  EXPECT_EQ(m.totals.fields, 8);
  EXPECT_EQ(m.totals.effort_points, 35);
  EXPECT_EQ(m.totals.programming_hours, 0.4375);
  // The row exactly as the document holds it, compact.
  EXPECT_EQ(m.files[0].as_written,
            R"({"label":"CUSTOMER","driver":"CLARION","keys":2,"memos":0,"fields":8,)"
            R"("strings":5,"others":3,"groups":1})");
}

TEST(DocumentReader, TakesLatin1CharactersAsBytesAndKeepsUnknownMembers) {
  Measurement m;
  std::string fault;
  std::string row = row_with("name", "\"CAF\xc3\x89\"");
  row.insert(row.size() - 1, R"(, "later": {"a": [1.50, "\u00e9", null]})");
  ASSERT_TRUE(read_measurement(document(row, R"(, "added_later": [{"x": 1}])"), m, fault)) << fault;
  EXPECT_EQ(m.procedures[0].name, "CAF\xc9");
  EXPECT_NE(m.procedures[0].as_written.find("\"later\":{\"a\":[1.50,\"\xc3\xa9\",null]}"),
            std::string::npos)
      << m.procedures[0].as_written;
}

TEST(DocumentReader, RowsWithoutKindAndNotMeasuredRowsWithNulls) {
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(document(row_with("kind", "")), m, fault)) << fault;
  EXPECT_FALSE(m.procedures[0].kind);
  std::string not_measured = R"({"name": "DOSVERSION", "module_file": "%CLAPFX%CLA",
    "status": 97, "lines": null, "comment_lines": null, "comment_percentage": null,
    "embedded_blocks": null, "file_declarations": null, "includes": null, "routines": null,
    "screen": null, "report": null, "generated": null})";
  ASSERT_TRUE(read_measurement(document(not_measured), m, fault)) << fault;
  EXPECT_FALSE(m.procedures[0].lines);
  EXPECT_EQ(m.totals.measured_procedures, 0);
}

TEST(DocumentReader, ARunThatDidNotCompleteHasNoTables) {
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(R"({"program": "quantor", "version": "1.0.0", "mode": "classic",
      "application": null, "completed": false, "procedures": null, "procedure_totals": null,
      "files": null, "file_totals": null, "effort_points": null, "programming_hours": null,
      "messages": ["Error - missing file name."]})",
                               m, fault))
      << fault;
  EXPECT_FALSE(m.completed);
  EXPECT_FALSE(m.application);
  EXPECT_TRUE(m.procedures.empty());
  EXPECT_EQ(m.totals.lines, 0);
}

TEST(DocumentReader, RefusesWhatIsNoDocumentOfQuantor) {
  struct Case {
    std::string bytes;
    std::string fault;
  };
  std::string deep = std::string(200, '[') + std::string(200, ']');
  std::string row_nested =
      row_with("lines", "5, \"later\": " + std::string(70, '[') + std::string(70, ']'));
  const std::vector<Case> cases = {
      {"", "not JSON: unexpected end of input; expected '[', '{', or a literal at byte offset 0"},
      {"{\"program\": x}", "not JSON: invalid literal at byte offset 12"},
      {document() + " x", "not JSON: invalid literal at byte offset"},
      {"{\"program\": \"a\xff\"}",
       "not JSON: invalid string: ill-formed UTF-8 byte at byte offset"},
      {std::string("{\"program\": \"a\0\"}", 17), "not JSON: invalid string: control character"},
      {std::string("{\"program\"\0", 11), "not JSON"},
      {"[1]", "the document is not a JSON object"},
      {"{\"program\": 1e400}", "not JSON: a number too large at byte offset"},
      {deep, "the document is not a JSON object"},
      {"{\"x\":" + deep + "}", "nested more than 64 levels deep"},
      {document(row_nested), "nested more than 64 levels deep"},
      {R"({"program": "other"})", "member program is not \"quantor\""},
      {R"({"program": "quantor"})", "member version is missing"},
      {document(row_with("lines", "")), "member procedures[0].lines is missing"},
      {document(row_with("lines", "\"5\"")), "member procedures[0].lines is not an integer"},
      {document(row_with("lines", "5.0")), "member procedures[0].lines is not an integer"},
      {document(row_with("lines", "null")), "member procedures[0].lines is not an integer"},
      {document(row_with("lines", "2147483648")), "member procedures[0].lines is out of range"},
      {document(row_with("lines", "-2147483649")), "member procedures[0].lines is out of range"},
      {document(row_with("lines", "123456789012345678901234567890")),
       "member procedures[0].lines is not an integer"},
      {document(row_with("screen", "1")), "member procedures[0].screen is not true, false"},
      {document(row_with("name", "\"A\\u0000B\"")), "member procedures[0].name holds U+0000"},
      {document(row_with("name", "\"\\u0100\"")),
       "member procedures[0].name holds a character beyond U+00FF"},
      {document(row_with("kind", "[]")), "member procedures[0].kind is not a text"},
      {document(row_with("status", "0, \"status\": 0")),
       "member procedures[0].status is written twice"},
      {document("1"), "member procedures[0] is not an object"},
      {document(R"({"name": " Main"})"), "member procedures[0].module_file is missing"},
      {document("", R"(, "programming_hours": 1)"), "member programming_hours is written twice"},
      {R"({"program": "quantor", "version": "1", "mode": "classic", "application": "A",
          "completed": true})",
       "member procedures is missing"},
      {R"({"program": "quantor", "version": "1", "mode": "classic", "application": "A",
          "completed": true, "procedures": null})",
       "member procedures is null in a completed run"},
      {R"({"program": "quantor", "version": "1", "mode": "classic", "application": "A",
          "completed": true, "procedures": {}})",
       "member procedures is not an array"},
      {R"({"program": "quantor", "version": "1", "mode": "classic", "application": "A",
          "completed": true, "procedure_totals": {"lines": 1}})",
       "member procedure_totals.procedures is missing"},
      {R"({"program": "quantor", "programming_hours": 1e300})",
       "member programming_hours is out of range"},
  };
  for (const Case& c : cases) {
    Measurement m;
    std::string fault;
    EXPECT_FALSE(read_measurement(c.bytes, m, fault)) << c.bytes;
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << "fault: " << fault << "\nexpected: " << c.fault;
    EXPECT_TRUE(m.procedures.empty());
  }
}

// A MAP may name a procedure twice and two procedures may declare FILEs of
// one label: the document lists each row, and the reader keeps them all.
TEST(DocumentReader, KeepsRowsOfOneNameInDocumentOrder) {
  std::string bytes = document(row_with("lines", "7") + ", " + row_with("name", "\"A\"") + ", " +
                               row_with("lines", "9"));
  std::string file = R"({"label": "CUSTOMER", "driver": "ASCII", "keys": 0, "memos": 0,
    "fields": 1, "strings": 1, "others": 0, "groups": 0})";
  bytes.insert(bytes.find("\"files\": [") + 10, file + ",");
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(bytes, m, fault)) << fault;
  ASSERT_EQ(m.procedures.size(), 3u);
  EXPECT_EQ(m.procedures[0].name, "A");
  EXPECT_EQ(m.procedures[1].lines, 7);
  EXPECT_EQ(m.procedures[2].lines, 9);
  ASSERT_EQ(m.files.size(), 2u);
  EXPECT_EQ(m.files[0].driver, "ASCII");
  EXPECT_EQ(m.files[1].driver, "CLARION");
}

}  // namespace
}  // namespace quantor::testing
