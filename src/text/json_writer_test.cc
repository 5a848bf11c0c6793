// The JSON writer: string escapes, Latin-1 bytes as UTF-8, numbers, layout.
#include "text/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quantor::testing {
namespace {

// Checks the JSON writer by the text it returns. The string tests work from two sides: a table
// pins exact literals, and a sweep over the 256 byte values decodes each literal again and tests
// the rule behind it. Numbers are compared as text, and JsonWriter is judged by the document that
// a sequence of calls leaves in text(). In those tests the order of calls matters, because
// separators and indentation follow from the calls made before.
TEST(JsonString, EscapesAndLatin1Characters) {
  struct Case {
    std::string bytes;
    std::string literal;
  };
  // In the raw strings a backslash is a backslash of the JSON text. The delimiter j is needed
  // where the text itself holds )" , which would end a plain raw string. The NUL row passes its
  // length, 3, because a literal alone would be cut at the NUL.
  const std::vector<Case> cases = {
      {"", R"("")"},
      {"UPDATE.CLA", R"("UPDATE.CLA")"},
      {"INCLUDE('A B')", R"j("INCLUDE('A B')")j"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\APPS\\MYAPP.CLA", R"("C:\\APPS\\MYAPP.CLA")"},
      {"a/b", R"("a/b")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\x7f", R"("\u007f")"},
      {"\x80\x9f", R"("\u0080\u009f")"},
      {"\xa0", "\"\xc2\xa0\""},                // no-break space
      {"CAF\xc9", "\"CAF\xc3\x89\""},          // É
      {"\xe9t\xe9", "\"\xc3\xa9t\xc3\xa9\""},  // été
      {"\xff", "\"\xc3\xbf\""},                // ÿ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_string(c.bytes), c.literal) << "bytes: " << c.bytes;
  }
}

// Decodes UTF-8 strictly; false on any malformed or overlong sequence.
bool decode_utf8(const std::string& text, std::vector<std::uint32_t>& code_points) {
  // The index moves inside the branches, by one or two bytes. Code points are appended, so the
  // caller passes an empty vector.
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      code_points.push_back(b);
      ++i;
    } else if ((b & 0xe0) == 0xc0 && i + 1 < text.size()) {
      auto b2 = static_cast<unsigned char>(text[i + 1]);
      if ((b2 & 0xc0) != 0x80) return false;
      // Five bits come from the lead byte and six from the next: C3 A9 gives (3 << 6) | 0x29 =
      // 0xE9.
      std::uint32_t cp = ((b & 0x1fu) << 6) | (b2 & 0x3fu);
      // Rejects overlong forms: C1 81 would decode to 0x41, which one byte already expresses.
      if (cp < 0x80) return false;
      code_points.push_back(cp);
      i += 2;
    } else {
      return false;  // the writer never needs more than two bytes
    }
  }
  return true;
}

TEST(JsonString, EveryByteBecomesItsLatin1CodePoint) {
  for (int value = 0; value < 256; ++value) {
    // The count of one makes byte 0 a string holding one NUL, not an empty string.
    std::string literal = json_string(std::string(1, static_cast<char>(value)));
    std::vector<std::uint32_t> code_points;
    ASSERT_TRUE(decode_utf8(literal, code_points)) << "byte " << value;
    // Two quotes and at least one character; with fewer, the inner range below would be empty or
    // invalid.
    ASSERT_GE(code_points.size(), 3u);
    EXPECT_EQ(code_points.front(), std::uint32_t{'"'});
    EXPECT_EQ(code_points.back(), std::uint32_t{'"'});
    std::vector<std::uint32_t> inner(code_points.begin() + 1, code_points.end() - 1);
    // Code points are counted, not bytes: 0xE9 fills two bytes of the literal but is one character
    // here, while an escape has at least two.
    if (inner.size() == 1) {
      // Written as the character itself: it must be that very code point, and
      // neither a quote, a backslash nor a control character.
      EXPECT_EQ(inner[0], static_cast<std::uint32_t>(value));
      EXPECT_TRUE(value >= 0x20 && value != '"' && value != '\\' && value != 0x7f &&
                  !(value >= 0x80 && value < 0xa0))
          << "byte " << value;
    } else {
      // Written as an escape: \uXXXX naming the code point, or a short escape.
      std::string escape = literal.substr(1, literal.size() - 2);
      ASSERT_EQ(escape[0], '\\') << "byte " << value;
      if (escape.size() == 6) {
        EXPECT_EQ(escape[1], 'u');
        EXPECT_EQ(std::stoi(escape.substr(2), nullptr, 16), value);
      } else {
        EXPECT_EQ(escape.size(), 2u) << "byte " << value;
      }
    }
  }
}

TEST(JsonNumber, ShortestTextThatReadsBack) {
  struct Case {
    double value;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0.0, "0"},           {100.0, "100"}, {0.5, "0.5"},         {0.0125, "0.0125"},
      {13.6125, "13.6125"}, {65.3, "65.3"}, {-0.4125, "-0.4125"}, {26843545.5875, "26843545.5875"},
  };
  for (const Case& c : cases) {
    // The comparison is on text, so 65.3 written with 17 digits, 65.299999999999997, would fail
    // although it reads back as the same double.
    EXPECT_EQ(json_number(c.value), c.text);
  }
  EXPECT_EQ(json_number(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonWriter, LaysOutNestedValuesOnePerLine) {
  JsonWriter json;
  json.begin_object();
  json.key("name");
  json.string("ORDERS.CLA");
  json.key("count");
  // The explicit type picks the integer overload; a plain int would be ambiguous between
  // std::int64_t and double.
  json.number(std::int64_t{-12});
  json.key("ratio");
  json.number(0.25);
  json.key("flags");
  json.begin_array();
  json.boolean(true);
  json.boolean(false);
  json.null();
  json.end_array();
  json.key("rows");
  json.begin_array();
  json.begin_object();
  json.key("x");
  json.number(std::int64_t{1});
  json.end_object();
  json.end_array();
  json.key("none");
  // An empty container closes on the line it opened on, while a filled one puts its closing
  // bracket on a line of its own.
  json.begin_array();
  json.end_array();
  json.key("empty");
  json.begin_object();
  json.end_object();
  json.end_object();
  EXPECT_EQ(json.text(),
            "{\n"
            "  \"name\": \"ORDERS.CLA\",\n"
            "  \"count\": -12,\n"
            "  \"ratio\": 0.25,\n"
            "  \"flags\": [\n"
            "    true,\n"
            "    false,\n"
            "    null\n"
            "  ],\n"
            "  \"rows\": [\n"
            "    {\n"
            "      \"x\": 1\n"
            "    }\n"
            "  ],\n"
            "  \"none\": [],\n"
            "  \"empty\": {}\n"
            "}\n");
}

TEST(JsonWriter, ExtremeIntegersAndEscapedKeys) {
  JsonWriter json;
  json.begin_array();
  // The magnitude of this value does not fit in std::int64_t, so it cannot be written by negating
  // it first.
  json.number(std::numeric_limits<std::int64_t>::min());
  json.number(std::int64_t{std::numeric_limits<std::int32_t>::max()});
  json.begin_object();
  json.key("a\"b");
  json.string("\xe9");
  json.end_object();
  json.end_array();
  EXPECT_EQ(json.text(),
            "[\n"
            "  -9223372036854775808,\n"
            "  2147483647,\n"
            "  {\n"
            "    \"a\\\"b\": \"\xc3\xa9\"\n"
            "  }\n"
            "]\n");
}

TEST(JsonWriter, ALoneScalarIsADocument) {
  JsonWriter json;
  json.string("x");
  EXPECT_EQ(json.text(), "\"x\"\n");
}

// Taking the text gives what text() gives and leaves an empty writer, which
// can write a document of its own.
TEST(JsonWriter, TakingTheTextEmptiesTheWriter) {
  JsonWriter json;
  json.begin_array();
  json.number(std::int64_t{1});
  json.end_array();
  std::string text = json.text();
  EXPECT_EQ(json.take_text(), text);
  // An emptied writer gives no text at all, not even the final line end.
  EXPECT_EQ(json.text(), "");
  json.string("x");
  EXPECT_EQ(json.take_text(), "\"x\"\n");
}

}  // namespace
}  // namespace quantor::testing
