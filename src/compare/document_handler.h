// The parser handler that reads a document for the comparison (the document
// reader's, in a file of its own).
#ifndef QUANTOR_COMPARE_DOCUMENT_HANDLER_H_
#define QUANTOR_COMPARE_DOCUMENT_HANDLER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare/document_members.h"
#include "compare/document_reader.h"
#include "compare/measurement.h"
#include "compare/row_recording.h"

namespace quantor {

// A parser handler (nlohmann's SAX interface) that fills a Measurement as the
// values pass and stops the parse at the first value that is not what the
// comparison needs. Every method returns false to stop.
class DocumentHandler {
 public:
  explicit DocumentHandler(Measurement& out) : out_(out) {}

  bool null() { return value({}); }
  bool boolean(bool b) {
    Value v{Value::Type::kBoolean};
    v.boolean = b;
    return value(v);
  }
  bool number_integer(std::int64_t n) {
    Value v{Value::Type::kInteger};
    v.integer = n;
    return value(v);
  }
  bool number_unsigned(std::uint64_t n) {
    Value v{Value::Type::kUnsigned};
    v.unsigned_integer = n;
    return value(v);
  }
  bool number_float(double x, const std::string& text) {
    Value v{Value::Type::kReal};
    v.real = x;
    v.text = &text;
    return value(v);
  }
  bool string(std::string& text) {
    Value v{Value::Type::kText};
    v.text = &text;
    return value(v);
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // never in JSON text
  bool start_object(std::size_t) { return open(Place::kOther, '{'); }
  bool start_array(std::size_t) { return open(Place::kOther, '['); }
  bool end_object() { return close('}'); }
  bool end_array() { return close(']'); }
  bool key(std::string& name) {
    key_.swap(name);  // the parser empties its text before the next token
    if (in_row()) recorder_.key(key_);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e);

  // The checks that only the end of the document can make: the members that
  // the comparison needs are there. The rows stay in document order.
  bool finish();
  const std::string& fault() const { return fault_; }

 private:
  struct Open {
    Place place;
    std::uint32_t seen = 0;  // the known members met in this object, one bit each
  };

  bool value(const Value& v);
  bool open(Place place, char bracket);
  bool close(char bracket);
  // What a member or element of the innermost container is, by its place:
  // these read it, or refuse it; `opens` is set to the place that a value
  // which is a container opens.
  bool document_member(const Value& v, Place& opens);
  bool procedure_member(const Value& v);
  bool file_member(const Value& v);
  bool totals_member(const Value& v);
  bool end_procedure_row();
  bool end_file_row();
  // Notes member `index` of the innermost object: false when met before.
  bool note_member(std::size_t index);

  // True when a read of member key_ gave no fault words, else the fault.
  bool read(const char* fault_words) {
    return fault_words == nullptr || fail_member(key_, fault_words);
  }

  bool fail(std::string fault) {
    fault_ = std::move(fault);
    return false;
  }
  bool fail_member(std::string_view member, std::string_view what) {
    return fail("member " + member_path(member) + " " + std::string(what));
  }
  // The name of `member` of the innermost object, for faults.
  std::string member_path(std::string_view member) const;
  Place place() const { return stack_.back().place; }
  bool in_row() const { return recorder_.recording(); }

  Measurement& out_;
  std::vector<Open> stack_;
  std::string key_;
  RowRecorder recorder_;
  ProcedureRow row_;
  FileRow file_;
  std::size_t rows_ = 0;   // procedure rows opened so far
  std::size_t files_ = 0;  // file rows opened so far
  std::uint32_t document_seen_ = 0;
  std::array<bool, kDocumentMembers.size()> report_member_null_{};
  std::string fault_;
};

}  // namespace quantor

#endif  // QUANTOR_COMPARE_DOCUMENT_HANDLER_H_
