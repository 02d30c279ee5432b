// Export of the replay of cached settings.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

VANTOR_EXPORT uint32_t VANTOR_CALL APIRestoreAllConfig(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.RestoreAllConfig(); });
}

}  // extern "C"
