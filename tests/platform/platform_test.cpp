// The platform layer: pauses sleep unless a test records them; the clock gives milliseconds.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/clock.h"
#include "platform/pause.h"
#include "support/pause_recorder.h"

namespace vantor::platform {
namespace {

// A pause sleeps most of its length and yields the end of it: it never ends early, also when
// it is shorter than the part it yields.
TEST(Pause, SleepsForRealWithoutARecorder) {
  for (std::uint32_t ms : {20u, 1u, 0u}) {
    const auto start = std::chrono::steady_clock::now();
    Pause(ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
  }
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

// The calendar second and the milliseconds come from one instant.
TEST(Clock, LocalTimeOfAnInstantCarriesItsMilliseconds) {
  using namespace std::chrono;
  struct Case {
    const char* name;
    system_clock::time_point instant;
    std::time_t second;
    int milliseconds;
  } cases[] = {
      {"a second boundary", system_clock::from_time_t(1798638307), 1798638307, 0},
      {"just before a boundary", system_clock::from_time_t(1798638307) + milliseconds(999),
       1798638307, 999},
      {"mid-second", system_clock::from_time_t(1798638307) + microseconds(123456), 1798638307, 123},
      {"just before 1970", system_clock::from_time_t(0) - milliseconds(1), -1, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalTime t = ToLocalTime(c.instant);
    EXPECT_EQ(t.milliseconds, c.milliseconds);
    std::tm expected{};
    localtime_r(&c.second, &expected);
    EXPECT_EQ(t.calendar.tm_year, expected.tm_year);
    EXPECT_EQ(t.calendar.tm_yday, expected.tm_yday);
    EXPECT_EQ(t.calendar.tm_hour, expected.tm_hour);
    EXPECT_EQ(t.calendar.tm_min, expected.tm_min);
    EXPECT_EQ(t.calendar.tm_sec, expected.tm_sec);
  }
}

TEST(Clock, NowLocalLiesBetweenTwoReadingsOfTheSameClock) {
  using namespace std::chrono;
  // Both bounds from the system clock the library reads (the coarse calendar clock of time()
  // may lag it at a second boundary).
  const auto before = floor<seconds>(system_clock::now());
  const LocalTime now = NowLocal();
  const auto after = system_clock::now();
  EXPECT_GE(now.milliseconds, 0);
  EXPECT_LE(now.milliseconds, 999);
  std::tm copy = now.calendar;
  const std::time_t at = std::mktime(&copy);
  EXPECT_GE(at, system_clock::to_time_t(before));
  EXPECT_LE(at, system_clock::to_time_t(floor<seconds>(after)));
}

}  // namespace
}  // namespace vantor::platform
