// The parts of the report page that show the procedures and where the size
// of the application sits: the procedures table, the largest procedures, the
// sizes of all of them, and the figures of each module file.
#ifndef QUANTOR_REPORT_HTML_SIZE_H_
#define QUANTOR_REPORT_HTML_SIZE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/measured_application.h"
#include "page/html_page.h"

namespace quantor {

// Where a row of the procedures table, an import of one application of a
// system, was found: the application's name (source text) and the id of its
// procedures section, which its status cell links to.
struct ImportFound {
  std::string_view application;
  std::string section_id;
};
// Per row of the procedures table, in report order; rows past its end and
// rows without a value are no resolved import.
using ImportsFound = std::vector<std::optional<ImportFound>>;

// Appends the procedures section: every row of the procedures table in its
// order with every column of the text report, the row's kind (Windows-era
// sources) and its module file, and the totals in the table's foot. A row
// that `found` says was found in another application names it in its status
// cell.
void append_procedures_section(std::string& out, const MeasuredApplication& measured,
                               const PagePlace& place = {}, const ImportsFound* found = nullptr);

// Appends the section on where the size is: the 20 largest procedures by
// lines, the histogram of the measured procedures' sizes, and the table of
// the module files in module-number order with the figures of the CSV
// modules table and their totals, each chart with a table of its numbers.
void append_size_section(std::string& out, const MeasuredApplication& measured,
                         const PagePlace& place = {});

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_SIZE_H_
