// The measuring of one application: from the main program file's name to
// the measurement value, with the progress lines and messages written on the
// way.
#ifndef QUANTOR_DRIVER_MEASURE_H_
#define QUANTOR_DRIVER_MEASURE_H_

#include <cstdint>
#include <functional>
#include <string>

#include "model/effort.h"
#include "model/measured_application.h"
#include "text/console.h"
#include "text/platform.h"

namespace quantor {

// Internal choices of a run that do not change what it writes.
struct RunOptions {
  // Read every module from its top for every procedure, as the rules describe
  // the reading, instead of replaying what an earlier reading of the same
  // module delivered, and deliver every line through the line reader's full
  // path, without its shortcut for plain lines. Trace mode always reads the
  // modules this way.
  bool plain_module_reads = false;
  // Threads that read module files ahead of their scans: 0 for one per
  // hardware thread (at most 8), 1 for none.
  unsigned reading_threads = 0;
  // The threads read a module file longer than two parts in parts of about
  // this many bytes, each from a procedure header on: 0 for the default.
  std::size_t reading_part_bytes = 0;
  // When set, called after a run whose report was completed with what raised
  // the effort points and the points before the scaling by the number of
  // files (tests check that the two agree).
  std::function<void(const EffortBreakdown& parts, std::int32_t points_before_scaling)> effort_seen;
};

// What to measure.
struct MeasureRequest {
  // The main program file's name from the command line, upper-cased, with a
  // base name that is not blank.
  std::string name;
  bool modern = false;  // the Windows-era rules
  bool trace = false;   // trace mode: every examined line shown, with a pause
  // Keep every message line in the measurement (every format but the text
  // report, which has them as they were written).
  bool keep_messages = false;
};

// Measures the application: writes " Processing" and the main file's name,
// the progress line of every row, every message line and the trace blocks to
// `progress` as they come, and returns the measurement. Every file is read
// through `platform` at most once. A fatal stop, a lack of memory that ends
// in one ("internal err memory"), or a run ended at a trace pause gives a
// measurement that did not complete, with the status of its end. When the classic main file cannot
// be opened but the Windows-era one can, a hint goes to `errors`, when given.
MeasuredApplication measure_application(const MeasureRequest& request, const RunOptions& options,
                                        Platform& platform, Console& progress,
                                        Console* errors = nullptr);

// The measurement of a command that the program refuses: the message line
// "Error - ", `refusal` and "." written to `progress` (and kept, when asked),
// and status 2.
MeasuredApplication refused_measurement(const std::string& refusal, const MeasureRequest& request,
                                        Console& progress);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_MEASURE_H_
