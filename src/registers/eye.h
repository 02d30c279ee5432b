// Eye: the fast eye.
#pragma once

#include <cstdint>

namespace vantor::registers {

// --- Fast eye (block = channel): a write starts the board's own eye measurement; the value read
// back holds the opening at its fixed ratio, height in steps in bits 8-15 and width in steps in
// bits 0-7; 0 when no eye is open.
inline constexpr std::uint16_t RegFastEye = 0x30C;
inline constexpr int kFastEyeHeightShift = 8;
inline constexpr std::uint16_t kFastEyeWidthMask = 0xFF;

}  // namespace vantor::registers
