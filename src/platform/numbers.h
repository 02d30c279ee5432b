// Numbers that several layers share, named once.
#pragma once

namespace vantor::platform {

// A unit interval in ps is 1000 / line rate in Gb/s.
inline constexpr double kPicosecondsPerUnitIntervalGbps = 1000.0;

// Rate registers hold Mb/s: a line rate in Gb/s times 1000.
inline constexpr double kMegabitsPerGigabit = 1000.0;

// Sampling-phase steps per unit interval of the NRZ error detectors (timeStep = unit interval /
// 129); the divider-calibrated and PAM4 boards step differently.
inline constexpr double kPhaseStepsPerUnitInterval = 129.0;

// The doubles just outside the int32 range: a value strictly between them truncates toward
// zero to an int32 (everything above kInt32BelowMin truncates to -2^31 or more).
inline constexpr double kInt32AboveMax = 2147483648.0;   // 2^31
inline constexpr double kInt32BelowMin = -2147483649.0;  // -2^31 - 1

}  // namespace vantor::platform
