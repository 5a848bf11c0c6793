#include "scan/normaliser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/diagnostics.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kWorkFill = 255;  // the work copy holds at most 255 characters

bool is_blank_char(char c) {
  return c == ' ' || c == '\0';
}

// The separators: blank, NUL, "=", "!", ";" and ".".
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\0', '=', '!', ';', '.'})
    table[c] = true;
  return table;
}();

bool is_separator(char c) {
  return kSeparators[static_cast<unsigned char>(c)];
}

// Stores `value` in token slot `slot` as a terminated text of 41 bytes. A
// word cut at a separator holds no NUL (a NUL is a separator), so only a
// token of its own separator or the rest of the line is looked through.
void store_token(std::string& slot, std::string_view value, bool may_hold_nul = true) {
  value = value.substr(0, kTokenSize - 1);
  std::size_t n = value.size();
  if (may_hold_nul) {
    n = 0;  // tokens are short: a loop beats a call
    while (n < value.size() && value[n] != '\0')
      ++n;
  }
  slot.assign(value.data(), n);
}

// Sets `label` to the fixed text of 40 holding `value` (at most 40 bytes).
void set_label(std::string& label, std::string_view value) {
  if (label.size() != kLabelWidth) label.assign(kLabelWidth, ' ');
  if (!value.empty()) std::memcpy(label.data(), value.data(), value.size());
  std::memset(label.data() + value.size(), ' ', kLabelWidth - value.size());
}

// The label of `text` as the cut finds it (empty when the line has none:
// it begins with a blank, a NUL or "!"), and the text its tokens are cut from.
struct LabelSplit {
  std::string_view label;
  std::string_view rest;
};

LabelSplit split_label(std::string_view text) {
  if (text.empty() || is_blank_char(text[0]) || text[0] == '!') return {{}, text};
  std::size_t blank = text.find(' ');
  return {text.substr(0, std::min(blank, kLabelWidth)),
          blank == std::string_view::npos ? text : text.substr(blank)};
}

}  // namespace

int cut_line(std::string_view text, std::string& label, TokenList& tokens, int wanted) {
  for (std::string& token : tokens) {
    if (!token.empty()) token.clear();
  }

  // Label, and the text the work copy is made from.
  const LabelSplit split = split_label(text);
  set_label(label, split.label);
  std::string_view rest = split.rest;

  // The work copy: the text left-justified and cut to 255 characters, blank
  // beyond. It is kept as a view; cutting a token and left-justifying what
  // remains only moves its start.
  std::string_view work = skip_white_space(rest).substr(0, kWorkFill);

  // Scan for separators. The first character is always looked at, so a work
  // copy that is blank from the start still yields one token (a blank); after
  // each cut, a blank work copy or six tokens end the cutting. The work copy
  // is blank beyond its text, so its end is a separator too.
  int count = 0;
  for (;;) {
    std::size_t p = 0;
    while (p < work.size() && !is_separator(work[p]))
      ++p;
    // A separator at the front becomes a token of its own; else the word before it.
    std::string& slot = tokens[static_cast<std::size_t>(count)];
    std::size_t cut = p == 0 ? 1 : p;
    ++count;
    if (cut <= work.size()) {
      store_token(slot, work.substr(0, cut), p == 0);
      if (count == wanted) return count;
      work = skip_white_space(work.substr(cut));
    } else {  // a blank beyond the copied text
      slot.assign(1, ' ');
      work = {};
      if (count == wanted) return count;
    }
    if (count == 6 || !has_content(work)) break;
  }
  if (has_content(work)) {
    std::string& slot = tokens[static_cast<std::size_t>(count)];
    store_token(slot, work);
    if (slot.size() < kTokenSize - 1 && slot.size() == work.size()) {
      slot.resize(kTokenSize - 1, ' ');  // the remainder's first 40 characters, blank padded
    }
    ++count;
  }
  return count;
}

bool cuts_to_comment(std::string_view text) {
  // The work copy as cut_line() makes it.
  std::string_view work = skip_white_space(split_label(text).rest).substr(0, kWorkFill);
  return !work.empty() && work[0] == '!';
}

NormalisedLine cut_line(std::string_view text) {
  NormalisedLine out;
  out.count = cut_line(text, out.label, out.tokens);
  return out;
}

std::string trace_block(const NormalisedLine& line) {
  return trace_block(line.label, line.tokens, line.count);
}

std::string trace_block(std::string_view label, const TokenList& tokens, int count) {
  std::string block(trim(label));
  block += ' ';
  block += number_text(count);
  block += '=';
  for (int i = 0; i < count; ++i) {
    block += '{';
    block += trim(tokens[static_cast<std::size_t>(i)]);
    block += "} ";
  }
  block += "\r\n----ask\r\n";
  return block;
}

void normalise_line(ReadingState& state, int wanted) {
  if (state.options.trace) wanted = kMaxTokens;  // the trace shows them all
  int count =
      cut_line(state.reader.current_line, state.reader.label, state.reader.token_list, wanted);
  if (state.options.trace) {
    state.console.write(trace_block(state.reader.label, state.reader.token_list, count));
    trace_pause(state);
  }
}

}  // namespace quantor
