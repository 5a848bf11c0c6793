// What the document reader makes of the values of a document, whichever
// parser hands them over.
#ifndef QUANTOR_COMPARE_DOCUMENT_HANDLER_H_
#define QUANTOR_COMPARE_DOCUMENT_HANDLER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/document_members.h"
#include "compare/document_reader.h"
#include "compare/measurement.h"

namespace quantor {

// Fills a Measurement from the values of a document as a JSON parser hands
// them over, one call per value, key and bracket, and refuses the first value
// that is not what the comparison needs. Every call returns false to stop;
// fault() then says why. The parser tells where each bracket stands in the
// text that the rows are kept as (`at`: the offset of an opening bracket,
// `end`: the offset after a closing one), so that each row's as_written can
// point into that text once it is complete (finish).
class DocumentHandler {
 public:
  explicit DocumentHandler(Measurement& out) : out_(out) {}

  bool value(const Value& v);
  bool key(std::string_view name) {
    key_.assign(name.data(), name.size());  // the parser may reuse the bytes of `name`
    return true;
  }
  bool open(char bracket, std::size_t at);    // '{' or '['
  bool close(char bracket, std::size_t end);  // '}' or ']'
  // A fault of syntax that the parser met, in the parser's words.
  bool syntax_fault(std::string fault) { return fail(std::move(fault)); }

  // True while the values handed over belong to a procedure or file row.
  bool in_row() const { return row_depth_ > 0; }

  // The checks that only the end of the document can make: the members that
  // the comparison needs are there. Points each row's as_written into
  // `row_text`, the text that the offsets handed over are offsets of. The
  // rows stay in document order.
  bool finish(std::string_view row_text);
  const std::string& fault() const { return fault_; }

 private:
  struct Open {
    Place place;
    std::uint32_t seen = 0;  // the known members met in this object, one bit each
    std::size_t next = 0;    // the known member after the last one met
  };

  // Where a row's text begins and how long it is, in the text of finish.
  struct RowSpan {
    std::size_t at = 0, size = 0;
  };

  // What a member or element of the innermost container is, by its place:
  // these read it, or refuse it; `opens` is set to the place that a value
  // which is a container opens.
  bool document_member(const Value& v, Place& opens);
  bool procedure_member(const Value& v);
  bool file_member(const Value& v);
  bool totals_member(const Value& v);
  bool breakdown_member(const Value& v, Place& opens);
  bool effort_part_member(const Value& v);
  bool files_scaling_member(const Value& v);
  // False, with the fault, when a member of `names` was not met in the
  // object that closes (`seen`: its bits).
  bool none_missing(std::span<const std::string_view> names, std::uint32_t seen);
  bool end_procedure_row();
  bool end_file_row();
  // The position of member key_ of the innermost object in `names`.
  std::size_t known_member(std::span<const std::string_view> names) const {
    return member_index(names, key_, stack_.back().next);
  }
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

  Measurement& out_;
  std::vector<Open> stack_;
  std::string key_;
  std::size_t row_depth_ = 0;  // the containers open in the row being read, itself included
  std::size_t row_at_ = 0;     // where the row being read begins
  std::vector<RowSpan> procedure_spans_, file_spans_;  // per row read, in document order
  ProcedureRow row_;
  FileRow file_;
  std::size_t rows_ = 0;   // procedure rows opened so far
  std::size_t files_ = 0;  // file rows opened so far
  std::size_t part_ = 0;   // the part of the breakdown being read, in kBreakdownParts
  std::uint32_t document_seen_ = 0;
  std::array<bool, kDocumentMembers.size()> report_member_null_{};
  std::string fault_;
};

}  // namespace quantor

#endif  // QUANTOR_COMPARE_DOCUMENT_HANDLER_H_
