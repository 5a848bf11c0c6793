#include "scan/map_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "scan_fixture.h"
#include "text/console.h"

namespace quantor {
namespace {

struct ModuleRow {
  int number;
  std::string file;
  bool operator==(const ModuleRow&) const = default;
};
struct ProcedureRow {
  std::string name;
  int module;
  int status;
  bool operator==(const ProcedureRow&) const = default;
};

std::vector<ModuleRow> module_rows(const RunState& state) {
  std::vector<ModuleRow> rows;
  for (const ModuleRecord& r : state.modules.rows())
    rows.push_back({r.module_number, r.module_file});
  return rows;
}

std::vector<ProcedureRow> procedure_rows(const RunState& state) {
  std::vector<ProcedureRow> rows;
  for (const ProcedureRecord& r : state.procedures.rows()) {
    rows.push_back({r.procedure_name, r.module_number, r.procedure_status});
  }
  return rows;
}

// Reads the MAP of `text` as the main program MYAPP given as `prefix`MYAPP.
void read(testing::ScanFixture& f, const std::string& text, const std::string& prefix = "") {
  f.add("MYAPP.CLA", text);
  f.state.names.name_part = "MYAPP";
  f.state.names.directory_prefix = prefix;
  f.open("MYAPP.CLA");
  read_map(f.state);
}

std::string padded(const std::string& name) {
  return name + std::string(18 - name.size(), ' ');
}

TEST(MapReader, ReadsTheExampleMap) {
  testing::ScanFixture f;
  read(f,
       "  PROGRAM\n"
       "  MAP\n"
       "    MAINMENU PROCEDURE\n"
       "    MODULE('UPDATE.CLA')\n"
       "      UPDCUST PROCEDURE\n"
       "      CHECKDATE FUNCTION(LONG),BYTE\n"
       "    END\n"
       "    MODULE('%CLAPFX%CLA')\n"
       "      SHOWHELP(STRING)\n"
       "    .\n"
       "  END\n"
       "after\n",
       "C:\\APPS\\");
  EXPECT_EQ(module_rows(f.state), (std::vector<ModuleRow>{{1, "C:\\APPS\\" + padded("MYAPP.CLA")},
                                                          {2, padded("UPDATE.CLA")},
                                                          {3, padded("%CLAPFX%CLA")}}));
  EXPECT_EQ(procedure_rows(f.state),
            (std::vector<ProcedureRow>{
                {"MAINMENU", 1, 0}, {"UPDCUST", 2, 0}, {"CHECKDATE", 2, 0}, {"SHOWHELP", 3, 97}}));
  // The file is left after the MAP's closing line.
  next_line(f.state);
  EXPECT_EQ(trim(f.state.reader.current_line), "AFTER");
}

TEST(MapReader, EdgeCasesOfEntriesAndPrototypes) {
  testing::ScanFixture f;
  read(f,
       "  MAP\n"
       "    MODULE('LIB%X')\n"  // no "%" first: LIB%X.CLA, status 0
       "    END\n"
       "    AFTEREND PROCEDURE\n"  // still belongs to the last module
       "    MODULE('%MYLIB%')\n"
       "      LIBPROC(LONG),LONG\n"  // status 99
       "    END\n"
       "    MODULE( 'SPACED.CLA')\n"  // a blank after MODULE( leaves an empty name
       "    END\n"
       "    MODULES('X')\n"  // every word beginning with MODULE is an entry; the name starts at
                             // column 9
       "    .\n"
       "    MODULE('UTILITY.LIB')\n"  // the written extension never reaches the reader
       "      ! comment line\n"
       "\n"
       "COLUMN1 PROCEDURE\n"  // a label: the row is named after the next word
       "ALONE\n"              // a word alone in column 1: an empty name
       "  . .\n"              // closes the MODULE and the MAP
       "  NOTREAD PROCEDURE\n");
  EXPECT_EQ(module_rows(f.state), (std::vector<ModuleRow>{{1, padded("MYAPP.CLA")},
                                                          {2, padded("LIB%X.CLA")},
                                                          {3, padded("%MYLIB%")},
                                                          {4, padded(".CLA")},
                                                          {5, padded("'X.CLA")},
                                                          {6, padded("UTILITY.CLA")}}));
  EXPECT_EQ(procedure_rows(f.state),
            (std::vector<ProcedureRow>{
                {"AFTEREND", 2, 0}, {"LIBPROC", 3, 99}, {"PROCEDURE", 6, 0}, {"", 6, 0}}));
}

TEST(MapReader, MapKeywordInColumnOneIsALabelAndNotFound) {
  testing::ScanFixture f;
  read(f, "MAP\n  P1 PROCEDURE\n  END\n");
  EXPECT_EQ(f.state.modules.count(), 1u);
  EXPECT_EQ(f.state.procedures.count(), 0u);
}

TEST(MapReader, UnclosedMapIsAcceptedAtTheEndOfTheFile) {
  testing::ScanFixture f;
  read(f, "  MAP\n  P1 PROCEDURE\n  P2 PROCEDURE");
  EXPECT_EQ(procedure_rows(f.state), (std::vector<ProcedureRow>{{"P1", 1, 0}, {"P2", 1, 0}}));
  EXPECT_EQ(f.console.text(), "");
}

TEST(MapReader, EndOfInputInsideTheReadersLookAheadIsAFatalStop) {
  // The end test sees the INCLUDE line; the include file is empty, so the call
  // reaches the end of the main file.
  testing::ScanFixture f;
  f.add("EMPTY.INC", "");
  try {
    read(f, "  MAP\n  P1 PROCEDURE\n  INCLUDE('EMPTY.INC')\n");
    FAIL() << "no fatal stop";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.status, 6);
  }
  EXPECT_EQ(f.console.text(), "unexpected error INCLUDE('EMPTY.INC')\r\nFatal error");
}

TEST(MapReader, FullProceduresTableIsAFatalStop) {
  testing::ScanFixture f;
  std::string map = "  MAP\n";
  for (int i = 0; i < 65536; ++i)
    map += "  P PROCEDURE\n";
  try {
    read(f, map + "  END\n");
    FAIL() << "no fatal stop";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.status, 6);
  }
  EXPECT_EQ(f.state.procedures.count(), 65535u);
  EXPECT_EQ(f.console.text(), "unexpected error add(queue)  Insufficient Memory\r\nFatal error");
}

}  // namespace
}  // namespace quantor
