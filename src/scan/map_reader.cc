/*
 * Reads the main program's MAP in two passes over one stream of lines: the first skips ahead to
 * the MAP keyword, the second turns entries into rows until the nesting depth falls to zero. The
 * module counter and the current module name tie the tables together, since each prototype takes
 * its module number and status from whichever module was entered last. append_main_row() belongs
 * after read_map(), so that its row follows those of the prototypes.
 */
#include "scan/map_reader.h"

#include <string>

#include "model/diagnostics.h"
#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/text.h"

namespace quantor {

namespace {

// The module file name of a MODULE entry: token 1 from position 9 up to the
// quote at or after position 10, with ".CLA" appended unless it begins with "%".
std::string module_file_name(const std::string& token) {
  // In MODULE('LIB%X') the closing quote is at position 14, so the name is the 5 characters from
  // position 9. Without a quote the name is the rest of the token.
  int quote = search("'", token, 10);
  std::string_view name = quote > 0 ? substring(token, 9, quote - 9) : substring(token, 9);
  std::string field = fixed_text(name, kModuleNameWidth);
  // The padding guarantees a first character even for an empty name, and must be trimmed off
  // before the extension is added.
  if (field[0] != '%') field = fixed_text(std::string(trim(field)) + ".CLA", kModuleNameWidth);
  return field;
}

void add_module(RunState& state, std::string_view module_file) {
  state.modules.clear_record();
  state.modules.record.module_number = state.module_counter;
  state.modules.record.module_file = terminated_text(module_file, kModuleFileSize);
  state.modules.append(state.error);  // a failed append leaves the row missing
}

void add_prototype(RunState& state, const std::string& module_name) {
  const std::string& token = state.token(1);
  int p = search("(", token);
  int b = search(" ", token);
  // Position 0 means not found. The name ends at the earlier of the two: SHOWHELP(STRING) has its
  // parenthesis at 9, giving 8 characters.
  if (p == 0 || (b != 0 && b < p)) p = b;
  state.procedures.clear_record();
  std::string_view name = p == 0 ? std::string_view(token) : substring(token, 1, p - 1);
  state.procedures.record.procedure_name = terminated_text(name, kProcedureNameSize);
  state.procedures.record.module_number = state.module_counter;
  // This name also begins with "%", so it must be tested before the general case below.
  if (compare(module_name, "%CLAPFX%CLA") == 0) {
    state.procedures.record.procedure_status = kStatusInternalFunction;
  } else if (module_name[0] == '%') {
    state.procedures.record.procedure_status = kStatusLibrary;
  } else {
    state.procedures.record.procedure_status = kStatusScanned;
  }
  state.procedures.append(state.error);
  if (state.error.code != kNoError) fatal_error(state, "unexpected error add(queue) ");
}

}  // namespace

void read_map(RunState& state) {
  state.module_counter = 1;
  std::string module_name = fixed_text(state.names.name_part + ".CLA", kModuleNameWidth);
  // Only the stored row gets the directory; the bare name is kept for the status test in
  // add_prototype().
  add_module(state, state.names.directory_prefix + module_name);

  // Find the MAP keyword as token 1 (a MAP in column 1 is a label, not found).
  for (;;) {
    if (state.reader.source_file.at_end(state.error)) return;
    next_line(state);
    if (is_blank(state.reader.current_line)) continue;
    normalise_line(state);
    if (compare(state.token(1), "MAP") == 0) break;
  }

  unsigned depth = 1;
  for (;;) {
    if (state.reader.source_file.at_end(state.error)) return;
    next_line(state);
    // The file was not at its end before the read, yet the read found no line, as when the last
    // line includes an empty file.
    if (state.reader.at_end_of_input()) {
      write_message(state, "unexpected error", state.reader.current_line);
      fatal_stop(state);
    }
    if (is_blank(state.reader.current_line)) continue;
    normalise_line(state);
    const std::string& token = state.token(1);
    if (begins_with(token, "MODULE")) {
      module_name = module_file_name(token);
      ++depth;
      // Raised before the row is added, because add_module() takes its number from the counter.
      // Closing a module restores neither counter nor name.
      state.module_counter = wrap16(state.module_counter + 1);
      add_module(state, module_name);
    } else if (is_closer(token)) {
      // Returning at zero before looking at token 2 keeps the unsigned depth from wrapping. A line
      // such as ". ." can close a MODULE and the MAP together.
      if (--depth == 0) return;
      if (is_closer(state.token(2)) && --depth == 0) return;
    } else if (compare(token, "!") == 0) {
      continue;
    } else {
      add_prototype(state, module_name);
    }
  }
}

void append_main_row(RunState& state) {
  // Clears what the last prototype left in the shared record.
  state.procedures.clear_record();
  state.procedures.record.procedure_name = kMainProcedureName;
  state.procedures.record.module_number = 1;
  state.procedures.record.kind = RowKind::kMain;
  state.procedures.append(state.error);
  if (state.error.code != kNoError) fatal_error(state, "unexpected error add(modules) ");
}

}  // namespace quantor
