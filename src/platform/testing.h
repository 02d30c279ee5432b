// Test hooks of the platform layer. C++ only and internal: the shared library exports none of
// this, and nothing here is read from the environment.
#pragma once

#include <cstdint>

namespace vantor::platform::testing {

// Called with each requested pause instead of sleeping; nullptr restores real sleeps.
using PauseHook = void (*)(std::uint32_t ms);
void SetPauseHookForTesting(PauseHook hook);

// Shortens the transport's receive time-out (ms); 0 restores the board protocol's 100 s.
void SetReceiveTimeoutForTesting(int ms);

}  // namespace vantor::platform::testing
