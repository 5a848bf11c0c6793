/*
 * Prints the three sections in their fixed order, the time section last because its form feed ends
 * the report's page.
 */
#include "report/text_report.h"

#include "report/files_table.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"

namespace quantor {

void write_text_report(const MeasuredApplication& measured, Console& out) {
  if (!measured.completed) return;
  write_procedure_table(measured, out);
  write_files_table(measured, out);
  write_time_and_estimate(measured, out);
}

}  // namespace quantor
