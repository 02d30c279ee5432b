// Settling pauses. A pause gives the board time to settle after accesses that reached it: on a
// connection that is not open (never connected, closed, or broken by an exchange that failed)
// nothing reached the board since it last answered, so there is nothing to wait for and the
// call goes on at once. Every fixed wait of the board methods goes through this one rule.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "platform/pause.h"
#include "transport/hw_layer.h"

namespace vantor::board {

// Pauses `ms` when every access of the board's connection so far has reached it (an exchange
// that fails leaves the connection broken); otherwise returns at once.
inline void SettleBoard(const Vantor_API& b, std::uint32_t ms) {
  if (b.hwLayer.Link() == transport::HwLayer::LinkState::kOpen) platform::Pause(ms);
}

}  // namespace vantor::board
