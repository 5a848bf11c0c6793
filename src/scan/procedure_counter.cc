#include "scan/procedure_counter.h"

#include <cstdint>

#include "scan/file_analyser.h"
#include "scan/keywords.h"
#include "scan/line_counter.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// The effort of an embedded-code block of `lines` counted lines.
std::int64_t embed_effort(const RunState& state, std::int16_t lines) {
  std::int16_t weight = lines > 20 ? state.weights.line_weight : state.weights.short_embed_weight;
  return static_cast<std::int64_t>(lines) * weight;
}

}  // namespace

void count_procedure(RunState& state, std::int32_t& embed_points, const FileRowAction& file_row) {
  ProcedureRecord& row = state.procedures.record;
  row.line_count = 1;
  state.embed_line_counter = 0;
  for (;;) {
    if (state.reader.source_file.at_end(state.error)) return;
    next_line(state);
    if (state.reader.at_end_of_input()) return;
    if (is_blank(state.reader.current_line)) continue;
    normalise_line(state, 1);  // a count looks at token 1 only
    const std::string& token = state.token(1);
    if (starts_procedure(token)) return;

    count_procedure_line(state);
    if (state.embed_line_counter > 0) {
      state.embed_line_counter = wrap16(state.embed_line_counter + 1);
    }
    bool labelled = !is_blank(state.reader.label);
    if (begins_with(token, "ENDEMBED ")) {
      std::int64_t effort = embed_effort(state, state.embed_line_counter);
      add32(state.effort_points, effort);
      add32(embed_points, effort);
      state.embed_line_counter = 0;
    } else if (begins_with(token, "EMBED(")) {
      add32(row.embedded_block_count, 1);
      state.embed_line_counter = 1;
    } else if (begins_with(token, "FILE,") && labelled) {
      add32(row.file_declaration_count, 1);
      read_file_declaration(state);
      file_row(state);
    } else if (labelled) {
      if (begins_with(token, "ROUTIN")) add32(row.routine_count, 1);
      if (begins_with(token, "SCREEN")) row.screen_mark = 'Y';
      if (begins_with(token, "REPORT")) row.report_mark = 'Y';
    }
  }
}

}  // namespace quantor
