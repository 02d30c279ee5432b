// The capture replies of the simulated board's error detector: the layouts the firmware sends
// (little-endian entries) and how many bits stand behind one count of each.
#pragma once

#include <cstdint>

namespace vantor::boardsim::capture {

// --- Counters: bits per unit of the counter length (registers 0x301:0x300 of block 0)
inline constexpr std::uint32_t kBitsPerCounterUnit = 25000;   // instant, NRZ bathtub, sweep
inline constexpr std::uint32_t kPam4BitsPerCounterUnit = 10;  // PAM4 bathtub
inline constexpr std::uint32_t kNrzScaleFactor = 10;          // NRZ bathtub scale > 1: 10 x
inline constexpr std::uint32_t kRatioFormBitsPerA = 64;       // ratio-form instant counters
inline constexpr std::uint32_t kNrzVerticalBits = 25000;
inline constexpr std::uint32_t kPam4VerticalBits = 10000;

// --- Bathtubs, histogram, sweeps
inline constexpr int kNrzBathtubEntries = 128;  // u16 count, u16 scale
inline constexpr int kPam4BathtubEntries = 64;  // u32 counts
inline constexpr int kParallelChannels = 4;
inline constexpr int kParallelChannelBytes = 256;  // channel k from byte 256 k
inline constexpr std::uint8_t kParallelSelectorAll = 4;
inline constexpr int kHistogramBins = 160;     // u32 counts
inline constexpr int kFullSweepEntries = 129;  // u32 counts
inline constexpr int kVerticalEntries = 256;   // u16 (NRZ) or u32 (PAM4)

// --- Eye chunks
inline constexpr int kChunkCounts = 256;      // u32 counts of a column chunk, entry r = row r
inline constexpr int kNrzEyeRowChunks = 256;  // chunk r = row r
inline constexpr int kNrzEyeRowCounts = 128;  // u16 counts per row
inline constexpr double kNrzEyeRowBits = 25000.0;
inline constexpr double kEyeColumnBits = 10000.0;
// Width steps per unit interval of the fast-eye reading.
inline constexpr double kNrzFastEyeStepsPerUi = 129.0;
inline constexpr double kPam4FastEyeStepsPerUi = 65.0;

}  // namespace vantor::boardsim::capture
