// Fuzz target: the reader of the JSON documents that --compare compares, on
// arbitrary bytes, and the comparison and both its writers on what it reads.
//
// Besides the sanitizers (and libFuzzer's memory limit), every input checks
// that a document read compares with itself as all the same, with no delta,
// and that its comparison with a run that did not complete lists every row;
// the JSON comparison is read back as a JSON document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compare/comparison.h"
#include "compare/comparison_json.h"
#include "compare/comparison_text.h"
#include "compare/document_reader.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quantor::Measurement measurement;
  std::string fault;
  if (!quantor::read_measurement(bytes, measurement, fault)) {
    if (fault.empty() || fault.find('\n') != std::string::npos) broken("no one-line fault");
    return 0;
  }
  quantor::Comparison same = quantor::compare_measurements(measurement, measurement);
  if (same.procedure_summary.same != static_cast<std::int64_t>(measurement.procedures.size()) ||
      same.file_summary.same != static_cast<std::int64_t>(measurement.files.size())) {
    broken("a document compared with itself is not all the same");
  }
  for (const quantor::TotalChange& total : same.totals) {
    if (total.delta != 0) broken("a document compared with itself has a total's delta");
  }
  quantor::Measurement empty;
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
  return 0;
}
