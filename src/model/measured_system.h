// The measurement of a system: an EXE and the DLLs it loads, each an
// application with its own main file, measured as its own run measures it,
// and what they make together once each import is matched with the
// application that defines it. Every writer of a system is a function of
// this value.
#ifndef QUANTOR_MODEL_MEASURED_SYSTEM_H_
#define QUANTOR_MODEL_MEASURED_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/measured_application.h"
#include "model/tables.h"

namespace quantor {

// The number of an application in the system: its place on the command line.
using ApplicationIndex = std::size_t;

// One application of the system, with what the system made of its rows.
struct SystemApplication {
  MeasuredApplication measured;  // exactly as its own run measures it
  // Per row of measured.procedures: the application that the row, an import,
  // was found in; none for every other row. Empty when the run did not
  // complete.
  std::vector<std::optional<ApplicationIndex>> resolved_in;
  // Its rows, measured rows and files rows; 0 for a run that did not
  // complete.
  std::int64_t procedures = 0;
  std::int64_t measured_procedures = 0;
  std::int64_t files = 0;
  std::int64_t resolved_imports = 0;
  std::int64_t unresolved_imports = 0;
  // Its points before the scaling, less the procedure weight of each
  // resolved import, scaled by its own files scaling; 0 for a run that did
  // not complete.
  std::int32_t points_in_system = 0;
  double hours_in_system = 0;  // the hours of those points

  const std::string& name() const { return measured.application_name; }
};

// One FILE label met in any application's files table.
struct SystemFile {
  std::string label;  // as the tables write it
  // The first application with a row of the label that is not declared
  // EXTERNAL (classic: the first with a row of it); none when every row is.
  std::optional<ApplicationIndex> owner;
  struct Declaration {
    ApplicationIndex application;
    std::int64_t rows;
  };
  std::vector<Declaration> declared_in;  // in command-line order
  // The figures of the owner's first row of the label, else of the first row.
  std::string driver;
  FileCounts counts;
  bool differs = false;  // another row of the label has other figures
};

// A uses C: imports of A were found in C.
struct SystemLink {
  ApplicationIndex from;
  ApplicationIndex to;
  std::int64_t procedures;
};

// A DLL or LIB that an application's rows name and that is no application
// of the system.
struct OutsideModule {
  ApplicationIndex from;
  std::string module_file;  // as the rows write it
  std::int64_t procedures;  // its rows
};

// A name with a measured or measurable row in several applications.
struct RepeatedDefinition {
  std::string name;
  std::vector<ApplicationIndex> applications;  // in command-line order
};

// The system's figures, summed over the applications whose runs completed.
struct SystemTotals : LineCounters {
  std::int64_t applications = 0;
  std::int64_t procedures = 0;  // every row less the resolved imports
  std::int64_t measured_procedures = 0;
  std::int64_t screens = 0;
  std::int64_t reports = 0;
  std::int64_t generated = 0;
  std::int64_t resolved_imports = 0;
  std::int64_t unresolved_imports = 0;
  std::int64_t files = 0;  // the system's files
  std::int64_t file_rows = 0;
  std::int64_t owned_files = 0;
  std::int64_t external_everywhere = 0;
  std::int64_t differing_files = 0;
  FileCounts file_counts;          // over the system's files (32-bit sums)
  std::int64_t effort_points = 0;  // the sum of the points in the system
  double programming_hours = 0;
};

struct MeasuredSystem {
  bool modern = false;
  std::vector<SystemApplication> applications;             // in command-line order
  std::vector<SystemFile> files;                           // by label
  std::vector<SystemLink> links;                           // by from, then to
  std::vector<OutsideModule> outside;                      // by application, then module file
  std::vector<RepeatedDefinition> defined_more_than_once;  // by name
  // "A: NAME declared from B.DLL, found in C" and "... found in no
  // application", in the order of the applications and of their rows.
  std::vector<std::string> messages;
  SystemTotals totals;
  int exit_status = 0;  // the highest of the applications'

  const std::string& name(ApplicationIndex a) const { return applications[a].name(); }

  // Per row of application `a`: the name of the application that the row,
  // an import, was found in; nullptr for every other row.
  std::vector<const std::string*> found_in_names(ApplicationIndex a) const {
    const SystemApplication& app = applications[a];
    std::vector<const std::string*> names(app.measured.procedures.size(), nullptr);
    for (std::size_t r = 0; r < app.resolved_in.size() && r < names.size(); ++r) {
      if (app.resolved_in[r]) names[r] = &name(*app.resolved_in[r]);
    }
    return names;
  }
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_MEASURED_SYSTEM_H_
