#include <charconv>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "compare/document_parse.h"
#include "compare/row_recording.h"

namespace quantor {

namespace {

// The decimal text of `n`, written into `digits`.
template <typename Integer>
std::string_view integer_text(Integer n, char (&digits)[24]) {
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// The library's words for a syntax fault: its message without the error's
// number and position, and without the bytes it had read.
std::string syntax_fault(const nlohmann::json::exception& e) {
  if (e.id == 406) return "a number too large";
  std::string_view message = e.what();
  std::size_t from = message.find(" - ");
  if (from == std::string_view::npos) return "syntax error";
  message.remove_prefix(from + 3);
  return std::string(message.substr(0, message.find("; last read")));
}

// nlohmann's SAX interface: hands every value to the document handler and
// records the values of each row as they pass.
class ReferenceHandler {
 public:
  ReferenceHandler(DocumentHandler& handler, std::string& recording)
      : handler_(handler), recording_(recording) {}

  bool null() {
    record("null");
    return handler_.value({});
  }
  bool boolean(bool b) {
    record(b ? "true" : "false");
    Value v{Value::Type::kBoolean};
    v.boolean = b;
    return handler_.value(v);
  }
  bool number_integer(std::int64_t n) {
    char digits[24];
    record(integer_text(n, digits));
    Value v{Value::Type::kInteger};
    v.integer = n;
    return handler_.value(v);
  }
  bool number_unsigned(std::uint64_t n) {
    char digits[24];
    record(integer_text(n, digits));
    Value v{Value::Type::kUnsigned};
    v.unsigned_integer = n;
    return handler_.value(v);
  }
  bool number_float(double x, const std::string& text) {
    record(text);
    Value v{Value::Type::kReal};
    v.real = x;
    v.text = text;
    return handler_.value(v);
  }
  bool string(std::string& text) {
    if (handler_.in_row()) recorder_.string(text);
    Value v{Value::Type::kText};
    v.text = text;
    return handler_.value(v);
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // never in JSON text
  bool start_object(std::size_t) { return open('{'); }
  bool start_array(std::size_t) { return open('['); }
  bool end_object() { return close('}'); }
  bool end_array() { return close(']'); }
  bool key(std::string& name) {
    if (handler_.in_row()) recorder_.key(name);
    return handler_.key(name);
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
    // The position counts the bytes read up to and including the faulty one.
    std::size_t offset = position > 0 ? position - 1 : 0;
    return handler_.syntax_fault("not JSON: " + syntax_fault(e) + " at byte offset " +
                                 std::to_string(offset));
  }

 private:
  void record(std::string_view json_text) {
    if (handler_.in_row()) recorder_.literal(json_text);
  }
  bool open(char bracket) {
    bool was_in_row = handler_.in_row();
    if (!handler_.open(bracket, recording_.size())) return false;
    if (handler_.in_row()) {
      if (!was_in_row) recorder_.start(recording_);
      recorder_.begin(bracket);
    }
    return true;
  }
  bool close(char bracket) {
    if (handler_.in_row()) recorder_.end(bracket);
    return handler_.close(bracket, recording_.size());
  }

  DocumentHandler& handler_;
  std::string& recording_;
  RowRecorder recorder_;
};

}  // namespace

bool parse_for_reference(std::string_view text, DocumentHandler& handler, std::string& recording) {
  ReferenceHandler reference(handler, recording);
  return nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &reference);
}

}  // namespace quantor
