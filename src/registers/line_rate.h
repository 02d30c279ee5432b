// Line rate: board control, clock source and input selection, the synthesiser stream, the rate
// registers, the divider-calibrated rates and the receiver equaliser window. Block 0 unless
// stated.
#pragma once

#include <cstdint>

namespace vantor::registers {

// --- Board control
inline constexpr std::uint16_t RegBoardControl = 0x002;
inline constexpr std::uint16_t kBoardControlInputLatch = 1u << 1;  // pulsed after input select

// --- Clock source and clock input selection
inline constexpr std::uint16_t RegClockSourceSelect = 0x100;  // block = clock-source code, value 0
inline constexpr std::uint16_t RegClockOutSelect = 0x103;     // clock input selection
inline constexpr std::uint16_t RegClockSourceMode = 0x104;

// --- Synthesiser stream: each address is written, then its value, on the same block
inline constexpr std::uint16_t RegClockSynthAddress = 0x106;
inline constexpr std::uint16_t RegClockSynthData = 0x107;
// The synthesiser settles for 20 ms after a register set has been streamed to it.
inline constexpr std::uint32_t kSynthSettlePauseMs = 20;

// --- Rate registers
// RegRateMode's rate-range bit is set from this line rate on.
inline constexpr double kHighRangeFromGbps = 20.0;
inline constexpr std::uint16_t RegRateMode = 0x105;  // bit 6: rate range; low bits per method
inline constexpr std::uint16_t kRateModeHighRange =
    64;  // bit 6, from kHighRangeFromGbps (most methods)
inline constexpr std::uint16_t RegRateCode = 0x205;       // block per method: Mb/s, 1 or a code
inline constexpr std::uint16_t RegSavedRateLow = 0x207;   // block = channel: whole Gb/s, bits 0-7
inline constexpr std::uint16_t RegSavedRateHigh = 0x208;  // block = channel: whole Gb/s, bits 8-15

// --- Divider calibration (block = port): write a rate in Mb/s, read the divider the board holds
// for it. 0x228 is also RegCmlDriver (output.h) of the output stage on the same port block.
inline constexpr std::uint16_t RegDividerCalRate = 0x228;    // low 16 bits of rate x 1000
inline constexpr std::uint16_t RegDividerCalResult = 0x22B;  // divider word for that rate
// Largest divider a port's rate register takes from the calibration.
inline constexpr std::int32_t kMaxCalibratedDivider = 165;

// --- Rate update of a port (block = port): hold, rewrite the rate words, apply, release
inline constexpr std::uint16_t RegRateApplyHold = RegDividerCalRate;  // 1 to hold, 0 to release
inline constexpr std::uint16_t RegRateAux1 = 0x229;                   // rate setting word
inline constexpr std::uint16_t RegRateAux2 = 0x22A;                   // rate setting word
inline constexpr std::uint16_t RegRateApply = 0x22C;                  // written 1 to apply

// --- Receiver equaliser (block = port, or the caller's block)
inline constexpr std::uint16_t RegDfeEnable = 0x21D;
inline constexpr std::uint16_t RegDfeValue = 0x21E;
inline constexpr std::uint16_t RegEqualizerAddress = 0x21F;  // equaliser register number
// Data of the addressed register; the transmitter reset RegTxReset (patterns.h) on blocks 4g-4g+3.
inline constexpr std::uint16_t RegEqualizerData = 0x220;

}  // namespace vantor::registers
