// Signal conditioning and switches: transmitter pre- and post-emphasis, the phase skew and its
// recommended value, receiver and transmitter enables, the internal loopback (device registers
// behind ports 0 and 1) and the deep system loopback.
//
// Each method has its own way from channel to register block (the channel map or the channel
// itself, and which port rule; see the routing table), and caches before it touches a
// register.
#include <array>
#include <span>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/output.h"
#include "registers/session.h"
#include "signal/board_members.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

// Recommended skew settings: the FM-variant hardware (model 5619, variant 12), any other.
constexpr double kSkewOptimizedVariant12 = 0.22;
constexpr double kSkewOptimized = 0.65;

// The lanes of the loopback device on port 0 that each model switches. Columns: model, device
// registers in the order they are changed. Models not listed switch none.
constexpr std::array<std::uint16_t, 4> kLanes16To19{16, 17, 18, 19};
constexpr std::array<std::uint16_t, 1> kLane18{18};
struct LoopbackLanes {
  int model;
  std::span<const std::uint16_t> registers;
};
constexpr std::array<LoopbackLanes, 6> kLoopbackLanes{{
    {model::kModel5412, kLanes16To19},
    {model::kModel5619, kLanes16To19},
    {model::kModel5283, kLane18},
    {model::kModel5573, kLane18},
    {model::kModel5731, kLane18},
    {model::kModel5765, kLane18},
}};
// The internal loopback setting is cached on the first four blocks.
constexpr std::uint32_t kLoopbackCacheBlocks = 4;

// The deep system loopback addresses device register 0 through block 0 and its data through
// block 1.
constexpr std::uint16_t kDeepLoopbackAddressBlock = 0;
constexpr std::uint16_t kDeepLoopbackDataBlock = 1;
constexpr std::uint16_t kDeepLoopbackRegister = 0;

int SetEmphasis(Vantor_API& b, Operation operation, int channel, int value,
                model::StatusIndex status, std::uint16_t address) {
  if (!IsHostChannel(channel) || value < 0 || value > registers::kMaxEmphasis) return 0;
  const ChannelRoute route = Route(b, operation, channel);
  if (!route.Valid()) return 0;
  b.WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), status, value);
  return Status(WriteBoardRegister(b, route.block, address, static_cast<std::uint16_t>(value)));
}

// An enable is cached and written at the block of its route.
int SetEnable(Vantor_API& b, Operation operation, int channel, std::uint8_t enable,
              model::StatusIndex status, std::uint16_t address) {
  const ChannelRoute route = Route(b, operation, channel);
  if (!route.Valid()) return 0;
  const std::uint16_t value = enable == 1 ? 1 : 0;
  b.WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), status, value);
  return Status(WriteBoardRegister(b, route.block, address, value));
}

// Read-modify-write of one device register behind `port`: address, read, address, write.
// True when at least one access succeeded. A value that could not be read is not written back:
// the reply bytes are an older reply's, and would overwrite the device's other bits.
bool ChangeDeviceBits(Vantor_API& b, int port, std::uint16_t reg, std::uint16_t set,
                      std::uint16_t clear) {
  const auto block = static_cast<std::uint16_t>(port);
  b.regWord = reg;
  bool any = b.hwLayer.AccessRegister(kWrite, block, registers::RegDeviceAddress, &b.regWord);
  const bool read = b.hwLayer.AccessRegister(kRead, block, registers::RegDeviceData, &b.auxWord);
  if (!read) return any;
  b.regWord = reg;
  b.hwLayer.AccessRegister(kWrite, block, registers::RegDeviceAddress, &b.regWord);
  const auto changed = static_cast<std::uint16_t>((b.auxWord | set) & ~clear);
  WriteBoardRegister(b, block, registers::RegDeviceData, changed);
  return true;  // the read succeeded
}

std::span<const std::uint16_t> LoopbackLanesOf(int model) {
  for (const LoopbackLanes& l : kLoopbackLanes)
    if (l.model == model) return l.registers;
  return {};
}

int SetDeepLoopback(Vantor_API& b, bool on) {
  b.regWord = kDeepLoopbackRegister;
  b.hwLayer.AccessRegister(kWrite, kDeepLoopbackAddressBlock, registers::RegDeviceAddress,
                           &b.regWord);
  // A value that could not be read is not written back (see ChangeDeviceBits).
  if (!b.hwLayer.AccessRegister(kRead, kDeepLoopbackDataBlock, registers::RegDeviceData,
                                &b.auxWord))
    return 0;
  const auto value = on ? static_cast<std::uint16_t>(b.auxWord | registers::kDeepLoopbackEnable)
                        : static_cast<std::uint16_t>(b.auxWord & ~registers::kDeepLoopbackEnable);
  return Status(WriteBoardRegister(b, kDeepLoopbackDataBlock, registers::RegDeviceData, value));
}

}  // namespace
}  // namespace signal

int board::Vantor_API::PreEmphasis(int channel, int value) {
  return SetEmphasis(*this, Operation::kPreEmphasis, channel, value, model::kStatusPreEmphasis,
                     registers::RegPreEmphasis);
}

int board::Vantor_API::PostEmphasis(int channel, int value) {
  return SetEmphasis(*this, Operation::kPostEmphasis, channel, value, model::kStatusPostEmphasis,
                     registers::RegPostEmphasis);
}

int board::Vantor_API::PhaseSkew(int channel, double picoseconds) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kPhaseSkew, channel);
  if (!route.Valid()) return 0;
  // The cache keeps the picoseconds as asked; the register takes whole ps in 16 bits.
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  WriteStatusToEEProm(cacheBlock, model::kStatusPhaseSkew, picoseconds);
  return Status(
      WriteBoardRegister(*this, route.block, registers::RegPhaseSkew, TruncatedWord(picoseconds)));
}

double board::Vantor_API::GetSkewOptimizedValue(int /*channel*/) {
  return boardModel == model::kModel5619 && jitVariant == registers::kFmVariantCode
             ? kSkewOptimizedVariant12
             : kSkewOptimized;
}

int board::Vantor_API::RXEnable(int channel, std::uint8_t enable) {
  if (!IsHostChannel(channel)) return 0;
  return SetEnable(*this, Operation::kRXEnable, channel, enable, model::kStatusRxEnable,
                   registers::RegRxEnable);
}

int board::Vantor_API::TXEnable(int channel, std::uint8_t enable) {
  if (!IsHostChannel(channel)) return 0;
  return SetEnable(*this, Operation::kTXEnable, channel, enable, model::kStatusTxEnable,
                   registers::RegTxEnable);
}

std::uint8_t board::Vantor_API::EnableInternalLoopbcak(int enable) {
  const bool on = enable == 1;
  bool any = ChangeDeviceBits(*this, registers::kLoopbackControlPort, registers::DevLoopbackControl,
                              on ? registers::kLoopbackControlEnable : 0,
                              on ? 0 : registers::kLoopbackControlEnable);
  for (std::uint16_t reg : LoopbackLanesOf(boardModel))
    any = ChangeDeviceBits(*this, registers::kLoopbackLanePort, reg,
                           on ? 0 : registers::kLoopbackLaneDisable,
                           on ? registers::kLoopbackLaneDisable : 0) ||
          any;
  for (std::uint32_t block = 0; block < kLoopbackCacheBlocks; ++block)
    WriteStatusToEEProm(block, model::kStatusInternalLoopback, enable);
  return any ? 1 : 0;
}

int board::Vantor_API::Enable_Deep_System_Loopback_GB2() { return SetDeepLoopback(*this, true); }

int board::Vantor_API::Disable_Deep_System_Loopback_GB2() { return SetDeepLoopback(*this, false); }

}  // namespace vantor
