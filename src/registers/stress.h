// Stress generators: PM (sinusoidal jitter), PM random jitter, AM random amplitude, bounded
// uncorrelated jitter (BUJ) and the dynamic stressors. Per-channel registers sit on the
// channel's block; the dynamic stressors on blocks 0-2.
#pragma once

#include <cstdint>

#include "registers/error_detector.h"  // RegBerControl, the stressors' start word

namespace vantor::registers {

// --- PM, RJ and AM generators (channel block)
inline constexpr std::uint16_t RegJitterHwMarker = 0x01D;   // read: marker of the SJ hardware
inline constexpr std::uint16_t RegStressEnable = 0x401;     // SJ/RJ/BUJ together: 1 on, 0 off
inline constexpr std::uint16_t RegPmFrequencyHigh = 0x402;  // PM frequency in Hz, bits 16-31
inline constexpr std::uint16_t RegPmFrequencyLow = 0x403;   // PM frequency in Hz, bits 0-15
inline constexpr std::uint16_t RegPmSjAmplitude = 0x404;    // SJ amplitude code; 0 switches PM off
inline constexpr std::uint16_t RegPmRjEnable = 0x406;
inline constexpr std::uint16_t RegPmRjAmplitude = 0x407;  // PM RJ amplitude code
inline constexpr std::uint16_t RegAmEnable = 0x408;
inline constexpr std::uint16_t RegAmRjAmplitude = 0x40C;  // AM RJ amplitude code

// The marker of the SJ hardware whose amplitude goes through a fixed code table (model 5619,
// variant 12).
inline constexpr std::uint16_t kFixedSjTableMarker = 0xFACE;

// --- Bounded uncorrelated jitter (channel block)
inline constexpr std::uint16_t RegBujEnable = 0x419;
inline constexpr std::uint16_t RegBujFrequency = 0x41A;  // frequency word
inline constexpr std::uint16_t RegBujAmplitude = 0x41B;  // amplitude code

// --- Dynamic stressors: a 12-entry table on each of blocks 0, 1 and 2, parameters on block 0
// (the second parameter goes to the CDR loop-bandwidth register, RegCdrBandwidth), started
// through RegBerControl (error_detector.h) on block 0.
inline constexpr std::uint16_t RegDynStressIndex = 0x222;  // entry 0-11 written next
inline constexpr std::uint16_t RegDynStressValue = 0x223;
inline constexpr std::uint16_t RegDynStressParamA = 0x224;
inline constexpr std::uint16_t RegDynStressParamC = 0x225;
inline constexpr int kDynStressBlocks = 3;
inline constexpr int kDynStressEntries = 12;              // per block
inline constexpr std::uint16_t kDynStressStartMode1 = 3;  // control word for mode 1
inline constexpr std::uint16_t kDynStressStartMode0 = 2;  // control word for mode 0

}  // namespace vantor::registers
