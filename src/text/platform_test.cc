/*
 * Checks that a wrapper overriding only the clock passes the other calls, with their results,
 * through to the platform it wraps.
 */
#include "text/platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "text/error_state.h"
#include "text/memory_platform.h"

namespace quantor {
namespace {

// Changes the clock only: every other call must reach the wrapped platform.
class FixedClock : public ForwardingPlatform {
 public:
  explicit FixedClock(Platform& inner) : ForwardingPlatform(inner) {}
  std::int32_t clock_value() override { return 4242; }
};

TEST(ForwardingPlatformTest, AWrapperChangesOnlyWhatItOverrides) {
  MemoryPlatform inner;
  inner.add_file("DIR/A.CLA", "bytes\r\n");
  inner.set_clock({7, 8});
  inner.script_keys({Key::kEscape, Key::kOther});
  inner.script_end_answers({true});
  FixedClock wrapper(inner);

  EXPECT_EQ(wrapper.clock_value(), 4242);
  std::string contents;
  // The stored name differs in separator and case, so success shows that the inner platform's
  // lookup ran.
  EXPECT_EQ(wrapper.read_file("dir\\a.cla", contents), kNoError);
  EXPECT_EQ(contents, "bytes\r\n");
  std::shared_ptr<const std::string> shared;
  EXPECT_EQ(wrapper.read_shared("NONE.CLA", shared), kFileNotFound);
  EXPECT_EQ(shared, nullptr);
  EXPECT_EQ(wrapper.read_key(), Key::kEscape);
  EXPECT_TRUE(wrapper.ask_end_run());
  EXPECT_EQ(inner.keys_read(), 1);
  // A forwarded clock call would have used up the 7 and left 8 as the answer here.
  EXPECT_EQ(inner.clock_value(), 7);  // the wrapped clock was never asked
}

}  // namespace
}  // namespace quantor
