// Fuzz target: the reader of the JSON documents that --compare compares, on
// arbitrary bytes, and the comparison and its three writers on what it reads.
//
// Besides the sanitizers (and libFuzzer's memory limit), every input checks
// that the reading with the reference parser alone gives the same fault or a
// measurement that compares alike, that a document read compares with itself
// as all the same, with no delta,
// and that its comparison with a run that did not complete lists every row;
// the JSON comparison is read back as a JSON document; and the page holds
// exactly one script and one style element, whatever the names it shows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compare/comparison.h"
#include "compare/comparison_html.h"
#include "compare/comparison_json.h"
#include "compare/comparison_text.h"
#include "compare/document_reader.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quantor::Measurement measurement;
  std::string fault;
  bool read = quantor::read_measurement(std::string(bytes), measurement, fault);
  // The reading with the reference parser alone gives the same fault, or a
  // measurement that compares and writes alike.
  quantor::Measurement reference;
  std::string reference_fault;
  if (quantor::read_measurement_by_reference(bytes, reference, reference_fault) != read ||
      reference_fault != fault) {
    broken("the reference parser reads the text otherwise");
  }
  if (!read) {
    if (fault.empty() || fault.find('\n') != std::string::npos) broken("no one-line fault");
    return 0;
  }
  quantor::Measurement empty;
  if (quantor::comparison_json(quantor::compare_measurements(empty, reference)) !=
          quantor::comparison_json(quantor::compare_measurements(empty, measurement)) ||
      quantor::comparison_text(quantor::compare_measurements(reference, empty)) !=
          quantor::comparison_text(quantor::compare_measurements(measurement, empty))) {
    broken("the reference parser's measurement compares otherwise");
  }
  quantor::Comparison same = quantor::compare_measurements(measurement, measurement);
  if (same.procedure_summary.same != static_cast<std::int64_t>(measurement.procedures.size()) ||
      same.file_summary.same != static_cast<std::int64_t>(measurement.files.size())) {
    broken("a document compared with itself is not all the same");
  }
  for (const quantor::TotalChange& total : same.totals) {
    if (total.delta != 0) broken("a document compared with itself has a total's delta");
  }
  quantor::Comparison from_nothing = quantor::compare_measurements(empty, measurement);
  if (from_nothing.procedure_summary.added !=
      static_cast<std::int64_t>(measurement.procedures.size())) {
    broken("not every row of a document is added to an empty one");
  }
  std::string text = quantor::comparison_text(from_nothing);
  if (text.empty() || text.substr(text.size() - 2) != "\r\n") broken("text without its line end");
  std::string json = quantor::comparison_json(from_nothing);
  quantor::Measurement not_a_measurement;
  if (quantor::read_measurement(json, not_a_measurement, fault) ||
      fault.rfind("not JSON", 0) == 0) {
    broken("the JSON comparison is no JSON, or reads as a measurement");
  }
  // Every "<" of a text from the document is escaped, so each element of the
  // page's own that holds code is opened and closed once.
  std::string page = quantor::comparison_html(from_nothing);
  for (const char* tag : {"<script", "</script", "<style", "</style"}) {
    if (occurrences(page, tag) != 1) broken("the page opens or closes an element of code again");
  }
  if (page.substr(page.size() - 8) != "</html>\n") broken("the page without its end");
  return 0;
}
