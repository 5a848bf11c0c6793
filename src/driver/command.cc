#include "driver/command.h"

#include <utility>

#include "model/run_state.h"
#include "text/command_line.h"
#include "text/text.h"

namespace quantor {

namespace {

// The options of a command, as bits, for the table of those that exclude
// each other.
enum OptionBit : unsigned {
  kJsonOption = 1U << 0,
  kHtmlOption = 1U << 1,
  kCsvOption = 1U << 2,
  kCsvAgainOption = 1U << 3,  // a second --csv word
  kTraceOption = 1U << 4,
  kModernOption = 1U << 5,
  kCompareOption = 1U << 6,
  kSystemOption = 1U << 7,
};

// Options that cannot stand together, for a measuring run, a comparison or
// both; the first line that the command matches is its refusal.
struct Exclusion {
  unsigned options;
  bool measuring;
  bool comparing;
  const char* refusal;
};
constexpr Exclusion kExclusions[] = {
    {kSystemOption | kCompareOption, true, true, "--system cannot be used with --compare"},
    {kCompareOption | kModernOption, false, true, "--compare cannot be used with --modern"},
    {kJsonOption | kTraceOption, true, false, "--json cannot be used with /DEBUG"},
    {kHtmlOption | kJsonOption, true, true, "--html cannot be used with --json"},
    {kHtmlOption | kTraceOption, true, false, "--html cannot be used with /DEBUG"},
    {kCompareOption | kTraceOption, false, true, "--compare cannot be used with /DEBUG"},
    {kCompareOption | kCsvOption, false, true, "--compare cannot be used with --csv"},
    {kCsvOption | kJsonOption, true, false, "--csv cannot be used with --json"},
    {kCsvOption | kHtmlOption, true, false, "--csv cannot be used with --html"},
    {kCsvOption | kTraceOption, true, false, "--csv cannot be used with /DEBUG"},
    {kCsvAgainOption, true, false, "--csv can be given once"},
    {kSystemOption | kTraceOption, true, false, "--system cannot be used with /DEBUG"},
};

// The words that begin with "--", taken out of the command line.
struct LongOptions {
  unsigned options = 0;
  bool help = false;
  bool version = false;
  CsvTable csv_table = CsvTable::kProcedures;
  std::vector<std::string> documents;  // the words after --compare, up to two
  std::string unknown;  // the first word that begins with "--" and is no option, as given
};

// The table that a --csv word names, or none when it names no table.
std::optional<CsvTable> csv_table_of(std::string_view word) {
  if (word == "--csv" || word == "--csv=procedures") return CsvTable::kProcedures;
  if (word == "--csv=files") return CsvTable::kFiles;
  if (word == "--csv=modules") return CsvTable::kModules;
  return std::nullopt;
}

// Takes every word that begins with "--" out of `words`, wherever it stands.
// A word that is "--" alone is taken out too and ends the options: the words
// after it stay, whatever they begin with.
LongOptions take_long_options(std::vector<std::string>& words) {
  LongOptions found;
  std::vector<std::string> rest;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string& word = words[i];
    if (options_ended || word.rfind("--", 0) != 0) {
      rest.push_back(std::move(word));
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--json") {
      found.options |= kJsonOption;
    } else if (word == "--html") {
      found.options |= kHtmlOption;
    } else if (std::optional<CsvTable> table = csv_table_of(word)) {
      found.options |= (found.options & kCsvOption) != 0 ? kCsvAgainOption : kCsvOption;
      found.csv_table = *table;
    } else if (word == "--modern") {
      found.options |= kModernOption;
    } else if (word == "--system") {
      found.options |= kSystemOption;
    } else if (word == "--help") {
      found.help = true;
    } else if (word == "--version") {
      found.version = true;
    } else if (word == "--compare" && (found.options & kCompareOption) == 0) {
      found.options |= kCompareOption;
      for (std::size_t d = i + 1; d <= i + 2 && d < words.size(); ++d) {
        if (words[d].rfind("--", 0) == 0) break;
        found.documents.push_back(words[d]);
      }
      i += found.documents.size();
    } else if (found.unknown.empty()) {
      found.unknown = word;
    }
  }
  words = std::move(rest);
  return found;
}

// The one format asked for; text when none or more than one is.
Format format_of(unsigned options) {
  switch (options & (kJsonOption | kHtmlOption | kCsvOption | kCsvAgainOption)) {
    case kJsonOption:
      return Format::kJson;
    case kHtmlOption:
      return Format::kHtml;
    case kCsvOption:
      return Format::kCsv;
    default:
      return Format::kText;
  }
}

std::optional<std::string> excluded(unsigned options, Action action) {
  for (const Exclusion& exclusion : kExclusions) {
    bool applies = action == Action::kCompare ? exclusion.comparing : exclusion.measuring;
    if (applies && (options & exclusion.options) == exclusion.options) return exclusion.refusal;
  }
  return std::nullopt;
}

// The refusals of the name that a measuring run is given.
std::optional<std::string> refused_name(const Command& command) {
  if (is_blank(command.name)) return "missing file name";
  if (is_blank(main_file_name_parts(command.name, command.modern).name)) {
    return "invalid file name";
  }
  return std::nullopt;
}

}  // namespace

FileNameParts main_file_name_parts(std::string_view name, bool modern) {
  return split_file_name(name, modern ? kNameSize - 1 : 8);
}

Command parse_command(const std::vector<std::string>& given_words) {
  Command command;
  command.words = given_words;
  LongOptions found = take_long_options(command.words);
  command.modern = (found.options & kModernOption) != 0;
  command.system = (found.options & kSystemOption) != 0;
  command.trace = find_flag(command.words, "/DEBUG") == "DEBUG";
  if (command.trace) found.options |= kTraceOption;
  command.csv_table = found.csv_table;
  command.documents = found.documents;

  std::string first = command_word(command.words, 1);
  if (!found.unknown.empty()) {
    // Whatever else was asked, an unknown option is the measuring run's refusal.
    command.format = format_of(found.options);
    command.refusal = "unknown option " + found.unknown + " (quantor --help lists the options)";
    return command;
  }
  if (found.version) {
    command.action = Action::kVersion;
  } else if (found.help || first == "-h" || first == "/?") {
    command.action = Action::kHelp;
  } else if ((found.options & kCompareOption) != 0) {
    command.action = Action::kCompare;
    command.format = format_of(found.options & (kJsonOption | kHtmlOption));
    if (command.documents.size() != 2) {
      command.refusal = "--compare needs two documents: quantor --compare OLD.json NEW.json";
    }
    if (!command.refusal) command.refusal = excluded(found.options, command.action);
    if (!command.refusal && !command.words.empty()) {
      command.refusal = "--compare measures nothing: " + command.words[0] + " is not needed";
    }
    return command;
  }
  if (command.action != Action::kMeasure) return command;
  command.format = format_of(found.options);
  command.refusal = excluded(found.options, command.action);
  if (command.system) {
    // Each word names an application or a list of them, read when the
    // system is measured.
    if (!command.refusal && command.words.empty()) command.refusal = "missing file name";
    return command;
  }
  command.name = terminated_text(upper(first), kNameSize);
  if (!command.refusal) command.refusal = refused_name(command);
  return command;
}

}  // namespace quantor
