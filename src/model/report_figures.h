// The report's figures of a run whose rows have been walked: from the run
// state's tables to the measurement value.
#ifndef QUANTOR_MODEL_REPORT_FIGURES_H_
#define QUANTOR_MODEL_REPORT_FIGURES_H_

#include "model/measured_application.h"
#include "model/run_state.h"

namespace quantor {

// Makes the report's figures of a run whose rows have been walked, into
// `measured`: sorts the procedures and the files by name, sums the totals
// and each module's figures, raises the effort points for the measured rows'
// screens, reports and lines not generated and for the listed rows, scales
// them by the number of files and works out the hours. A row whose module is
// missing is a fatal stop. Moves the rows out of the tables.
// Reads weights; changes the tables, effort_points and effort_parts.
void make_report_figures(RunState& state, MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_MODEL_REPORT_FIGURES_H_
