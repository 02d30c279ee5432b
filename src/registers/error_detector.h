// Error detector: pattern lock, error counters and their control word, and the sampler.
#pragma once

#include <cstdint>

#include "registers/output.h"  // RegRxEnable, read before the lock

namespace vantor::registers {

// --- Pattern lock (block = physical channel; RegRxEnable is read first, value unused)
inline constexpr std::uint16_t RegPatternLock = 0x21C;  // nonzero: the pattern is locked

// --- Error counters
inline constexpr std::uint16_t RegBerCounterLow = 0x300;   // counter length bits 0-15
inline constexpr std::uint16_t RegBerCounterHigh = 0x301;  // counter length bits 16-31
// Start, clear, real-time start/stop; also the start word of the dynamic stressors (stress.h).
inline constexpr std::uint16_t RegBerControl = 0x302;
inline constexpr std::uint16_t RegBerCountA0 = 0x303;  // counter A bits 0-15
inline constexpr std::uint16_t RegBerCountA1 = 0x304;  // bits 16-31
inline constexpr std::uint16_t RegBerCountA2 = 0x305;  // bits 32-47
inline constexpr std::uint16_t RegBerCountB0 = 0x306;  // counter B bits 0-15
inline constexpr std::uint16_t RegBerCountB1 = 0x307;  // bits 16-31 (real time: elapsed ms)
// The counter length goes to the detectors of block 0 and block 4.
inline constexpr std::uint16_t kBerCounterBlocks[] = {0, 4};

// RegBerControl: the block field carries a command code or a channel group, the value a code
// or a channel selector.
inline constexpr std::uint16_t kBerControlInstantStart = 0;  // value: start an instant count
inline constexpr std::uint16_t kBerControlClearBlock = 3;    // block field of the clear command
inline constexpr std::uint16_t kRealTimeStart = 1;           // real-time codes
inline constexpr std::uint16_t kRealTimeStop = 2;
inline constexpr std::uint16_t kSelectorFirstChannel = 4;  // selector of channel 0
inline constexpr std::uint16_t kSelectorAllChannels = 20;
inline constexpr int kRealTimeGroupChannels = 4;  // channels started per group write

// --- Sampler (block = channel)
inline constexpr std::uint16_t RegSamplePhase = 0x30A;     // offset in bits 8-15, phase in 0-6
inline constexpr std::uint16_t RegVerticalOffset = 0x30B;  // vertical offset code
inline constexpr std::uint16_t RegPam4Snr = 0x30E;         // PAM4 signal-to-noise ratio x 10
inline constexpr int kSampleOffsetShift = 8;
inline constexpr std::uint16_t kSamplePhaseMask = 0x7F;

}  // namespace vantor::registers
