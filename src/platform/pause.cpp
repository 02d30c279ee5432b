#include "platform/pause.h"

#include <chrono>
#include <thread>

#include <sched.h>

#include "platform/testing.h"

namespace vantor::platform {
namespace {
testing::PauseHook g_pauseHook = nullptr;

// A sleeping thread wakes some tens of microseconds after the time it asked for (timer slack
// and scheduling). The pause sleeps to this long before its end and yields the rest, so that it
// ends within a few microseconds after its length, never before.
constexpr std::chrono::microseconds kWakeUpMargin{300};
}  // namespace

void Pause(std::uint32_t ms) {
  if (g_pauseHook != nullptr) {
    g_pauseHook(ms);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  const auto wake = end - kWakeUpMargin;
  if (Clock::now() < wake) std::this_thread::sleep_until(wake);
  while (Clock::now() < end) sched_yield();
}

namespace testing {
void SetPauseHookForTesting(PauseHook hook) { g_pauseHook = hook; }
}  // namespace testing

}  // namespace vantor::platform
