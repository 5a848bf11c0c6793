#include "scan/source_reader.h"

#include <algorithm>
#include <string>

#include "model/diagnostics.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kJoinedSize = 255;     // terminated text: at most 254 characters
constexpr std::size_t kTerminatorSize = 41;  // terminated text: at most 40 characters
constexpr std::size_t kIncludeNameWidth = 63;

// Reads one physical line into the current line: from the include file while
// one is being read (going on with the source file when it has no line left),
// else from the source file, which is closed at its end.
void read_physical_line(ReadingState& state) {
  if (state.reader.include_flag != ' ') {
    if (state.reader.include_file.read_next(state.reader.include_line, state.error)) {
      state.reader.current_line = state.reader.include_line;
      state.reader.current_line_end = state.reader.include_file.last_length();
      upper_in_place(state.reader.current_line, state.reader.current_line_end);
      return;
    }
    state.reader.include_file.close(state.error);
    state.reader.include_flag = ' ';
  }
  if (state.reader.source_file.read_next(state.reader.current_line, state.error)) {
    // The rest of the record is blank padding.
    state.reader.current_line_end = state.reader.source_file.last_length();
    upper_in_place(state.reader.current_line, state.reader.current_line_end);
  } else {
    // The record keeps the line read before (upper case already), or is blank.
    state.reader.source_file.close(state.error);
    state.reader.end_of_input_flag = 'E';
  }
}

bool ends_with_bar(const ReadingState& state) {
  std::string_view text = current_text(state);
  return !text.empty() && text.back() == '|';
}

// Joins continuation lines: while the line's last non-blank character is "|",
// the next physical line is appended (left-justified, after one blank).
void join_continuation_lines(ReadingState& state) {
  if (!ends_with_bar(state)) return;
  std::string_view first = current_text(state);
  std::string joined = terminated_text(first.substr(0, first.size() - 1), kJoinedSize);
  for (;;) {
    read_physical_line(state);
    if (state.reader.at_end_of_input()) {
      write_message(state, "unexpected error", state.reader.current_line);
      fatal_stop(state);
    }
    std::string piece;
    if (!ends_with_bar(state)) {
      piece = std::string(trim(joined)) + " " + left_align(state.reader.current_line);
      state.reader.current_line = fixed_text(piece, kRecordSize);
      state.reader.current_line_end = std::min(piece.size(), kRecordSize);
      return;
    }
    std::string_view text = current_text(state);
    std::string_view before_bar = text.substr(0, text.size() - 1);
    piece = std::string(trim(joined)) + " " + std::string(skip_white_space(before_bar));
    joined = terminated_text(piece, kJoinedSize);
  }
}

// Follows an INCLUDE statement (the current line, left-justified, begins with
// "INCLUDE("): the line delivered in its place is the first line of the
// included file, or the next line when the file is not read.
void follow_include(ReadingState& state) {
  state.reader.current_line = left_align(state.reader.current_line);
  std::string_view line = state.reader.current_line;
  int quote = search("'", line, 11);
  std::string_view name = quote > 0 ? substring(line, 10, quote - 10) : substring(line, 10);
  std::string name_field = fixed_text(name.substr(0, kIncludeNameWidth), kIncludeNameWidth);
  state.names.include_file_name = terminated_text(name.substr(0, kIncludeNameWidth), kNameSize);

  if (is_blank(name_field)) {
    write_message(state, "bad include name", state.reader.current_line);
  } else if (compare(state.names.include_file_name, "KEYCODES.EQU") != 0 &&
             compare(state.names.include_file_name, "ERRORS.EQU") != 0) {
    state.reader.include_file.open(state.names.include_file_name, state.platform, state.error);
    raise_effort(state.effort_points, state.effort_parts.includes, state.weights.include_weight);
    if (state.error.code != kNoError) {
      write_message(state, "include not found =", state.names.include_file_name);
    } else {
      state.reader.include_flag = 'O';
    }
  }
  read_physical_line(state);
  if (state.reader.at_end_of_input()) return;
  join_continuation_lines(state);
}

// Skips the block opened by the OMIT( at position `omit` of the current line,
// up to the line that holds its terminator, which is delivered.
void skip_omitted_block(ReadingState& state, int omit) {
  std::string_view line = state.reader.current_line;
  int start = omit + 6;
  int quote = search("'", line, start);
  std::string_view terminator =
      quote > 0 ? substring(line, start, quote - start) : substring(line, start);
  std::string wanted(trim(terminated_text(terminator, kTerminatorSize)));
  for (;;) {
    read_physical_line(state);
    if (state.reader.at_end_of_input()) return;
    join_continuation_lines(state);
    if (search("!GENERATED PROCEDURE", state.reader.current_line) > 0)
      state.reader.generated_flag = 'Y';
    if (search(wanted, state.reader.current_line) > 0) return;
  }
}

// Delivers the next line at once when it is a plain line (TextFile) that
// needs none of the reader's other work: not an INCLUDE statement, not
// continued, and holding no "OMIT(" unless it is a comment. The full path
// delivers such a line unchanged after reading it, so this gives the same
// line and state. False when the line is not such a line; the current line
// may then be overwritten, which the full path's read makes good.
bool deliver_plain_line(ReadingState& state) {
  if (state.reader.include_flag == 'O') state.reader.include_flag = 'Y';
  TextFile& file =
      state.reader.include_flag != ' ' ? state.reader.include_file : state.reader.source_file;
  TextFile::PlainLine plain;
  std::string& line = state.reader.current_line;
  if (line.size() != kRecordSize || !file.peek_plain_line(plain)) return false;
  const std::size_t n = plain.text.size();
  upper_copy(plain.text, line.data());
  if (state.reader.current_line_end > n) {
    std::fill(line.begin() + static_cast<std::ptrdiff_t>(n),
              line.begin() + static_cast<std::ptrdiff_t>(state.reader.current_line_end), ' ');
  }
  state.reader.current_line_end = n;

  if (!delivered_as_read(trim(std::string_view(line.data(), n)))) return false;
  file.take(plain);
  return true;
}

// Delivers the next logical line (next_line() without the line watch).
void deliver_line(ReadingState& state) {
  if (state.reader.include_flag == 'O') state.reader.include_flag = 'Y';
  read_physical_line(state);
  if (state.reader.at_end_of_input()) return;

  if (begins_with(skip_white_space(state.reader.current_line), "INCLUDE(")) {
    follow_include(state);
    if (state.reader.at_end_of_input()) return;
  } else {
    join_continuation_lines(state);
  }

  if (begins_with(skip_white_space(state.reader.current_line), "!")) return;
  int omit = search("OMIT(", current_text(state));  // never in the blank tail
  if (omit == 0) return;
  skip_omitted_block(state, omit);
}

}  // namespace

std::string_view current_text(const ReadingState& state) {
  return trim(std::string_view(state.reader.current_line).substr(0, state.reader.current_line_end));
}

void open_source_file(ReadingState& state) {
  state.reader.source_file.open(state.names.source_file_name, state.platform, state.error);
  state.reader.end_of_input_flag = ' ';
}

void close_source_file(ReadingState& state) {
  ErrorState ignored;
  state.reader.source_file.close(state.error);
  if (state.reader.include_file.is_open()) state.reader.include_file.close(ignored);
  state.reader.include_flag = ' ';
}

void next_line(ReadingState& state) {
  if (state.options.plain_lines || !deliver_plain_line(state)) deliver_line(state);
  if (state.reader.line_watch != nullptr && !state.reader.at_end_of_input())
    state.reader.line_watch->delivered(state);
}

}  // namespace quantor
