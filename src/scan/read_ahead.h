// The readings of module files made ahead of their scans, on worker threads;
// a long file is read in parts side by side, each from a procedure header on,
// and the parts are joined where the reading before a part reaches its header
// in the state the part assumed.
#ifndef QUANTOR_SCAN_READ_AHEAD_H_
#define QUANTOR_SCAN_READ_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "scan/module_reading.h"
#include "text/line_reader.h"

namespace quantor {

// The size of the parts in which a long module file is read.
constexpr std::size_t kDefaultPartBytes = 256 * 1024;

// Where the parts after the first start: at the first header line (a plain
// line of the file that the reader delivers as it stands) at or after every `part_bytes` bytes
// from the previous start. Empty for a file shorter than two parts. The
// reading checks each start as it reaches it, so a start that is no line of
// the reading (inside an omitted block, say) only costs a part read in vain.
std::vector<std::size_t> part_starts(const TextFile& file, std::size_t part_bytes);

// The walk that part_starts() and the Windows-era reading share: the first
// line at or after every `part_bytes` bytes from the previous start (from the
// top for the first) that `is_start` accepts, given the line's position and
// its bytes up to, not including, its LF; a start that leaves less than two
// parts after it is the last. Empty for a file of less than two parts.
std::vector<std::size_t> find_part_starts(
    std::string_view bytes, std::size_t part_bytes,
    const std::function<bool(std::size_t, std::string_view)>& is_start);

// Adds to `reading`, which stopped where `next` began, the reading `next`,
// moving every mark of `next` on by what `reading` wrote and added. False
// when `next` did not start in the state that `reading` reached: the first
// CODE line not met, or a procedure already met (its first header is
// `reading`'s, and no count begins at the later one).
bool join_part(ModuleReading& reading, ModuleReading& next);

// The readings of a list of files, made by worker threads, file after file in
// list order. The worker that begins a file finds where its parts start and
// queues the later parts first, for the other workers, then reads the first
// part; the worker that ends the file's last part joins the parts. A reading
// that no worker has begun yet when the scans want it is made by the scanning
// thread itself, in one go.
class ReadAhead {
 public:
  // Starts up to `threads` workers on the readings of `file_names`, in that
  // order (the order in which the scans will want them); a file of two parts
  // of `part_bytes` or more is read in parts. With fewer workers than asked
  // for (the system has no more threads to give), the scanning thread makes
  // what they leave.
  ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names, unsigned threads,
            std::size_t part_bytes);

  // Waits for the readings under way; those not begun are not made.
  ~ReadAhead();

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Hands over the reading of `file_name`, waiting for it while workers make
  // it, or makes it now when no worker has begun it. Null when the file is not
  // in the list, was handed over already, or did not open for its reading.
  std::unique_ptr<ModuleReading> take(const std::string& file_name);

 private:
  struct File {
    enum State { kWaiting, kBegun, kDone };
    std::string file_name;
    State state = kWaiting;
    std::vector<std::size_t> part_starts;  // of the parts after the first
    std::vector<ReadingPart> parts;
    std::size_t parts_left = 0;
    std::unique_ptr<ModuleReading> reading;  // when done
  };
  struct Task {
    std::size_t file;
    std::size_t part;  // 0: find the parts and read the first
  };

  // A worker: takes the tasks in queue order until none can come any more.
  void work();

  // Finds the file's parts, queues the later ones and reads the first.
  void begin_file(std::size_t index);

  // Reads one part of a file; the last part to end joins them.
  void read_later_part(std::size_t index, std::size_t part);

  // The reading of the whole file from its parts, or from one reading from
  // its top when they do not join up.
  std::unique_ptr<ModuleReading> join_parts(File& file);

  ReadingInputs inputs_;
  std::size_t part_bytes_;
  std::vector<File> files_;
  std::unordered_map<std::string, std::size_t> index_;
  std::deque<Task> tasks_;
  std::size_t files_begun_ = 0;
  std::size_t planning_ = 0;  // files begun whose later parts are not queued yet
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable done_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace quantor

#endif  // QUANTOR_SCAN_READ_AHEAD_H_
