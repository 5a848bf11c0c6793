// The machine-readable report: one JSON document with what the text report
// shows, as numbers rather than pictures, read from the same tables and
// totals after the report sections have sorted and summed them.
#ifndef QUANTOR_REPORT_JSON_REPORT_H_
#define QUANTOR_REPORT_JSON_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "model/run_state.h"

namespace quantor {

// What the run flow knows of a run besides its run state.
struct RunSummary {
  int exit_status = 0;
  bool modern = false;  // the Windows-era rules (--modern) measured the application
  // The main program file's name, once the command line has named one.
  std::optional<std::string> application;
  // The report was written to its end: the tables are sorted and the totals,
  // the effort points and the elapsed time are final.
  bool completed = false;
  std::int32_t points_before_scaling = 0;
  std::int32_t points_after_scaling = 0;
  std::int64_t elapsed_hundredths = 0;
  // The message line that the fatal stop followed, when the run ended there.
  std::optional<std::string> fatal_message;
};

// The document, ending with a line end. Its members, in this order:
//   program, version        "quantor" and the version
//   mode                    "classic", or "modern" for --modern
//   application             the main program file's name, or null
//   completed               true when the report was written to its end
//   exit_status             the exit status of the run
//   fatal_message           the message line before "Fatal error", or null
//   procedures              one object per procedure row in report order, or
//                           null when the report was not completed
//   procedure_totals        the totals line's figures, or null
//   files, file_totals      the same for the files table
//   effort_points           {before_scaling, after_scaling}, or null
//   effort_breakdown        what raised the points: per part its count (and
//                           the lines of embedded blocks), weight and points,
//                           then files_scaling {files, factor, points_before,
//                           points_after}; or null
//   programming_hours       after_scaling / 80, or null
//   elapsed_seconds         the processing time in seconds, or null
//   messages                every message line of the run, in order
// Reads the tables, totals and messages; changes nothing.
std::string json_report(const RunState& state, const RunSummary& summary);

}  // namespace quantor

#endif  // QUANTOR_REPORT_JSON_REPORT_H_
