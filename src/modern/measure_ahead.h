// The measuring readings of Windows-era modules made ahead of the walk over
// the rows, on worker threads, each in a run state of its own. A reading
// depends only on the bytes of its files, the rows of its module and the
// weights; what it writes and finds is kept and written into the run when the
// walk reaches the module, as if the module were read then.
#ifndef QUANTOR_MODERN_MEASURE_AHEAD_H_
#define QUANTOR_MODERN_MEASURE_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/run_state.h"
#include "modern/measuring.h"
#include "modern/modern_reader.h"

namespace quantor {

class MeasureAhead {
 public:
  // Starts up to `threads` workers on `jobs`, in order. The jobs, the
  // platform and the weights must outlive this object.
  MeasureAhead(const RunState& state, const std::vector<ModuleJob>& jobs, unsigned threads);
  // Waits for the readings under way; those not begun are not made.
  ~MeasureAhead();

  MeasureAhead(const MeasureAhead&) = delete;
  MeasureAhead& operator=(const MeasureAhead&) = delete;

  // Gives the run what the reading of job `index` wrote and found, waiting
  // for it while a worker makes it, or reads the module now when no worker
  // has begun it: the message lines (without those of include files that
  // failed before, in `failed`), the files-table rows where the reading read
  // them, the rows' figures and the points; the fatal stop where the reading
  // ended in one.
  void measure(RunState& state, std::size_t index, FailedIncludes& failed);

 private:
  struct Made;
  enum class JobState { kWaiting, kBegun, kDone };

  void work();
  std::unique_ptr<Made> make(std::size_t index);

  Platform& platform_;
  EffortWeights weights_;
  const std::vector<ModuleJob>& jobs_;
  std::vector<JobState> states_;
  std::vector<std::unique_ptr<Made>> made_;
  std::size_t next_ = 0;  // the first job no worker has looked at
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MEASURE_AHEAD_H_
