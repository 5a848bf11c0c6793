#include "compare/document_reader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "compare/document_handler.h"
#include "compare/document_parse.h"

namespace quantor {

namespace {

// Sorts the rows by name in the order of the names' bytes; rows of one name
// keep their order in the document, so that a comparison matches the first
// of them with the first of the other document's, and so on. Rows that a
// document lists in that order already are left as they are.
template <typename Row>
void sort_by_name(std::vector<Row>& rows, std::string Row::*name) {
  auto by_name = [name](const Row& a, const Row& b) { return a.*name < b.*name; };
  if (!std::is_sorted(rows.begin(), rows.end(), by_name)) {
    std::stable_sort(rows.begin(), rows.end(), by_name);
  }
}

// The measurement of a document that was read: without tables and with
// totals of 0 when its run did not complete, else with the measured rows
// counted and the rows sorted by name.
void tidy(Measurement& measurement) {
  if (!measurement.completed) {
    measurement.procedures.clear();
    measurement.files.clear();
    measurement.totals = MeasuredTotals{};
    measurement.effort_breakdown.reset();
    return;
  }
  measurement.totals.measured_procedures =
      std::count_if(measurement.procedures.begin(), measurement.procedures.end(),
                    [](const ProcedureRow& row) { return row.measured(); });
  sort_by_name(measurement.procedures, &ProcedureRow::name);
  sort_by_name(measurement.files, &FileRow::label);
  // The rows are kept while the comparison is made and written: no room to spare.
  measurement.procedures.shrink_to_fit();
  measurement.files.shrink_to_fit();
}

// The end of a reading: the measurement tidied, or emptied with `fault` set.
bool conclude(bool read, const DocumentHandler& handler, Measurement& measurement,
              std::string& fault) {
  if (read) {
    tidy(measurement);
    return true;
  }
  fault = handler.fault().empty() ? "not JSON" : handler.fault();
  measurement = Measurement{};
  return false;
}

bool read_by_reference(std::string_view bytes, Measurement& measurement, std::string& fault) {
  measurement = Measurement{};
  auto recording = std::make_shared<std::string>();
  DocumentHandler handler(measurement);
  bool read = parse_for_reference(bytes, handler, *recording) && handler.finish(*recording);
  measurement.row_text = recording;
  return conclude(read, handler, measurement, fault);
}

// JSON text holds no NUL byte, wherever it stands, and both parsers would
// take one for the end of their input: a document with one is refused, with
// where it stands.
bool holds_nul(std::string_view bytes, Measurement& measurement, std::string& fault) {
  std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) return false;
  fault = "not JSON: a NUL byte at byte offset " + std::to_string(nul);
  measurement = Measurement{};
  return true;
}

}  // namespace

bool read_measurement(std::string bytes, Measurement& measurement, std::string& fault) {
  if (holds_nul(bytes, measurement, fault)) return false;
  try {
    auto text = std::make_shared<const std::string>(std::move(bytes));
    measurement = Measurement{};
    DocumentHandler handler(measurement);
    QuickParseEnd end = parse_quickly(*text, handler);
    if (end != QuickParseEnd::kReference) {
      bool read = end == QuickParseEnd::kParsed && handler.finish(*text);
      measurement.row_text = text;
      return conclude(read, handler, measurement, fault);
    }
    return read_by_reference(*text, measurement, fault);
  } catch (const std::bad_alloc&) {
    fault = "not enough memory to read it";
  }
  measurement = Measurement{};
  return false;
}

bool read_measurement_by_reference(std::string_view bytes, Measurement& measurement,
                                   std::string& fault) {
  if (holds_nul(bytes, measurement, fault)) return false;
  try {
    return read_by_reference(bytes, measurement, fault);
  } catch (const std::bad_alloc&) {
    fault = "not enough memory to read it";
  }
  measurement = Measurement{};
  return false;
}

}  // namespace quantor
