// The receiver's equaliser: the DFE switch and value, and the two-register window through
// which any equaliser register is written or read.
#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/line_rate.h"
#include "signal/board_members.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

// DFEEnable caches this value when it switches the DFE off.
constexpr double kDfeOffCacheValue = 15.0;

}  // namespace
}  // namespace signal

int board::Vantor_API::DFEEnable(int channel, int enable) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kDFEEnable, channel);
  if (!route.Valid()) return 0;
  // The cache is kept by the port before the port rules.
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  if (enable == 0) WriteStatusToEEProm(cacheBlock, model::kStatusDfeValue, kDfeOffCacheValue);
  const auto block = static_cast<std::uint16_t>(route.block);
  WriteBoardRegister(*this, block, registers::RegDfeEnable, 1);
  return WriteBoardRegister(*this, block, registers::RegDfeEnable,
                            static_cast<std::uint16_t>(enable))
             ? 1
             : 0;
}

int board::Vantor_API::DFESetValue(int channel, int value) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kDFESetValue, channel);
  if (!route.Valid()) return 0;
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusDfeValue, value);
  // Only model 5984's rule applies here: a 5765 board keeps its port 3 for the DFE value.
  const auto block = static_cast<std::uint16_t>(route.block);
  return WriteBoardRegister(*this, block, registers::RegDfeValue, static_cast<std::uint16_t>(value))
             ? 1
             : 0;
}

std::uint8_t board::Vantor_API::WriteEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                                       std::uint16_t value) {
  if (!IsHostChannel(block)) return 0;
  auxWord = address;
  const bool addressed =
      hwLayer.AccessRegister(kWrite, block, registers::RegEqualizerAddress, &auxWord);
  const bool stored = WriteBoardRegister(*this, block, registers::RegEqualizerData, value);
  // The window takes the register in two steps: an address alone writes nothing.
  return (addressed && stored) ? 1 : 0;
}

std::uint8_t board::Vantor_API::ReadEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                                      std::uint16_t* value) {
  if (!IsHostChannel(block) || value == nullptr) return 0;
  auxWord = address;
  const bool addressed =
      hwLayer.AccessRegister(kWrite, block, registers::RegEqualizerAddress, &auxWord);
  const bool read = hwLayer.AccessRegister(kRead, block, registers::RegEqualizerData, value);
  // A value handed back counts only when the register was addressed and read.
  return addressed && read ? 1 : 0;
}

}  // namespace vantor
