#include "compare/document_reader.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "compare/document_handler.h"
#include "text/json_writer.h"

namespace quantor {

namespace {

template <typename Row>
bool sort_unique(std::vector<Row>& rows, std::string Row::*name, std::string& fault,
                 const char* what) {
  std::sort(rows.begin(), rows.end(),
            [name](const Row& a, const Row& b) { return a.*name < b.*name; });
  auto twice = std::adjacent_find(rows.begin(), rows.end(), [name](const Row& a, const Row& b) {
    return a.*name == b.*name;
  });
  if (twice == rows.end()) return true;
  fault = what + json_string((*twice).*name);
  return false;
}

// The measurement of a document that was read: without tables and with
// totals of 0 when its run did not complete, else with the measured rows
// counted and the rows sorted by name. False, with the fault, when a name is
// there twice.
bool tidy(Measurement& measurement, std::string& fault) {
  if (!measurement.completed) {
    measurement.procedures.clear();
    measurement.files.clear();
    measurement.totals = MeasuredTotals{};
    return true;
  }
  measurement.totals.measured_procedures =
      std::count_if(measurement.procedures.begin(), measurement.procedures.end(),
                    [](const ProcedureRow& row) { return row.measured(); });
  return sort_unique(measurement.procedures, &ProcedureRow::name, fault,
                     "two procedures are named ") &&
         sort_unique(measurement.files, &FileRow::label, fault, "two files are labelled ");
}

}  // namespace

bool read_measurement(std::string_view bytes, Measurement& measurement, std::string& fault) {
  measurement = Measurement{};
  try {
    DocumentHandler handler(measurement);
    bool read = nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &handler) &&
                handler.finish();
    if (!read) {
      fault = handler.fault().empty() ? "not JSON" : handler.fault();
    } else if (tidy(measurement, fault)) {
      return true;
    }
  } catch (const std::bad_alloc&) {
    fault = "not enough memory to read it";
  }
  measurement = Measurement{};
  return false;
}

}  // namespace quantor
