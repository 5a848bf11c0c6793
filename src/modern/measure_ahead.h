// The measuring readings of Windows-era modules made ahead of the walk over
// the rows, on the worker pool, each in a reading state of its own. A reading
// depends only on the bytes of its files, the rows of its module and the
// weights; what it writes and finds is kept and written into the run when the
// walk reaches the module, as if the module were read then.
//
// A long module file is read in parts side by side, each from a procedure
// header on, as if the header were the file's first line. The parts are
// joined where the reading of the part before reached that header at depth 0,
// read from the file itself, and nothing the later part met depends on what
// came before it (a ",ONCE" include opened before, a local class declared
// before for one of its methods); else the module is read again in one go.
#ifndef QUANTOR_MODERN_MEASURE_AHEAD_H_
#define QUANTOR_MODERN_MEASURE_AHEAD_H_

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "model/run_state.h"
#include "modern/measuring.h"
#include "modern/modern_reader.h"
#include "text/parts_ahead.h"

namespace quantor {

// What the measuring of a module, or of one part of it, wrote and found.
struct MeasuredPart;

class MeasureAhead {
 public:
  // Starts up to `threads` workers on `jobs`, in order, a file of two parts
  // of `part_bytes` (0: 256 KiB) or more in parts, where `part_starts` says
  // (null: in a set of its own). The jobs, the platform and the part starts
  // must outlive this object (the weights are copied).
  MeasureAhead(Platform& platform, const EffortWeights& weights, const std::vector<ModuleJob>& jobs,
               unsigned threads, std::size_t part_bytes, ModulePartStarts* part_starts = nullptr);
  ~MeasureAhead();

  MeasureAhead(const MeasureAhead&) = delete;
  MeasureAhead& operator=(const MeasureAhead&) = delete;

  // Gives the run what the measuring of job `index` wrote and found, waiting
  // for it while workers make it, or measuring the module now (in one go
  // when its parts do not join): writes the message lines (without those
  // written once per run whose key met an earlier module, in `once`), adds
  // the files-table rows where the reading read them and the points, and
  // returns the outcome of each row of the job; the fatal stop where the
  // reading ended in one.
  std::vector<RowOutcome> measure(RunState& state, std::size_t index, OnceMessages& once);

  // How many modules were measured again in one go because their parts did
  // not join, and how many joins of parts were made.
  std::size_t read_again() const;
  std::size_t joined() const;

 private:
  MeasuredPart make(std::size_t job, std::size_t part, const std::vector<std::size_t>& starts);
  MeasuredPart make_whole(std::size_t job);

  Platform& platform_;
  EffortWeights weights_;
  const std::vector<ModuleJob>& jobs_;
  std::size_t part_bytes_;
  ModulePartStarts own_part_starts_;
  ModulePartStarts& part_starts_;
  std::unique_ptr<PartsAhead<MeasuredPart>> parts_;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MEASURE_AHEAD_H_
