// The receiver's equaliser: the DFE switch and value, and the two-register window through
// which any equaliser register is written or read.
#include "board/models.h"
#include "board/status_cache.h"
#include "board/vantor_api.h"
#include "signal/line_rate_registers.h"
#include "transport/packets.h"

namespace vantor::board {
namespace {

using namespace vantor::signal;

using transport::kRead;
using transport::kWrite;
// DFEEnable caches this value when it switches the DFE off.
constexpr double kDfeOffCacheValue = 15.0;

bool IsChannel(int channel) { return channel >= 0 && channel < kChannels; }
bool IsBlock(std::uint16_t block) { return block < transport::kRegisterBlockLimit; }

}  // namespace

int Vantor_API::DFEEnable(int channel, int enable) {
  if (!IsChannel(channel)) return 0;
  const int port = channelMap[channel];
  // The cache is kept by the port before the port rules.
  if (enable == 0) WriteStatusToEEProm(static_cast<std::uint32_t>(port), kStatusDfeValue, kDfeOffCacheValue);
  const auto block = static_cast<std::uint16_t>(RemapPort(port));
  valueWord = 1;
  hwLayer.AccessRegister(kWrite, block, RegDfeEnable, &valueWord);
  valueWord = static_cast<std::uint16_t>(enable);
  return hwLayer.AccessRegister(kWrite, block, RegDfeEnable, &valueWord) ? 1 : 0;
}

int Vantor_API::DFESetValue(int channel, int value) {
  if (!IsChannel(channel)) return 0;
  const int port = channelMap[channel];
  WriteStatusToEEProm(static_cast<std::uint32_t>(port), kStatusDfeValue, value);
  // Only model 5984's rule applies here: a 5765 board keeps its port 3 for the DFE value.
  const auto block = static_cast<std::uint16_t>(RemapPort1To0(port));
  valueWord = static_cast<std::uint16_t>(value);
  return hwLayer.AccessRegister(kWrite, block, RegDfeValue, &valueWord) ? 1 : 0;
}

std::uint8_t Vantor_API::WriteEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                                std::uint16_t value) {
  if (!IsBlock(block)) return 0;
  bool ok = false;
  auxWord = address;
  ok = hwLayer.AccessRegister(kWrite, block, RegEqualizerAddress, &auxWord) || ok;
  valueWord = value;
  ok = hwLayer.AccessRegister(kWrite, block, RegEqualizerData, &valueWord) || ok;
  return ok ? 1 : 0;
}

std::uint8_t Vantor_API::ReadEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                               std::uint16_t* value) {
  if (!IsBlock(block) || value == nullptr) return 0;
  auxWord = address;
  const bool addressed = hwLayer.AccessRegister(kWrite, block, RegEqualizerAddress, &auxWord);
  const bool read = hwLayer.AccessRegister(kRead, block, RegEqualizerData, value);
  // A value handed back counts only when the register was addressed and read.
  return addressed && read ? 1 : 0;
}

}  // namespace vantor::board
