/*
 * Reads on from a procedure header line by line, feeding each statement to the caller's figures
 * and each finished embedded block to the effort totals, until the next header or the end of
 * input.
 */
#include "scan/procedure_counter.h"

#include <cstdint>

#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/line_counter.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

void count_procedure(ReadingState& state, const CountTarget& target, EffortBreakdown& embed_parts,
                     const FileRowAction& file_row) {
  RowFigures& figures = target.figures;
  figures.line_count = 1;
  // Lives across the loop because a block spans several lines; count_statement updates it by
  // reference.
  std::int16_t block_lines = 0;
  for (;;) {
    if (state.reader.source_file.at_end(state.error)) return;
    next_line(state);
    if (state.reader.at_end_of_input()) return;
    if (is_blank(state.reader.current_line)) continue;
    normalise_line(state, 1);  // a count looks at token 1 only
    if (starts_procedure(state.token(1))) return;

    if (state.reader.include_flag == 'O') add32(figures.include_count, 1);
    CountedStatement counted =
        count_statement(RuleSet::kClassic, state.reader, state.weights, figures, block_lines);
    if (counted.block_lines != 0) {
      EffortBreakdown block;
      std::int32_t block_points = 0;
      add_block_effort(block_points, block, counted);
      state.add_effort(block);
      embed_parts.add(block);
    }
    if (counted.file_declaration) {
      read_file_declaration(state, target.file, figures);
      // Must run before the loop goes on, since the next declaration is read into the same record.
      file_row();
    }
  }
}

}  // namespace quantor
