// Whole --system runs in memory: every application's section is what its own
// run in its folder writes, the command's refusals, and a fatal stop in one
// application of the system.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "text/memory_platform.h"

namespace quantor::testing {
namespace {

// The literals and the version macro join at compile time. A run writes the banner once, so the
// tests cut it from each own run before they put the sections together.
constexpr char kBanner[] =
    "QUANTOR " QUANTOR_VERSION " - size and effort report for Clarion applications\r\n\r\n";

// One application of a system: its folder and its files there.
struct Application {
  std::string folder;  // as the command line names it, without the "/"
  std::string main_file;
  std::vector<std::pair<std::string, std::string>> files;  // lines given with "\n"
};

// A program whose MAP declares procedures of both DLLs (one from the wrong
// one), a DLL outside the system and a Windows API function; a DLL that uses
// the program's CUSTOMERS file and one of its procedures; a data DLL that
// owns the file.
std::vector<Application> sample_system() {
  // The main files are named without extension and partly in another case than their files, Shop
  // for SHOP.CLW and billing for BILLING.CLW, while the reports are expected to say SHOP and
  // BILLING. BrowseOrders has a body in both ORDERS and BILLING, and Customers lacks EXTERNAL only
  // in BILLING; several expectations below rest on these two facts.
  return {
      {"shop",
       "Shop",
       {{"SHOP.CLW",
         "  PROGRAM\n"
         "  MAP\n"
         "    MODULE('ORDERS.DLL')\n"
         "BrowseOrders   PROCEDURE\n"
         "PrintInvoice   PROCEDURE\n"  // defined in BILLING
         "    END\n"
         "    MODULE('Billing.dll')\n"
         "Gone           PROCEDURE\n"  // defined nowhere
         "    END\n"
         "    MODULE('ZIPPER.DLL')\n"
         "Zip            PROCEDURE\n"
         "    END\n"
         "    MODULE('Windows API')\n"
         "Beep           PROCEDURE(LONG),LONG,PASCAL\n"
         "    END\n"
         "    MODULE('SHOP1.CLW')\n"
         "Main           PROCEDURE\n"
         "    END\n"
         "  END\n"
         "Customers  FILE,DRIVER('TOPSPEED'),PRE(CUS),EXTERNAL\n"
         "Record       RECORD,PRE()\n"
         "CustNo         LONG\n"
         "             END\n"
         "           END\n"
         "  CODE\n"
         "  Main()\n"},
        {"SHOP1.CLW", "  MEMBER('SHOP')\nMain PROCEDURE\n  CODE\n  BrowseOrders()\n"}}},
      {"orders",
       "ORDERS",
       {{"ORDERS.CLW",
         "  PROGRAM\n"
         "  MAP\n"
         "    MODULE('ORD1.CLW')\n"
         "BrowseOrders   PROCEDURE\n"
         "    END\n"
         "    MODULE('SHOP.DLL')\n"
         "Main           PROCEDURE\n"
         "    END\n"
         "  END\n"
         "Customers  FILE,DRIVER('TOPSPEED'),PRE(CUS),EXTERNAL\n"
         "Record       RECORD,PRE()\n"
         "CustNo         LONG\n"
         "             END\n"
         "           END\n"
         "  CODE\n"},
        {"ORD1.CLW", "  MEMBER('ORDERS')\nBrowseOrders PROCEDURE\n  CODE\n  ! browse\n"}}},
      {"billing",
       "billing",
       {{"BILLING.CLW",
         "  PROGRAM\n"
         "  MAP\n"
         "    MODULE('BILL1.CLW')\n"
         "PrintInvoice   PROCEDURE\n"
         "BrowseOrders   PROCEDURE\n"
         "    END\n"
         "  END\n"
         "Customers  FILE,DRIVER('TOPSPEED'),PRE(CUS)\n"
         "Name         KEY(CUS:CustNo)\n"
         "Record       RECORD,PRE()\n"
         "CustNo         LONG\n"
         "             END\n"
         "           END\n"
         "  CODE\n"},
        {"BILL1.CLW",
         "  MEMBER('BILLING')\n"
         "PrintInvoice PROCEDURE\n  CODE\n"
         "BrowseOrders PROCEDURE\n  CODE\n"}}},
  };
}

// The system's files in one platform, each application's in its folder.
MemoryPlatform system_platform(const std::vector<Application>& applications) {
  // Keys are the folder and the file name, such as shop/SHOP.CLW, which is how system_words names
  // the applications too.
  MemoryPlatform platform;
  for (const Application& app : applications) {
    for (const auto& [name, lines] : app.files)
      platform.add_file(app.folder + "/" + name, crlf(lines));
  }
  return platform;
}

// The run of one application started in its folder.
RunResult own_run(const Application& app, std::vector<std::string> options) {
  // The files are added without their folder, which stands for a run started inside it. Comparing
  // such a run with a section of the system shows whether the folder leaks into the output.
  MemoryPlatform platform;
  for (const auto& [name, lines] : app.files)
    platform.add_file(name, crlf(lines));
  options.push_back(app.main_file);
  return run_in_memory(options, platform);
}

// Builds the command line in the order of `applications`: --system, the options, then shop/Shop,
// orders/ORDERS and billing/billing for the sample. The order matters, since the tests expect the
// sections in it.
std::vector<std::string> system_words(const std::vector<Application>& applications,
                                      std::vector<std::string> options) {
  options.insert(options.begin(), "--system");
  for (const Application& app : applications)
    options.push_back(app.folder + "/" + app.main_file);
  return options;
}

// Builds the expected text from separate runs, one banner followed by each run's output without
// its own, and requires the system's output to begin with it. What remains after that is the
// system report, which is checked line by line.
TEST(SystemRun, EachApplicationsSectionIsItsOwnRunThenTheSystemReport) {
  std::vector<Application> applications = sample_system();
  MemoryPlatform platform = system_platform(applications);
  RunResult system = run_in_memory(system_words(applications, {"--modern"}), platform);
  std::string expected = kBanner;
  int highest = 0;
  for (const Application& app : applications) {
    RunResult own = own_run(app, {"--modern"});
    // The next line cuts the banner by its length alone, so it must be known to stand at the
    // start.
    ASSERT_EQ(own.output.rfind(kBanner, 0), 0u);
    expected += own.output.substr(std::string(kBanner).size());
    highest = std::max(highest, own.status);
  }
  // Finding the text at position 0 is a prefix test. Both sides are masked because the processing
  // times of two runs may differ.
  ASSERT_EQ(mask_processing_time(system.output).rfind(mask_processing_time(expected), 0), 0u)
      << visible(system.output);
  EXPECT_EQ(system.status, highest);
  // The unmasked output can be cut at this length because the mask for the text report puts 8
  // characters in place of 8, so the times do not shift anything.
  std::string report = system.output.substr(expected.size());
  // The counts follow from the sample: SHOP gets BrowseOrders from ORDERS and PrintInvoice from
  // BILLING, and ORDERS gets Main from SHOP. PrintInvoice is declared under ORDERS.DLL but has its
  // body in BILLING, and Gone has none anywhere.
  for (const char* line : {"System of 3 applications\r\n", "  SHOP uses ORDERS  1\r\n",
                           "  SHOP uses BILLING  1\r\n", "  ORDERS uses SHOP  1\r\n",
                           "  SHOP: ZIPPER.DLL  1\r\n", "  BROWSEORDERS: ORDERS, BILLING\r\n",
                           "  SHOP: PRINTINVOICE declared from ORDERS.DLL, found in BILLING\r\n",
                           "  SHOP: GONE declared from BILLING.DLL, found in no application\r\n"}) {
    EXPECT_TRUE(contains(report, line)) << line << visible(report);
  }
  EXPECT_TRUE(ends_with(report, "\r\n\f"));
  // Walks the lines of the report, stepping over the two bytes of each CR LF, and holds each to 80
  // characters.
  for (std::size_t start = 0, end; (end = report.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    EXPECT_LE(end - start, 80u) << report.substr(start, end - start);
  }
}

// A document with the members that differ between a system's section and the
// application's own run taken out: the processing time, where an import was
// found, and whether a FILE is EXTERNAL.
nlohmann::json comparable(nlohmann::json document) {
  // `document` is a copy, so the caller's keeps these members and can still be checked for them.
  document.erase("elapsed_seconds");
  for (nlohmann::json& row : document["procedures"])
    row.erase("resolved_in");
  for (nlohmann::json& row : document["files"])
    row.erase("external");
  return document;
}

// The explicit length 37 is needed because a string made from the literal alone would end at the
// NUL byte. It counts 10 bytes for the PROGRAM line, 6 for MAP and 21 for MODULE, each with its
// line end.
TEST(SystemRun, AModuleWithoutANameIsNotTheApplicationsFolder) {
  // The module's name ends at its NUL byte: the run opens an empty name.
  std::vector<Application> applications = {
      {"A",
       "A",
       {{"A.CLW", std::string("  PROGRAM\n  MAP\n    MODULE('\0X.CLW')\n", 37) +
                      "Work PROCEDURE\n    END\n  END\n  CODE\n"}}}};
  MemoryPlatform platform = system_platform(applications);
  RunResult system = run_in_memory(system_words(applications, {"--modern"}), platform);
  RunResult own = own_run(applications[0], {"--modern"});
  // Makes sure the own run really meets the missing module, as otherwise the comparison below
  // would show nothing about an empty name.
  ASSERT_TRUE(contains(own.output, "Source file not found")) << visible(own.output);
  // With a single application, its own output, banner included, is the start of the system's
  // output, so nothing has to be cut.
  EXPECT_EQ(mask_processing_time(system.output).rfind(mask_processing_time(own.output), 0), 0u)
      << visible(system.output);
}

// The JSON counterpart of the text comparison: each entry of `applications` must equal the
// document of the separate run, apart from the members that comparable removes. Those that only a
// system can fill are then checked by themselves.
TEST(SystemRun, EachApplicationsDocumentIsItsOwnRunsDocument) {
  std::vector<Application> applications = sample_system();
  MemoryPlatform platform = system_platform(applications);
  RunResult system = run_in_memory(system_words(applications, {"--modern", "--json"}), platform);
  nlohmann::json document = nlohmann::json::parse(system.output);
  // An assertion that stops the test, since the loop below indexes the array by the number of
  // applications.
  ASSERT_EQ(document["applications"].size(), applications.size());
  for (std::size_t a = 0; a < applications.size(); ++a) {
    RunResult own = own_run(applications[a], {"--modern", "--json"});
    EXPECT_EQ(comparable(document["applications"][a]),
              comparable(nlohmann::json::parse(own.output)))
        << applications[a].main_file;
  }
  // BROWSEORDERS has a body in two applications, and the one its MODULE names, ORDERS.DLL, is
  // expected to win. GONE has no body and ZIP belongs to a DLL outside the system, so neither may
  // carry the member at all.
  for (const nlohmann::json& row : document["applications"][0]["procedures"]) {
    if (row["name"] == "BROWSEORDERS") {
      EXPECT_EQ(row["resolved_in"], "ORDERS");
    } else if (row["name"] == "GONE" || row["name"] == "ZIP") {
      EXPECT_FALSE(row.contains("resolved_in"));
    }
  }
  // The three are BrowseOrders and PrintInvoice in SHOP and Main in ORDERS.
  EXPECT_EQ(document["totals"]["resolved_imports"], 3);
  // BILLING is the one application that declares Customers without EXTERNAL, which makes it the
  // owner. Its declaration also has a KEY that the other two lack, so the declarations differ.
  EXPECT_EQ(document["files"][0]["owner"], "BILLING");
  EXPECT_EQ(document["files"][0]["differs"], true);
  // The total must be the sum of the applications' `points_in_system`, whatever the weights give
  // for each.
  std::int64_t points = 0;
  for (const nlohmann::json& entry : document["summary"])
    points += entry["points_in_system"].get<std::int64_t>();
  EXPECT_EQ(document["totals"]["effort_points"], points);
}

// Each command must stop with status 2 and write nothing but the banner and one refusal. The
// duplicate is refused although neither billing nor other holds a SHOP.CLW, so a missing file must
// not be reported in its place.
TEST(SystemRun, TheCommandsThatCannotBeMeasuredAreRefused) {
  MemoryPlatform platform = system_platform(sample_system());
  // A comment, an empty line and a line of blanks: none of them counts as a name.
  platform.add_file("lists/empty.lst", "# nothing yet\r\n\r\n   \r\n");
  // The entries are relative to the folder lists, and one has the extension and the other not;
  // both still name the application SHOP.
  platform.add_file("lists/twice.lst", "../shop/Shop\r\n../other/SHOP.CLW\r\n");
  struct Case {
    std::vector<std::string> words;
    std::string refusal;
  } cases[] = {
      {{"--system", "--modern"}, "Error - missing file name.\r\n"},
      {{"--system", "--modern", "shop/Shop", "billing/SHOP"},
       "Error - the application SHOP is named twice.\r\n"},
      {{"--system", "--modern", "@lists/twice.lst"},
       "Error - the application SHOP is named twice.\r\n"},
      {{"--system", "--modern", "@lists/none.lst"},
       "Error - cannot read the list lists/none.lst (File Not Found).\r\n"},
      {{"--system", "--modern", "@lists/empty.lst"},
       "Error - the list lists/empty.lst names no application.\r\n"},
      {{"--system", "--modern", "shop/"}, "Error - invalid file name shop/.\r\n"},
      {{"--system", "/DEBUG", "shop/Shop"}, "Error - --system cannot be used with /DEBUG.\r\n"},
  };
  for (const Case& c : cases) {
    RunResult result = run_in_memory(c.words, platform);
    EXPECT_EQ(result.output, kBanner + c.refusal) << c.words.back();
    EXPECT_EQ(result.status, 2) << c.words.back();
  }
  // This refusal is expected on the error stream and without a banner, unlike those above, so it
  // is checked apart from the table.
  RunResult compare = run_in_memory({"--system", "--compare", "a.json", "b.json"}, platform);
  EXPECT_EQ(compare.output, "");
  EXPECT_EQ(compare.errors, "quantor: --system cannot be used with --compare\n");
  EXPECT_EQ(compare.status, 2);
}

// Feeds the output of one run back as input files of the next, through the same platform. The
// whole system document must be refused with status 2, while a single entry of its `applications`
// must be accepted as an ordinary document.
TEST(SystemRun, ASystemsDocumentIsNotComparedButItsApplicationsDocumentsAre) {
  std::vector<Application> applications = sample_system();
  MemoryPlatform platform = system_platform(applications);
  RunResult system = run_in_memory(system_words(applications, {"--modern", "--json"}), platform);
  platform.add_file("system.json", system.output);
  platform.add_file("shop.json", nlohmann::json::parse(system.output)["applications"][0].dump());
  RunResult refused = run_in_memory({"--compare", "system.json", "shop.json"}, platform);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "quantor: system.json: a system document (compare the documents of its "
            "applications)\n");
  // Comparing the document with itself shows that it is readable; status 0 is the expected result
  // for equal inputs.
  RunResult compared = run_in_memory({"--compare", "shop.json", "shop.json"}, platform);
  EXPECT_EQ(compared.status, 0) << compared.errors;
}

// A list may be mixed with names on the command line: the list gives the first two applications
// and the word after it the third, which is the order system_words uses. Both runs must therefore
// write the same text.
TEST(SystemRun, AListNamesItsApplicationsFromItsOwnFolder) {
  std::vector<Application> applications = sample_system();
  MemoryPlatform platform = system_platform(applications);
  // Covers a comment, blanks around a name, an empty line, and both CR LF and a bare LF as line
  // ends.
  platform.add_file("system.lst", "# the program first\r\n  shop/Shop  \r\n\r\norders/ORDERS\n");
  RunResult listed =
      run_in_memory({"--system", "--modern", "@system.lst", "billing/billing"}, platform);
  RunResult named = run_in_memory(system_words(applications, {"--modern"}), platform);
  EXPECT_EQ(mask_processing_time(listed.output), mask_processing_time(named.output));
}

// Four applications with different ends: A imports from B, B stops on a statement whose
// continuation line never comes, C is complete, and D has no main file. The applications after B
// must still be measured, and a missing main file is a result of its application, not a refusal of
// the command.
TEST(SystemRun, AFatalStopEndsItsApplicationOnlyAndGivesTheHighestStatus) {
  MemoryPlatform platform;
  platform.add_file("A/A.CLW", crlf("  PROGRAM\n  MAP\n    MODULE('B.DLL')\nUpda PROCEDURE\n"
                                    "    END\n  END\n  CODE\n"));
  platform.add_file("B/B.CLW", crlf("  PROGRAM\n  MAP\n    MODULE('UPDATE')\nUpda PROCEDURE\n"
                                    "    END\n  END\n  CODE\n"));
  platform.add_file("B/UPDATE.CLW",
                    crlf("  MEMBER('B')\nUPDA PROCEDURE\n  CODE\n  Message('Hello', |\n"));
  platform.add_file("C/C.CLW", crlf("  PROGRAM\n  MAP\n  END\n  CODE\n"));
  RunResult result =
      run_in_memory({"--system", "--modern", "--json", "A/A", "B/B", "C/C", "D/D"}, platform);
  // B ends with 6, C with 0 and D with 2; the run as a whole gives the highest.
  EXPECT_EQ(result.status, 6);
  nlohmann::json document = nlohmann::json::parse(result.output);
  const nlohmann::json& summary = document["summary"];
  EXPECT_EQ(summary[0]["completed"], true);
  EXPECT_EQ(summary[0]["unresolved_imports"], 1);  // nothing resolves in B
  EXPECT_EQ(summary[1]["completed"], false);
  EXPECT_EQ(summary[1]["exit_status"], 6);
  EXPECT_EQ(summary[2]["exit_status"], 0);
  EXPECT_EQ(summary[3]["exit_status"], 2);  // its main file is missing
  EXPECT_EQ(document["applications"][1]["fatal_message"], "unexpected error MESSAGE('HELLO', |");
  // The terms stand for A, B, C and D. The stopped B adds nothing, while C counts 1 although its
  // MAP declares no procedure.
  EXPECT_EQ(document["totals"]["procedures"], 2 + 0 + 1 + 1);
}

// The same prefix comparison as in memory, but with the real executable and the sample files on
// disk, so it also covers folders and the list file as the platform gives them.
TEST(SystemRun, TheSampleSystemsSectionsAreItsApplicationsOwnRuns) {
  const std::string sample = std::string(QUANTOR_FIXTURES) + "/../../../examples/system";
  RunResult system = run_binary({"--system", "--modern", "@system.lst"}, sample);
  std::string expected = kBanner;
  // The order must be that of system.lst, because the sections are compared as one text.
  for (const char* app :
       {"bakery/Bakery", "BAKSALES/BAKSALES", "BAKSTOCK/BAKSTOCK", "BAKDATA/BAKDATA"}) {
    // Takes the characters before the slash: for bakery/Bakery that is 6, giving the folder
    // bakery, and the name starts at 7.
    std::string folder(app, std::string(app).find('/'));
    RunResult own =
        run_binary({"--modern", std::string(app).substr(folder.size() + 1)}, sample + "/" + folder);
    EXPECT_EQ(own.status, 0) << app;
    expected += own.output.substr(std::string(kBanner).size());
  }
  EXPECT_EQ(system.status, 0);
  EXPECT_EQ(mask_processing_time(system.output).rfind(mask_processing_time(expected), 0), 0u)
      << visible(system.output);
}

}  // namespace
}  // namespace quantor::testing
