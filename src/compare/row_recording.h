// A row of a document kept as it is written, so that a comparison can show
// the rows of both documents exactly as they hold them, members that this
// version does not know included.
#ifndef QUANTOR_COMPARE_ROW_RECORDING_H_
#define QUANTOR_COMPARE_ROW_RECORDING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/json_writer.h"

namespace quantor {

// Writes the values that a JSON parser hands over, one by one, as compact
// JSON text (no blanks, strings escaped as the JSON writer escapes them,
// numbers as the document wrote them). The calls must nest properly.
class RowRecorder {
 public:
  // Starts a new recording at the end of `out`.
  void start(std::string& out);

  void begin(char bracket);  // '{' or '['
  void end(char bracket);    // '}' or ']'
  void key(std::string_view utf8_name);
  void string(std::string_view utf8_text);
  // A number, null, true or false, as its JSON text.
  void literal(std::string_view json_text);

  // True while a recording is open (between the first begin and its end).
  bool recording() const { return !has_members_.empty(); }

 private:
  void before_value();

  std::string* out_ = nullptr;
  std::vector<bool> has_members_;  // per open container: a value was written in it
  bool after_key_ = false;
};

// Writes the row `as_written` (JSON text: a row of a document, or
// RowRecorder's text of one) into `json` as its next value, laid out as the writer lays out
// everything it writes.
void replay_row(JsonWriter& json, std::string_view as_written);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_ROW_RECORDING_H_
