// The declarations reading of long Windows-era modules in parts: the parts
// join where the reading before reached them as they began, and a module is
// read again in one go where a later part depends on what came before it;
// either way the tables are those of one reading from the top.
#include "modern/declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/run_state.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The modules and procedures tables, one row per line.
std::string tables_of(const RunState& state) {
  std::string text;
  for (const ModuleRecord& module : state.modules.rows())
    text += "module " + std::to_string(module.module_number) + " " + module.module_file + "\n";
  for (const ProcedureRecord& row : state.procedures.rows()) {
    text += "row " + std::string(trim(row.procedure_name)) + " " +
            std::to_string(row.module_number) + " " + std::to_string(row.procedure_status) + "\n";
  }
  return text;
}

// The tables that the declarations reading of APP.CLW over `files` makes
// with `options`, which writes nothing; `joined` tells how its parts joined.
std::string read_tables(const Files& files, const RunSettings& options,
                        DeclarationsRead* joined = nullptr) {
  MemoryPlatform platform;
  for (const auto& [name, text] : files)
    platform.add_file(name, testing::crlf(text));
  CapitalsPlatform in_capitals(platform);  // as a Windows-era run reads its sources
  StringConsole console;
  RunState state(console, in_capitals);
  state.names.source_file_name = "APP.CLW";
  state.options = options;
  DeclarationsRead parts = read_declarations(state);
  if (joined != nullptr) *joined = parts;
  EXPECT_EQ(console.text(), "");
  return tables_of(state);
}

// Reads the declarations from the top, and ahead on two threads in parts of
// 16 bytes; both must give the same tables, which come back with how the
// parts were joined.
std::pair<std::string, DeclarationsRead> read_both_ways(const Files& files) {
  RunSettings ahead;
  ahead.reading_threads = 2;
  ahead.reading_part_bytes = 16;
  DeclarationsRead parts;
  const std::string tables = read_tables(files, RunSettings{});
  EXPECT_EQ(read_tables(files, ahead, &parts), tables);
  return {tables, parts};
}

constexpr char kMain[] =
    "  PROGRAM\n  MAP\n    MODULE('A.CLW')\nP1 PROCEDURE\nP2 PROCEDURE\nP3 PROCEDURE\n"
    "    END\n  END\n  CODE\n";

// A.CLW: three procedures, each with a local MAP whose lines are `maps`.
std::string module_with_local_maps(const std::vector<std::string>& maps) {
  std::string text = "  MEMBER('APP')\n";
  for (std::size_t i = 0; i < maps.size(); ++i) {
    text += "P" + std::to_string(i + 1) + " PROCEDURE\n  MAP\n" + maps[i] + "  END\n  CODE\n";
  }
  return text;
}

TEST(DeclarationParts, PartsThatBeginAsTheReadingBeforeReachedThemJoin) {
  auto [tables, parts] = read_both_ways(
      {{"APP.CLW", kMain},
       {"A.CLW", module_with_local_maps({"L1 PROCEDURE\n", "L2 PROCEDURE\n", "L3 PROCEDURE\n"})}});
  // The local MAPs of the later parts are read.
  EXPECT_NE(tables.find("row L3 2 0\n"), std::string::npos);
  EXPECT_EQ(parts.joined, 2U);  // P2's part to P1's, P3's to both
  EXPECT_EQ(parts.read_again, 0U);
}

TEST(DeclarationParts, APartThatDependsOnWhatCameBeforeIsReadAgain) {
  // The ONCE include in P3's MAP was opened in P1's already: P3's part,
  // which opened it as new, does not join, and L9 is listed once.
  auto [tables, parts] = read_both_ways(
      {{"APP.CLW", kMain},
       {"A.CLW", module_with_local_maps(
                     {"  INCLUDE('I.INC'),ONCE\n", "L2 PROCEDURE\n", "  INCLUDE('I.INC'),ONCE\n"})},
       {"I.INC", "L9 PROCEDURE\n"}});
  EXPECT_NE(tables.find("row L9 2 0\n"), std::string::npos);
  EXPECT_EQ(parts.read_again, 1U);
}

TEST(DeclarationParts, APartWhoseDirectiveReadsAnEquateBeforeItIsReadAgain) {
  // TOP, defined before the first header, omits L3: P3's part, read on its
  // own, did not know it.
  auto [tables, parts] = read_both_ways(
      {{"APP.CLW", kMain},
       {"A.CLW", "  MEMBER('APP')\nTOP EQUATE(1)\n" +
                     module_with_local_maps({"L1 PROCEDURE\n", "L2 PROCEDURE\n",
                                             "  OMIT('**',TOP)\nL3 PROCEDURE\n**\n"})}});
  EXPECT_EQ(tables.find("row L3"), std::string::npos);
  EXPECT_EQ(parts.read_again, 1U);

  // OWN belongs to P2's procedure: P3 does not see it, so L3 is declared,
  // and the parts join.
  std::tie(tables, parts) = read_both_ways(
      {{"APP.CLW", kMain},
       {"A.CLW", "  MEMBER('APP')\n" +
                     module_with_local_maps({"L1 PROCEDURE\n", "L2 PROCEDURE\nOWN EQUATE(1)\n",
                                             "  OMIT('**',OWN)\nL3 PROCEDURE\n**\n"})}});
  EXPECT_NE(tables.find("row L3 2 0\n"), std::string::npos);
  EXPECT_EQ(parts.read_again, 0U);
}

TEST(DeclarationParts, AModuleThatCanOpenNoMapAfterItsFirstHeaderIsReadWhole) {
  auto [tables, parts] = read_both_ways(
      {{"APP.CLW", kMain},
       {"A.CLW",
        "  MEMBER('APP')\nP1 PROCEDURE\n  CODE\nP2 PROCEDURE\n  CODE\nP3 PROCEDURE\n  CODE\n"}});
  EXPECT_EQ(parts.joined, 0U);
  EXPECT_EQ(parts.read_again, 0U);
}

// The tables with every line read through the reader, and with the include
// files that cannot matter passed over.
void expect_same_tables_with_every_line_read(const Files& files) {
  RunSettings plain;
  plain.plain_lines = true;
  EXPECT_EQ(read_tables(files, RunSettings{}), read_tables(files, plain));
}

TEST(DeclarationIncludes, AnIncludeFilePassedOverGivesTheTablesOfEveryLineRead) {
  // T.INC is included before the module's MAP and again after its first
  // header; each of these contents holds a line that matters at one of the
  // two places, or none.
  const char* contents[] = {
      "Top1 EQUATE(1)\nTop2 EQUATE(2) ! a comment\n",  // matters nowhere
      "Cls class,type\nM procedure\n  end\n",          // a class, in any letter case
      "  map\nL9 PROCEDURE\n  END\n",                  // a MAP at either place
      "  OMIT('**')\n",                                // an OMIT that runs past the file
      "  COMPILE('**',UNSET)\n",                       // a COMPILE that does so too
      "  Include('U.INC')\n",                          // an include in it
      "X LONG,|\n",                                    // a line continued past the file
      "",
  };
  for (const char* text : contents) {
    SCOPED_TRACE(text);
    expect_same_tables_with_every_line_read(
        {{"APP.CLW", kMain},
         {"A.CLW",
          "  MEMBER('APP')\n  INCLUDE('T.INC')\n  MAP\nL1 PROCEDURE\n  END\n"
          "P1 PROCEDURE\n  INCLUDE('T.INC')\n  CODE\n  MAP\nL2 PROCEDURE\n  END\n"
          "**\nP2 PROCEDURE\n  CODE\nP3 PROCEDURE\n  CODE\n"},
         {"T.INC", text},
         {"U.INC", "  MAP\nL8 PROCEDURE\n  END\n"}});
  }
}

TEST(DeclarationIncludes, TheEquatesOfAnIncludeFilePassedOverDecideTheDirectivesAfterIt) {
  const Files files = {{"APP.CLW", kMain},
                       {"A.CLW",
                        "  MEMBER('APP')\n  INCLUDE('T.INC')\n  OMIT('**',FLAG)\n"
                        "  MAP\nL1 PROCEDURE\n  END\n**\nP1 PROCEDURE\n  CODE\n"},
                       {"T.INC", "Flag EQUATE(1) ! nothing here matters at the top\n"}};
  RunSettings plain;
  plain.plain_lines = true;
  const std::string tables = read_tables(files, RunSettings{});
  EXPECT_EQ(tables, read_tables(files, plain));
  EXPECT_EQ(tables.find("row L1"), std::string::npos);
}

}  // namespace
}  // namespace quantor
