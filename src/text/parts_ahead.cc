/*
 * Chooses the offsets at which a long text is cut into parts, and lets a reading of one part
 * recognise the cuts that follow it. The offsets come out ascending, which PartStops relies on:
 * after one binary search its index only moves forward.
 */
#include "text/parts_ahead.h"

#include <algorithm>

namespace quantor {

std::vector<std::size_t> find_part_starts(
    std::string_view bytes, std::size_t part_bytes,
    const std::function<bool(std::size_t, std::string_view)>& is_start) {
  std::vector<std::size_t> starts;
  if (part_bytes == 0 || bytes.size() < 2 * part_bytes) return starts;
  // With part_bytes 10 the search begins at offset 9, so an LF there makes offset 10 the first
  // candidate.
  std::size_t at = bytes.find('\n', part_bytes - 1);  // the line end before the first start
  while (at != std::string_view::npos && at + 1 < bytes.size()) {
    std::size_t start = at + 1;
    at = bytes.find('\n', start);
    std::string_view line =
        at == std::string_view::npos ? bytes.substr(start) : bytes.substr(start, at - start);
    if (!is_start(start, line)) continue;
    starts.push_back(start);
    if (bytes.size() - start < 2 * part_bytes) break;  // what follows is one part
    at = bytes.find('\n', start + part_bytes - 1);
  }
  return starts;
}

PartStops::PartStops(const std::vector<std::size_t>* starts, std::size_t start) : starts_(starts) {
  if (starts_ != nullptr) {
    // Skips the part's own start: with starts 10 and 20, a part beginning at 10 gets index 1.
    next_ = static_cast<std::size_t>(std::upper_bound(starts_->begin(), starts_->end(), start) -
                                     starts_->begin());
  }
}

std::optional<std::size_t> PartStops::part_at(std::size_t position) {
  if (starts_ == nullptr) return std::nullopt;
  const std::vector<std::size_t>& starts = *starts_;
  while (next_ < starts.size() && starts[next_] < position)
    ++next_;
  if (next_ == starts.size() || starts[next_] != position) return std::nullopt;
  return next_;
}

}  // namespace quantor
