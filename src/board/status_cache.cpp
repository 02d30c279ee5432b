/*
 * Computes where a cached setting lies in the EEPROM.
 */
#include "board/status_cache.h"

#include "board/models.h"

namespace vantor::board {

std::uint32_t StatusSlotAddress(int model, std::uint32_t block, std::uint32_t index) {
  // Keep index below 96: 96 * 8 = 0x300, the next block's slot 0.
  return ModelFacts(model).statusAreaBase + kStatusBlockStride * block + kStatusSlotBytes * index;
}

}  // namespace vantor::board
