#include "scan/normaliser.h"

#include "driver/diagnostics.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kWorkSize = 256;
constexpr std::size_t kWorkFill = 255;  // the work copy's last position stays blank

bool is_blank_char(char c) {
  return c == ' ' || c == '\0';
}

bool is_separator(char c) {
  return is_blank_char(c) || c == '=' || c == '!' || c == ';' || c == '.';
}

// The work copy: `text` left-justified, cut to 255 characters, blank padded to 256.
std::string make_work_copy(std::string_view text) {
  return fixed_text(skip_white_space(text).substr(0, kWorkFill), kWorkSize);
}

}  // namespace

NormalisedLine cut_line(std::string_view text) {
  NormalisedLine out;
  std::string work;
  if (text.empty() || is_blank_char(text[0]) || text[0] == '!') {
    work = make_work_copy(text);
  } else {
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
      out.label = fixed_text(text, kLabelWidth);
      work = make_work_copy(text);
    } else {
      out.label = fixed_text(text.substr(0, blank), kLabelWidth);
      work = make_work_copy(text.substr(blank));
    }
  }

  // Scan for separators. The first character is always looked at, so a work
  // copy that is blank from the start still yields one token (a blank); after
  // each cut, a blank work copy or six tokens end the cutting.
  std::size_t p = 0;  // 0-based scan position; position 256 is always blank
  for (;;) {
    char c = work[p];
    if (!is_separator(c)) {
      ++p;
      continue;
    }
    // A separator at the front becomes a token of its own; else the word before it.
    std::size_t cut = p == 0 ? 1 : p;
    out.tokens[static_cast<std::size_t>(out.count)] =
        terminated_text(std::string_view(work).substr(0, cut), kTokenSize);
    work = fixed_text(skip_white_space(std::string_view(work).substr(cut)), kWorkSize);
    ++out.count;
    p = 0;
    if (out.count == 6 || is_blank(work)) break;
  }
  if (!is_blank(work)) {
    out.tokens[static_cast<std::size_t>(out.count)] =
        terminated_text(std::string_view(work).substr(0, kTokenSize - 1), kTokenSize);
    ++out.count;
  }
  return out;
}

std::string trace_block(const NormalisedLine& line) {
  std::string block(trim(line.label));
  block += ' ';
  block += number_text(line.count);
  block += '=';
  for (int i = 0; i < line.count; ++i) {
    block += '{';
    block += trim(line.tokens[static_cast<std::size_t>(i)]);
    block += "} ";
  }
  block += "\r\n----ask\r\n";
  return block;
}

void normalise_line(RunState& state) {
  NormalisedLine line = cut_line(state.current_line);
  state.label = line.label;
  state.token_list = line.tokens;
  if (state.trace_flag == 1) {
    state.console.write(trace_block(line));
    trace_pause(state);
  }
}

}  // namespace quantor
