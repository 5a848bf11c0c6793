/*
 * Turns a labelled FILE declaration into one files-table row of counts. The label and driver come
 * from the current header line; further lines are pulled from a DeclarationLines source,
 * normalised, counted for the procedure and sorted by their first token until the nesting depth
 * reaches zero. Both rule sets share that loop, the classic overload merely supplying its own line
 * source. The row is built in the table's working record, so the append must follow the read.
 */
#include "scan/file_analyser.h"

#include <cstdint>
#include <string>

#include "model/diagnostics.h"
#include "scan/code_part.h"
#include "scan/keywords.h"
#include "scan/line_counter.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// The text between "DRIVER('" and the next quote of the header line.
std::string driver_name(std::string_view line) {
  int p = search("DRIVER(", line);
  if (p == 0) return std::string(kDriverNameWidth, ' ');
  // Skips the seven characters of DRIVER( and one more, taken as the opening quote. In CUST
  // FILE,DRIVER('DOS') p is 11, s is 19 and q is 22, which gives a name of 3 characters.
  int s = p + 8;
  int q = search("'", line, s);
  std::string_view name = q > 0 ? substring(line, s, q - s) : substring(line, s, 16);
  return fixed_text(name, kDriverNameWidth);
}

// The classic lines: the source reader's, up to the end test of the source
// file, counted by the line counter.
class ClassicLines : public DeclarationLines {
 public:
  explicit ClassicLines(RowFigures& figures) : figures_(figures) {}
  bool next(ReadingState& state) override {
    // Testing before the read ends an unclosed declaration without setting the reader's
    // end-of-input flag.
    if (state.reader.source_file.at_end(state.error)) return false;
    next_line(state);
    return !state.reader.at_end_of_input();
  }
  void count(ReadingState& state) override { count_procedure_line(state.reader, figures_); }

 private:
  RowFigures& figures_;
};

}  // namespace

void read_file_declaration(ReadingState& state, FileRecord& file, RowFigures& figures) {
  ClassicLines lines(figures);
  read_file_declaration(state, file, lines, RuleSet::kClassic);
}

void read_file_declaration(ReadingState& state, FileRecord& file, DeclarationLines& lines,
                           RuleSet rules) {
  // The destructor clears the flag on every way out, including a fatal stop thrown while a line is
  // read.
  struct InDeclaration {
    explicit InDeclaration(ReaderState& r) : reader(r) { reader.in_file_declaration = true; }
    ~InDeclaration() { reader.in_file_declaration = false; }
    ReaderState& reader;
  } in_declaration(state.reader);
  file = FileRecord{};
  // Counts the FILE and its RECORD as open from the start, so two closers end a plain declaration
  // and each GROUP needs one more.
  std::uint8_t depth = 2;
  bool in_record = false;
  file.file_label = terminated_text(state.reader.label, kFileLabelSize);
  file.driver_name = driver_name(state.reader.current_line);

  const bool modern = rules == RuleSet::kModern;
  for (;;) {
    if (!lines.next(state)) break;
    if (is_blank(state.reader.current_line)) continue;
    normalise_line(state);
    lines.count(state);
    const std::string& token = state.token(1);

    if (is_closer(token)) {
      if (--depth == 0) break;
      // Only the first two tokens are looked at, so one line closes at most two levels.
      if (is_closer(state.token(2)) && --depth == 0) break;
      continue;
    }
    if (begins_with(token, "KEY(") && !in_record) {
      add32(file.key_count, 1);
      continue;
    }
    if ((begins_with(token, "MEMO(") || (modern && is_keyword(token, "BLOB"))) && !in_record) {
      add32(file.memo_count, 1);
      continue;
    }
    // No continue here: inside the record the GROUP line goes on to count as a field and an other
    // field as well.
    if (begins_with(token, "GROUP")) {
      ++depth;
      add32(file.group_count, 1);
    }
    if (modern ? is_keyword(token, "RECORD") : compare(token, "RECORD") == 0) {
      in_record = true;
      continue;
    }
    if (!in_record) continue;
    if (modern && compare(token, "!") == 0) continue;  // a comment is no field
    add32(file.field_count, 1);
    // The second test starts at the token's second character, which catches CSTRING and PSTRING.
    if (begins_with(token, "STRIN") || compare(substring(token, 2, 5), "STRIN") == 0) {
      add32(file.string_count, 1);
    } else {
      add32(file.other_count, 1);
    }
  }
}

bool declares_external(std::string_view line) {
  constexpr std::string_view kAttribute = ",EXTERNAL";
  // The code part without its blanks and the insides of its literals (their
  // quotes stay, so that a literal right after the word ends no attribute).
  std::string code;
  bool inside = false;
  // NAME('A,EXTERNAL') shrinks to NAME(''), so a comma inside a literal can never start a match
  // below.
  for (char c : code_part(line)) {
    if (c == '\'') {
      inside = !inside;
    } else if (inside || c == ' ') {
      continue;
    }
    code += c;
  }
  const std::string_view text = code;
  for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
    if (!equals_in_capitals(text.substr(at, kAttribute.size()), kAttribute)) continue;
    const std::size_t after = at + kAttribute.size();
    // In DRIVER(X,EXTERNAL) the next character is ")", so an argument is not taken for an
    // attribute.
    if (after == text.size() || text[after] == '(' || text[after] == ',') return true;
  }
  return false;
}

void add_file_row(RunState& state) {
  state.files.append(state.error);
  if (state.error.code != kNoError) fatal_error(state, "unexpected error add(files) ");
}

void analyse_file_declaration(RunState& state) {
  read_file_declaration(state, state.files.record, state.procedures.record.figures);
  add_file_row(state);
}

}  // namespace quantor
