#include "compare/text_lines.h"

#include <algorithm>

#include "text/text.h"

namespace quantor {

namespace {

constexpr char kLineEnd[] = "\r\n";

void append_shown(std::string& out, std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out += byte < 32 || byte == 127 ? '?' : c;
  }
  out += kLineEnd;
}

// Where a line too wide is broken: after the last item of a list that fits
// (a blank after ",", ":" or another blank) when that leaves a quarter of
// the width on the line, else at the last blank within the width, else at
// the width; a break leaves more than the indent before it.
std::size_t break_at(std::string_view text, std::size_t indent) {
  std::size_t last_blank = std::string_view::npos;
  for (std::size_t i = std::min(kTextWidth, text.size() - 1); i > indent; --i) {
    if (text[i] != ' ' || trim(text.substr(0, i)).size() <= indent) continue;
    char before = text[i - 1];
    if (i >= kTextWidth / 4 && (before == ',' || before == ':' || before == ' ')) return i;
    if (last_blank == std::string_view::npos) last_blank = i;
  }
  return last_blank != std::string_view::npos ? last_blank : kTextWidth;
}

}  // namespace

void append_text_line(std::string& out, std::string_view text, std::size_t indent) {
  // A continuation holds at least one character after its indent.
  indent = std::min(indent, kTextWidth - 1);
  std::string continued;
  std::string_view left = trim(text);
  while (left.size() > kTextWidth) {
    std::size_t cut = break_at(left, indent);
    append_shown(out, trim(left.substr(0, cut)));
    std::string_view after = left.substr(cut);
    while (!after.empty() && after.front() == ' ')  // the blanks of the break
      after.remove_prefix(1);
    std::string next(indent, ' ');
    next += after;  // `after` may point into `continued`: copied before it is replaced
    continued = std::move(next);
    left = continued;
  }
  append_shown(out, left);
}

std::string column(const std::string& text, std::size_t width) {
  if (text.size() >= width) return " " + text;
  return std::string(width - text.size(), ' ') + text;
}

std::string signed_column(std::int64_t n, std::size_t width) {
  if (n == 0) return column("0", width);
  std::string digits = grouped_number(n);
  if (n < 0) digits.erase(0, 1);
  return column((n > 0 ? "+" : "-") + digits, width);
}

std::string signed_real(double x) {
  if (x == 0) return "0";
  std::string text = x > 0 ? "+" : "";
  text += real_text(x);
  return text;
}

void TextRow::text(std::string_view text, std::size_t width) {
  if (text.size() <= width) {
    line_ += fixed_text(text, width);
    line_ += ' ';
    return;
  }
  const std::size_t at = line_.size();
  line_ += text;
  append_text_line(out_, line_, std::max<std::size_t>(at, 2));
  line_.assign(at + width + 1, ' ');
}

}  // namespace quantor
