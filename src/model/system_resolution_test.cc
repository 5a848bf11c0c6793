// How the applications of a system are matched with each other: which rows
// are imports and where each is found, the links, the modules outside the
// system, the names defined more than once, the system's files and the
// points in the system.
#include "model/system_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "measurement_fixture.h"

namespace quantor {
namespace {

// The defaults describe an import, status 99 and an ordinary procedure, so a row given only a name
// and a module file is one that was not scanned. Rows that an application defines itself pass
// their status explicitly.
struct Row {
  std::string name;
  std::string module_file;
  std::int16_t status = kStatusLibrary;
  RowKind kind = RowKind::kProcedure;
};

// A completed measurement of `name` with `rows` (in report order), its
// module numbers given in the order the module files first appear.
MeasuredApplication application(const std::string& name, const std::vector<Row>& rows) {
  MeasuredApplication measured;
  measured.completed = true;
  measured.main_file_opened = true;
  measured.application_name = name;
  // A fixed weight makes the points test computable by hand: each import left out there takes 7
  // points off.
  measured.weights.procedure_weight = 7;
  for (const Row& row : rows) {
    ProcedureRecord record;
    record.procedure_name = row.name;
    record.procedure_status = row.status;
    record.kind = row.kind;
    ModuleFigures& module = testing::module_of(measured, row.module_file);
    record.module_number = module.module_number;
    measured.procedures.push_back(record);
  }
  return measured;
}

// Each row's "found in" as one text: "" for a row that is no resolved import.
std::vector<std::string> found_in(const MeasuredSystem& system, ApplicationIndex a) {
  std::vector<std::string> names;
  // A null pointer becomes "" instead of being dropped, so entry n of the result still belongs to
  // row n and the expected lists can be compared row by row.
  for (const std::string* name : system.found_in_names(a))
    names.push_back(name == nullptr ? "" : *name);
  return names;
}

// SHOP, ORDERS and BILLING have the indices 0, 1 and 2. Each row of SHOP takes a different path
// through the matching, and the expectations below rely on the order of the rows.
TEST(SystemResolution, ImportsAreFoundWhereTheyAreDeclaredElseInTheFirstApplicationThatHasThem) {
  std::vector<MeasuredApplication> applications;
  applications.push_back(
      application("SHOP", {{" Main", "SHOP.CLW", kStatusScanned, RowKind::kMain},
                           {"BROWSE", "ORDERS.DLL"},          // defined where declared
                           {"CALC", "C:\\LIBS\\orders.Dll"},  // a path and other letter cases
                           {"PRINT", "ORDERS.DLL"},           // the wrong DLL: BILLING defines it
                           {"LOST", "BILLING.LIB"},           // found nowhere
                           {"OWN", "SHOP.DLL"},               // its own name: no import
                           {"BEEP", "Windows API"},           // no DLL or LIB
                           {"ZIP", "VENDOR.DLL"},             // outside the system
                           {"UNZIP", "VENDOR.DLL"},
                           {"ODD", "ORDERS.DLLX"}}));  // no DLL extension
  applications.push_back(
      application("ORDERS", {{" Main", "ORDERS.CLW", kStatusScanned, RowKind::kMain},
                             {"BROWSE", "ORD1.CLW", kStatusScanned},
                             {"CALC", "ORD2.CLW", 2},  // its source is missing: it still lives here
                             {"ORDERSHOP", "SHOP.DLL"}}));  // a DLL of the system using the program
  applications.push_back(
      application("BILLING", {{" Main", "BILLING.CLW", kStatusScanned, RowKind::kMain},
                              {"PRINT", "BILL1.CLW", kStatusScanned},
                              {"ORDERSHOP", "BILL1.CLW", kStatusScanned}}));
  // The vector is moved from here, so everything after this reads the applications through the
  // system.
  MeasuredSystem system = resolve_system(std::move(applications), true);

  // One entry for each of SHOP's ten rows. CALC matches ORDERS although its module file has a path
  // and mixed case, and PRINT gets the application that defines it, not the one it was declared
  // from.
  EXPECT_EQ(found_in(system, 0),
            (std::vector<std::string>{"", "ORDERS", "ORDERS", "BILLING", "", "", "", "", "", ""}));
  EXPECT_EQ(found_in(system, 1), (std::vector<std::string>{"", "", "", "BILLING"}));
  // BROWSE and CALC give no message because they are found where they were declared. A message
  // appears for an import found elsewhere or nowhere, in the order of the applications and then of
  // their rows.
  EXPECT_EQ(system.messages, (std::vector<std::string>{
                                 "SHOP: PRINT declared from ORDERS.DLL, found in BILLING",
                                 "SHOP: LOST declared from BILLING.LIB, found in no application",
                                 "ORDERS: ORDERSHOP declared from SHOP.DLL, found in BILLING"}));
  // BROWSE, CALC and PRINT are resolved and LOST is not. OWN, BEEP, ZIP, UNZIP and ODD count in
  // neither figure.
  EXPECT_EQ(system.applications[0].resolved_imports, 3);
  EXPECT_EQ(system.applications[0].unresolved_imports, 1);
  // A link runs to the application where the import was found: SHOP to ORDERS for BROWSE and CALC,
  // SHOP to BILLING for PRINT, ORDERS to BILLING for ORDERSHOP. LOST makes no link.
  ASSERT_EQ(system.links.size(), 3u);
  EXPECT_EQ(system.links[0].from, 0u);
  EXPECT_EQ(system.links[0].to, 1u);
  EXPECT_EQ(system.links[0].procedures, 2);
  EXPECT_EQ(system.links[1].to, 2u);
  EXPECT_EQ(system.links[2].from, 1u);
  // ZIP and UNZIP share one entry. "Windows API" and ORDERS.DLLX are absent because neither has a
  // DLL or LIB extension, and SHOP.DLL because it is the application's own name.
  ASSERT_EQ(system.outside.size(), 1u);
  EXPECT_EQ(system.outside[0].module_file, "VENDOR.DLL");
  EXPECT_EQ(system.outside[0].procedures, 2);
  // PRINT is defined in BILLING only; ORDERSHOP in BILLING only (ORDERS'
  // row is an import); BROWSE and CALC in ORDERS only.
  EXPECT_TRUE(system.defined_more_than_once.empty());
  // Of the 17 rows, the 4 resolved imports are taken off, since each is already counted where it
  // is defined. The unresolved LOST stays in, which gives 13.
  EXPECT_EQ(system.totals.procedures, 10 + 4 + 3 - 4);
  EXPECT_EQ(system.totals.resolved_imports, 4);
  EXPECT_EQ(system.totals.unresolved_imports, 1);
}

// A and B import from each other, both define TWICE, and C is stopped before the system is
// resolved.
TEST(SystemResolution, CyclesRepeatsAndApplicationsThatDidNotComplete) {
  std::vector<MeasuredApplication> applications;
  applications.push_back(application("A", {{" Main", "A.CLW", kStatusScanned, RowKind::kMain},
                                           {"FROMB", "B.DLL"},
                                           {"TWICE", "A1.CLW", kStatusScanned},
                                           {"INA", "A1.CLW", kStatusScanned}}));
  applications.push_back(application("B", {{" Main", "B.CLW", kStatusScanned, RowKind::kMain},
                                           {"INA", "A.DLL"},
                                           {"FROMB", "B1.CLW", kStatusScanned},
                                           {"TWICE", "B1.CLW", kStatusScanned},
                                           {"FROMC", "C.DLL"}}));
  MeasuredApplication stopped = application("C", {{"FROMC", "C1.CLW", kStatusScanned}});
  stopped.completed = false;  // a fatal stop: nothing resolves in it
  // The status of the stopped application is expected again as the exit status of the whole
  // system.
  stopped.exit_status = 6;
  applications.push_back(stopped);
  MeasuredSystem system = resolve_system(std::move(applications), false);

  ASSERT_EQ(system.links.size(), 2u);  // A uses B and B uses A
  EXPECT_EQ(system.links[0].from, 0u);
  EXPECT_EQ(system.links[1].from, 1u);
  // C has a row for FROMC, but an application that did not complete offers no definitions, so B's
  // import stays unresolved.
  EXPECT_EQ(system.messages,
            (std::vector<std::string>{"B: FROMC declared from C.DLL, found in no application"}));
  // FROMB and INA also stand in both applications, but one of the two rows is an import each time.
  // The " Main" rows share a name too and are not reported.
  ASSERT_EQ(system.defined_more_than_once.size(), 1u);
  EXPECT_EQ(system.defined_more_than_once[0].name, "TWICE");
  EXPECT_EQ(system.defined_more_than_once[0].applications, (std::vector<ApplicationIndex>{0, 1}));
  EXPECT_TRUE(system.applications[2].resolved_in.empty());
  EXPECT_EQ(system.exit_status, 6);
  // A has 4 rows less the import FROMB, and B has 5 less INA. FROMC still counts in B because it
  // is unresolved, and C's own row is left out.
  EXPECT_EQ(system.totals.procedures, 3 + 4);
}

// A's two imports take 2 * 7 points off its 1000 before the factor for its 20 files is applied.
// Taking them off after scaling would give 2462 - 14 = 2448 instead of 2427.
TEST(SystemResolution, PointsInTheSystemLeaveOutTheImportsBeforeTheApplicationsOwnScaling) {
  std::vector<MeasuredApplication> applications;
  applications.push_back(application("A", {{"FROMB", "B.DLL"}, {"ALSO", "B.DLL"}}));
  applications.push_back(
      application("B", {{"FROMB", "B1.CLW", kStatusScanned}, {"ALSO", "B1.CLW", kStatusScanned}}));
  applications[0].points_before_scaling = 1000;
  applications[0].file_totals.files = 20;  // (20 / 10) ^ 1.3
  applications[1].points_before_scaling = 7;
  MeasuredSystem system = resolve_system(std::move(applications), true);
  EXPECT_EQ(system.applications[0].points_in_system, 2427);  // trunc(986 * 2.4622888...)
  EXPECT_EQ(system.applications[1].points_in_system, 7);
  // The total adds the applications' points after each was truncated: 2427 + 7.
  EXPECT_EQ(system.totals.effort_points, 2434);
  EXPECT_DOUBLE_EQ(system.totals.programming_hours, 2434 / 80.0);
}

TEST(SystemResolution, EachFileLabelIsOneFileOwnedByItsFirstDeclarationThatIsNotExternal) {
  auto with_files = [](const std::string& name, std::vector<FileRecord> files) {
    MeasuredApplication measured = application(name, {});
    measured.files = std::move(files);
    return measured;
  };
  // Driver and remaining counts are the same in every row, so only the key count can make two
  // declarations of one label differ.
  auto file = [](const std::string& label, std::int32_t keys, bool external) {
    FileRecord row;
    row.file_label = label;
    row.driver_name = "TOPSPEED";
    row.key_count = keys;
    row.external = external;
    return row;
  };
  std::vector<MeasuredApplication> applications;
  applications.push_back(with_files("EXE", {file("CUSTOMER", 1, true), file("ORDER", 2, true),
                                            file("TEMP", 0, true), file("TEMP", 0, true)}));
  applications.push_back(with_files("DATA", {file("CUSTOMER", 3, false), file("ORDER", 2, false)}));
  MeasuredSystem system = resolve_system(std::move(applications), true);
  ASSERT_EQ(system.files.size(), 3u);
  const SystemFile& customer = system.files[0];
  // EXE comes first on the command line but declares CUSTOMER external, so DATA is the owner.
  EXPECT_EQ(customer.owner, ApplicationIndex{1});
  EXPECT_EQ(customer.counts.key_count, 3);  // the owner's figures
  EXPECT_TRUE(customer.differs);
  // Both declarations of ORDER have 2 keys; that one is external and the other is not does not
  // count as a difference.
  EXPECT_FALSE(system.files[1].differs);
  const SystemFile& temp = system.files[2];
  // With external declarations only, TEMP has no owner. Its two rows in EXE make one entry with a
  // row count of 2.
  EXPECT_FALSE(temp.owner);
  ASSERT_EQ(temp.declared_in.size(), 1u);
  EXPECT_EQ(temp.declared_in[0].rows, 2);
  EXPECT_EQ(system.totals.files, 3);
  EXPECT_EQ(system.totals.file_rows, 6);
  EXPECT_EQ(system.totals.owned_files, 2);
  EXPECT_EQ(system.totals.external_everywhere, 1);
  EXPECT_EQ(system.totals.differing_files, 1);
  // Each file counts once with its owner's figures, 3 for CUSTOMER and 2 for ORDER; adding up all
  // six rows would give 8.
  EXPECT_EQ(system.totals.file_counts.key_count, 5);
}

// The cases cover each separator, a name with an inner dot, a DLL that is not the last extension,
// and a name with no dot, which is kept whole.
TEST(SystemResolution, LibraryNamesTakeTheTextAfterTheLastSeparatorUpToTheLastDot) {
  struct Case {
    const char* module_file;
    const char* base;
    bool library;
  } cases[] = {
      {"ORDERS.DLL", "ORDERS", true},
      {"c:\\bin\\Orders.dll", "ORDERS", true},
      {"lib/tools.v2.Lib", "TOOLS.V2", true},
      {"D:ORDERS.DLL", "ORDERS", true},
      {"Windows API", "WINDOWS API", false},
      {"ORDERS.DLL.BAK", "ORDERS.DLL", false},
      {"ORDERS", "ORDERS", false},
  };
  for (const Case& c : cases) {
    LibraryName name = library_name(c.module_file);
    EXPECT_EQ(name.base, c.base) << c.module_file;
    EXPECT_EQ(name.library, c.library) << c.module_file;
  }
}

}  // namespace
}  // namespace quantor
