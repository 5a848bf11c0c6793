// The command line, parsed once: what to do, in which format, by which rules,
// on which names; and, when the words ask for something the program refuses,
// the refusal.
#ifndef QUANTOR_DRIVER_COMMAND_H_
#define QUANTOR_DRIVER_COMMAND_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/csv_report.h"
#include "text/command_line.h"

namespace quantor {

enum class Action { kMeasure, kCompare, kHelp, kVersion };

// What a measuring run or a comparison writes on standard output.
enum class Format { kText, kJson, kHtml, kCsv };

struct Command {
  Action action = Action::kMeasure;
  // The format of the output; a command-line error of a run that asked for
  // more than one format is written as text.
  Format format = Format::kText;
  CsvTable csv_table = CsvTable::kProcedures;  // --csv, --csv=files, --csv=modules
  bool modern = false;                         // --modern: the Windows-era rules
  bool trace = false;                          // a word beginning with /DEBUG
  // --system: the words name the main files of the applications of one
  // system, or lists of them (@FILE).
  bool system = false;
  // The name of the main program file: word 1 once the options are taken
  // out (empty when there is none).
  std::string name;
  // The words that are no options, in order (for the comparison, which
  // takes none).
  std::vector<std::string> words;
  // --compare OLD NEW: the documents given after it (at most two).
  std::vector<std::string> documents;
  // Why the program refuses the command, in words without the form around
  // them ("--json cannot be used with /DEBUG"): a measuring run writes it as
  // the message line "Error - " ... ".", a comparison as "quantor: " ...
  // on standard error. Both end with status 2.
  std::optional<std::string> refusal;
};

// The parts of the main file's name `name` (drive, directory, base name,
// extension): the base name keeps at most 8 bytes, or its whole with the
// Windows-era rules.
FileNameParts main_file_name_parts(std::string_view name, bool modern);

// Parses the command-line words (without the program's name). Options that
// begin with "--" are taken out wherever they stand ("--" alone ends them);
// -h and /? count as the first word, /DEBUG anywhere.
Command parse_command(const std::vector<std::string>& words);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_COMMAND_H_
