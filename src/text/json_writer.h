// A small writer of JSON documents, for the machine-readable report.
//
// The program's texts are single bytes. A string is written as the Latin-1
// characters its bytes are: bytes 0 to 127 as themselves, bytes 128 to 255 as
// the characters U+0080 to U+00FF in UTF-8, so that the document is valid
// UTF-8 whatever the sources hold. Control characters (U+0000 to U+001F,
// U+007F and U+0080 to U+009F) are written as escapes.
#ifndef QUANTOR_TEXT_JSON_WRITER_H_
#define QUANTOR_TEXT_JSON_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quantor {

// The JSON string literal of `bytes` (quotes included), read as Latin-1.
std::string json_string(std::string_view bytes);

// The JSON string literal of `text`, which is valid UTF-8 (as a JSON parser
// hands back a document's strings), with the same escapes as json_string:
// json_string(b) is json_utf8_string(b read as Latin-1 and encoded in UTF-8).
std::string json_utf8_string(std::string_view text);
// The same, appended to `out`.
void append_json_utf8_string(std::string& out, std::string_view text);

// How the bytes of a key or string handed to the writer are to be read.
enum class TextBytes {
  kLatin1,  // the program's own single-byte texts
  kUtf8,    // text read back from a JSON document
};

// The JSON number of `value`: the shortest decimal text that reads back as
// the same double; "null" when the value is not finite (JSON has no NaN).
std::string json_number(double value);

// Builds one document value by value, laid out with one member or element per
// line and two blanks of indentation per level. Inside an object, every value
// is preceded by key(). The calls must nest properly; the writer does not
// check it.
class JsonWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();

  // The name of the next member of the current object.
  void key(std::string_view name, TextBytes bytes = TextBytes::kLatin1);
  // key(name), then the number.
  void member(std::string_view name, std::int64_t value);

  void string(std::string_view bytes, TextBytes encoding = TextBytes::kLatin1);
  // The string `*bytes` (Latin-1), or null when there is none.
  void string_or_null(const std::string* bytes);
  void number(std::int64_t value);
  void number(double value);
  // A number as a JSON document wrote it (for example "1.50"), kept as it is.
  void number_text(std::string_view json_number);
  void boolean(bool value);
  void null();

  // The document written so far; after the outermost value is closed, the
  // whole document followed by a line end.
  std::string text() const;
  // The same, taken out of the writer, which is left empty.
  std::string take_text();

 private:
  // What comes before a value: the separator and the line break of an array
  // element, nothing after a key.
  void before_value();
  void open(char bracket);
  void close(char bracket);
  void new_line();

  std::string out_;
  std::vector<std::size_t> members_;  // per open container: the values written in it
  bool after_key_ = false;
};

// Opens the object of a document that this program writes and writes its
// first members, the program's name and version, which a reader of the
// documents checks.
void begin_program_document(JsonWriter& json);

}  // namespace quantor

#endif  // QUANTOR_TEXT_JSON_WRITER_H_
