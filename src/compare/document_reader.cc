#include "compare/document_reader.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "compare/document_handler.h"

namespace quantor {

namespace {

// Sorts the rows by name in the order of the names' bytes; rows of one name
// keep their order in the document, so that a comparison matches the first
// of them with the first of the other document's, and so on.
template <typename Row>
void sort_by_name(std::vector<Row>& rows, std::string Row::*name) {
  std::stable_sort(rows.begin(), rows.end(),
                   [name](const Row& a, const Row& b) { return a.*name < b.*name; });
}

// The measurement of a document that was read: without tables and with
// totals of 0 when its run did not complete, else with the measured rows
// counted and the rows sorted by name.
void tidy(Measurement& measurement) {
  if (!measurement.completed) {
    measurement.procedures.clear();
    measurement.files.clear();
    measurement.totals = MeasuredTotals{};
    return;
  }
  measurement.totals.measured_procedures =
      std::count_if(measurement.procedures.begin(), measurement.procedures.end(),
                    [](const ProcedureRow& row) { return row.measured(); });
  sort_by_name(measurement.procedures, &ProcedureRow::name);
  sort_by_name(measurement.files, &FileRow::label);
}

}  // namespace

bool read_measurement(std::string_view bytes, Measurement& measurement, std::string& fault) {
  measurement = Measurement{};
  try {
    DocumentHandler handler(measurement);
    bool read = nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &handler) &&
                handler.finish();
    if (read) {
      tidy(measurement);
      return true;
    }
    fault = handler.fault().empty() ? "not JSON" : handler.fault();
  } catch (const std::bad_alloc&) {
    fault = "not enough memory to read it";
  }
  measurement = Measurement{};
  return false;
}

}  // namespace quantor
