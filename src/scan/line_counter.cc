#include "scan/line_counter.h"

#include <cstdint>
#include <string_view>

#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

void count_procedure_line(RunState& state) {
  ProcedureRecord& row = state.procedures.record;
  if (state.reader.include_flag == 'O') add32(row.include_count, 1);
  add32(row.line_count, 1);
  if (compare(state.token(1), "!") == 0) add32(row.comment_line_count, 1);
  std::string_view text = current_text(state);
  std::int64_t length = static_cast<std::int64_t>(text.size());
  add32(row.text_length, length);
  std::size_t bang = text.find('!');  // a "!" is never in the blank tail
  if (bang != std::string_view::npos) {
    add32(row.comment_length, length - static_cast<std::int64_t>(bang) - 1);
  }
}

}  // namespace quantor
