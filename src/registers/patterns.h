// Pattern generators: the board registers of the PRBS and user patterns, and the device
// registers of the PAM4 pattern memory behind a port (reached through the indirect device
// access, RegDeviceAddress / RegDeviceData of session.h).
#pragma once

#include <array>
#include <cstdint>

#include "registers/line_rate.h"  // RegEqualizerData, the address of RegTxReset

namespace vantor::registers {

// --- Pattern generator (block = port)
inline constexpr std::uint16_t RegPrbsPattern = 0x20F;   // generator pattern code
inline constexpr std::uint16_t RegPrbsOptionA = 0x210;   // first pattern option
inline constexpr std::uint16_t RegUserPattern0 = 0x211;  // user pattern bits 0-15 (or pieces)
inline constexpr std::uint16_t RegUserPattern1 = 0x212;  // bits 16-31 (or pieces)
inline constexpr std::uint16_t RegUserPattern2 = 0x213;  // bits 32-39 (or pieces)
inline constexpr std::uint16_t RegPrbsPolarity = 0x218;  // generator invert flag
inline constexpr std::uint16_t RegPrbsOptionB = 0x219;   // second pattern option
// Transmitter reset; group g resets the blocks 4g to 4g+3. The equaliser data register on the
// caller's block.
inline constexpr std::uint16_t RegTxReset = RegEqualizerData;  // 0x220
inline constexpr int kTxResetGroups = 4;
inline constexpr int kTxResetBlocksPerGroup = 4;
// --- PAM4 pattern memory (device registers; two lanes per device, lane = channel mod 2)
// Pages, as the wrapper methods take them: page 8 shifts the port on some models.
inline constexpr std::uint16_t kDevicePageShifted = 8;
inline constexpr std::uint16_t kPatternPageControl = 30;
inline constexpr std::uint16_t kPatternPageRows = 0;

inline constexpr std::uint16_t DevPatternSetup = 0x05DD;         // page 8, shared by both lanes
inline constexpr std::uint16_t kPatternSetupLoadBit = 1u << 3;   // cleared before a load
inline constexpr std::uint16_t kPatternControlRunBit = 1u << 0;  // cleared, then set after a load

inline constexpr int kPatternLanes = 2;
inline constexpr int kPatternRowWords = 5;  // 80-bit rows of five 16-bit words
inline constexpr int kPatternRowBits = 80;
inline constexpr int kPatternMemoryRows = 415;  // rows 0 to 414
// Strobe values after each row, in order.
inline constexpr std::array<std::uint16_t, 3> kPatternStrobeSequence{3, 0, 3};

// The lane addresses, one pair (lane 0, lane 1) per register, in this order.
enum LaneRegister : int {
  kLaneControl = 0,  // page 30: run bit
  kLaneRow,          // page 0: number of the row being written
  kLaneWord0,        // page 0: row bits 0-15, then Word1 to Word4
  kLaneWord1,
  kLaneWord2,
  kLaneWord3,
  kLaneWord4,
  kLaneStrobe,  // page 0: written with the strobe sequence after each row
  kLaneLength,  // page 30: pattern length in PAM4 symbols
  kLaneRegisterCount,
};

inline constexpr std::array<std::array<std::uint16_t, kPatternLanes>, kLaneRegisterCount>
    kPatternLaneRegisters{{
        {0x45A5, 0x45AB},  // DevPatternControl
        {0x45B1, 0x45BD},  // DevPatternRow
        {0x45B2, 0x45BE},  // DevPatternWord0
        {0x45B3, 0x45BF},  // DevPatternWord1
        {0x45B4, 0x45C0},  // DevPatternWord2
        {0x45B5, 0x45C1},  // DevPatternWord3
        {0x45B6, 0x45C2},  // DevPatternWord4
        {0x45BC, 0x45C8},  // DevPatternStrobe
        {0x45AA, 0x45B0},  // DevPatternLength
    }};

constexpr std::uint16_t LaneAddress(LaneRegister which, int lane) {
  return kPatternLaneRegisters[which][lane];
}

}  // namespace vantor::registers
