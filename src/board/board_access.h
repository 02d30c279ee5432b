// Small pieces the per-channel setters of several subsystems share: the check of a channel,
// port or block a host passes in, the split of a value into 16-bit register words, the status
// of an access, and one register write through the board's value cell.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "calibration/calibration_table.h"
#include "transport/packets.h"

namespace vantor::board {

// A logical channel and a register block span the same range, so that one check serves both.
static_assert(kChannels == transport::kRegisterBlockLimit);

// A channel, port, cage or block from the host: 0 to 15, at its full width (a 32-bit 65538 is
// no channel 2).
constexpr bool IsHostChannel(long long channel) { return channel >= 0 && channel < kChannels; }

inline constexpr int kRegisterWordBits = 16;
inline constexpr unsigned long long kRegisterWordMask = 0xFFFFu;

// The low 16 bits of an integer, as a 16-bit register takes it (a negative value in two's
// complement).
constexpr std::uint16_t LowWord(long long value) {
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & kRegisterWordMask);
}

// Bits 16-31 of an integer: the register that takes the upper half of a 32-bit value.
constexpr std::uint16_t HighWord(long long value) {
  return static_cast<std::uint16_t>((static_cast<unsigned long long>(value) >> kRegisterWordBits) &
                                    kRegisterWordMask);
}

// The 32-bit value of two registers that hold its upper and lower halves.
constexpr std::uint32_t JoinedWords(std::uint16_t high, std::uint16_t low) {
  return (static_cast<std::uint32_t>(high) << kRegisterWordBits) | low;
}

// A double truncated toward zero (saturating at the int32 range; NaN gives 0), low 16 bits.
inline std::uint16_t TruncatedWord(double value) {
  return LowWord(calibration::TruncateToCode(value));
}

// The status a method returns for an access or a collected flag: 1 success, 0 failure.
constexpr std::uint8_t Status(bool ok) { return ok ? 1 : 0; }

// Writes one board register through valueWord; true when the board answered.
inline bool WriteBoardRegister(Vantor_API& b, int block, std::uint16_t address,
                               std::uint16_t value) {
  b.valueWord = value;
  return b.hwLayer.AccessRegister(transport::kWrite, static_cast<std::uint16_t>(block), address,
                                  &b.valueWord);
}

}  // namespace vantor::board
