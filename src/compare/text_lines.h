// The lines of the text comparison: at most 79 characters, ending in CR LF
// like the report's, with every text of a document written whole (a long one
// goes on over as many lines as it needs, never cut) and its control
// characters made harmless.
#ifndef QUANTOR_COMPARE_TEXT_LINES_H_
#define QUANTOR_COMPARE_TEXT_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quantor {

inline constexpr std::size_t kTextWidth = 79;

// Appends `text` without its trailing blanks as one line or, when it is
// wider than kTextWidth, as several: it is broken at its last blank within
// the width (or, without one, at the width) and goes on on the next line
// after `indent` blanks. A control character that a document's text brought
// (a name holding CR LF, an escape sequence) is written as "?", so that no
// text of a document makes a line of its own or reaches the terminal as a
// command.
void append_text_line(std::string& out, std::string_view text, std::size_t indent = 4);

// `text` right-aligned in a column of `width` characters. A text that leaves
// no blank before it gets one and takes the room it needs, so that a figure
// is never cut, nor runs into the one before it.
std::string column(const std::string& text, std::size_t width);

// A delta in a column of `width`: its sign ("+" or "-", none for 0) before
// its magnitude in groups of three.
std::string signed_column(std::int64_t n, std::size_t width);

// A number of hours or a factor with its sign, as the report writes reals.
std::string signed_real(double x);

// One row of a table being laid out column by column. A text too wide for
// its column is written whole where its column begins and ends the line; the
// row goes on at the next column on the line after, so that no two rows look
// alike and no figure moves out of its column.
class TextRow {
 public:
  explicit TextRow(std::string& out) : out_(out) {}

  // `text` left-aligned in `width` columns, and a blank.
  void text(std::string_view text, std::size_t width);
  // Anything else, as it is (figures in their columns).
  void append(std::string_view text) { line_ += text; }
  // Writes the row's last line.
  void end() { append_text_line(out_, line_); }

 private:
  std::string& out_;
  std::string line_;
};

}  // namespace quantor

#endif  // QUANTOR_COMPARE_TEXT_LINES_H_
