// Boards are process-wide: a test that shares one starts from the board object as the library
// loads it, so that no revision field, table entry or setting of an earlier test leaks in.
#pragma once

#include <cstring>
#include <new>

#include "board/board.h"

namespace vantor::testsupport {

// Rebuilds the board in place as the library's static initialisation does: zero-filled
// storage, then the constructor. A connection still open is closed first, so that no
// descriptor is lost.
inline void ResetBoardObject(board::Vantor_API& b) {
  if (b.hwLayer.IsOpen()) b.hwLayer.CloseSocket();
  b.~Vantor_API();
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  new (&b) board::Vantor_API();
}

}  // namespace vantor::testsupport
