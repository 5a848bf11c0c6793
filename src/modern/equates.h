// The EQUATEs that a reading of Windows-era sources delivers, and the OMIT
// and COMPILE directives whose conditions read them: a block is omitted, or
// compiled, by the value of a label, as the compiler decides it (the
// include-guard idiom OMIT('_EndOfInclude_',_Guard_) then _Guard_ EQUATE(1)
// declares a class header's contents the first time only).
#ifndef QUANTOR_MODERN_EQUATES_H_
#define QUANTOR_MODERN_EQUATES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace quantor {

// The value of an EQUATE: its integer constant, or none when it holds
// anything else (a string, an expression, another label).
using EquateValue = std::optional<std::int64_t>;

// Labels and the value of the latest EQUATE of each.
using EquateTable = std::unordered_map<std::string, EquateValue>;

// One EQUATE line delivered: `label EQUATE(value)`.
struct Equate {
  std::string label;
  EquateValue value;
};
using EquateList = std::vector<Equate>;

// The value of `text` when it is an integer constant, after a "-" or not:
// decimal digits, or digits with an H (hexadecimal), B (binary) or O (octal)
// suffix, the first a decimal digit; none for anything else and for a value
// beyond 64 bits.
std::optional<std::int64_t> integer_constant(std::string_view text);

// The EQUATE of `line` (upper case) when it is one: a label in column 1 (a
// letter or "_" first), blanks, "EQUATE(" and the text up to the next ")",
// without the blanks around it; the value is none unless that text is an
// integer constant.
std::optional<Equate> equate_of(std::string_view line);

// Whether the bytes of `bytes` before `end` are the letters of `word` (at
// most 8, in lower case) in any letter case: a byte ORed with 0x20 is a
// lower-case letter only when it is that letter in either case.
inline bool letters_before(std::string_view bytes, std::size_t end, std::string_view word) {
  if (end < word.size()) return false;
  std::uint64_t have = 0;
  std::uint64_t want = 0;
  std::uint64_t letters = 0;
  std::memcpy(&have, bytes.data() + end - word.size(), word.size());
  std::memcpy(&want, word.data(), word.size());
  std::memcpy(&letters, "        ", word.size());  // 0x20 in each byte compared
  return (have | letters) == want;
}

// Whether OMIT or COMPILE, in any letter case, stands before the "(" at
// `paren` of `bytes`, blanks between them or not: a line's bytes may hold a
// directive only where this holds.
inline bool directive_word_before(std::string_view bytes, std::size_t paren) {
  std::size_t end = paren;
  while (end > 0 && bytes[end - 1] == ' ')
    --end;
  // Both words end in a letter that most words before a "(" do not end in.
  if (end < 4) return false;
  const char last = static_cast<char>(bytes[end - 1] | 0x20);
  if (last == 't') return letters_before(bytes, end, "omit");
  return last == 'e' && letters_before(bytes, end, "compile");
}

// A directive of a line: OMIT or COMPILE followed, after any blanks, by "(",
// standing in the code part, outside literals.
struct Directive {
  bool compile = false;   // COMPILE, else OMIT
  std::size_t paren = 0;  // the position of its "("
  // The block's terminator: from the second character after the "(" up to
  // the next "'" (or the end of the line), at most 40 characters, without
  // trailing blanks.
  std::string terminator;
  // The text after a "," that follows the terminator's closing quote, up to
  // the next ")"; none without such a ",".
  std::optional<std::string> expression;
};

// The first directive of `line` (upper case), if it holds one.
std::optional<Directive> find_directive(std::string_view line);

// What a directive's expression says.
enum class Condition {
  kTrue,
  kFalse,
  kUnknown,  // no expression, or one that cannot be evaluated
};

// Whether the directive starts a block: an OMIT unless its expression is
// false, a COMPILE only when it is false.
inline bool starts_block(const Directive& directive, Condition condition) {
  return directive.compile ? condition == Condition::kFalse : condition != Condition::kFalse;
}

// The EQUATEs of one scope, in the order they were delivered. Most lines are
// kept as views of the bytes they were read from and their EQUATEs taken
// only when a label is first looked for: a reading delivers many EQUATE
// lines and its directives read few of them, or none.
class EquateScope {
 public:
  // An EQUATE line read as it stands (in any letter case) from `bytes`,
  // from `begin` up to the next line at `next`: the lines of a file of
  // EQUATEs, one after the other, are kept as one range of its bytes.
  void add_line(const std::shared_ptr<const std::string>& bytes, std::size_t begin,
                std::size_t next) {
    if (!entries_.empty() && entries_.back().bytes == bytes.get() && entries_.back().end == begin) {
      entries_.back().end = next;  // the line after the one kept last
      return;
    }
    add_range(bytes, begin, next);
  }
  // An EQUATE line that the reader made (joined, cut or changed).
  void add_line(std::string line);
  // The EQUATEs of a file whose lines were passed over, in order.
  void add_all(std::shared_ptr<const EquateList> equates);
  void clear();
  // The value of the latest EQUATE of `label`, or null.
  const EquateValue* find(const std::string& label);
  // Every label with the value of its latest EQUATE.
  EquateTable table();

 private:
  // Lines read as they stand (`bytes` from `begin` to `end`), a list, or a
  // line that the reader made.
  struct Entry {
    const std::string* bytes = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
    const EquateList* list = nullptr;
    const std::string* line = nullptr;
  };
  void add_range(const std::shared_ptr<const std::string>& bytes, std::size_t begin,
                 std::size_t next);
  void index();
  void take(std::string_view line);

  std::vector<Entry> entries_;
  // What the entries point into: the bytes of the files (each once in a row)
  // and the lists, and the lines made by the reader (whose addresses stay).
  std::vector<std::shared_ptr<const void>> kept_;
  std::vector<std::unique_ptr<std::string>> made_;
  EquateTable latest_;  // of the first `indexed_` entries
  std::size_t indexed_ = 0;
};

// The EQUATEs of one reading (a file with its include files, or a part of
// one) and the evaluation of its directives. A label's value is that of its
// latest EQUATE delivered since the latest procedure header, else of one
// delivered before the reading's first procedure header, else, in a module
// other than the main file, of one of the main file's before its first
// procedure header or main CODE line; else _WIDTH32_ is 1 (the sources are
// 32-bit ones), a version switch of the compiler cannot be evaluated (which
// release builds the sources is not known), and any other label is 0.
class Equates {
 public:
  // The main file's EQUATEs, seen from every other module.
  void see_main(std::shared_ptr<const EquateTable> main) { main_ = std::move(main); }
  // A reading of a later part of a file, which begins at a procedure header
  // and does not know what came before it: it notes the labels it looks for
  // beyond its procedures' EQUATEs (assumed()).
  void begin_later_part() {
    in_procedure_ = true;
    top_unknown_ = true;
  }
  // A procedure header was delivered: its EQUATEs begin.
  void procedure_header() {
    in_procedure_ = true;
    procedure_.clear();
  }
  // Forgets every EQUATE: a new reading.
  void reset() {
    procedure_.clear();
    top_.clear();
    main_.reset();
    assumed_.clear();
    in_procedure_ = false;
    top_unknown_ = false;
  }
  // An EQUATE line delivered (see EquateScope), and the EQUATEs of a file
  // whose lines were passed over.
  void define(const std::shared_ptr<const std::string>& bytes, std::size_t begin,
              std::size_t next) {
    scope().add_line(bytes, begin, next);
  }
  void define(std::string line) { scope().add_line(std::move(line)); }
  void define_all(std::shared_ptr<const EquateList> equates) {
    scope().add_all(std::move(equates));
  }

  // What `expression` says, read without its blanks: a label L, true when
  // its value is not 0, or `L op N` with op one of =, <>, >, <, >=, <= and N
  // an integer constant. Any other form cannot be evaluated (nor NOT, AND or
  // OR, whose words blanks keep apart from the label's), nor a label whose
  // latest EQUATE holds no integer constant.
  Condition evaluate(std::string_view expression);

  // The EQUATEs delivered before the first procedure header (all so far when
  // none came); empty for a later part.
  EquateScope& top() { return top_; }
  // The labels that a later part looked for beyond its procedures' EQUATEs:
  // the reading from the top gives the same only when none is among the
  // EQUATEs before that part.
  const std::vector<std::string>& assumed() const { return assumed_; }

 private:
  EquateScope& scope() { return in_procedure_ ? procedure_ : top_; }
  const EquateValue* value_of(const std::string& label);

  EquateScope procedure_;
  EquateScope top_;
  std::shared_ptr<const EquateTable> main_;
  std::vector<std::string> assumed_;
  bool in_procedure_ = false;
  bool top_unknown_ = false;
};

// Whether `top` (the EQUATEs before a part) holds none of `assumed` (the
// labels that the part looked for there).
bool none_defined(EquateScope& top, const std::vector<std::string>& assumed);

}  // namespace quantor

#endif  // QUANTOR_MODERN_EQUATES_H_
