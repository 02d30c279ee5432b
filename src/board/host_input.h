// Checks of values a host passes in, before any of them is used.
#pragma once

#include "board/vantor_api.h"

namespace vantor::board {

// A channel, port or block from the host: 0 to 15, at its full width (a 32-bit 65538 is no
// channel 2).
inline bool IsHostChannel(long long channel) { return channel >= 0 && channel < kChannels; }

}  // namespace vantor::board
