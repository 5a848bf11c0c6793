// The change of a total in per cent of its old value, as both writers of a
// comparison show it.
#ifndef QUANTOR_COMPARE_PER_CENT_H_
#define QUANTOR_COMPARE_PER_CENT_H_

#include <cmath>
#include <cstdint>
#include <optional>

namespace quantor {

// `delta` in per cent of `old_value`, truncated toward zero; none when
// `old_value` is 0. A share too large for 64 bits (a tiny old value of hours
// read from a document) is held at the nearest end of the 64-bit range
// instead of an undefined conversion.
inline std::optional<std::int64_t> per_cent_of_old(double delta, double old_value) {
  if (old_value == 0) return std::nullopt;
  const double share = std::trunc(delta / old_value * 100.0);
  constexpr double kLimit = 9.2e18;  // below 2^63
  if (share >= kLimit) return INT64_MAX;
  if (share <= -kLimit) return -INT64_MAX;
  return static_cast<std::int64_t>(share);
}

}  // namespace quantor

#endif  // QUANTOR_COMPARE_PER_CENT_H_
