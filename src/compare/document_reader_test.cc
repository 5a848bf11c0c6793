// The document reader: what it takes from a document, and every kind of
// input that it refuses, each with its one line.
#include "compare/document_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "compare/row_recording.h"
#include "text/json_writer.h"

namespace quantor::testing {
namespace {

// A document as a run with --json writes it, with one procedure row and one
// file row; `row` and `tail` replace parts of it.
std::string document(const std::string& row = "", const std::string& tail = "") {
  // The row also carries members that kRowMembers does not list (module_number, text_length,
  // comment_length), so every test that uses it also checks that unknown members are passed over.
  // The name begins with a blank on purpose.
  std::string procedure = row.empty() ? R"({"name": " Main", "kind": "main", "module_number": 1,
        "module_file": "A.CLA", "status": 0, "status_text": null, "lines": 14,
        "comment_lines": 1, "text_length": 424, "comment_length": 101,
        "comment_percentage": 23, "embedded_blocks": 0, "file_declarations": 0,
        "includes": 0, "routines": 0, "screen": false, "report": false, "generated": false})"
                                      : row;
  // `tail` lands right after the last member and before the closing brace, so a tail that adds a
  // member has to begin with a comma. The hours are the 35 points divided by 80, which is 0.4375.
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
  // The opening quote belongs to the key, so that a search for lines does not stop at
  // comment_lines. The member must be one that the row below holds, written with one blank after
  // the colon.
  std::string key = "\"" + member + "\": ";
  std::size_t at = row.find(key);
  // The old value ends at the next comma or brace, which is enough because the values in this row
  // are plain scalars and texts without either.
  std::size_t end = row.find_first_of(",}", at);
  // The comma after the value goes with the member: leaving out lines removes `"lines": 5,` and
  // its neighbours stay one comma apart. A closing brace is left standing.
  if (value.empty()) return row.erase(at, end - at + (row[end] == ',' ? 1 : 0));
  // `value` is pasted in unchecked, so it can bring further members along: `0, "status": 0` writes
  // the status twice, and `5, "later": ...` adds a member that the reader does not know.
  return row.replace(at + key.size(), end - at - key.size(), value);
}

// The tail of a document: its effort_breakdown, with `part` replaced by
// `with` when given.
std::string breakdown(const std::string& part = "", const std::string& with = "") {
  // The text begins with a comma so that it can serve as the tail of document(). The count, weight
  // and lines members are not among those that the comparison reads. The parts' points add up to
  // points_before: 10 + 7 + 50 = 67.
  std::string text = R"(, "effort_breakdown": {
    "lines_not_generated": {"count": 5, "weight": 2, "points": 10},
    "listed_procedures": {"count": 1, "weight": 7, "points": 7},
    "screens": {"count": 1, "weight": 50, "points": 50}, "reports": {"count": 0, "points": 0},
    "includes": {"count": 0, "points": 0}, "short_embedded_blocks": {"points": 0},
    "long_embedded_blocks": {"count": 0, "lines": 0, "weight": 2, "points": 0},
    "files_scaling": {"files": 11, "factor": 1.1318, "points_before": 67, "points_after": 75}})";
  // Only the first match is replaced, so the choice of `part` decides which object changes:
  // `"points": 7` hits listed_procedures, and `{"count": 0, "points": 0}` hits reports rather than
  // includes. A `part` that does not occur makes replace throw.
  if (!part.empty()) text.replace(text.find(part), part.size(), with);
  return text;
}

TEST(DocumentReader, ReadsWhatTheComparisonNeeds) {
  Measurement m;
  std::string fault;
  // An assertion that stops the test, since the lines below index into rows that a failed reading
  // would not have.
  ASSERT_TRUE(read_measurement(document(), m, fault)) << fault;
  EXPECT_EQ(m.version, "1.0.0");
  EXPECT_EQ(m.mode, "classic");
  EXPECT_EQ(m.application, "A.CLA");
  ASSERT_EQ(m.procedures.size(), 1u);
  // The blank before the name must survive, as names are kept and sorted by their exact bytes.
  EXPECT_EQ(m.procedures[0].name, " Main");
  EXPECT_EQ(m.procedures[0].lines, 14);
  EXPECT_EQ(m.procedures[0].screen, false);
  ASSERT_EQ(m.files.size(), 1u);
  EXPECT_EQ(m.files[0].keys, 2);
  EXPECT_EQ(m.totals.lines, 14);
  // No member of the document gives this figure: the reader counts the rows that are measured once
  // the whole document is read.
  EXPECT_EQ(m.totals.measured_procedures, 1);
  EXPECT_EQ(m.totals.files, 1);
  EXPECT_EQ(m.totals.fields, 8);
  EXPECT_EQ(m.totals.effort_points, 35);
  // Exact equality is sound here: 0.4375 is 7/16, which a double holds without rounding.
  EXPECT_EQ(m.totals.programming_hours, 0.4375);
  // The row exactly as the document holds it: its text in the document, and
  // compact as the reference reading records it.
  EXPECT_EQ(m.files[0].as_written,
            R"({"label": "CUSTOMER", "driver": "CLARION", "keys": 2, "memos": 0, "fields": 8,
      "strings": 5, "others": 3, "groups": 1})");
  // The same measurement is filled again without being cleared, because each reading starts by
  // emptying it.
  ASSERT_TRUE(read_measurement_by_reference(document(), m, fault)) << fault;
  EXPECT_EQ(m.files[0].as_written,
            R"({"label":"CUSTOMER","driver":"CLARION","keys":2,"memos":0,"fields":8,)"
            R"("strings":5,"others":3,"groups":1})");
}

// A row as the JSON comparison writes it.
std::string replayed(std::string_view as_written) {
  // The two readings keep different text for one row: the quick one the document's own spacing and
  // escapes, the reference one compact JSON. Writing either through the same JsonWriter gives a
  // common form in which they can be compared.
  JsonWriter json;
  replay_row(json, as_written);
  return json.text();
}

TEST(DocumentReader, TakesLatin1CharactersAsBytesAndKeepsUnknownMembers) {
  Measurement m;
  std::string fault;
  // C3 89 is the UTF-8 form of U+00C9, so the name is expected to end in the single byte C9.
  std::string row = row_with("name", "\"CAF\xc3\x89\"");
  // Inserted just before the row's closing brace. The 1.50 shows whether a real keeps its written
  // digits, since going through a double would give 1.5, and the escape shows which reading
  // resolves it.
  row.insert(row.size() - 1, R"(, "later": {"a": [1.50, "\u00e9", null]})");
  // Here an unknown member stands in the document object too, holding an array of objects, so
  // whole containers have to be skipped there.
  ASSERT_TRUE(read_measurement(document(row, R"(, "added_later": [{"x": 1}])"), m, fault)) << fault;
  EXPECT_EQ(m.procedures[0].name, "CAF\xc9");
  EXPECT_NE(m.procedures[0].as_written.find(R"("later": {"a": [1.50, "\u00e9", null]})"),
            std::string::npos)
      << m.procedures[0].as_written;
  Measurement reference;
  ASSERT_TRUE(read_measurement_by_reference(document(row), reference, fault)) << fault;
  // The reference reading records the parsed values: the blanks are gone and the escape has become
  // the bytes C3 A9, but 1.50 keeps its last zero.
  EXPECT_NE(reference.procedures[0].as_written.find("\"later\":{\"a\":[1.50,\"\xc3\xa9\",null]}"),
            std::string::npos)
      << reference.procedures[0].as_written;
  // Either way, the comparison writes the row alike.
  std::string written = replayed(m.procedures[0].as_written);
  EXPECT_EQ(written, replayed(reference.procedures[0].as_written));
  EXPECT_NE(
      written.find("\"later\": {\n    \"a\": [\n      1.50,\n      \"\xc3\xa9\",\n      null"),
      std::string::npos)
      << written;
}

TEST(DocumentReader, RowsWithoutKindAndNotMeasuredRowsWithNulls) {
  Measurement m;
  std::string fault;
  // An empty value makes row_with leave the member out. A missing kind is taken and gives an empty
  // optional, not an empty text.
  ASSERT_TRUE(read_measurement(document(row_with("kind", "")), m, fault)) << fault;
  EXPECT_FALSE(m.procedures[0].kind);
  // With status 97 the figures and marks may all be null. Under status 0 a null is refused, as the
  // case with null lines in RefusesWhatIsNoDocumentOfQuantor shows.
  std::string not_measured = R"({"name": "DOSVERSION", "module_file": "%CLAPFX%CLA",
    "status": 97, "lines": null, "comment_lines": null, "comment_percentage": null,
    "embedded_blocks": null, "file_declarations": null, "includes": null, "routines": null,
    "screen": null, "report": null, "generated": null})";
  ASSERT_TRUE(read_measurement(document(not_measured), m, fault)) << fault;
  EXPECT_FALSE(m.procedures[0].lines);
  EXPECT_EQ(m.totals.measured_procedures, 0);
}

// A Windows-era files row tells whether its FILE is EXTERNAL; the comparison
// reads it over (it compares documents of every version alike), and so a
// row with it is the same as the row without it.
TEST(DocumentReader, AFilesRowWithExternalIsTheSameAsOneWithout) {
  const std::string without = document();
  // The second document is made by editing the first, so that the two differ in nothing but the
  // added member.
  std::string with = without;
  const std::string groups = "\"groups\": 1}]";
  // The bracket in the searched text matters: file_totals also ends in `"groups": 1}`, but only
  // the row of the files table is followed by `]`.
  with.replace(with.find(groups), groups.size(), "\"groups\": 1, \"external\": true}]");
  for (bool by_reference : {false, true}) {
    SCOPED_TRACE(by_reference);
    Measurement old_m;
    Measurement new_m;
    std::string fault;
    auto read = [&](const std::string& bytes, Measurement& m) {
      return by_reference ? read_measurement_by_reference(bytes, m, fault)
                          : read_measurement(bytes, m, fault);
    };
    ASSERT_TRUE(read(without, old_m)) << fault;
    ASSERT_TRUE(read(with, new_m)) << fault;
    Comparison c = compare_measurements(old_m, new_m);
    ASSERT_EQ(c.files.size(), 1u);
    // The rows' as_written differ by the added member, so this holds only if the comparison goes
    // by the members read and not by the kept text.
    EXPECT_EQ(c.files[0].change, Change::kSame);
    EXPECT_EQ(c.file_summary.same, 1);
  }
}

// A row's status text, a kind held as null (not compared, as a kind that a
// document lacks), and the estimate's parts, which older documents lack.
TEST(DocumentReader, ReadsStatusTextsAndTheEstimatesParts) {
  // The kind is present but null, which must read the same as a kind left out. The status text is
  // kept as a text beside the nulls.
  std::string not_found = R"({"name": "P", "kind": null, "module_file": "A.CLA", "status": 2,
    "status_text": "Source file not found", "lines": null, "comment_lines": null,
    "comment_percentage": null, "embedded_blocks": null, "file_declarations": null,
    "includes": null, "routines": null, "screen": null, "report": null, "generated": null})";
  // Both entry points run on the same bytes; the trace tells which of them a failure belongs to.
  for (bool by_reference : {false, true}) {
    SCOPED_TRACE(by_reference);
    Measurement m;
    std::string fault;
    std::string bytes = document(not_found, breakdown());
    ASSERT_TRUE(by_reference ? read_measurement_by_reference(bytes, m, fault)
                             : read_measurement(bytes, m, fault))
        << fault;
    EXPECT_FALSE(m.procedures[0].kind);
    EXPECT_EQ(m.procedures[0].status_text, "Source file not found");
    // The parts are reached through an optional, so the test must stop here if it is empty.
    ASSERT_TRUE(m.effort_breakdown);
    // The points stand in the order of kBreakdownParts, not by size: lines_not_generated,
    // listed_procedures and screens give 10, 7 and 50, and the other four give 0.
    EXPECT_EQ(m.effort_breakdown->points,
              (std::array<std::int64_t, kBreakdownParts.size()>{10, 7, 50, 0, 0, 0, 0}));
    EXPECT_EQ(m.effort_breakdown->points_before, 67);
    EXPECT_EQ(m.effort_breakdown->factor, 1.1318);
    EXPECT_EQ(m.effort_breakdown->points_after, 75);
  }
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(document(), m, fault)) << fault;
  EXPECT_FALSE(m.effort_breakdown);
  EXPECT_FALSE(m.procedures[0].status_text);
  // A breakdown written as null in a completed run is accepted like a missing one, whereas a null
  // procedures member in such a run is refused.
  ASSERT_TRUE(read_measurement(document("", R"(, "effort_breakdown": null)"), m, fault)) << fault;
  EXPECT_FALSE(m.effort_breakdown);
}

TEST(DocumentReader, ARunThatDidNotCompleteHasNoTables) {
  Measurement m;
  std::string fault;
  // With completed false the report's members may be null, and effort_breakdown is left out
  // altogether. The application is null as well, which is allowed whether or not the run
  // completed.
  ASSERT_TRUE(read_measurement(R"({"program": "quantor", "version": "1.0.0", "mode": "classic",
      "application": null, "completed": false, "procedures": null, "procedure_totals": null,
      "files": null, "file_totals": null, "effort_points": null, "programming_hours": null,
      "messages": ["Error - missing file name."]})",
                               m, fault))
      << fault;
  EXPECT_FALSE(m.completed);
  EXPECT_FALSE(m.application);
  EXPECT_TRUE(m.procedures.empty());
  // The totals of a run that did not complete are 0 and not unset, because the reader puts a fresh
  // MeasuredTotals in their place.
  EXPECT_EQ(m.totals.lines, 0);
}

TEST(DocumentReader, RefusesWhatIsNoDocumentOfQuantor) {
  struct Case {
    std::string bytes;
    // Only the beginning of the expected fault, so that cases whose byte offset depends on the
    // length of document() need not spell the offset out.
    std::string fault;
  };
  // Although it nests 200 deep, the expected fault is that the document is no object: the very
  // first bracket is refused, long before the depth counts.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  // The 70 arrays stand inside the document, the table and the row, which makes 73 levels against
  // the 64 allowed.
  std::string row_nested =
      row_with("lines", "5, \"later\": " + std::string(70, '[') + std::string(70, ']'));
  // The order of the checks shows in the expected faults. A bad value is refused when met, so
  // hours of 1e300 are reported although most members are missing. An object's missing members are
  // reported when it closes, so procedure_totals.procedures comes before the missing procedures.
  // 2147483648 is one past the 32-bit range, while the 30-digit number fits no 64-bit integer and
  // counts as no integer at all. Texts with a NUL byte give their length, since a plain literal
  // would end at that byte.
  const std::vector<Case> cases = {
      {"", "not JSON: unexpected end of input; expected '[', '{', or a literal at byte offset 0"},
      {"{\"program\": x}", "not JSON: invalid literal at byte offset 12"},
      {document() + " x", "not JSON: invalid literal at byte offset"},
      {"{\"program\": \"a\xff\"}",
       "not JSON: invalid string: ill-formed UTF-8 byte at byte offset"},
      // A NUL byte is named for what it is wherever it stands.
      {std::string("{\"program\": \"a\0\"}", 17), "not JSON: a NUL byte at byte offset 14"},
      {std::string("{\"program\"\0", 11), "not JSON: a NUL byte at byte offset 10"},
      {std::string("\0", 1) + document(), "not JSON: a NUL byte at byte offset 0"},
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
      {document(row_with("status", "2, \"status_text\": 2")),
       "member procedures[0].status_text is not a text"},
      {document("", R"(, "effort_breakdown": {"files_scaling": {}})"),
       "member effort_breakdown.files_scaling.points_before is missing"},
      {document("", R"(, "effort_breakdown": {})"),
       "member effort_breakdown.lines_not_generated is missing"},
      {document("", breakdown("\"points\": 50", "\"count\": 1")),
       "member effort_breakdown.screens.points is missing"},
      {document("", breakdown("{\"count\": 0, \"points\": 0}", "0")),
       "member effort_breakdown.reports is not an object"},
      {document("", breakdown("\"points\": 7", "\"points\": 7.5")),
       "member effort_breakdown.listed_procedures.points is not an integer"},
      {document("", breakdown("1.1318", "1e12")),
       "member effort_breakdown.files_scaling.factor is out of range"},
      {document("", breakdown("1.1318", "\"1\"")),
       "member effort_breakdown.files_scaling.factor is not a number"},
      {document("", breakdown() + R"(, "effort_breakdown": null)"),
       "member effort_breakdown is written twice"},
  };
  for (const Case& c : cases) {
    Measurement m;
    std::string fault;
    EXPECT_FALSE(read_measurement(c.bytes, m, fault)) << c.bytes;
    // rfind with position 0 can match only at the start, so this asks whether the fault begins
    // with the expected words.
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << "fault: " << fault << "\nexpected: " << c.fault;
    // A refused document must leave nothing behind, even when rows were already read before the
    // fault was met.
    EXPECT_TRUE(m.procedures.empty());
    std::string reference_fault;
    EXPECT_FALSE(read_measurement_by_reference(c.bytes, m, reference_fault));
    // The whole lines are compared here, so the byte offsets that the expected beginnings leave
    // out must agree too.
    EXPECT_EQ(fault, reference_fault);
  }
}

// The quick parser leaves to the reference parser what the two might read
// differently, so that both readings give the same measurement or the same
// fault: a text that the quick one refuses but the reference one reads (a
// leading byte order mark, a real such as 0e400), and what the quick one would
// read past (a surrogate without its pair, a NUL byte after the document).
TEST(DocumentReader, ReadsEveryTextAsTheReferenceParserDoes) {
  struct Case {
    std::string bytes;
    std::string fault;  // empty: the document is read
  };
  std::string doc = document();
  // The comparison does not read messages, so whatever is put there is judged as JSON alone and no
  // check of a member's type can hide a difference between the parsers.
  std::string messages = "\"messages\": []";
  // replace returns a reference to the local `bytes`, but the lambda's deduced return type is a
  // plain string, so the caller receives a copy.
  auto with_message = [&](const std::string& message) {
    std::string bytes = doc;
    return bytes.replace(bytes.find(messages), messages.size(), "\"messages\": [" + message + "]");
  };
  std::string lone =
      "not JSON: invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
  // The numbers lie at the edges of what a double or a 64-bit integer holds: 0e400 is zero despite
  // its exponent, 1e-400 is too small for a double, and 18446744073709551616 is 2^64, one past the
  // largest unsigned value. The ill-formed bytes are a surrogate written as UTF-8 (ED A0 80), an
  // overlong slash (C0 AF) and U+110000, one past the last character (F4 90 80 80). The NUL byte
  // after the document stands at offset doc.size(), or one further after a blank.
  const std::vector<Case> cases = {
      {"\xef\xbb\xbf" + doc, ""},
      {with_message("0e400"), ""},
      {with_message("1e-400"), ""},
      {with_message("-0"), ""},
      {with_message("18446744073709551616"), ""},
      {with_message("\"\\ud83d\\ude00\""), ""},
      {with_message("\"\\udc00\""), lone},
      {with_message("{\"\\udc00\": 1}"), lone},
      {document(row_with("name", "\"\\udc00\"")), lone},
      {with_message("\"\\ud800\""), "not JSON: invalid string: surrogate U+D800..U+DBFF must be"},
      {doc + std::string("\0", 1),
       "not JSON: a NUL byte at byte offset " + std::to_string(doc.size())},
      {doc + " " + std::string("\0", 1) + "x",
       "not JSON: a NUL byte at byte offset " + std::to_string(doc.size() + 1)},
      {with_message("1e400"), "not JSON: a number too large at byte offset"},
      {with_message(std::string(400, '9')), "not JSON: a number too large at byte offset"},
      {with_message("\"\xed\xa0\x80\""), "not JSON: invalid string: ill-formed UTF-8 byte"},
      {with_message("\"\xc0\xaf\""), "not JSON: invalid string: ill-formed UTF-8 byte"},
      {with_message("\"\xf4\x90\x80\x80\""), "not JSON: invalid string: ill-formed UTF-8 byte"},
  };
  for (const Case& c : cases) {
    Measurement quick, reference;
    std::string quick_fault, reference_fault;
    bool read = read_measurement(c.bytes, quick, quick_fault);
    EXPECT_EQ(read, read_measurement_by_reference(c.bytes, reference, reference_fault)) << c.bytes;
    EXPECT_EQ(quick_fault, reference_fault) << c.bytes;
    // This line checks that a case with an empty fault is really read; the next one cannot,
    // because every text begins with the empty text.
    EXPECT_EQ(read, c.fault.empty()) << c.bytes << "\nfault: " << quick_fault;
    EXPECT_EQ(quick_fault.rfind(c.fault, 0), 0u) << "fault: " << quick_fault;
    // The loop indexes both measurements by one counter, so unequal sizes must stop the test.
    // After a refusal both are empty and the loop does not run.
    ASSERT_EQ(quick.procedures.size(), reference.procedures.size());
    for (std::size_t i = 0; i < quick.procedures.size(); ++i) {
      EXPECT_EQ(quick.procedures[i].name, reference.procedures[i].name);
      EXPECT_EQ(quick.procedures[i].lines, reference.procedures[i].lines);
      // The kept texts themselves may differ in spacing and escapes, so they are compared as the
      // comparison would write them.
      EXPECT_EQ(replayed(quick.procedures[i].as_written),
                replayed(reference.procedures[i].as_written));
    }
    EXPECT_EQ(quick.totals.programming_hours, reference.totals.programming_hours);
  }
}

// Every text that the program writes is read back: U+0000 among them (a
// FILE's driver may hold a NUL byte), as the byte it stands for.
TEST(DocumentReader, ReadsTheNulCharacterOfAText) {
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(document(row_with("name", "\"A\\u0000B\"")), m, fault)) << fault;
  ASSERT_EQ(m.procedures.size(), 1u);
  // The length is given because a string made from the bare literal would end after the A.
  EXPECT_EQ(m.procedures[0].name, std::string("A\0B", 3));
}

// A MAP may name a procedure twice and two procedures may declare FILEs of
// one label: the document lists each row, and the reader keeps them all.
TEST(DocumentReader, KeepsRowsOfOneNameInDocumentOrder) {
  // Three rows in the order P1 with 7 lines, A, P1 with 9 lines. They are out of order by name, so
  // the reader has to sort them, and a sort that is not stable could swap the two named P1.
  std::string bytes = document(row_with("lines", "7") + ", " + row_with("name", "\"A\"") + ", " +
                               row_with("lines", "9"));
  std::string file = R"({"label": "CUSTOMER", "driver": "ASCII", "keys": 0, "memos": 0,
    "fields": 1, "strings": 1, "others": 0, "groups": 0})";
  // The searched text is 10 characters long, so the new row goes right after the opening bracket,
  // ahead of the row already there.
  bytes.insert(bytes.find("\"files\": [") + 10, file + ",");
  Measurement m;
  std::string fault;
  ASSERT_TRUE(read_measurement(bytes, m, fault)) << fault;
  ASSERT_EQ(m.procedures.size(), 3u);
  // A moves to the front, and the two rows of P1 follow with 7 before 9, as in the document.
  EXPECT_EQ(m.procedures[0].name, "A");
  EXPECT_EQ(m.procedures[1].lines, 7);
  EXPECT_EQ(m.procedures[2].lines, 9);
  ASSERT_EQ(m.files.size(), 2u);
  // Both rows have the label CUSTOMER, so the driver tells them apart: the inserted row must still
  // come first.
  EXPECT_EQ(m.files[0].driver, "ASCII");
  EXPECT_EQ(m.files[1].driver, "CLARION");
}

}  // namespace
}  // namespace quantor::testing
