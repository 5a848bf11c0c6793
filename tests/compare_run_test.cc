// --compare as a whole run: the documents read through the platform, the
// command-line errors and the bad inputs (each one line on standard error,
// status 2, nothing on standard output), and the fixture's documents being
// what the program writes for the two releases of the Windows-era sample.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/run.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

// Runs the comparison in process against in-memory documents, which the tests mostly make by
// running the program's own --json measurement first. Small sources are measured in one
// MemoryPlatform, the resulting text is stored as files in a second one, and run_compare runs the
// command line over that. What it hands back keeps the status and the two output streams apart, so
// a test can demand that one stream is empty while the other holds text. The fixture test goes
// another way: it starts the built binary and compares its output with documents stored on disk.
struct CompareResult {
  // Holds -1 only until run's return value replaces it.
  int status = -1;
  std::string output;
  std::string errors;
};

// Errors get a console of their own through run's last argument, so a message that strayed into
// the report, or the reverse, shows up as a mismatch. The options are the defaults.
CompareResult run_compare(const std::vector<std::string>& words, MemoryPlatform& platform) {
  StringConsole output;
  StringConsole errors;
  CompareResult result;
  result.status = run(words, platform, output, {}, &errors);
  result.output = output.text();
  result.errors = errors.text();
  return result;
}

// Two documents of a small application, measured before and after a
// procedure was added.
MemoryPlatform two_documents() {
  MemoryPlatform sources;
  sources.add_file("APP.CLA", crlf("  PROGRAM\n  MAP\n    MODULE('M.CLA')\n      P1 PROCEDURE\n"
                                   "    END\n  END\n  CODE\n  P1\n"));
  sources.add_file("M.CLA", crlf("P1 PROCEDURE\n  CODE\n  X = 1\n"));
  std::string before = run_in_memory({"APP", "--json"}, sources).output;
  // Reuses the names of the first measurement, so these sources take the place of the earlier
  // ones. The first document must therefore be made before this step, or both would describe the
  // release that has P2.
  sources.add_file("APP.CLA", crlf("  PROGRAM\n  MAP\n    MODULE('M.CLA')\n      P1 PROCEDURE\n"
                                   "      P2 PROCEDURE\n    END\n  END\n  CODE\n  P1\n"));
  sources.add_file("M.CLA", crlf("P1 PROCEDURE\n  CODE\n  X = 1\nP2 PROCEDURE\n  CODE\n"));
  std::string after = run_in_memory({"APP", "--json"}, sources).output;
  // A fresh platform holding just the two documents: the comparison has to work without the
  // sources they were measured from.
  MemoryPlatform documents;
  documents.add_file("old.json", before);
  documents.add_file("new.json", after);
  return documents;
}

TEST(CompareRun, WritesTheComparisonOnly) {
  MemoryPlatform platform = two_documents();
  CompareResult text = run_compare({"--compare", "old.json", "new.json"}, platform);
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.errors, "");
  // rfind with position 0 can match only at the very start, so this checks how the output begins,
  // without searching the rest.
  EXPECT_EQ(text.output.rfind("QUANTOR 1.0.0 - comparison of two measurements\r\n\r\n", 0), 0u);
  EXPECT_NE(text.output.find("\r\nOld old.json           APP.CLA          classic       2"),
            std::string::npos)
      << text.output;
  // P2 is the one added. Two rows stay the same, one more than P1, the only PROCEDURE that both
  // releases declare.
  EXPECT_NE(
      text.output.find("\r\nProcedures: 1 added, 0 removed, 0 changed, 0 moved, 2 the same\r\n"),
      std::string::npos)
      << text.output;
  // --json anywhere on the line, before or after the documents.
  for (const auto& words :
       {std::vector<std::string>{"--json", "--compare", "old.json", "new.json"},
        std::vector<std::string>{"--compare", "old.json", "new.json", "--json"}}) {
    CompareResult json = run_compare(words, platform);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.output.rfind("{\n  \"program\": \"quantor\",\n", 0), 0u) << json.output;
    EXPECT_NE(json.output.find("\"procedure_summary\": {\n    \"added\": 1,"), std::string::npos);
  }
}

TEST(CompareRun, BadInputsAndCommandLineErrors) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Serves both as the expected message and as the mark by which the loop below recognises the
  // cases that lack a document.
  const std::string two =
      "quantor: --compare needs two documents: quantor --compare OLD.json "
      "NEW.json\n";
  // The expected error is the whole of standard error, not a part of it. In the case with --json
  // between the documents, the option ends the list after old.json, so new.json does not count as
  // the second one.
  const std::vector<Case> cases = {
      {{"--compare", "missing.json", "new.json"},
       "quantor: missing.json: cannot be read: File "
       "Not Found\n"},
      {{"--compare", "old.json", "dir/"}, "quantor: dir/: cannot be read: Path Not Found\n"},
      {{"--compare", "old.json", "text.json"},
       "quantor: text.json: not JSON: invalid literal at byte offset 9\n"},
      {{"--compare", "other.json", "new.json"},
       "quantor: other.json: member program is not \"quantor\"\n"},
      {{"--compare", "old.json", "short.json"}, "quantor: short.json: member mode is missing\n"},
      {{"--compare"}, two},
      {{"--compare", "old.json"}, two},
      {{"--compare", "old.json", "--json", "new.json"}, two},
      {{"--compare", "old.json", "new.json", "--modern"},
       "quantor: --compare cannot be used with --modern\n"},
      {{"--compare", "old.json", "new.json", "/DEBUG"},
       "quantor: --compare cannot be used with /DEBUG\n"},
      {{"APP", "--compare", "old.json", "new.json"},
       "quantor: --compare measures nothing: APP is not needed\n"},
  };
  MemoryPlatform platform = two_documents();
  // Counting from 0, the b stands at byte 9, which is the offset the expected message gives.
  platform.add_file("text.json", "{\"a\": 1, b}");
  // Lacks the other members as well, so the expected message also fixes that the program's name is
  // checked before they are missed.
  platform.add_file("other.json", "{\"program\": \"other\"}");
  // Program and version are accepted here, so mode is the first member found missing.
  platform.add_file("short.json", "{\"program\": \"quantor\", \"version\": \"1.0.0\"}");
  for (const Case& c : cases) {
    // The message must not depend on the format asked for. With --html added to the case that
    // already holds --json, the missing document is still what gets reported, ahead of the clash
    // of the two formats.
    for (std::string format : {"", "--json", "--html"}) {
      std::vector<std::string> words = c.words;
      // Added to the lone --compare this gives two words, and the case is still run. Added to
      // --compare old.json it gives three, with the format standing where the second document
      // belongs, and that combination is left out.
      if (!format.empty()) words.push_back(format);
      // The option as the second document.
      if (!format.empty() && c.error == two && words.size() == 3) continue;
      CompareResult result = run_compare(words, platform);
      EXPECT_EQ(result.status, 2) << c.error;
      EXPECT_EQ(result.output, "") << c.error;
      EXPECT_EQ(result.errors, c.error);
    }
  }
}

TEST(CompareRun, WritesThePageOfTheComparisonOnly) {
  MemoryPlatform platform = two_documents();
  for (const auto& words :
       {std::vector<std::string>{"--html", "--compare", "old.json", "new.json"},
        std::vector<std::string>{"--compare", "old.json", "new.json", "--html"}}) {
    CompareResult page = run_compare(words, platform);
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.errors, "");
    EXPECT_EQ(page.output.rfind("<!DOCTYPE html>\n", 0), 0u);
    // The closing tag and its line feed are 8 characters; nothing may follow them.
    EXPECT_EQ(page.output.substr(page.output.size() - 8), "</html>\n");
    EXPECT_NE(page.output.find("<tr data-key=\"procedures\"><th scope=\"row\">Procedures</th>"
                               "<td class=\"num\">1</td>"),
              std::string::npos);
  }
  // Both documents are good, so the pair of formats is the only cause for the error.
  CompareResult both =
      run_compare({"--compare", "old.json", "new.json", "--html", "--json"}, platform);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.output, "");
  EXPECT_EQ(both.errors, "quantor: --html cannot be used with --json\n");
}

// The comparison fixtures' documents are the program's own: what --json
// writes for each release (its elapsed time aside). The Windows-era sample
// and its next release; a module gone missing and another found (classic);
// generated modules renumbered (Windows-era); the hours falling while the
// lines rise (classic).
TEST(CompareRun, FixtureDocumentsAreWhatTheProgramWrites) {
  const std::string compare_folder = std::string(QUANTOR_FIXTURES) + "/../../compare";
  // The folder of sources is handed to run_binary with the words; the document's path is relative
  // to compare_folder.
  struct Release {
    std::string sources;
    std::vector<std::string> words;
    std::string document;
  };
  const std::vector<std::string> shop = {"--modern", "--json", "SHOP"};
  const std::vector<std::string> stock = {"--json", "STOCK"};
  const std::vector<std::string> clinic = {"--modern", "--json", "CLINIC"};
  const std::vector<std::string> payroll = {"--json", "PAYROLL"};
  // Covers decimals and negative exponents, such as 0.25 or 1.5e-05. Both sides are replaced by
  // the same word, so the time may differ but the member must be present in both.
  const std::regex elapsed("\"elapsed_seconds\": [0-9.e-]+");
  for (const Release& r : std::vector<Release>{
           {std::string(QUANTOR_EXAMPLES) + "/modern", shop, "shop_release1.json"},
           {compare_folder + "/shop_release2", shop, "shop_release2.json"},
           {compare_folder + "/missing_module/release1", stock, "missing_module/release1.json"},
           {compare_folder + "/missing_module/release2", stock, "missing_module/release2.json"},
           {compare_folder + "/renumbered_module/release1", clinic,
            "renumbered_module/release1.json"},
           {compare_folder + "/renumbered_module/release2", clinic,
            "renumbered_module/release2.json"},
           {compare_folder + "/hours_fall/release1", payroll, "hours_fall/release1.json"},
           {compare_folder + "/hours_fall/release2", payroll, "hours_fall/release2.json"},
       }) {
    // Everything but the elapsed time is compared byte for byte, so a change to what --json writes
    // fails here until the stored documents are made anew.
    RunResult run = run_binary(r.words, r.sources);
    std::string stored = read_file(compare_folder + "/" + r.document);
    EXPECT_EQ(std::regex_replace(run.output, elapsed, "elapsed"),
              std::regex_replace(stored, elapsed, "elapsed"))
        << r.document;
  }
}

// Every document that the program writes, of either mode, is one that the
// comparison reads and finds all the same as itself: a FILE's driver holding
// a NUL byte, names holding an escape and a carriage return, Latin-1 bytes.
// The text comparison writes the control characters of those names as "?".
TEST(CompareRun, EveryDocumentOfTheProgramIsTheSameAsItself) {
  // The length is needed: built from the bare literal, the string would end at the NUL and hold
  // only T.
  const std::string nul_driver("T\0P", 3);
  MemoryPlatform sources;
  // A hex escape takes in every hex digit that follows it. The X after \x1b and the space after
  // \xc9 end theirs; a letter from A to F there would change the character.
  sources.add_file("APP.CLA", crlf("  PROGRAM\n  MAP\n    MODULE('M')\n      P\x1bX PROCEDURE\n"
                                   "      Q\rR PROCEDURE\n      CAF\xc9 PROCEDURE\n    END\n  END\n"
                                   "F FILE,DRIVER('" +
                                   nul_driver +
                                   "'),PRE(F)\nR RECORD\n"
                                   "A STRING(1)\n  . .\n  CODE\n"));
  sources.add_file("M.CLA", crlf("P\x1bX PROCEDURE\n  CODE\nQ\rR PROCEDURE\n  CODE\n"));
  sources.add_file("APP.CLW", crlf("  PROGRAM\n  MAP\n    MODULE('M.CLW')\n      P\x1bX PROCEDURE\n"
                                   "    END\n  END\nF FILE,DRIVER('" +
                                   nul_driver +
                                   "'),PRE(F)\n"
                                   "R RECORD\nA STRING(1)\n  END\n  END\n  CODE\n"));
  sources.add_file("M.CLW", crlf("  MEMBER('APP')\nP\x1bX PROCEDURE\n  CODE\n"));
  for (const char* mode : {"--json", "--modern"}) {
    std::vector<std::string> words = {"APP", "--json"};
    // The value --json stands for the classic mode, whose words are already complete; only
    // --modern has to be added.
    if (std::string(mode) == "--modern") words.push_back(mode);
    std::string document = run_in_memory(words, sources).output;
    // Looks for the JSON escape spelled out as text. If the NUL had been lost on the way to the
    // document, the checks below would pass without testing it.
    ASSERT_NE(document.find("T\\u0000P"), std::string::npos) << mode;
    MemoryPlatform documents;
    documents.add_file("doc.json", document);
    CompareResult text = run_compare({"--compare", "doc.json", "doc.json"}, documents);
    EXPECT_EQ(text.status, 0) << mode << ": " << text.errors;
    EXPECT_EQ(text.errors, "");
    EXPECT_NE(text.output.find(" 0 added, 0 removed, 0 changed, "), std::string::npos)
        << visible(text.output);
    for (char c : text.output) {
      // Where char is signed, the Latin-1 byte 0xC9 would be -55 and fail the test against 32; as
      // unsigned it is 201 and passes.
      auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 32 || c == '\r' || c == '\n') << mode << ": " << visible(text.output);
    }
    // The loop above lets carriage returns through. Equal counts mean each one is followed by a
    // line feed, so the one inside the name Q\rR cannot have been written raw.
    EXPECT_EQ(count_of(text.output, "\r"), count_of(text.output, "\r\n"));
    for (const char* format : {"--json", "--html"}) {
      CompareResult other = run_compare({"--compare", "doc.json", "doc.json", format}, documents);
      EXPECT_EQ(other.status, 0) << mode << " " << format << ": " << other.errors;
    }
  }
}

}  // namespace
}  // namespace quantor::testing
