// Layouts and scales of the eye captures and of the fast eye's reading (RegFastEye,
// registers/eye.h). The simulated board answers from the same numbers, so the two stay a pair.
#pragma once

#include <cstdint>

#include "model/models.h"

namespace vantor::measurement {

// --- Fast eye: width steps per unit interval of its reading.
inline constexpr double kNrzFastEyeStepsPerUi = 129.0;
inline constexpr double kPam4FastEyeStepsPerUi = 65.0;

// --- Eye captures: one chunk of 1024 bytes per request.
inline constexpr int kChunkWords = 512;          // u16 words of one chunk
inline constexpr int kChunkCounts = 256;         // u32 counts of one column chunk, entry r = row r
inline constexpr int kNrzEyeRowChunks = 256;     // NRZ eye: chunk r = row r
inline constexpr int kNrzEyeRowCounts = 128;     // u16 counts of capture columns 0-127 per row
inline constexpr int kPam4EyeColumnChunks = 64;  // PAM4 eye: chunk j = capture column j
inline constexpr int kPam4EyeCapturedColumns = 63;  // columns 0-62 of the 64 go into the grid
inline constexpr int kPam4EyeStride = 64;           // PAM4 grid rows hold 64 entries
inline constexpr int kNrzParallelColumns = 128;     // column-wise captures: columns per eye
inline constexpr int kPam4ParallelColumns = 64;
inline constexpr int kEyeRowCount = 256;

// Bits behind one count.
inline constexpr double kNrzEyeRowBits = 25000.0;  // NRZ row chunks
inline constexpr double kEyeColumnBits = 10000.0;  // PAM4 eyes and every column-wise capture
// Counter length the PAM4 and column-wise captures set before they start.
inline constexpr int kEyeBerCounterLength = 1000;

// An open point of an eye: 0 < BER < this, or a BER of exactly 1.0.
inline constexpr double kOpenPointBerLimit = 0.08;
inline constexpr double kSaturatedBer = 1.0;
inline constexpr bool IsOpenEyePoint(double ber) {
  return (ber > 0.0 && ber < kOpenPointBerLimit) || ber == kSaturatedBer;
}

// --- Sampler after the centring: the middle phase of the eye.
inline constexpr std::uint8_t kNrzCentrePhase = 64;
inline constexpr std::uint8_t kPam4CentrePhase = 32;

// --- Models
// PAM4 models whose eye rows are in steps: their mV per step is the one the last capture
// derived (and their open points alone are given in mV).
inline constexpr int kSteppedEyeModels[] = {model::kModel5882, model::kModel5984};
// PAM4 models whose eye height reads at half the vertical scale.
inline constexpr int kHalfHeightScaleModels[] = {model::kModel5882};

}  // namespace vantor::measurement
