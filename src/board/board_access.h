// Small pieces the per-channel setters of several subsystems share: the check of a channel a
// host passes in, and one register write through the board's value cell.
#pragma once

#include <cstdint>

#include "board/vantor_api.h"
#include "calibration/calibration_table.h"
#include "transport/packets.h"

namespace vantor::board {

// A channel, port or block from the host: 0 to 15, at its full width (a 32-bit 65538 is no
// channel 2).
inline bool IsHostChannel(long long channel) { return channel >= 0 && channel < kChannels; }

// The low 16 bits of an integer, as a 16-bit register takes it (a negative value in two's
// complement).
inline std::uint16_t LowWord(long long value) {
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu);
}

// A double truncated toward zero (saturating at the int32 range; NaN gives 0), low 16 bits.
inline std::uint16_t TruncatedWord(double value) {
  return LowWord(calibration::TruncateToCode(value));
}

// Writes one board register through valueWord; true when the board answered.
inline bool WriteBoardRegister(Vantor_API& b, int block, std::uint16_t address,
                               std::uint16_t value) {
  b.valueWord = value;
  return b.hwLayer.AccessRegister(transport::kWrite, static_cast<std::uint16_t>(block), address,
                                  &b.valueWord);
}

}  // namespace vantor::board
