// The first report section: one line per procedure, sorted by name, and totals.
#ifndef QUANTOR_REPORT_PROCEDURE_TABLE_H_
#define QUANTOR_REPORT_PROCEDURE_TABLE_H_

#include <cstdint>
#include <map>
#include <string>

#include "model/run_state.h"

namespace quantor {

// The comment percentage: the integer part of 100 * comment / text, truncated
// toward zero; 0 when `text` is 0.
std::int64_t comment_percentage(std::int32_t comment, std::int32_t text);

// Why a row with `status` (not 0) was not measured, as the report writes it
// after the name: " Source file not found ", " Lib or DLL - not processed",
// " Label not found in source.", " Internal Clarion or C function.", or
// " Unknown error " and the number.
std::string status_text(std::int16_t status);

// What a row stands for, in one word: "main", "class" or "procedure".
const char* kind_text(RowKind kind);

// The module file of each module number, without its trailing blanks: the
// first row of that number, as the report's lookup finds it.
std::map<std::int16_t, std::string> module_files(const RunState& state);

// The line of one procedures-table row: the name in 20 characters, then either
// the counter columns (status 0) or the status text. Without the line end.
std::string procedure_line(const ProcedureRecord& row);

// The totals line, without its line end.
// Reads totals.procedures.
std::string procedure_totals_line(const RunState& state);

// Sorts the procedures table by name and writes CR LF, the heading, one line
// per row, the dashes and the totals line (ending in CR LF LF). Counts the
// listed procedures, screens, reports and generated procedures, sums the
// counters of the measured rows and adds their effort points. A row whose
// module is missing is a fatal stop.
// Reads weights; changes the procedures table (its order), totals.procedures
// and effort_points.
void write_procedure_table(RunState& state);

}  // namespace quantor

#endif  // QUANTOR_REPORT_PROCEDURE_TABLE_H_
