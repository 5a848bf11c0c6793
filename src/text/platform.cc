#include "text/platform.h"

namespace quantor {

std::int32_t make_clock_value(int hours, int minutes, int seconds, int hundredths) {
  std::int32_t v = hours * 360000 + minutes * 6000 + seconds * 100 + hundredths;
  return v == 0 ? 0 : v + 1;
}

}  // namespace quantor
