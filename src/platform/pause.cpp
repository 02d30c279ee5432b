/*
 * Sleeps the calling thread for the requested milliseconds, or passes the number to a hook if one
 * is set and returns without sleeping.
 */
#include "platform/pause.h"

#include <chrono>
#include <thread>

#include "platform/testing.h"

namespace vantor::platform {
namespace {
testing::PauseHook g_pauseHook = nullptr;
}

void Pause(std::uint32_t ms) {
  if (g_pauseHook != nullptr) {
    g_pauseHook(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace testing {
void SetPauseHookForTesting(PauseHook hook) { g_pauseHook = hook; }
}  // namespace testing

}  // namespace vantor::platform
