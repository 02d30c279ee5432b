// The table of 32 board objects and the forwarding of the exported functions to them.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace vantor::api {

inline constexpr int kBoardCount = 32;

// The board at `index`, or nullptr for an index outside 0-31 (the export then returns its
// failure value and touches nothing).
board::Vantor_API* BoardAt(std::int64_t index);

// Calls `method` on the board at `index`, or returns `failure` when there is no such board.
template <typename Result, typename Method>
Result Forward(std::int64_t index, Result failure, Method&& method) {
  board::Vantor_API* b = BoardAt(index);
  return b == nullptr ? failure : static_cast<Result>(method(*b));
}

}  // namespace vantor::api
