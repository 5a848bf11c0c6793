// The readings of module files made ahead of their scans, on the worker pool;
// a long file is read in parts side by side, each from a procedure header on,
// and the parts are joined where the reading before a part reaches its header
// in the state the part assumed.
#ifndef QUANTOR_SCAN_READ_AHEAD_H_
#define QUANTOR_SCAN_READ_AHEAD_H_

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "scan/module_reading.h"
#include "text/line_reader.h"
#include "text/parts_ahead.h"

namespace quantor {

// Where the parts after the first start: at the first header line (a plain
// line of the file that the reader delivers as it stands) at or after every
// `part_bytes` bytes from the previous start. Empty for a file shorter than
// two parts. The reading checks each start as it reaches it, so a start that
// is no line of the reading (inside an omitted block, say) only costs a part
// read in vain.
std::vector<std::size_t> part_starts(const TextFile& file, std::size_t part_bytes);

// Adds to `reading`, which stopped where `next` began, the reading `next`,
// moving every mark of `next` on by what `reading` wrote and added. False
// when `next` did not start in the state that `reading` reached: the first
// CODE line not met, or a procedure already met (its first header is
// `reading`'s, and no count begins at the later one).
bool join_part(ModuleReading& reading, ModuleReading& next);

// The readings of a list of module files, made on the worker pool file after
// file in list order, a long file in parts joined when it is taken. A reading
// that no worker has begun yet when the scans want it is made by the scanning
// thread itself.
class ReadAhead {
 public:
  // Starts up to `threads` workers on the readings of `file_names`, in that
  // order (the order in which the scans will want them); a file of two parts
  // of `part_bytes` or more is read in parts.
  ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names, unsigned threads,
            std::size_t part_bytes);

  // Hands over the reading of `file_name`, waiting for it while workers make
  // it, or makes it now when no worker has begun it. Null when the file is not
  // in the list, was handed over already, or did not open for its reading.
  std::unique_ptr<ModuleReading> take(const std::string& file_name);

  // How many files were read again in one go because their parts did not join.
  std::size_t read_again() const { return parts_.read_again(); }

 private:
  ReadingPart read(std::size_t file, std::size_t part, const std::vector<std::size_t>& starts);

  ReadingInputs inputs_;
  std::size_t part_bytes_;
  std::vector<std::string> file_names_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<bool> taken_;
  PartsAhead<ReadingPart> parts_;
};

}  // namespace quantor

#endif  // QUANTOR_SCAN_READ_AHEAD_H_
