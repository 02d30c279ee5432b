// Settling pauses. Every fixed wait of the library goes through Pause.
#pragma once

#include <cstdint>

namespace vantor::platform {

// Blocks the calling thread for `ms` milliseconds (unless a test records pauses instead).
void Pause(std::uint32_t ms);

}  // namespace vantor::platform
