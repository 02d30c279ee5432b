// The settings cache in the board EEPROM: one little-endian double per setting, at a base
// address plus 0x300 per channel block plus 8 per status index.
#pragma once

#include <cstdint>

namespace vantor::board {

// What each slot of a channel block holds. Indexes not named here are free for the host.
enum StatusIndex : std::uint32_t {
  kStatusClockSource = 0,       // clock source of the last line-rate call
  kStatusLineRate = 1,          // Gb/s
  kStatusClockOut = 2,          // clock-out code
  kStatusTxEnable = 3,
  kStatusRxEnable = 4,
  kStatusPatternCode = 5,
  kStatusUserPattern = 6,
  kStatusPatternInvert = 8,
  kStatusOutputLevel = 9,       // mV
  kStatusPatternOptionA = 10,   // third argument of the pattern setter
  kStatusPatternOptionB = 11,   // fifth argument of the pattern setter
  kStatusPreEmphasis = 14,
  kStatusPostEmphasis = 15,
  kStatusErrorInsertion = 16,
  kStatusDfeValue = 17,
  kStatusBerPhase = 19,
  kStatusBerOffset = 20,
  kStatusPhaseSkew = 21,
  kStatusPmFrequency = 22,
  kStatusPmSjAmplitude = 23,
  kStatusPmRjAmplitude = 24,
  kStatusAmRjAmplitude = 25,
  kStatusUserPattern12BFirst = 28,
  kStatusInternalLoopback = 29,
  kStatusInnerEyeLevel = 31,
  kStatusRateArgument3 = 32,    // integer arguments of the option-driven line-rate call
  kStatusRateArgument2 = 33,
  kStatusRateArgument4 = 34,
  kStatusRateArgument1 = 35,
  kStatusCmlDriver = 36,
  kStatusFmAmplitude = 38,
  kStatusFmFrequency = 39,
  kStatusDfeLowRate = 40,       // DFE below 15 Gb/s, written by the host
  kStatusDfeHighRate = 41,      // DFE from 15 Gb/s, written by the host
  kStatusBujAmplitude = 42,
  kStatusBujFrequency = 43,
  kStatusRateArgument7 = 44,
  kStatusRateArgument8 = 45,
};

// ClockOut caches 4 x its group + its divider code in kStatusClockOut.
inline constexpr int kClockOutCodesPerGroup = 4;

inline constexpr std::uint32_t kStatusAreaBase = 0x2000;
inline constexpr std::uint32_t kStatusAreaBaseHigh = 0x4000;  // models 5797 and 5491
inline constexpr std::uint32_t kStatusBlockStride = 0x300;
inline constexpr std::uint32_t kStatusSlotBytes = 8;
inline constexpr std::uint32_t kStatusBlocks = 16;                                   // channels
inline constexpr std::uint32_t kStatusSlotsPerBlock = kStatusBlockStride / kStatusSlotBytes;  // 96

// EEPROM address of a slot on a board of `model`.
std::uint32_t StatusSlotAddress(int model, std::uint32_t block, std::uint32_t index);

}  // namespace vantor::board
