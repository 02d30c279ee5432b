/*
 * Computes where a cached setting lies: block 2, index 9 gives 0x2648, or 0x4648 on models 5797
 * and 5491.
 */
#include "board/status_cache.h"

#include "board/models.h"

namespace vantor::board {

std::uint32_t StatusSlotAddress(int model, std::uint32_t block, std::uint32_t index) {
  const std::uint32_t base =
      (model == kModel5797 || model == kModel5491) ? kStatusAreaBaseHigh : kStatusAreaBase;
  return base + kStatusBlockStride * block + kStatusSlotBytes * index;
}

}  // namespace vantor::board
