// Readings of files made ahead on the worker pool, a long file in parts side
// by side, and joined in turn when the taker wants them. Both rule sets read
// this way: the classic remembered readings of module files, and the
// Windows-era declarations reading and measuring of modules.
//
// A file (a "unit") is planned first: where its parts after the first start.
// The job that plans it queues its later parts for the other workers and
// reads its first part itself. Each part is read as if the file began at its
// start, and stops at the start of a later part where it reaches that start
// in the state the later part assumed. The taker joins the first part with
// the part at whose start it stopped, that one with the next, and so on;
// when a join fails (the later part did not begin as the reading before
// reached it), the file is read again in one go.
#ifndef QUANTOR_TEXT_PARTS_AHEAD_H_
#define QUANTOR_TEXT_PARTS_AHEAD_H_

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/work_ahead.h"

namespace quantor {

// The size of the parts in which a long file is read.
constexpr std::size_t kDefaultPartBytes = 256 * 1024;

// Where the parts of `bytes` after the first start: the first line at or
// after every `part_bytes` bytes from the previous start (from the top for
// the first) that `is_start` accepts, given the line's position and its bytes
// up to, not including, its LF; a start that leaves less than two parts after
// it is the last. Empty for a file of less than two parts.
std::vector<std::size_t> find_part_starts(
    std::string_view bytes, std::size_t part_bytes,
    const std::function<bool(std::size_t, std::string_view)>& is_start);

// Follows a reading of one part past the starts of the later parts: tells
// whether a line is the first line of a later part (it begins at one of the
// starts), and which start the reading stopped at.
class PartStops {
 public:
  // `starts`: the later parts' starts, ascending (null: the reading goes to
  // the end); the part itself begins at `start`.
  PartStops(const std::vector<std::size_t>* starts, std::size_t start);

  bool active() const { return starts_ != nullptr; }
  // The index of the later part that begins at `position`, if one does (the
  // positions asked about go up).
  std::optional<std::size_t> part_at(std::size_t position);
  // Notes that the reading stopped at the start of later part `index`.
  void stop_at(std::size_t index) { stopped_at_ = index; }
  std::optional<std::size_t> stopped_at() const { return stopped_at_; }

 private:
  const std::vector<std::size_t>* starts_;
  std::size_t next_ = 0;  // the first start not passed yet
  std::optional<std::size_t> stopped_at_;
};

// `Part` is what reading one part gives; it has a member
// `std::optional<std::size_t> stopped_at`: the index (in the starts) of the
// later part at whose start the reading stopped.
template <typename Part>
class PartsAhead {
 public:
  // Where the parts of file `unit` after the first start (empty: one part).
  using Plan = std::function<std::vector<std::size_t>(std::size_t unit)>;
  // Reads part `part` of file `unit`: from its top for part 0, else from
  // `starts[part - 1]`, stopping at a later start.
  using Read = std::function<Part(std::size_t unit, std::size_t part,
                                  const std::vector<std::size_t>& starts)>;

  // Starts up to `threads` workers on files 0 to `units` - 1, in order; more
  // files may follow (add_unit). The functions are called on any thread, for
  // different parts at once.
  PartsAhead(std::size_t units, Plan plan, Read read, unsigned threads)
      : plan_(std::move(plan)), read_(std::move(read)) {
    work_ =
        std::make_unique<WorkAhead<Part>>([this](std::size_t job) { return make(job); }, threads);
    for (std::size_t unit = 0; unit < units; ++unit)
      add_unit();
  }

  // Queues the next file (its number is the count of files queued before).
  void add_unit() {
    // Under the lock, as a worker that plans a file adds jobs too: the
    // pool's job numbers are the positions in jobs_.
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{units_.size(), 0});
    units_.emplace_back().first_job = work_->add();
  }

  // Waits for the parts under way; those not begun are not read.
  ~PartsAhead() { work_->stop(); }

  PartsAhead(const PartsAhead&) = delete;
  PartsAhead& operator=(const PartsAhead&) = delete;

  // The reading of file `unit` (each is taken once): its first part, joined
  // in turn by `join(whole, next)` with the part at whose start the reading
  // so far stopped; waits for the parts that workers are reading and reads
  // those that no worker has begun. When a join fails, the result of
  // `again()`: the file read in one go.
  template <typename Join, typename Again>
  Part take(std::size_t unit, Join&& join, Again&& again) {
    std::size_t first_job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      first_job = units_.at(unit).first_job;
    }
    Part whole = work_->take(first_job);
    while (whole.stopped_at) {
      std::size_t job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job = units_[unit].part_jobs.at(*whole.stopped_at);
      }
      Part next = work_->take(job);
      std::optional<std::size_t> stop = next.stopped_at;
      if (!join(whole, std::move(next))) {
        ++read_again_;
        return again();
      }
      whole.stopped_at = stop;
      ++joined_;
    }
    return whole;
  }

  // How many files were read again in one go because their parts did not
  // join, and how many joins were made.
  std::size_t read_again() const { return read_again_; }
  std::size_t joined() const { return joined_; }

 private:
  struct Job {
    std::size_t unit = 0;
    std::size_t part = 0;
  };
  struct Unit {
    std::size_t first_job = 0;  // the job of the first part
    bool planned = false;
    std::vector<std::size_t> starts;     // of the parts after the first
    std::vector<std::size_t> part_jobs;  // the job of each part after the first
  };

  // Part 0 of a file plans the file first and queues its later parts.
  Part make(std::size_t job_index) {
    Job job;
    Unit* unit_of_job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job = jobs_[job_index];
      unit_of_job = &units_[job.unit];
    }
    Unit& unit = *unit_of_job;
    if (job.part == 0) plan_once(job.unit, unit);
    // The starts are written once, before the jobs that read them are queued.
    return read_(job.unit, job.part, unit.starts);
  }

  void plan_once(std::size_t index, Unit& unit) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (unit.planned) return;  // planned before a worker ran out of memory reading it
    }
    std::vector<std::size_t> starts = plan_(index);
    std::lock_guard<std::mutex> lock(mutex_);
    unit.starts = std::move(starts);
    unit.planned = true;
    for (std::size_t part = 1; part <= unit.starts.size(); ++part) {
      jobs_.push_back(Job{index, part});
      unit.part_jobs.push_back(work_->add());
    }
  }

  Plan plan_;
  Read read_;
  std::mutex mutex_;      // guards jobs_, units_ and the units' plans
  std::deque<Job> jobs_;  // by job number: the pool's numbers, as added in this order
  std::deque<Unit> units_;  // a unit stays where it is as more are added
  std::size_t read_again_ = 0;
  std::size_t joined_ = 0;
  std::unique_ptr<WorkAhead<Part>> work_;
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_PARTS_AHEAD_H_
