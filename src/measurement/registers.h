// Board registers of the error detector and the captures, and what one count of each capture
// reply stands for. The simulated board answers from the same numbers, so the two stay a pair.
#pragma once

#include <cstdint>

namespace vantor::board {

// --- Pattern lock (block = physical channel)
inline constexpr std::uint16_t RegRxEnable = 0x21B;     // read before the lock; value unused
inline constexpr std::uint16_t RegPatternLock = 0x21C;  // nonzero: the pattern is locked

// --- Error counters
inline constexpr std::uint16_t RegBerCounterLow = 0x300;   // counter length bits 0-15
inline constexpr std::uint16_t RegBerCounterHigh = 0x301;  // counter length bits 16-31
inline constexpr std::uint16_t RegBerControl = 0x302;      // start, clear, real-time start/stop
inline constexpr std::uint16_t RegBerCountA0 = 0x303;      // counter A bits 0-15
inline constexpr std::uint16_t RegBerCountA1 = 0x304;      // bits 16-31
inline constexpr std::uint16_t RegBerCountA2 = 0x305;      // bits 32-47
inline constexpr std::uint16_t RegBerCountB0 = 0x306;      // counter B bits 0-15
inline constexpr std::uint16_t RegBerCountB1 = 0x307;      // bits 16-31 (real time: elapsed ms)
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

// --- What one count stands for
// Instant counters and NRZ horizontal and full-sweep bathtubs: 25000 bits per counter-length
// unit. The NRZ bathtub divides a count by 1 (scale 1) or by 10 x scale besides.
inline constexpr std::uint32_t kBitsPerCounterUnit = 25000;
inline constexpr std::uint32_t kNrzScaleFactor = 10;
// PAM4 bathtubs: 10 bits per counter-length unit.
inline constexpr std::uint32_t kPam4BitsPerCounterUnit = 10;
// Models whose instant ratio is counter B over 64 x counter A.
inline constexpr std::uint32_t kRatioFormBitsPerA = 64;
// Vertical bathtubs: a fixed number of bits per count.
inline constexpr std::uint32_t kNrzVerticalBits = 25000;
inline constexpr std::uint32_t kPam4VerticalBits = 10000;

// --- Capture reply layouts (entries, little-endian)
inline constexpr int kNrzBathtubEntries = 128;  // u16 count, u16 scale each
inline constexpr int kPam4BathtubEntries = 64;  // u32 counts
inline constexpr int kParallelChannels = 4;
inline constexpr int kParallelChannelBytes = 256;  // channel k at byte 256 k
inline constexpr std::uint8_t kParallelSelectorAll = 4;
inline constexpr int kHistogramBins = 160;        // u32 counts
inline constexpr int kFullSweepEntries = 129;     // u32 counts
inline constexpr int kVerticalEntries = 256;      // u16 (NRZ) or u32 (PAM4) counts
inline constexpr int kHistogramBinsPerUnit = 16;  // x = i / 16 - 5
inline constexpr double kHistogramFirstX = -5.0;

}  // namespace vantor::board
