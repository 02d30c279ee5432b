// The platform layer: pauses sleep unless a test records them; the clock gives milliseconds.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/clock.h"
#include "platform/pause.h"
#include "support/pause_recorder.h"

namespace vantor::platform {
namespace {

// Uses the steady clock, so a change of the system time during the pause cannot upset the
// measurement.
TEST(Pause, SleepsForRealWithoutARecorder) {
  const auto start = std::chrono::steady_clock::now();
  Pause(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

// The inner block ends the recorder's life, which removes the hook. Sleeping the recorded 100010
// ms would take 100 seconds, far over the limit of 5.
TEST(Pause, RecorderTakesThePausesInsteadOfSleepingThem) {
  const auto start = std::chrono::steady_clock::now();
  {
    testsupport::PauseRecorder recorder;
    Pause(100000);
    Pause(10);
    EXPECT_EQ(recorder.pauses(), (std::vector<std::uint32_t>{100000, 10}));
    EXPECT_EQ(recorder.totalMs(), 100010u);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Clock, LocalTimeCarriesTheMilliseconds) {
  const std::time_t before = std::time(nullptr);
  const LocalTime now = NowLocal();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(now.milliseconds, 0);
  EXPECT_LE(now.milliseconds, 999);
  // mktime may normalise the structure it is given, so it gets a copy. The whole seconds must lie
  // between the two time() readings around the call.
  std::tm copy = now.calendar;
  const std::time_t at = std::mktime(&copy);
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);
}

}  // namespace
}  // namespace vantor::platform
