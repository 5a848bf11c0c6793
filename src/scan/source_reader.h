// The source line reader: delivers one logical line per call in the current
// line, upper-cased, with continued lines joined, INCLUDE statements followed
// and OMIT blocks skipped.
#ifndef QUANTOR_SCAN_SOURCE_READER_H_
#define QUANTOR_SCAN_SOURCE_READER_H_

#include <string_view>

#include "model/run_state.h"
#include "text/text.h"

namespace quantor {

// Opens the source file under the source file name and clears the
// end-of-input flag. The error state tells whether the open succeeded.
// Reads names.source_file_name; changes reader and error.
void open_source_file(ReadingState& state);

// Closes the source file, and with it an include file still open (its flag is
// cleared), so that one scan never sees the included lines of another.
// Changes reader (the files and the include flag).
void close_source_file(ReadingState& state);

// The current line without its trailing blanks.
std::string_view current_text(const ReadingState& state);

// Delivers the next logical line. Afterwards the caller tests the
// end-of-input flag: "E" means no new line was delivered and the source file
// is closed. The include flag is "O" for the first line of an include file
// opened during this call, "Y" for its later lines, blank otherwise. Adds the
// include weight to the effort points for every include file it tries to open;
// sets the generated flag when a skipped line holds "!GENERATED PROCEDURE".
// Writes "bad include name" and "include not found =" messages; a source file
// that ends inside a continued line is a fatal stop.
// Reads options.plain_lines and weights; changes reader, names.include_file_name,
// error, effort_points and messages.
void next_line(ReadingState& state);

// True when a line of `text` (upper-cased, trailing blanks removed, no byte
// below 0x20) is delivered as it stands: not an INCLUDE statement, not
// continued, and holding no "OMIT(" unless it is a comment. (Inline: it runs
// for every plain line.)
inline bool delivered_as_read(std::string_view text) {
  // No byte is below 0x20, so blanks are the only white space.
  std::string_view from_first = skip_white_space(text);
  if (begins_with(from_first, "INCLUDE(")) return false;
  if (!text.empty() && text.back() == '|') return false;
  return begins_with(from_first, "!") || text.find("OMIT(") == std::string_view::npos;
}

}  // namespace quantor

#endif  // QUANTOR_SCAN_SOURCE_READER_H_
