// Board registers of the line-rate methods, the clock-register files and the equaliser window,
// with the few fixed numbers they share. Block 0 unless stated.
#pragma once

#include <cstdint>

namespace vantor::signal {

// RegRateMode's rate-range bit is set from this line rate on.
inline constexpr double kHighRangeFromGbps = 20.0;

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
inline constexpr std::uint16_t RegRateMode = 0x105;  // bit 6: rate range; low bits per method
inline constexpr std::uint16_t kRateModeHighRange = 64;  // bit 6, from kHighRangeFromGbps (most methods)
inline constexpr std::uint16_t RegRateCode = 0x205;      // block per method: Mb/s, 1 or a code
inline constexpr std::uint16_t RegSavedRateLow = 0x207;  // block = channel: whole Gb/s, bits 0-7
inline constexpr std::uint16_t RegSavedRateHigh = 0x208; // block = channel: whole Gb/s, bits 8-15

// --- Receiver equaliser (block = port)
inline constexpr std::uint16_t RegDfeEnable = 0x21D;
inline constexpr std::uint16_t RegDfeValue = 0x21E;
inline constexpr std::uint16_t RegEqualizerAddress = 0x21F;  // equaliser register number
inline constexpr std::uint16_t RegEqualizerData = 0x220;     // data of the addressed register

}  // namespace vantor::signal
