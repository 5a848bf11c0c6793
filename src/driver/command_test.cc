/*
 * Checks that parse_command turns lists of command-line words into the right action, format, names
 * and refusal. The first test runs a table of word lists through the parser and compares three
 * results for each row, with the words themselves as the failure label. The second looks at the
 * fields that the table leaves out: the name, the switches, the CSV table, the documents and the
 * leftover words. Every command is parsed afresh and no files are opened, so neither the rows nor
 * the tests depend on their order.
 */
#include "driver/command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quantor {
namespace {

struct Case {
  std::vector<std::string> words;
  // An unknown option leaves this at kMeasure even beside --version or --compare, because the
  // parser returns before it chooses an action.
  Action action;
  // kText also stands for a clash of formats: --csv with --csv=files sets two format bits, which
  // match no single format and fall to the default.
  Format format;
  // Empty when the command must be accepted.
  std::optional<std::string> refusal;
};

// The brackets keep word boundaries visible: {"--csv", "X"} becomes "[--csv][X]", and an empty
// list gives an empty text.
std::string shown(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += "[" + word + "]";
  return text;
}

TEST(Command, ActionsFormatsAndRefusals) {
  // Shared by two rows. In the second, --json stands between the documents and stops their
  // collection after a.json, so b.json stays an ordinary word; the count is checked before
  // leftover words, hence this refusal.
  const std::string two_docs = "--compare needs two documents: quantor --compare OLD.json NEW.json";
  // Rows with several faults pin the order of the checks, so reordering the exclusion table can
  // break them. With --compare, --json, --html and /DEBUG together, the --json with /DEBUG entry
  // is skipped as it applies to measuring only, and --html with --json is the first that matches.
  const std::vector<Case> cases = {
      {{"ORDERS"}, Action::kMeasure, Format::kText, std::nullopt},
      {{"--json", "ORDERS"}, Action::kMeasure, Format::kJson, std::nullopt},
      {{"ORDERS", "--html"}, Action::kMeasure, Format::kHtml, std::nullopt},
      {{"--csv=modules", "ORDERS", "--modern"}, Action::kMeasure, Format::kCsv, std::nullopt},
      {{"ORDERS", "/debug"}, Action::kMeasure, Format::kText, std::nullopt},
      {{"--version", "ORDERS"}, Action::kVersion, Format::kText, std::nullopt},
      {{"ORDERS", "--help"}, Action::kHelp, Format::kText, std::nullopt},
      {{"-h"}, Action::kHelp, Format::kText, std::nullopt},
      {{"/?", "--json"}, Action::kHelp, Format::kText, std::nullopt},
      // An unknown option is the measuring run's refusal, whatever else is asked,
      // written in the one format asked for.
      {{"--version", "--jsn"},
       Action::kMeasure,
       Format::kText,
       "unknown option --jsn (quantor --help lists the options)"},
      {{"--json", "--csv=all", "X"},
       Action::kMeasure,
       Format::kJson,
       "unknown option --csv=all (quantor --help lists the options)"},
      {{"--compare", "a", "b", "--x"},
       Action::kMeasure,
       Format::kText,
       "unknown option --x (quantor --help lists the options)"},
      // Options that exclude each other: the first line of the table that
      // matches; two formats are written as text.
      {{"--json", "/DEBUG", "X"},
       Action::kMeasure,
       Format::kJson,
       "--json cannot be used with /DEBUG"},
      {{"--json", "--html", "/DEBUG", "X"},
       Action::kMeasure,
       Format::kText,
       "--json cannot be used with /DEBUG"},
      {{"--html", "--json", "X"},
       Action::kMeasure,
       Format::kText,
       "--html cannot be used with --json"},
      {{"--html", "/DEBUGGING", "X"},
       Action::kMeasure,
       Format::kHtml,
       "--html cannot be used with /DEBUG"},
      {{"--csv", "--json", "X"},
       Action::kMeasure,
       Format::kText,
       "--csv cannot be used with --json"},
      {{"--csv=files", "--html", "X"},
       Action::kMeasure,
       Format::kText,
       "--csv cannot be used with --html"},
      {{"--csv", "/DEBUG", "X"},
       Action::kMeasure,
       Format::kCsv,
       "--csv cannot be used with /DEBUG"},
      {{"--csv", "--csv=files", "X"}, Action::kMeasure, Format::kText, "--csv can be given once"},
      // The name's refusals come after the options'.
      {{}, Action::kMeasure, Format::kText, "missing file name"},
      {{"--csv"}, Action::kMeasure, Format::kCsv, "missing file name"},
      {{"DIR/"}, Action::kMeasure, Format::kText, "invalid file name"},
      {{"--json", "/DEBUG"}, Action::kMeasure, Format::kJson, "--json cannot be used with /DEBUG"},
      {{"--", "--ODD"}, Action::kMeasure, Format::kText, std::nullopt},
      // The comparison's refusals, in their order.
      {{"--compare", "a.json", "b.json"}, Action::kCompare, Format::kText, std::nullopt},
      {{"--compare", "a.json", "b.json", "--html"}, Action::kCompare, Format::kHtml, std::nullopt},
      {{"--compare", "a.json"}, Action::kCompare, Format::kText, two_docs},
      {{"--compare", "a.json", "--json", "b.json"}, Action::kCompare, Format::kJson, two_docs},
      {{"--compare", "a", "b", "--modern", "/DEBUG"},
       Action::kCompare,
       Format::kText,
       "--compare cannot be used with --modern"},
      {{"--compare", "a", "b", "--json", "--html", "/DEBUG"},
       Action::kCompare,
       Format::kText,
       "--html cannot be used with --json"},
      {{"--compare", "a", "b", "--json", "/DEBUG"},
       Action::kCompare,
       Format::kJson,
       "--compare cannot be used with /DEBUG"},
      {{"--compare", "a", "b", "--csv"},
       Action::kCompare,
       Format::kText,
       "--compare cannot be used with --csv"},
      {{"--compare", "a", "b", "ORDERS"},
       Action::kCompare,
       Format::kText,
       "--compare measures nothing: ORDERS is not needed"},
  };
  // EXPECT, unlike ASSERT, goes on after a failure, so one run reports every row that is wrong.
  for (const Case& c : cases) {
    Command command = parse_command(c.words);
    EXPECT_EQ(command.action, c.action) << shown(c.words);
    EXPECT_EQ(command.format, c.format) << shown(c.words);
    // Compares whole optionals: an unexpected refusal fails just as a missing or differently
    // worded one does.
    EXPECT_EQ(command.refusal, c.refusal) << shown(c.words);
  }
}

TEST(Command, NamesTablesAndRules) {
  // Mixed case and options on both sides of the name show that neither matters to the result.
  Command command = parse_command({"orders.txt", "--modern", "--csv=files", "/Debug"});
  // The extension is still there: parsing splits the name only to check it, and stores it whole.
  EXPECT_EQ(command.name, "ORDERS.TXT");
  EXPECT_TRUE(command.modern);
  EXPECT_TRUE(command.trace);
  EXPECT_EQ(command.csv_table, CsvTable::kFiles);
  EXPECT_EQ(parse_command({"--csv=modules", "A"}).csv_table, CsvTable::kModules);
  EXPECT_EQ(parse_command({"--csv=procedures", "A"}).csv_table, CsvTable::kProcedures);
  // --csv alone means the same table as --csv=procedures.
  EXPECT_EQ(parse_command({"--csv", "A"}).csv_table, CsvTable::kProcedures);
  // The name is word 1 of the words that are no options, cut to 63 bytes.
  EXPECT_EQ(parse_command({std::string(70, 'a')}).name, std::string(63, 'A'));
  // This command is refused because of the extra word x, yet its documents and words are filled in
  // all the same.
  Command compare = parse_command({"x", "--compare", "old.json", "new.json"});
  // The order counts: the old document comes first.
  EXPECT_EQ(compare.documents, (std::vector<std::string>{"old.json", "new.json"}));
  EXPECT_EQ(compare.words, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace quantor
