// The files of this folder define members of the board class (declared in board/board.h)
// beside names of their own: the folder's names see the board's, and the two directions of a
// register access, so that the member bodies read both unqualified.
#pragma once

#include "board/board.h"
#include "transport/packets.h"

namespace vantor::stress {
using namespace board;
using transport::kRead;
using transport::kWrite;
}  // namespace vantor::stress
