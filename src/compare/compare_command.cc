/*
 * Reads two measurement documents, compares them and writes the result in the chosen format, with
 * faults going to a console of their own and nothing reaching `output` unless both documents were
 * read.
 */
#include "compare/compare_command.h"

#include <utility>

#include "compare/comparison.h"
#include "compare/comparison_html.h"
#include "compare/comparison_json.h"
#include "compare/comparison_text.h"
#include "compare/document_reader.h"
#include "text/error_state.h"

namespace quantor {

namespace {

// Reads the document in file `name`; on failure writes its line to `errors`.
bool read_document(Platform& platform, const std::string& name, Measurement& measurement,
                   Console& errors) {
  // Filled either from the platform's error code or by read_measurement, so both kinds of failure
  // share the one line written below.
  std::string fault;
  {
    std::string bytes;
    std::int16_t code = platform.read_file(name, bytes);
    if (code != kNoError) {
      fault = std::string("cannot be read: ") + error_message(code);
    } else if (read_measurement(std::move(bytes), measurement, fault)) {
      return true;
    }
  }
  errors.write("quantor: " + name + ": " + fault + "\n");
  errors.flush();
  return false;
}

}  // namespace

bool compare_documents(Platform& platform, const std::string& old_name, const std::string& new_name,
                       ComparisonFormat format, Console& output, Console& errors) {
  Measurement old_measurement;
  Measurement new_measurement;
  // The old document is read first, and if it fails the new one is not tried, so at most one fault
  // line appears.
  if (!read_document(platform, old_name, old_measurement, errors) ||
      !read_document(platform, new_name, new_measurement, errors)) {
    return false;
  }
  Comparison comparison =
      compare_measurements(old_measurement, new_measurement, old_name, new_name);
  // There is no default: a new format needs its own case, or the function returns true having
  // written nothing.
  switch (format) {
    case ComparisonFormat::kText:
      output.write(comparison_text(comparison));
      break;
    case ComparisonFormat::kJson:
      output.write(comparison_json(comparison));
      break;
    case ComparisonFormat::kHtml:
      output.write(comparison_html(comparison));
      break;
  }
  return true;
}

}  // namespace quantor
