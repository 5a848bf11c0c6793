/*
 * Joins separately measured applications into one system. The names that each application defines
 * are gathered first; then each import from a DLL or LIB is matched against them, which yields the
 * links, messages and resolved counts. Repeated definitions and the merged files follow, and the
 * totals come last because they read both the resolved counts and the merged files. An application
 * whose run did not complete keeps its place and its exit status but adds no rows, files or
 * points.
 */
#include "model/system_resolution.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "model/estimate.h"
#include "text/text.h"

namespace quantor {

namespace {

// The rows that stand for code an application holds: every row whose status
// is not 99 (a row whose source file was not found still says where the
// procedure lives), by name. A run that did not complete has none.
using DefinedNames = std::map<std::string, bool, std::less<>>;  // name -> procedure or class

DefinedNames defined_names(const MeasuredApplication& measured) {
  DefinedNames names;
  if (!measured.completed) return names;
  for (const ProcedureRecord& row : measured.procedures) {
    if (row.procedure_status == kStatusLibrary) continue;
    // A new name starts as false and turns true once one of its rows is not the main row. A name
    // with the main row alone can still satisfy an import, but find_repeated_definitions passes
    // over it, so main rows of the same name in two applications are not reported.
    bool& counted = names[std::string(trim(row.procedure_name))];
    counted = counted || row.kind != RowKind::kMain;
  }
  return names;
}

// The application named `base`, if it is one of the system's.
std::optional<ApplicationIndex> application_named(const MeasuredSystem& system,
                                                  std::string_view base) {
  // The comparison is exact, so `base` must be upper-cased as the application names are;
  // library_name does that. If two applications share a name, the first on the command line wins.
  for (ApplicationIndex i = 0; i < system.applications.size(); ++i) {
    if (system.applications[i].name() == base) return i;
  }
  return std::nullopt;
}

// Matches each import of application `a` with the application that defines
// it, counts what is outside the system and writes the messages of what was
// not found where it was declared.
void resolve_imports(MeasuredSystem& system, ApplicationIndex a,
                     const std::vector<DefinedNames>& defined,
                     std::map<std::pair<ApplicationIndex, ApplicationIndex>, std::int64_t>& links) {
  SystemApplication& app = system.applications[a];
  const MeasuredApplication& measured = app.measured;
  if (!measured.completed) return;
  // One slot per row, so that index r means the same row in both vectors.
  app.resolved_in.assign(measured.procedures.size(), std::nullopt);
  std::map<std::string, std::int64_t> outside;  // module file -> rows
  for (std::size_t r = 0; r < measured.procedures.size(); ++r) {
    const ProcedureRecord& row = measured.procedures[r];
    if (row.procedure_status != kStatusLibrary) continue;
    const std::string* module_file = measured.module_file(row.module_number);
    if (module_file == nullptr) continue;
    LibraryName library = library_name(*module_file);
    // Rows that name no DLL or LIB, or that name the application itself, are not matched and count
    // as neither resolved nor unresolved.
    if (!library.library || library.base == app.name()) continue;
    std::optional<ApplicationIndex> declared = application_named(system, library.base);
    if (!declared) {
      // The library is no application of the system, so the row is reported as outside rather than
      // as unresolved.
      ++outside[*module_file];
      continue;
    }
    std::string name(trim(row.procedure_name));
    // The application's own rows never satisfy its import. `defined` is indexed as the
    // applications are, so both must stand in the same order.
    auto defines = [&](ApplicationIndex b) { return b != a && defined[b].count(name) != 0; };
    std::optional<ApplicationIndex> found;
    if (defines(*declared)) {
      found = declared;
    } else {
      // The declared application lacks the name, so the others are tried in command-line order and
      // the first that has it wins. If A imports X from B.DLL and C alone defines X, the import is
      // resolved in C and a link from A to C is counted, but the message is still written because
      // the declaration and the finding disagree.
      for (ApplicationIndex b = 0; b < system.applications.size() && !found; ++b) {
        if (defines(b)) found = b;
      }
      system.messages.push_back(
          app.name() + ": " + name + " declared from " + *module_file + ", found in " +
          (found ? system.applications[*found].name() : std::string("no application")));
    }
    if (found) {
      app.resolved_in[r] = found;
      ++app.resolved_imports;
      ++links[{a, *found}];
    } else {
      ++app.unresolved_imports;
    }
  }
  for (auto& [module_file, rows] : outside)
    system.outside.push_back(OutsideModule{a, module_file, rows});
}

// The names with a procedure or class row in more than one application.
void find_repeated_definitions(MeasuredSystem& system, const std::vector<DefinedNames>& defined) {
  std::map<std::string, std::vector<ApplicationIndex>> applications_of;
  for (ApplicationIndex a = 0; a < defined.size(); ++a) {
    // A name stands once in each application's map, so an application is listed at most once per
    // name, and the lists come out in command-line order.
    for (const auto& [name, procedure_or_class] : defined[a]) {
      if (procedure_or_class) applications_of[name].push_back(a);
    }
  }
  for (auto& [name, applications] : applications_of) {
    if (applications.size() > 1) {
      system.defined_more_than_once.push_back(RepeatedDefinition{name, std::move(applications)});
    }
  }
}

bool same_figures(const FileRecord& row, const SystemFile& file) {
  // The row's driver is trimmed because file.driver was stored without its blanks; untrimmed,
  // padding alone would make the figures differ.
  if (trim(row.driver_name) != file.driver) return false;
  for (const FileCountColumn& member : kFileCountColumns) {
    if (row.*member.count != file.counts.*member.count) return false;
  }
  return true;
}

// One entry per FILE label of any application's files table.
void find_system_files(MeasuredSystem& system) {
  struct Rows {
    std::vector<const FileRecord*> rows;  // in command-line order
    std::vector<ApplicationIndex> applications;
  };
  std::map<std::string, Rows> by_label;
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    const MeasuredApplication& measured = system.applications[a].measured;
    if (!measured.completed) continue;
    for (const FileRecord& row : measured.files) {
      Rows& rows = by_label[std::string(trim(row.file_label))];
      // The pointers lead into the applications' own file rows, so neither the applications nor
      // their rows may be moved or resized while by_label is in use.
      rows.rows.push_back(&row);
      rows.applications.push_back(a);
    }
  }
  for (auto& [label, rows] : by_label) {
    SystemFile file;
    file.label = label;
    std::size_t first = 0;
    // In a classic system the first row settles the owner at once. In a modern one external rows
    // are passed over; when all are external the owner stays empty and `first` stays 0, so the
    // first row still supplies the driver and counts.
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
      if (!system.modern || !rows.rows[i]->external) {
        file.owner = rows.applications[i];
        first = i;
        break;
      }
    }
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
      // Rows of one application stand next to each other, so looking at the last declaration is
      // enough. Rows from applications 0, 0 and 2 give two rows for 0 and one for 2.
      if (file.declared_in.empty() || file.declared_in.back().application != rows.applications[i]) {
        file.declared_in.push_back(SystemFile::Declaration{rows.applications[i], 0});
      }
      ++file.declared_in.back().rows;
    }
    file.driver = std::string(trim(rows.rows[first]->driver_name));
    file.counts = *rows.rows[first];
    // Must follow the two assignments above, since each row is compared with the driver and counts
    // just stored. A label with a single row never differs.
    file.differs = std::any_of(rows.rows.begin(), rows.rows.end(),
                               [&](const FileRecord* row) { return !same_figures(*row, file); });
    system.files.push_back(std::move(file));
  }
}

// The application's points before the scaling less what its resolved
// imports added, scaled by its own files scaling (32-bit, as its own run).
std::int32_t points_in_system(const SystemApplication& app) {
  const MeasuredApplication& measured = app.measured;
  if (!measured.completed) return 0;
  // The application's own run charged the procedure weight for each listed row, imports included,
  // so the resolved ones are taken off again before the scaling. With 228 points, a weight of 7
  // and 3 resolved imports, 207 points remain, and 12 files scale them to 262.
  std::int64_t imports = app.resolved_imports * measured.weights.procedure_weight;
  std::int32_t points = wrap32(std::int64_t{measured.points_before_scaling} - imports);
  return scale_by_files(points, measured.file_totals.files);
}

void sum_totals(MeasuredSystem& system) {
  SystemTotals& totals = system.totals;
  totals.applications = static_cast<std::int64_t>(system.applications.size());
  for (SystemApplication& app : system.applications) {
    const MeasuredApplication& measured = app.measured;
    app.points_in_system = points_in_system(app);
    app.hours_in_system = hours_of_points(app.points_in_system);
    totals.effort_points += app.points_in_system;
    // An incomplete run has added 0 points above and leaves its other figures at zero, yet it is
    // still counted in totals.applications.
    if (!measured.completed) continue;
    app.procedures = static_cast<std::int64_t>(measured.procedures.size());
    for (const ProcedureRecord& row : measured.procedures) {
      if (row.procedure_status == kStatusScanned) ++app.measured_procedures;
    }
    app.files = static_cast<std::int64_t>(measured.files.size());
    // A resolved import is already counted as a row of the application that defines it, so it is
    // taken off here to count the procedure once.
    totals.procedures += app.procedures - app.resolved_imports;
    totals.measured_procedures += app.measured_procedures;
    totals.add_counters(measured.procedure_totals);
    totals.screens += measured.procedure_totals.screens;
    totals.reports += measured.procedure_totals.reports;
    totals.generated += measured.procedure_totals.generated;
    totals.resolved_imports += app.resolved_imports;
    totals.unresolved_imports += app.unresolved_imports;
    totals.file_rows += app.files;
  }
  // Counts distinct labels, whereas file_rows counts each application's rows: a label declared
  // once in two applications is one file and two rows.
  totals.files = static_cast<std::int64_t>(system.files.size());
  for (const SystemFile& file : system.files) {
    if (file.owner) ++totals.owned_files;
    if (file.differs) ++totals.differing_files;
    totals.file_counts.add_counts(file.counts);
  }
  // Labels without an owner. In a classic system this is 0, because each label's first row gives
  // it one.
  totals.external_everywhere = totals.files - totals.owned_files;
  // The sum is 64-bit and hours_of_points takes 32 bits, so the division by 80 points an hour is
  // made here: 400 points are 5 hours.
  totals.programming_hours = static_cast<double>(totals.effort_points) / 80.0;
}

}  // namespace

LibraryName library_name(std::string_view module_file) {
  std::size_t start = module_file.find_last_of("\\/:");
  std::string_view tail =
      start == std::string_view::npos ? module_file : module_file.substr(start + 1);
  // The dot is sought after the last separator, so one in a directory name does not count, and the
  // last dot wins. "C:\BIN\data.dll" gives DATA and true, "A.B.LIB" gives A.B and true, and
  // "UPD.CLA" gives UPD and false.
  std::size_t dot = tail.rfind('.');
  if (dot == std::string_view::npos) return LibraryName{upper(tail), false};
  std::string extension = upper(tail.substr(dot + 1));
  return LibraryName{upper(tail.substr(0, dot)), extension == "DLL" || extension == "LIB"};
}

MeasuredSystem resolve_system(std::vector<MeasuredApplication> applications, bool modern) {
  MeasuredSystem system;
  system.modern = modern;
  for (MeasuredApplication& measured : applications) {
    system.exit_status = std::max(system.exit_status, measured.exit_status);
    SystemApplication app;
    app.measured = std::move(measured);
    system.applications.push_back(std::move(app));
  }
  // All names are gathered before the first import is resolved, because an application may import
  // from one that stands later on the command line.
  std::vector<DefinedNames> defined;
  for (const SystemApplication& app : system.applications)
    defined.push_back(defined_names(app.measured));

  // Keyed by the pair of importing and defining application, so the map's order already gives the
  // links by `from`, then by `to`.
  std::map<std::pair<ApplicationIndex, ApplicationIndex>, std::int64_t> links;
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a)
    resolve_imports(system, a, defined, links);
  for (const auto& [pair, procedures] : links)
    system.links.push_back(SystemLink{pair.first, pair.second, procedures});
  find_repeated_definitions(system, defined);
  find_system_files(system);
  sum_totals(system);
  return system;
}

}  // namespace quantor
