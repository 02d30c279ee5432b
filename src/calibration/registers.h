// Board registers of the calibration subsystem. Block 0.
#pragma once

#include <cstdint>

namespace vantor::calibration {

// --- Hardware variant: selects the form of the per-driver output-level sets
inline constexpr std::uint16_t RegHardwareVariant = 0x00E;
inline constexpr std::uint16_t kCubicSetsVariant = 3;  // models 5306 and 5953: cubic sets

}  // namespace vantor::calibration
