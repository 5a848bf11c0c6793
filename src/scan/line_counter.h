// What one counted line adds to the figures of the procedure being measured,
// by either rule set: the line counters, and the statements that count
// (embedded-code blocks, FILE declarations, routines, screens and reports).
// The classic procedure count, the Windows-era measuring and the FILE
// analyser (whose declaration lines count for the procedure) count with it.
#ifndef QUANTOR_SCAN_LINE_COUNTER_H_
#define QUANTOR_SCAN_LINE_COUNTER_H_

#include <cstdint>

#include "model/run_state.h"
#include "scan/keywords.h"

namespace quantor {

// Counts the current (normalised, non-blank) line for `figures`: the line, a
// comment line when token 1 is "!", its length without trailing blanks as
// text length, and the characters after its comment start as comment length.
// The comment starts at the first "!" (classic) or at the first "!" outside
// string literals (Windows-era).
void count_line(RuleSet rules, const ReaderState& reader, RowFigures& figures);

// What a counted statement leaves to the caller.
struct CountedStatement {
  bool file_declaration = false;  // a labelled FILE declaration starts here: the caller reads it
  std::int64_t block_effort = 0;  // the effort of the embedded-code block the line closed
  std::int16_t block_lines = 0;   // the lines of that block (0: the line closed none)
  bool long_block = false;        // that block was weighted as a long one
};

// Adds the effort of the embedded-code block that `counted` closed, if any,
// to the effort points `total` and to the short or long blocks of `parts`.
void add_block_effort(std::int32_t& total, EffortBreakdown& parts, const CountedStatement& counted);

// Counts the current line with count_line(), then what its statement adds:
// an embedded-code block opened (EMBED(, and in Windows-era sources a
// `! Start of "` comment) or closed (ENDEMBED, `! End of "`), with
// `block_lines` the lines of the open block (0: none open) and the block's
// effort its lines times the short-block or the line weight; a labelled FILE
// declaration; a labelled ROUTINE; the screen and report marks (classic: a
// labelled line whose token 1 begins with SCREEN or REPORT; Windows-era: a
// labelled WINDOW, APPLICATION or SCREEN, and REPORT, structure).
CountedStatement count_statement(RuleSet rules, const ReaderState& reader,
                                 const EffortWeights& weights, RowFigures& figures,
                                 std::int16_t& block_lines);

// The classic count of a line for the row whose figures are `figures`: the
// include count when the line is the first of a just-opened include file,
// then count_line().
void count_procedure_line(const ReaderState& reader, RowFigures& figures);

}  // namespace quantor

#endif  // QUANTOR_SCAN_LINE_COUNTER_H_
