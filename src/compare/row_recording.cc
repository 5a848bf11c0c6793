/*
 * Turns parser events into compact JSON text and later parses such text again to feed a JSON
 * writer. The recorder appends to the caller's string, which must outlive the recording, and start
 * must come before anything is written. One flag per open container, plus one for a key awaiting
 * its value, decides where commas go. The replay leaves all layout to the writer.
 */
#include "compare/row_recording.h"

#include <nlohmann/json.hpp>

namespace quantor {

void RowRecorder::start(std::string& out) {
  out_ = &out;
  has_members_.clear();
  after_key_ = false;
}

// Writes the comma a value needs. After a key there is none, since key() already placed it, and
// the row's outer bracket has no container around it. In [1,2] the flag is false at 1 and true at
// 2, so one comma results.
void RowRecorder::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_members_.empty()) return;
  if (has_members_.back()) *out_ += ',';
  has_members_.back() = true;
}

void RowRecorder::begin(char bracket) {
  // Must run before the push, because the comma belongs to the enclosing container.
  before_value();
  *out_ += bracket;
  has_members_.push_back(false);
}

void RowRecorder::end(char bracket) {
  *out_ += bracket;
  has_members_.pop_back();
}

void RowRecorder::key(std::string_view utf8_name) {
  if (has_members_.back()) *out_ += ',';
  has_members_.back() = true;
  append_json_utf8_string(*out_, utf8_name);
  *out_ += ':';
  after_key_ = true;
}

void RowRecorder::string(std::string_view utf8_text) {
  before_value();
  append_json_utf8_string(*out_, utf8_text);
}

void RowRecorder::literal(std::string_view json_text) {
  before_value();
  *out_ += json_text;
}

namespace {

// Hands the values of a recorded row to the JSON writer.
class Replay {
 public:
  explicit Replay(JsonWriter& json) : json_(json) {}

  bool null() {
    json_.null();
    return true;
  }
  bool boolean(bool value) {
    json_.boolean(value);
    return true;
  }
  bool number_integer(std::int64_t value) {
    json_.number(value);
    return true;
  }
  bool number_unsigned(std::uint64_t value) {
    json_.number_text(std::to_string(value));
    return true;
  }
  bool number_float(double, const std::string& text) {
    // Passing the text instead of the double keeps 1.50 as 1.50.
    json_.number_text(text);
    return true;
  }
  bool string(std::string& text) {
    json_.string(text, TextBytes::kUtf8);
    return true;
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // never in JSON text
  bool start_object(std::size_t) {
    json_.begin_object();
    return true;
  }
  bool key(std::string& name) {
    json_.key(name, TextBytes::kUtf8);
    return true;
  }
  bool end_object() {
    json_.end_object();
    return true;
  }
  bool start_array(std::size_t) {
    json_.begin_array();
    return true;
  }
  bool end_array() {
    json_.end_array();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) {
    return false;  // not met: the text was recorded from a document that parsed
  }

 private:
  JsonWriter& json_;
};

}  // namespace

void replay_row(JsonWriter& json, std::string_view as_written) {
  Replay replay(json);
  nlohmann::json::sax_parse(as_written.data(), as_written.data() + as_written.size(), &replay);
}

}  // namespace quantor
