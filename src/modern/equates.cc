/*
 * Parses EQUATE lines and OMIT/COMPILE directives out of source text, stores the EQUATEs by scope,
 * and works out a directive's condition from them. Delivered lines are merely queued in an
 * EquateScope; the first lookup parses the queue in delivery order into a map, where a later
 * EQUATE of a label replaces an earlier one. Equates::evaluate splits a condition into label,
 * operator and number, and value_of looks the label up in the procedure's scope, then the top
 * scope, then the main file's table. A label found without an integer value makes the condition
 * unknown, which differs from a label not found at all. When a part is read without knowing what
 * came before it, the labels it had to assume are noted, and none_defined later checks them
 * against the real top scope.
 */
#include "modern/equates.h"

#include <limits>

#include "scan/code_part.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kTerminatorWidth = 40;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// A label: a letter or "_", then letters, digits, "_" and ":".
bool is_label(std::string_view text) {
  if (text.empty() || !((text[0] >= 'A' && text[0] <= 'Z') || text[0] == '_')) return false;
  for (char c : text) {
    if (!((c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' || c == ':')) return false;
  }
  return true;
}

// The switches that the compiler of a release defines: _C digits _, _VER_C
// digits, _CWVER_.
bool is_version_switch(std::string_view label) {
  // Three forms match: the fixed name, "_C" digits "_", and "_VER_C" digits. For "_C12_" the size
  // is 5, so the middle is the 2 characters from position 2, "12"; "_C_" is too short to have a
  // middle.
  if (label == "_CWVER_") return true;
  if (label.size() > 3 && label.substr(0, 2) == "_C" && label.back() == '_' &&
      all_digits(label.substr(2, label.size() - 3))) {
    return true;
  }
  return label.size() > 6 && label.substr(0, 6) == "_VER_C" && all_digits(label.substr(6));
}

bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' || c == ':';
}

// Whether blanks stand between two words of `text` (NOT X, A AND B, 1 0):
// a form that no label and no comparison has.
bool words_apart(std::string_view text) {
  // An operator between the words resets word_before, so "A >= 1" gives false, while "NOT X" gives
  // true at the X.
  bool word_before = false;  // a word character came before the blanks
  bool blanks = false;
  for (char c : text) {
    if (c == ' ') {
      blanks = word_before;
    } else {
      if (blanks && is_word_character(c)) return true;
      word_before = is_word_character(c);
      blanks = false;
    }
  }
  return false;
}

bool holds(std::int64_t value, std::string_view op, std::int64_t number) {
  if (op == "=") return value == number;
  if (op == "<>") return value != number;
  if (op == ">") return value > number;
  if (op == "<") return value < number;
  if (op == ">=") return value >= number;
  return value <= number;  // "<="
}

}  // namespace

std::optional<std::int64_t> integer_constant(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // The first character must be a digit, so "H" alone or a label such as "FFH" is no constant, and
  // removing a suffix below leaves at least one digit: "0FFH" becomes "0FF", 255.
  if (text.empty() || !is_digit(text[0])) return std::nullopt;
  unsigned base = 10;
  switch (text.back()) {
    case 'H':
      base = 16;
      break;
    case 'B':
      base = 2;
      break;
    case 'O':
      base = 8;
      break;
    default:
      break;
  }
  if (base != 10) text.remove_suffix(1);
  constexpr std::uint64_t kMagnitude = std::uint64_t{1} << 63;  // of the lowest value
  std::uint64_t value = 0;
  for (char c : text) {
    unsigned digit = 0;
    if (is_digit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    // Tests before multiplying, so value * base + digit cannot pass 2^63. In decimal, with value
    // 922337203685477580, a digit 8 is accepted (exactly 2^63) and a digit 9 is refused. The digit
    // test also refuses a letter in a decimal number, or a 2 in a binary one.
    if (digit >= base || value > (kMagnitude - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  if (!negative) {
    // 2^63 passed the loop because it is valid after a "-"; without the sign it does not fit a
    // signed 64-bit integer.
    if (value == kMagnitude) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  // Returned directly, since 2^63 has no positive signed form to negate.
  if (value == kMagnitude) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(value);
}

std::optional<Equate> equate_of(std::string_view line) {
  if (line.empty() || !((line[0] >= 'A' && line[0] <= 'Z') || line[0] == '_')) {
    return std::nullopt;
  }
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string_view rest = skip_white_space(line.substr(blank));
  if (!begins_with(rest, "EQUATE(")) return std::nullopt;
  rest.remove_prefix(7);
  // The label is delivered even when the value turns out to be none: such an EQUATE must still
  // replace an earlier integer value of the same label.
  Equate equate{std::string(line.substr(0, blank)), std::nullopt};
  const std::size_t close = rest.find(')');
  if (close != std::string_view::npos) {
    equate.value = integer_constant(trim(skip_white_space(rest.substr(0, close))));
  }
  return equate;
}

std::optional<Directive> find_directive(std::string_view line) {
  // A cheap pass over the "(" characters spares other lines the code_part call and the scan below.
  bool may = false;  // most lines hold no directive word before a "("
  for (std::size_t at = line.find('('); at != std::string_view::npos && !may;
       at = line.find('(', at + 1)) {
    may = directive_word_before(line, at);
  }
  if (!may) return std::nullopt;
  // Positions found in `code` are used on `line` further down, so code_part has to return a prefix
  // of the line.
  const std::string_view code = code_part(line);
  bool inside = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\'') {
      // A doubled quote inside a literal flips this twice and leaves the state as it was.
      inside = !inside;
      continue;
    }
    if (inside || (c != 'O' && c != 'C')) continue;
    const bool compile = c == 'C';
    const std::string_view word = compile ? "COMPILE" : "OMIT";
    if (code.substr(i, word.size()) != word) continue;
    std::size_t paren = i + word.size();
    while (paren < code.size() && code[paren] == ' ')
      ++paren;
    if (paren == code.size() || code[paren] != '(') continue;
    Directive directive;
    directive.compile = compile;
    directive.paren = paren;
    // For OMIT('X',G) the "(" is at 4, so the terminator starts at 6, its closing quote is at 7,
    // the comma at 8 and the ")" at 10, which gives "X" and "G".
    const std::size_t start = paren + 2;  // the character at paren + 1 is taken to be the quote
    if (start >= line.size()) return directive;
    const std::size_t quote = line.find('\'', start);
    const std::string_view text =
        quote == std::string_view::npos ? line.substr(start) : line.substr(start, quote - start);
    // Cut to the width first and trimmed after, so blanks left at the cut go too.
    directive.terminator = std::string(trim(text.substr(0, kTerminatorWidth)));
    if (quote == std::string_view::npos) return directive;
    std::size_t comma = quote + 1;
    while (comma < line.size() && line[comma] == ' ')
      ++comma;
    if (comma == line.size() || line[comma] != ',') return directive;
    const std::size_t close = line.find(')', comma + 1);
    directive.expression =
        std::string(close == std::string_view::npos ? line.substr(comma + 1)
                                                    : line.substr(comma + 1, close - comma - 1));
    return directive;
  }
  return std::nullopt;
}

void EquateScope::add_range(const std::shared_ptr<const std::string>& bytes, std::size_t begin,
                            std::size_t next) {
  // Entries hold raw pointers, and this shared pointer keeps their bytes alive. Successive ranges
  // of one file share one owner.
  if (kept_.empty() || kept_.back() != bytes) kept_.push_back(bytes);
  entries_.push_back(Entry{bytes.get(), begin, next, nullptr, nullptr});
}

void EquateScope::add_line(std::string line) {
  // Each string has its own allocation, so the entry's pointer survives growth of made_.
  made_.push_back(std::make_unique<std::string>(std::move(line)));
  entries_.push_back(Entry{nullptr, 0, 0, nullptr, made_.back().get()});
}

void EquateScope::add_all(std::shared_ptr<const EquateList> equates) {
  // The raw pointer is taken before the move below, which leaves `equates` null.
  entries_.push_back(Entry{nullptr, 0, 0, equates.get(), nullptr});
  kept_.push_back(std::move(equates));
}

void EquateScope::clear() {
  if (entries_.empty() && indexed_ == 0 && latest_.empty()) return;  // most procedures define none
  entries_.clear();
  kept_.clear();
  made_.clear();
  latest_.clear();
  // indexed_ is a position in entries_; left at its old count, it would make index() pass over the
  // next entries added.
  indexed_ = 0;
}

// The lines are the reader's, in capitals already.
void EquateScope::take(std::string_view line) {
  if (std::optional<Equate> equate = equate_of(line)) latest_[equate->label] = equate->value;
}

void EquateScope::index() {
  for (; indexed_ < entries_.size(); ++indexed_) {
    const Entry& entry = entries_[indexed_];
    if (entry.list != nullptr) {
      for (const Equate& equate : *entry.list)
        latest_[equate.label] = equate.value;
    } else if (entry.line != nullptr) {
      take(*entry.line);
    } else {
      // Plain lines, each ended by LF or CR LF, or by the end of the bytes.
      const std::string_view bytes = std::string_view(*entry.bytes).substr(0, entry.end);
      // The view is cut at the entry's end, so a last line without LF stops there and the search
      // for LF cannot run into bytes beyond the range.
      for (std::size_t at = entry.begin; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        take(line);
        at = end + 1;
      }
    }
  }
}

// Null means no EQUATE of the label; a pointer to an empty value means one that holds no integer
// constant. The pointer leads into latest_ and stays valid while labels are added, but not after
// clear().
const EquateValue* EquateScope::find(const std::string& label) {
  index();
  auto found = latest_.find(label);
  return found == latest_.end() ? nullptr : &found->second;
}

EquateTable EquateScope::table() {
  index();
  return latest_;
}

const EquateValue* Equates::value_of(const std::string& label) {
  if (const EquateValue* value = procedure_.find(label)) return value;
  if (top_unknown_) {
    // The top scope is not consulted here, as it lacks what came before the part. The label is
    // noted and the search goes on, so the answer holds only if none_defined later confirms it. A
    // label looked for twice is noted twice.
    assumed_.push_back(label);
  } else if (const EquateValue* value = top_.find(label)) {
    return value;
  }
  if (main_) {
    auto found = main_->find(label);
    if (found != main_->end()) return &found->second;
  }
  return nullptr;
}

Condition Equates::evaluate(std::string_view text) {
  // Has to come before the blanks are removed: "A AND B" would otherwise become the label "AANDB"
  // and be evaluated as 0.
  if (words_apart(text)) return Condition::kUnknown;
  const std::string expression = blank_free(text);
  const std::size_t op_at = expression.find_first_of("<>=");
  const std::string label = expression.substr(0, op_at);
  if (!is_label(label)) return Condition::kUnknown;
  std::string_view op;
  std::int64_t number = 0;
  if (op_at != std::string::npos) {
    const std::string_view rest = std::string_view(expression).substr(op_at);
    // Two-character operators come first; otherwise "X>=5" would match ">" and leave "=5", which
    // is no constant.
    for (std::string_view candidate : {"<>", ">=", "<=", "=", ">", "<"}) {
      if (rest.substr(0, candidate.size()) == candidate) {
        op = candidate;
        break;
      }
    }
    std::optional<std::int64_t> constant = integer_constant(rest.substr(op.size()));
    if (!constant) return Condition::kUnknown;
    number = *constant;
  }
  std::int64_t value = 0;
  if (const EquateValue* found = value_of(label)) {
    if (!*found) return Condition::kUnknown;
    // The built-in cases below are reached only when no EQUATE was found, so an EQUATE of the same
    // label wins over them. A label matching none of them keeps the value 0.
    value = **found;
  } else if (label == "_WIDTH32_") {
    value = 1;
  } else if (is_version_switch(label)) {
    return Condition::kUnknown;
  }
  // Without an operator the label itself is the condition: an undefined one gives false, one
  // equated to 1 gives true.
  const bool result = op.empty() ? value != 0 : holds(value, op, number);
  return result ? Condition::kTrue : Condition::kFalse;
}

bool none_defined(EquateScope& top, const std::vector<std::string>& assumed) {
  for (const std::string& label : assumed) {
    // Presence is what counts, whatever the value: even an EQUATE without an integer would have
    // changed the part's answer from an assumed 0 to unknown.
    if (top.find(label) != nullptr) return false;
  }
  return true;
}

}  // namespace quantor
