// The machine-readable report: one JSON document with what the text report
// shows, as numbers rather than pictures.
#ifndef QUANTOR_REPORT_JSON_REPORT_H_
#define QUANTOR_REPORT_JSON_REPORT_H_

#include <string>

#include "model/measured_application.h"

namespace quantor {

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
// The report's members are null when the measurement did not complete.
std::string json_report(const MeasuredApplication& measured);

}  // namespace quantor

#endif  // QUANTOR_REPORT_JSON_REPORT_H_
