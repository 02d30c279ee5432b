// Amplitude codes of the stress generators.
#pragma once

#include <cstdint>

namespace vantor::stress {

// The generators take 12-bit codes.
inline constexpr std::int32_t kMaxStressCode = 4095;
inline constexpr double kMaxStressAmplitude = 4095.0;  // uncalibrated amplitudes are codes

}  // namespace vantor::stress
