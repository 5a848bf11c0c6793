// The line normaliser: cuts a line into its label (the word in column 1) and at
// most seven tokens, at the separators blank, "=", "!", ";" and ".".
#ifndef QUANTOR_SCAN_NORMALISER_H_
#define QUANTOR_SCAN_NORMALISER_H_

#include <array>
#include <string>
#include <string_view>

#include "model/run_state.h"

namespace quantor {

using TokenList = std::array<std::string, kTokenSlots>;

struct NormalisedLine {
  std::string label = std::string(kLabelWidth, ' ');  // fixed text of 40
  TokenList tokens;                                   // slots 1 to count filled
  int count = 0;                                      // tokens produced (at most 7)
};

constexpr int kMaxTokens = 7;

// Cuts `text` (a line of up to 256 characters) into `label` (40 characters)
// and `tokens` and answers the number of tokens. Six tokens at most are cut at
// separators; a seventh, if any, holds the rest of the line (40 characters).
// With `wanted` below 7 the cutting stops after that many tokens (each exactly
// as a full cut gives it) and the later slots stay empty.
int cut_line(std::string_view text, std::string& label, TokenList& tokens, int wanted = kMaxTokens);
NormalisedLine cut_line(std::string_view text);

// Whether cut_line() makes "!" token 1 of `text` (a comment line): the first
// byte after the label and the white space is a "!".
bool cuts_to_comment(std::string_view text);

// The trace block of a cut: the label without trailing blanks, a blank, the
// count and "=", then "{token} " per token, then CR LF "----ask" CR LF.
std::string trace_block(const NormalisedLine& line);
std::string trace_block(std::string_view label, const TokenList& tokens, int count);

// Cuts the current line into the state's label and its first `wanted` tokens
// (the scanners look at tokens 1 and 2 at most). In trace mode, cuts every
// token, writes the trace block and pauses for a key.
// Reads reader.current_line and options.trace; changes reader.label and
// reader.token_list.
void normalise_line(ReadingState& state, int wanted = 2);

}  // namespace quantor

#endif  // QUANTOR_SCAN_NORMALISER_H_
