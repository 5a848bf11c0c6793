/*
 * Turns the tables of a walked run into the final measurement. The procedures are sorted and
 * walked once: each row is counted as listed and in its module, and a scanned row also adds its
 * counters, marks and effort. The charge for the listed rows follows the loop, when their number
 * is known. The scaling comes last, because it needs the files total. The rows are moved out of
 * the tables on the way, so a second call would find none.
 */
#include "model/report_figures.h"

#include <algorithm>
#include <utility>

#include "model/diagnostics.h"
#include "model/estimate.h"
#include "text/text.h"

namespace quantor {

namespace {

// One entry per module number, the first row of each number as the lookup of
// the modules table finds it.
std::vector<ModuleFigures> module_entries(const ModulesTable& modules) {
  std::vector<ModuleFigures> entries;
  for (const ModuleRecord& module : modules.rows()) {
    // Comparing with the last entry alone relies on the rows standing in number order, which
    // find_module's binary search over the result needs too. Numbers 1, 2, 2, 3 give three
    // entries.
    if (!entries.empty() && entries.back().module_number == module.module_number) continue;
    ModuleFigures& entry = entries.emplace_back();
    entry.module_number = module.module_number;
    entry.module_file = std::string(trim(module.module_file));
  }
  return entries;
}

// Adds a measured row to the totals, to its module's figures and to the
// effort: its screen and report, and its lines when it is not generated.
void add_measured_row(const RowFigures& row, const EffortWeights& w, ProcedureTotals& totals,
                      ModuleFigures& module, RunState& state) {
  EffortBreakdown& parts = state.effort_parts;
  totals.add_counters(row);
  ++module.measured;
  module.counters.add_counters(row);
  if (row.screen_mark == 'Y') {
    raise_effort(state.effort_points, parts.screens, w.form_weight);
    totals.screens = wrap16(totals.screens + 1);
    ++module.screens;
  }
  if (row.report_mark == 'Y') {
    raise_effort(state.effort_points, parts.reports, w.form_weight);
    totals.reports = wrap16(totals.reports + 1);
    ++module.reports;
  }
  if (row.generated_mark == 'Y') {
    totals.generated = wrap16(totals.generated + 1);
    ++module.generated;
  } else {
    // A generated row pays for its screen and report but not for its lines: at a line weight of 2,
    // 40 lines add 80 points here. The product is made in 64 bits, then wrapped to 32.
    raise_effort(state.effort_points, parts.lines_not_generated,
                 wrap32(static_cast<std::int64_t>(row.line_count) * w.line_weight), row.line_count);
  }
}

FileTotals sum_files(const std::vector<FileRecord>& files) {
  FileTotals totals;
  for (const FileRecord& row : files) {
    totals.files = wrap16(totals.files + 1);
    totals.add_counts(row);
  }
  return totals;
}

}  // namespace

void make_report_figures(RunState& state, MeasuredApplication& measured) {
  state.procedures.sort_by_name();
  state.files.sort_by_name();
  std::vector<ModuleFigures> modules = module_entries(state.modules);
  const EffortWeights& w = state.weights;
  ProcedureTotals totals;
  for (const ProcedureRecord& row : state.procedures.rows()) {
    ModuleFigures* module = find_module(modules, row.module_number);
    if (module == nullptr) {
      // The lines below dereference `module`, so they depend on fatal_error not returning.
      state.error.set(kEntryNotFound);
      fatal_error(state, "internal err srcmod2 ");
    }
    totals.procedures = wrap16(totals.procedures + 1);
    ++module->procedures;
    if (row.procedure_status == kStatusScanned) {
      add_measured_row(row.figures, w, totals, *module, state);
    }
  }
  raise_effort(state.effort_points, state.effort_parts.listed_procedures,
               wrap32(static_cast<std::int64_t>(totals.procedures) * w.procedure_weight),
               totals.procedures);

  measured.procedures = state.procedures.take_rows();
  measured.procedure_totals = totals;
  measured.files = state.files.take_rows();
  measured.file_totals = sum_files(measured.files);
  measured.modules = std::move(modules);
  measured.weights = state.weights;
  measured.effort_parts = state.effort_parts;
  // Kept before the next line overwrites the points: from there on the effort parts no longer add
  // up to state.effort_points. With 12 files, 228 points become 288.
  measured.points_before_scaling = state.effort_points;
  state.effort_points = scale_by_files(state.effort_points, measured.file_totals.files);
  measured.points_after_scaling = state.effort_points;
  measured.programming_hours = hours_of_points(measured.points_after_scaling);
}

}  // namespace quantor
