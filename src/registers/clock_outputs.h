// Clock outputs beyond the line-rate registers (RegClockSourceSelect, RegClockOutSelect,
// RegClockSourceMode and RegRateCode are in line_rate.h): the clock-output settings and rate,
// and the clock-output device registers behind a port (reached through RegDeviceAddress /
// RegDeviceData of session.h).
#pragma once

#include <cstdint>

namespace vantor::registers {

// --- Board registers (the block is stated per method)
inline constexpr std::uint16_t RegClockOutSettingA = 0x109;  // 3-bit setting code
inline constexpr std::uint16_t RegClockOutSettingB = 0x10A;  // 3-bit setting code
inline constexpr std::uint16_t RegClockOutRate = 0x30D;      // clock-output rate of a group

// RegClockOutRate values: line rate over 8 or over 16.
inline constexpr std::uint16_t kClockOutRateOver8 = 8;
inline constexpr std::uint16_t kClockOutRateOver16 = 16;

// --- Clock-output device registers
inline constexpr std::uint16_t DevClockOutControl = 0x2D;
inline constexpr std::uint16_t DevClockOutSetup = 0x3C;
inline constexpr std::uint16_t kControlRateOverEight5765 = 0x8001;  // line rate / 8, model 5765
inline constexpr std::uint16_t kControlSelection3 = 0x8000;         // selection 3 of the 12A form
inline constexpr std::uint16_t kSetupRateOverEight = 0x12;          // line rate / 8, other models

}  // namespace vantor::registers
