// The two port rules one at a time, for the methods that apply only one of them (RemapPort
// applies both): model 5765 sends port 3 to port 2 while channel3OnPort2 is set; model 5984
// sends port 1 to port 0 while channel1OnPort0 is set.
#pragma once

#include "board/models.h"
#include "board/vantor_api.h"

namespace vantor::board {

inline int Port3OnPort2(const Vantor_API& b, int port) {
  return b.boardModel == kModel5765 && port == 3 && b.channel3OnPort2 == 1 ? 2 : port;
}

inline int Port1OnPort0(const Vantor_API& b, int port) {
  return b.boardModel == kModel5984 && port == 1 && b.channel1OnPort0 == 1 ? 0 : port;
}

// A channel, port or block from the host: 0 to 15, at its full width.
inline bool IsHostChannel(long long channel) { return channel >= 0 && channel < kChannels; }

}  // namespace vantor::board
