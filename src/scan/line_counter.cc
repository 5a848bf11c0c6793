/*
 * Turns the reader's current line into additions to a procedure's figures, and tracks the
 * embedded-code block that may be open across lines. The caller owns that block's line count and
 * passes it back in with each statement. When a line closes the block, its effort is returned
 * instead of being added to a total, and add_block_effort() books it afterwards. The public
 * functions pick the rule set once and hand over to templates compiled for it.
 */
#include "scan/line_counter.h"

#include <cstdint>
#include <string_view>

#include "scan/code_part.h"
#include "text/text.h"

namespace quantor {

namespace {

// The current line without its trailing blanks.
std::string_view text_of(const ReaderState& reader) {
  // The result is a view into the reader's line, so it holds only until that line changes.
  return trim(std::string_view(reader.current_line).substr(0, reader.current_line_end));
}

// The classic test accepts any word that starts with SCREEN, while the Windows-era one wants the
// whole keyword, bare or followed by attributes.
template <RuleSet kRules>
bool marks_screen(std::string_view token) {
  if constexpr (kRules == RuleSet::kClassic) {
    return begins_with(token, "SCREEN");
  } else {
    return is_keyword(token, "WINDOW") || is_keyword(token, "APPLICATION") ||
           is_keyword(token, "SCREEN");
  }
}

template <RuleSet kRules>
bool marks_report(std::string_view token) {
  if constexpr (kRules == RuleSet::kClassic) {
    return begins_with(token, "REPORT");
  } else {
    return is_keyword(token, "REPORT");
  }
}

// The counts, written once and made for each rule set, so that the rule set
// is tested once per line rather than at every step.
template <RuleSet kRules>
void count_line_by(const ReaderState& reader, RowFigures& figures) {
  add32(figures.line_count, 1);
  if (compare(reader.token_list[0], "!") == 0) add32(figures.comment_line_count, 1);
  std::string_view text = text_of(reader);
  std::int64_t length = static_cast<std::int64_t>(text.size());
  add32(figures.text_length, length);
  // A "!" is never in the blank tail.
  std::size_t bang = kRules == RuleSet::kClassic ? text.find('!') : code_part_length(text);
  if (bang < text.size()) {
    add32(figures.comment_length, length - static_cast<std::int64_t>(bang) - 1);
  }
}

template <RuleSet kRules>
CountedStatement count_statement_by(const ReaderState& reader, const EffortWeights& weights,
                                    RowFigures& figures, std::int16_t& block_lines) {
  count_line_by<kRules>(reader, figures);
  // This comes before the opening and closing tests, so the closing line counts too, and the
  // opening line is the 1 set below. With 19 lines between them a block has 21 lines and is long;
  // with 18 it has 20 and is short.
  if (block_lines > 0) block_lines = wrap16(block_lines + 1);
  CountedStatement counted;
  const std::string& token = reader.token_list[0];
  // The Windows-era block comments are comment lines: their token 1 is "!".
  std::string_view from_first;
  // In classic sources this view stays empty, so the comment forms below cannot match there.
  if (kRules == RuleSet::kModern && compare(token, "!") == 0) {
    from_first = skip_white_space(reader.current_line);
  }
  const bool labelled = reader.labelled();
  // Block marks are tested first and need no label. A closing line with no open block reports 0
  // lines, which add_block_effort() ignores.
  if (begins_with(token, "ENDEMBED ") || begins_with(from_first, "! END OF \"")) {
    counted.long_block = block_lines > 20;
    std::int16_t weight = counted.long_block ? weights.line_weight : weights.short_embed_weight;
    counted.block_effort = static_cast<std::int64_t>(block_lines) * weight;
    counted.block_lines = block_lines;
    block_lines = 0;
  } else if (begins_with(token, "EMBED(") || begins_with(from_first, "! START OF \"")) {
    add32(figures.embedded_block_count, 1);
    block_lines = 1;
  } else if (labelled && begins_with(token, "FILE,")) {
    add32(figures.file_declaration_count, 1);
    counted.file_declaration = true;
  } else if (labelled) {
    if (begins_with(token, "ROUTIN")) add32(figures.routine_count, 1);
    // The marks are only ever raised here; the caller sets their starting value before the count.
    if (marks_screen<kRules>(token)) figures.screen_mark = 'Y';
    if (marks_report<kRules>(token)) figures.report_mark = 'Y';
  }
  return counted;
}

}  // namespace

void count_line(RuleSet rules, const ReaderState& reader, RowFigures& figures) {
  if (rules == RuleSet::kClassic) {
    count_line_by<RuleSet::kClassic>(reader, figures);
  } else {
    count_line_by<RuleSet::kModern>(reader, figures);
  }
}

CountedStatement count_statement(RuleSet rules, const ReaderState& reader,
                                 const EffortWeights& weights, RowFigures& figures,
                                 std::int16_t& block_lines) {
  return rules == RuleSet::kClassic
             ? count_statement_by<RuleSet::kClassic>(reader, weights, figures, block_lines)
             : count_statement_by<RuleSet::kModern>(reader, weights, figures, block_lines);
}

void add_block_effort(std::int32_t& total, EffortBreakdown& parts,
                      const CountedStatement& counted) {
  if (counted.block_lines == 0) return;
  EffortPart& part = counted.long_block ? parts.long_embedded_blocks : parts.short_embedded_blocks;
  raise_effort(total, part, counted.block_effort, 1, counted.block_lines);
}

void count_procedure_line(const ReaderState& reader, RowFigures& figures) {
  // The flag is not reset here, so passing the same line twice would count the include twice.
  if (reader.include_flag == 'O') add32(figures.include_count, 1);
  count_line(RuleSet::kClassic, reader, figures);
}

}  // namespace quantor
