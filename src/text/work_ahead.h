// The worker pool of the run: jobs made ahead on worker threads, job 0, 1,
// ... in the order they are added, each by the first worker free, or by the
// thread that takes it when no worker has begun it yet. It is the only place
// that starts threads; the readings made ahead of both rule sets use it.
#ifndef QUANTOR_TEXT_WORK_AHEAD_H_
#define QUANTOR_TEXT_WORK_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quantor {

template <typename Result>
class WorkAhead {
 public:
  // `make` makes job n; it is called on any thread, for different jobs at once.
  // Up to `threads` workers are started (fewer when the system gives no more).
  WorkAhead(std::function<Result(std::size_t)> make, unsigned threads) : make_(std::move(make)) {
    try {
      for (unsigned t = 0; t < threads; ++t)
        workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer workers than asked for: the takers make what is left.
    }
  }

  // Waits for the jobs under way; those not begun are not made.
  ~WorkAhead() { stop(); }

  // The same, before the pool is destroyed: a job under way may still add
  // jobs. Afterwards takers make every job that was not done.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    added_.notify_all();
    for (std::thread& worker : workers_)
      worker.join();
    workers_.clear();
  }

  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // Adds the next job and returns its number. May be called from a job.
  std::size_t add() {
    std::size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      index = jobs_.size();
      jobs_.emplace_back();
    }
    added_.notify_one();
    return index;
  }

  // Job `index`'s result: waits while a worker makes it, or makes it now when
  // no worker has begun it (or a worker ran out of memory making it).
  Result take(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    Job& job = jobs_[index];
    if (job.state == State::kWaiting) {
      job.state = State::kBegun;
      lock.unlock();
      return make_(index);
    }
    done_.wait(lock, [&] { return jobs_[index].state == State::kDone; });
    std::optional<Result> result = std::move(jobs_[index].result);
    lock.unlock();
    return result ? std::move(*result) : make_(index);
  }

 private:
  enum class State { kWaiting, kBegun, kDone };
  struct Job {
    State state = State::kWaiting;
    std::optional<Result> result;
  };

  void work() {
    for (;;) {
      std::size_t index;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          while (next_ < jobs_.size() && jobs_[next_].state != State::kWaiting)
            ++next_;
          if (stopping_) return;
          if (next_ < jobs_.size()) break;
          added_.wait(lock);
        }
        index = next_++;
        jobs_[index].state = State::kBegun;
      }
      std::optional<Result> result;
      try {
        result = make_(index);
      } catch (const std::bad_alloc&) {
        result.reset();  // the taker makes it again and meets the shortage itself
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_[index].result = std::move(result);
        jobs_[index].state = State::kDone;
      }
      done_.notify_all();
    }
  }

  std::function<Result(std::size_t)> make_;
  std::vector<Job> jobs_;  // touched only under the mutex
  std::size_t next_ = 0;   // the first job no worker has looked at
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable added_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_WORK_AHEAD_H_
