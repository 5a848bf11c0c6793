// The parts of the report page that show the procedures and where the size
// of the application sits: the procedures table, the largest procedures, the
// sizes of all of them, and the figures of each module file.
#ifndef QUANTOR_REPORT_HTML_SIZE_H_
#define QUANTOR_REPORT_HTML_SIZE_H_

#include <string>

#include "model/measured_application.h"

namespace quantor {

// Appends the procedures section: every row of the procedures table in its
// order with every column of the text report, the row's kind (Windows-era
// sources) and its module file, and the totals in the table's foot.
void append_procedures_section(std::string& out, const MeasuredApplication& measured);

// Appends the section on where the size is: the 20 largest procedures by
// lines, the histogram of the measured procedures' sizes, and the table of
// the module files in module-number order, each chart with a table of its
// numbers.
void append_size_section(std::string& out, const MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_SIZE_H_
