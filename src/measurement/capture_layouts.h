// What one count of each capture reply stands for, and the layouts of the capture replies. The
// simulated board answers from the same numbers, so the two stay a pair.
#pragma once

#include <cstdint>

namespace vantor::measurement {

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

}  // namespace vantor::measurement
