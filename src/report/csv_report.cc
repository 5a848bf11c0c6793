#include "report/csv_report.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "report/procedure_table.h"
#include "text/text.h"

namespace quantor {

namespace {

// The fields of one line, each added as the table writes it.
class CsvLine {
 public:
  explicit CsvLine(std::string& out) : out_(out) {}
  ~CsvLine() { out_ += "\r\n"; }
  CsvLine(const CsvLine&) = delete;
  CsvLine& operator=(const CsvLine&) = delete;

  void text(std::string_view bytes) { next() += csv_text_field(bytes); }
  void number(std::int64_t value) { next() += number_text(value); }
  // Y or N; an empty field for a mark that was never set.
  void mark(char value) {
    next();
    if (value == 'Y' || value == 'N') out_ += value;
  }
  void empty() { next(); }
  // Header names, which need neither guard nor quotes.
  void names(std::initializer_list<const char*> names) {
    for (const char* name : names)
      next() += name;
  }

 private:
  std::string& next() {
    if (!first_) out_ += ',';
    first_ = false;
    return out_;
  }

  std::string& out_;
  bool first_ = true;
};

// A run that did not complete, or whose main file was not found, measured
// nothing: its table is the header line alone.
bool has_rows(const MeasuredApplication& measured) {
  return measured.completed && measured.main_file_opened;
}

void procedures_header(std::string& out, bool system) {
  CsvLine header(out);
  header.names(
      {"application", "name", "kind", "module_number", "module_file", "status", "status_text"});
  if (system) header.names({"resolved_in"});
  for (const FigureColumn& column : kFigureColumns)
    header.names({column.key});
  header.names({"screen", "report", "generated"});
}

// The rows of `measured`; in a system, `found_in` holds per row the
// application that an import was found in (nullptr for the other rows).
void procedure_rows(std::string& out, const MeasuredApplication& measured,
                    const std::vector<const std::string*>* found_in) {
  if (!has_rows(measured)) return;
  for (std::size_t r = 0; r < measured.procedures.size(); ++r) {
    const ProcedureRecord& row = measured.procedures[r];
    CsvLine line(out);
    line.text(measured.application_name);
    line.text(trim(row.procedure_name));
    line.text(kind_text(row.kind));
    line.number(row.module_number);
    const std::string* module_file = measured.module_file(row.module_number);
    if (module_file == nullptr) {
      line.empty();
    } else {
      line.text(*module_file);
    }
    line.number(row.procedure_status);
    const bool measured_row = row.procedure_status == kStatusScanned;
    if (measured_row) {
      line.empty();
    } else {
      line.text(trim(skip_white_space(status_text(row.procedure_status))));
    }
    if (found_in != nullptr) {
      if ((*found_in)[r] == nullptr) {
        line.empty();
      } else {
        line.text(*(*found_in)[r]);
      }
    }
    for (const FigureColumn& column : kFigureColumns) {
      if (measured_row) {
        line.number(figure(row.figures, column));
      } else {
        line.empty();
      }
    }
    for (char mark : {row.figures.screen_mark, row.figures.report_mark, row.figures.generated_mark})
      line.mark(measured_row ? mark : ' ');
  }
}

void files_header(std::string& out) {
  CsvLine(out).names({"application", "label", "driver", "keys", "memos", "fields", "strings",
                      "others", "groups", "external"});
}

void file_rows(std::string& out, const MeasuredApplication& measured) {
  if (!has_rows(measured)) return;
  for (const FileRecord& row : measured.files) {
    CsvLine line(out);
    line.text(measured.application_name);
    line.text(trim(row.file_label));
    line.text(trim(row.driver_name));
    for (const FileCountColumn& member : kFileCountColumns)
      line.number(row.*member.count);
    // Only the Windows-era rules tell whether a FILE is EXTERNAL.
    line.mark(measured.modern ? (row.external ? 'Y' : 'N') : ' ');
  }
}

void modules_header(std::string& out) {
  CsvLine(out).names({"application", "module_number", "module_file", "procedures", "measured",
                      "lines", "comment_lines", "embedded_blocks", "routines", "screens", "reports",
                      "generated"});
}

void module_rows(std::string& out, const MeasuredApplication& measured) {
  if (!has_rows(measured)) return;
  for (const ModuleFigures& module : measured.modules) {
    CsvLine line(out);
    line.text(measured.application_name);
    line.number(module.module_number);
    line.text(module.module_file);
    for (std::int64_t n : module.table_figures())
      line.number(n);
  }
}

// The rows of one application, with the applications that its imports were
// found in (nullptr outside a system).
using RowsOf =
    std::function<void(const MeasuredApplication&, const std::vector<const std::string*>*)>;

// The header of `table`, then the rows of the applications that `each`
// hands in order to the function it is given.
std::string csv_table(CsvTable table, bool system, std::size_t rows,
                      const std::function<void(const RowsOf&)>& each) {
  std::string out;
  switch (table) {
    case CsvTable::kProcedures:
      out.reserve(256 + rows * 128);
      procedures_header(out, system);
      each([&](const MeasuredApplication& measured,
               const std::vector<const std::string*>* found_in) {
        procedure_rows(out, measured, found_in);
      });
      break;
    case CsvTable::kFiles:
      files_header(out);
      each([&](const MeasuredApplication& measured, const std::vector<const std::string*>*) {
        file_rows(out, measured);
      });
      break;
    case CsvTable::kModules:
      modules_header(out);
      each([&](const MeasuredApplication& measured, const std::vector<const std::string*>*) {
        module_rows(out, measured);
      });
      break;
  }
  return out;
}

}  // namespace

std::string csv_text_field(std::string_view bytes) {
  std::string field;
  if (!bytes.empty() && std::string_view("=+-@\t\r").find(bytes.front()) != std::string_view::npos)
    field = "'";
  field += utf8_of_latin1(bytes);
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_report(const MeasuredApplication& measured, CsvTable table) {
  return csv_table(table, false, measured.procedures.size(),
                   [&](const RowsOf& rows_of) { rows_of(measured, nullptr); });
}

std::string csv_system_report(const MeasuredSystem& system, CsvTable table) {
  std::size_t rows = 0;
  for (const SystemApplication& app : system.applications)
    rows += app.measured.procedures.size();
  return csv_table(table, true, rows, [&](const RowsOf& rows_of) {
    for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
      std::vector<const std::string*> found_in = system.found_in_names(a);
      rows_of(system.applications[a].measured, &found_in);
    }
  });
}

}  // namespace quantor
