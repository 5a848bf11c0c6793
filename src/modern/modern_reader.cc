#include "modern/modern_reader.h"

#include <algorithm>
#include <cstring>

#include "model/diagnostics.h"
#include "scan/code_part.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "text/parts_ahead.h"
#include "text/text.h"

namespace quantor {

namespace {

// The longest text that the joining of a continued line carries from one
// piece to the next: each step cuts it there before the next piece is added.
constexpr std::size_t kJoinedWidth = 254;

}  // namespace

bool is_never_read(std::string_view name) {
  for (const char* skipped :
       {"KEYCODES.EQU", "ERRORS.EQU", "EQUATES.CLW", "KEYCODES.CLW", "ERRORS.CLW"}) {
    if (compare(name, skipped) == 0) return true;
  }
  return false;
}

std::string include_name(std::string_view line) {
  std::size_t open = line.find("INCLUDE(");
  std::size_t quote = line.find('\'', open + 8);
  if (quote == std::string_view::npos) return {};
  std::size_t close = line.find('\'', quote + 1);
  std::string_view name = close == std::string_view::npos
                              ? trim(line.substr(quote + 1))
                              : line.substr(quote + 1, close - quote - 1);
  return std::string(name.substr(0, kIncludeNameWidth));
}

bool PartIncludes::may_be_followed_by(const PartIncludes& later) const {
  if (opens + later.opens >= kMaxIncludesPerReading) return false;
  for (const std::string& name : later.once_opened) {
    if (opened.count(name) != 0) return false;
  }
  return true;
}

void PartIncludes::add(PartIncludes&& later) {
  opened.insert(later.opened.begin(), later.opened.end());
  once_opened = std::move(later.once_opened);
  opens += later.opens;
}

ModernReader::ModernReader(ReadingState& state, OnceMessages* once) : state_(state), once_(once) {}

std::int16_t ModernReader::open(const std::string& name) {
  files_.clear();
  file_names_.assign(1, upper(name));
  opened_.clear();
  once_opened_.clear();
  includes_in_reading_ = 0;
  equates_.reset();
  source_at_ctrl_z_ = false;
  TextFile source;
  source.open(name, state_.platform, state_.error);
  if (state_.error.code != kNoError) return state_.error.code;
  files_.push_back(std::move(source));
  return kNoError;
}

bool ModernReader::read_physical_line(std::string_view& line) {
  ++physical_reads_;
  while (!files_.empty()) {
    TextFile& file = files_.back();
    const std::size_t position = file.position();
    if (file.read_view(line, expanded_, read_error_)) {
      line_bytes_ = file.shared_bytes();
      line_in_file_ = line.data() != expanded_.data();
      last_read_file_ = files_.size() - 1;
      last_read_position_ = position;
      last_read_next_ = file.position();
      return true;
    }
    if (files_.size() == 1) {
      const std::string_view bytes = files_.back().bytes();
      source_at_ctrl_z_ = position < bytes.size() && bytes[position] == '\x1A';
    }
    files_.back().close(read_error_);  // an include file ends: its includer goes on
    files_.pop_back();
  }
  return false;
}

void ModernReader::write_line_message(std::string_view first, std::string_view line) {
  write_message(state_, first, line.substr(0, kModernLineWidth));
}

// Joins the lines that continue `line`: each piece up to its "|", the first
// with its indentation, the others left-justified after one blank, the last
// line taken whole. The text carried from piece to piece is cut to 254
// characters at every step, so a line joined past them is delivered with the
// blank before its last piece as its 255th character. False when the input
// ends inside (a declarations reader then ends its reading; a measuring one
// writes the line read last, which a read that met a Ctrl-Z left blank).
bool ModernReader::join_continued(std::string_view& line) {
  std::size_t bar = continuation_bar(line);
  if (bar == std::string::npos) return true;
  std::string joined(line.substr(0, std::min(bar, kJoinedWidth)));
  std::string_view next;
  for (;;) {
    if (!read_physical_line(next)) {
      if (measuring()) {
        write_line_message("unexpected error", source_at_ctrl_z_ ? std::string_view() : line);
        fatal_stop(state_);
      }
      return false;
    }
    line = next;
    bar = continuation_bar(next);
    const std::string_view piece = bar == std::string::npos ? next : next.substr(0, bar);
    joined = std::string(trim(joined)) + ' ' + std::string(skip_white_space(piece));
    if (bar == std::string::npos) {
      joined_ = std::move(joined);
      line = joined_;
      line_in_file_ = false;
      return true;
    }
    if (joined.size() > kJoinedWidth) joined.resize(kJoinedWidth);
  }
}

void ModernReader::write_once(std::string key, std::string_view first, std::string_view second) {
  if (!measuring() || !once_->keys.insert(key).second) return;
  if (once_->noted != nullptr) once_->noted->emplace_back(state_.messages.size(), std::move(key));
  write_message(state_, first, second);
}

bool ModernReader::is_open(const std::string& name) const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (file_names_[i] == name) return true;
  }
  return false;
}

// Follows the INCLUDE statement `line`, whose first physical line began at
// `position` of open file number `file`. A file open already is not opened
// again, so that a file including itself, directly or through others, is
// read once; and one reading opens a bounded number of include files.
void ModernReader::follow_include(std::string_view line, std::size_t file, std::size_t position) {
  std::string name = include_name(skip_white_space(line));
  state_.names.include_file_name = name;
  if (is_blank(name)) {
    // Once per place, as an include file may be read many times.
    write_once("bad include name\n" + file_names_[file] + '\n' + std::to_string(position),
               "bad include name", line.substr(0, kModernLineWidth));
    return;
  }
  if (is_never_read(name)) return;
  const bool once = blank_free(code_part(line)).find(",ONCE") != std::string::npos;
  if (once && opened_.count(name) != 0) return;
  if (files_.size() > kMaxOpenIncludes || is_open(name)) {
    write_once("include nested too deep =\n" + name, "include nested too deep =", name);
    return;
  }
  if (includes_in_reading_ >= kMaxIncludesPerReading) {
    write_once("too many includes =\n" + name, "too many includes =", name);
    return;
  }
  TextFile include;
  include.open(name, state_.platform, state_.error);
  if (state_.error.code != kNoError) {
    write_once("include not found =\n" + name, "include not found =", name);
    return;
  }
  if (once) once_opened_.push_back(name);
  opened_.insert(name);
  ++includes_in_reading_;
  ++includes_opened_;
  if (measuring()) {
    raise_effort(state_.effort_points, state_.effort_parts.includes, state_.weights.include_weight);
  }
  // Every line goes through the reader when lines are read plainly.
  if (pass_over_ && !state_.options.plain_lines && pass_over_(name, include)) return;
  file_names_.resize(files_.size());
  file_names_.push_back(name);
  files_.push_back(std::move(include));
}

// Skips the block that a directive with `terminator` starts up to the line
// that holds the terminator, which becomes `line`. False when the input ends
// first.
bool ModernReader::skip_omitted_block(std::string_view& line, const std::string& terminator) {
  std::string_view skipped;
  for (;;) {
    if (!read_physical_line(skipped) || !join_continued(skipped)) return false;
    if (skipped.find("!GENERATED PROCEDURE") != std::string::npos) skipped_generated_ = true;
    if (!terminator.empty() && skipped.find(terminator) != std::string::npos) {
      line = skipped;
      return true;
    }
  }
}

void ModernReader::fill_current_line() {
  put_in_current_line(line_);
}

// Puts the first 255 characters of `text` in the reader's current line,
// blank beyond them.
void ModernReader::put_in_current_line(std::string_view text) {
  std::size_t n = std::min(text.size(), kModernLineWidth);
  std::string& current = state_.reader.current_line;
  if (current.size() != kRecordSize) current.assign(kRecordSize, ' ');
  // Beyond the line delivered before, the record is blank already.
  std::size_t before = std::min(state_.reader.current_line_end, kRecordSize);
  text.copy(current.data(), n);
  if (before > n)
    std::fill(current.begin() + static_cast<std::ptrdiff_t>(n),
              current.begin() + static_cast<std::ptrdiff_t>(before), ' ');
  state_.reader.current_line_end = n;
}

namespace {

// What a line's bytes, in any letter case, may make it: an INCLUDE
// statement (it begins with "INCLUDE(" after its blanks), a directive (OMIT
// or COMPILE, then "(" after any blanks) or an EQUATE line ("EQUATE(" after
// a label in column 1). Each needs a "(".
struct LineWords {
  bool needs_rules = false;  // an INCLUDE or a directive
  bool equate = false;
};

LineWords words_of_line(std::string_view text) {
  LineWords words;
  const char* data = text.data();
  const bool labelled = !text.empty() && text[0] != ' ';
  for (const void* found = std::memchr(data, '(', text.size()); found != nullptr;) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    // The byte before the "(" tells which of the words may end there: most
    // end in none of their last letters.
    const char before = at == 0 ? '\0' : static_cast<char>(data[at - 1] | 0x20);
    if (labelled && before == 'e' && letters_before(text, at, "equate")) {
      words.equate = true;  // and so no directive ends there
    } else if ((before == ' ' || before == 't' || before == 'e') &&
               directive_word_before(text, at)) {
      words.needs_rules = true;
      return words;
    }
    found = std::memchr(data + at + 1, '(', text.size() - at - 1);
  }
  std::string_view from_first = skip_white_space(text);
  words.needs_rules = from_first.size() >= 8 && from_first[7] == '(' &&
                      equals_in_capitals(from_first.substr(0, 7), "INCLUDE");
  return words;
}

}  // namespace

// Keeps the delivered line when it may be an EQUATE line: a label in column
// 1 and "EQUATE(" (its EQUATE is taken when a directive looks for it). A
// line that stands in the file as read is kept as its place in the bytes;
// one that ends in a CR alone keeps that CR, which the bytes' reading of
// their lines would drop.
void ModernReader::keep_equate_line(std::string_view line) {
  if (line.empty() || line[0] == ' ' || line.find("EQUATE(") == std::string_view::npos) return;
  if (line_in_file_ && line.back() != '\r') {
    equates_.define(line_bytes_, last_read_position_, last_read_next_);
  } else {
    equates_.define(std::string(line));
  }
}

// Most lines need none of the reader's rules: a line without a control byte
// that holds no "|" (so it continues nothing) and can be no INCLUDE and no
// directive is delivered as it stands.
bool ModernReader::next_plain_line(bool fill) {
  TextFile& file = files_.back();
  TextFile::PlainLine plain;
  if (!file.peek_plain_line(plain)) return false;
  const std::string_view text = plain.text;
  if (std::memchr(text.data(), '|', text.size()) != nullptr) return false;
  const LineWords words = words_of_line(text);
  if (words.needs_rules) return false;
  ++physical_reads_;
  last_read_file_ = files_.size() - 1;
  last_read_position_ = file.position();
  file.take(plain);
  last_read_next_ = file.position();
  delivered_as_read_ = files_.size() == 1;
  line_ = text;
  line_bytes_ = file.shared_bytes();
  line_in_file_ = true;
  if (fill) fill_current_line();
  if (words.equate) equates_.define(line_bytes_, last_read_position_, last_read_next_);
  return true;
}

bool ModernReader::next_line(bool fill) {
  includes_opened_ = 0;
  skipped_generated_ = false;
  physical_reads_ = 0;
  const bool from_source = files_.size() == 1;
  line_start_ = from_source ? files_.front().position() : 0;
  if (!state_.options.plain_lines && !files_.empty() && next_plain_line(fill)) return true;
  std::string_view line;
  for (;;) {
    if (!read_physical_line(line)) return false;
    const std::size_t file = last_read_file_;
    const std::size_t position = last_read_position_;
    if (!join_continued(line)) return false;
    if (begins_with(skip_white_space(line), "INCLUDE(")) {
      follow_include(line, file, position);
      continue;  // the next line is examined like any other
    }
    if (std::optional<Directive> directive = find_directive(line)) {
      const Condition condition =
          directive->expression ? equates_.evaluate(*directive->expression) : Condition::kUnknown;
      if (starts_block(*directive, condition) && !skip_omitted_block(line, directive->terminator))
        return false;
    }
    delivered_as_read_ = from_source && physical_reads_ == 1 && files_.size() == 1;
    line_ = line;
    if (fill) fill_current_line();
    keep_equate_line(line_);
    return true;
  }
}

namespace {

// Whether at least `times` lines of `bytes` begin with INCLUDE after their
// blanks, in any letter case: as many INCLUDE statements may follow.
bool holds_includes(std::string_view bytes, std::size_t times) {
  std::size_t seen = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view from_first = skip_white_space(bytes.substr(start, end - start));
    if (equals_in_capitals(from_first.substr(0, 7), "INCLUDE") && ++seen >= times) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::size_t> ModulePartStarts::of(const std::string& name, std::string_view bytes,
                                              std::size_t part_bytes) {
  if (part_bytes == 0 || bytes.size() < 2 * part_bytes) return {};  // one part: nothing to keep
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = starts_.find(name);
    if (found != starts_.end()) return found->second;
  }
  // Found outside the lock, so that the workers look at other files meanwhile.
  std::vector<std::size_t> starts = module_part_starts(bytes, part_bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  starts_.emplace(name, starts);
  return starts;
}

std::vector<std::size_t> module_part_starts(std::string_view bytes, std::size_t part_bytes) {
  // The parts of a file that opens as many include files as one reading
  // opens at most would not join at the part where that limit is reached;
  // a file with as many INCLUDE statements of its own is read in one go.
  if (part_bytes == 0 || bytes.size() < 2 * part_bytes) return {};  // one part
  if (holds_includes(bytes, kMaxIncludesPerReading)) return {};
  std::string label;
  TokenList tokens;
  return find_part_starts(bytes, part_bytes, [&](std::size_t, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A procedure header in column 1 that the reader delivers as it stands:
    // no control byte, no quote, bar, comment or directive to look further at.
    if (line.empty() || line[0] == ' ' || line[0] == '!' ||
        line.find_first_of("'|!\t\x1A") != std::string_view::npos) {
      return false;
    }
    std::string upper_line = upper(line);
    if (begins_with(upper_line, "INCLUDE(")) return false;
    for (std::size_t paren = upper_line.find('('); paren != std::string::npos;
         paren = upper_line.find('(', paren + 1)) {
      if (directive_word_before(upper_line, paren)) return false;
    }
    cut_line(fixed_text(upper_line.substr(0, kModernLineWidth), kRecordSize), label, tokens, 1);
    return starts_procedure(tokens[0]) && trim(label).find('.') == std::string_view::npos;
  });
}

}  // namespace quantor
