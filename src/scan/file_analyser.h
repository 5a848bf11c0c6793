// The FILE declaration analyser: reads a labelled FILE declaration into the
// files-table record, counting its lines for the procedure being measured.
#ifndef QUANTOR_SCAN_FILE_ANALYSER_H_
#define QUANTOR_SCAN_FILE_ANALYSER_H_

#include <string_view>

#include "model/run_state.h"
#include "scan/keywords.h"

namespace quantor {

// Where the analyser's lines come from and whom they count for: the classic
// source reader and line counter, or the Windows-era ones.
class DeclarationLines {
 public:
  virtual ~DeclarationLines() = default;
  // Delivers the next line as the current line; false when the reading of
  // the declaration must end there (no line was delivered).
  virtual bool next(ReadingState& state) = 0;
  // Counts the current line (normalised, not blank) for the procedure.
  virtual void count(ReadingState& state) = 0;
};

// Requires the FILE header line as the current line, normalised. Reads the
// declaration up to the line that closes it (or the end of the source file),
// counting its lines into `figures`, the figures of the procedure, into
// `file`: the label, the driver name and the counts of keys, memos, fields,
// strings, other fields and groups. The classic rules, lines and counter.
// Changes reader (through the source reader), effort_points and messages.
void read_file_declaration(ReadingState& state, FileRecord& file, RowFigures& figures);

// The same with the lines of `lines` and the rules `rules`. The modern rules
// start the record at a line whose token 1 is RECORD (RECORD,PRE()), count a
// BLOB line before the record as a memo and no comment line as a field.
void read_file_declaration(ReadingState& state, FileRecord& file, DeclarationLines& lines,
                           RuleSet rules);

// Whether the FILE line `line` declares the file EXTERNAL: its code part
// holds ",EXTERNAL", in any letter case, followed by "(", "," or the end of
// the code part. Literals do not count, and neither do blanks outside them,
// as in every attribute list (the joining of a continued line puts one after
// a "|" that follows a comma). ",EXTERNALS" is another word.
bool declares_external(std::string_view line);

// Appends the files-table record as a row. A failed append is a fatal stop.
// Changes the files table and error.
void add_file_row(RunState& state);

// read_file_declaration() into the files-table record for the
// procedures-table record, then add_file_row().
void analyse_file_declaration(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_SCAN_FILE_ANALYSER_H_
