// The first report section: one line per procedure, sorted by name, and totals.
#ifndef QUANTOR_REPORT_PROCEDURE_TABLE_H_
#define QUANTOR_REPORT_PROCEDURE_TABLE_H_

#include <cstdint>
#include <string>

#include "model/measured_application.h"
#include "text/console.h"

namespace quantor {

// Why a row with `status` (not 0) was not measured, as the report writes it
// after the name: " Source file not found ", " Lib or DLL - not processed",
// " Label not found in source.", " Internal Clarion or C function.", or
// " Unknown error " and the number.
std::string status_text(std::int16_t status);

// What a row stands for, in one word: "main", "class" or "procedure".
const char* kind_text(RowKind kind);

// The line of one procedures-table row: the name in 20 characters, then either
// the counter columns (status 0) or the status text. Without the line end.
std::string procedure_line(const ProcedureRecord& row);

// The totals line, without its line end.
std::string procedure_totals_line(const ProcedureTotals& totals);

// Writes CR LF, the heading, one line per row of `measured` in its order,
// the dashes and the totals line (ending in CR LF LF) to `out`.
void write_procedure_table(const MeasuredApplication& measured, Console& out);

}  // namespace quantor

#endif  // QUANTOR_REPORT_PROCEDURE_TABLE_H_
