#include "api/board_table.h"

namespace vantor::api {
namespace {

// Constructed at load in index order, destroyed at unload in reverse. Static storage is
// zero-filled before construction; the eye and bathtub arrays stay untouched pages until used.
board::Vantor_API boardTable[kBoardCount];

}  // namespace

board::Vantor_API* BoardAt(std::int64_t index) {
  if (index < 0 || index >= kBoardCount) return nullptr;
  return &boardTable[index];
}

}  // namespace vantor::api
