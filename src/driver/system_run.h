// The measuring of a system: the applications that the command line names,
// directly or in lists, each measured in the folder of its main file as its
// own run measures it, on the worker pool at once, then matched with each
// other.
#ifndef QUANTOR_DRIVER_SYSTEM_RUN_H_
#define QUANTOR_DRIVER_SYSTEM_RUN_H_

#include <optional>
#include <string>
#include <vector>

#include "driver/measure.h"
#include "model/measured_system.h"
#include "text/console.h"
#include "text/platform.h"

namespace quantor {

// The main file of one application: the folder it is measured in (as the
// command line or the list gives it, ending in its separator; empty for the
// current one) and the name its own run would be given there.
struct SystemMember {
  std::string folder;
  std::string name;  // upper-cased, as a run's NAME
};

// The applications that `words` name, in order: every word names a main
// file, and a word "@FILE" the names that FILE holds, one a line, each
// relative to FILE's folder (blank lines and lines whose first non-blank
// character is "#" are skipped). `refusal` is set when a list cannot be
// read or names nothing, a name has no base name, or two names give the same
// application name.
struct SystemMembers {
  std::vector<SystemMember> members;
  std::optional<std::string> refusal;
};
SystemMembers system_members(const std::vector<std::string>& words, bool modern,
                             Platform& platform);

// What each application's own run writes after the banner when the output is
// the text report: its progress lines and messages (the report itself is
// written from the measurement).
struct MeasuredMembers {
  std::vector<MeasuredApplication> applications;
  std::vector<std::string> progress;  // per application, when asked for
  std::vector<std::string> errors;    // hints for standard error, per application
};

// Measures every member, at the same time on up to `options.reading_threads`
// workers (0: one per hardware thread), each through `platform` rooted at
// its folder. Each application's progress is kept when `keep_progress` is
// set (the text report), its messages when `request.keep_messages` is.
MeasuredMembers measure_members(const std::vector<SystemMember>& members,
                                const MeasureRequest& request, const RunOptions& options,
                                Platform& platform, bool keep_progress);

}  // namespace quantor

#endif  // QUANTOR_DRIVER_SYSTEM_RUN_H_
