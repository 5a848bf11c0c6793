/*
 * Builds a JSON document as one growing string, with separators and indentation worked out from a
 * stack of counts, one for each open container. Each value first passes through before_value(),
 * which adds a comma and a new line in an array but nothing after a key, because key() has already
 * written them and set after_key_. Opening a container pushes a count of zero and closing it pops
 * that count, so the stack's depth is also the indentation level. Strings are escaped by one UTF-8
 * routine, which Latin-1 texts reach after conversion.
 */
#include "text/json_writer.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "text/text.h"

namespace quantor {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void append_unicode_escape(std::string& out, unsigned char c) {
  out += "\\u00";
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0x0f];
}

}  // namespace

std::string json_utf8_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_json_utf8_string(out, text);
  return out;
}

void append_json_utf8_string(std::string& out, std::string_view text) {
  out += '"';
  // Names and numbers as texts are mostly plain: they are copied at once.
  std::size_t plain = 0;
  // Stops at the first byte that may need an escape or belongs to a multi-byte character; the loop
  // below handles everything from there on.
  while (plain < text.size()) {
    auto c = static_cast<unsigned char>(text[plain]);
    if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7f) break;
    ++plain;
  }
  out.append(text.substr(0, plain));
  for (std::size_t i = plain; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          append_unicode_escape(out, c);
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xa0) {
          // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
          append_unicode_escape(out, static_cast<unsigned char>(text[++i]));
        } else {
          out += text[i];
        }
    }
  }
  out += '"';
}

std::string json_string(std::string_view bytes) {
  return json_utf8_string(utf8_of_latin1(bytes));
}

std::string json_number(double value) {
  if (!std::isfinite(value)) return "null";
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "null";
  return std::string(buffer, end);
}

void JsonWriter::begin_object() {
  open('{');
}

void JsonWriter::end_object() {
  close('}');
}

void JsonWriter::begin_array() {
  open('[');
}

void JsonWriter::end_array() {
  close(']');
}

void JsonWriter::key(std::string_view name, TextBytes bytes) {
  // Needs an open container, as back() on an empty stack is undefined. The member is counted here,
  // so its value must not be counted again.
  if (members_.back() > 0) out_ += ',';
  ++members_.back();
  new_line();
  out_ += bytes == TextBytes::kUtf8 ? json_utf8_string(name) : json_string(name);
  out_ += ": ";
  after_key_ = true;
}

void JsonWriter::member(std::string_view name, std::int64_t value) {
  key(name);
  number(value);
}

void JsonWriter::string(std::string_view bytes, TextBytes encoding) {
  before_value();
  out_ += encoding == TextBytes::kUtf8 ? json_utf8_string(bytes) : json_string(bytes);
}

void JsonWriter::string_or_null(const std::string* bytes) {
  if (bytes == nullptr) {
    null();
  } else {
    string(*bytes);
  }
}

void JsonWriter::number_text(std::string_view json_number) {
  before_value();
  out_ += json_number;
}

void JsonWriter::number(std::int64_t value) {
  before_value();
  // The smallest 64-bit value takes 20 characters, so the conversion cannot run out of room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonWriter::number(double value) {
  before_value();
  out_ += json_number(value);
}

void JsonWriter::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void JsonWriter::null() {
  before_value();
  out_ += "null";
}

std::string JsonWriter::text() const {
  // An empty stack with text written means the outermost value is complete; the line end goes on a
  // copy, so repeated calls give the same result.
  if (members_.empty() && !out_.empty()) return out_ + '\n';
  return out_;
}

std::string JsonWriter::take_text() {
  if (members_.empty() && !out_.empty()) out_ += '\n';
  std::string text = std::move(out_);
  // A moved-from string has unspecified contents, so it is cleared before the writer is used
  // again.
  out_.clear();
  members_.clear();
  after_key_ = false;
  return text;
}

void JsonWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (members_.empty()) return;  // the document's outermost value
  if (members_.back() > 0) out_ += ',';
  ++members_.back();
  new_line();
}

void JsonWriter::open(char bracket) {
  // Must come before the push, so that the comma, count and indentation belong to the enclosing
  // container.
  before_value();
  out_ += bracket;
  members_.push_back(0);
}

void JsonWriter::close(char bracket) {
  bool empty = members_.back() == 0;
  // Popped before the new line, so the bracket lines up with the line that opened the container.
  // An empty container stays on one line, as {} or [].
  members_.pop_back();
  if (!empty) new_line();
  out_ += bracket;
}

void JsonWriter::new_line() {
  out_ += '\n';
  out_.append(2 * members_.size(), ' ');
}

// The object is left open: the caller adds its own members and then calls end_object().
void begin_program_document(JsonWriter& json) {
  json.begin_object();
  json.key("program");
  json.string("quantor");
  json.key("version");
  json.string(QUANTOR_VERSION);
}

}  // namespace quantor
