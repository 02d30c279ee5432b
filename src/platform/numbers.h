// Numbers that several layers share, named once.
#pragma once

namespace vantor::platform {

// A unit interval in ps is 1000 / line rate in Gb/s.
inline constexpr double kPicosecondsPerUnitIntervalGbps = 1000.0;

// The doubles just outside the int32 range: a value strictly between them truncates toward
// zero to an int32 (everything above kInt32BelowMin truncates to -2^31 or more).
inline constexpr double kInt32AboveMax = 2147483648.0;   // 2^31
inline constexpr double kInt32BelowMin = -2147483649.0;  // -2^31 - 1

}  // namespace vantor::platform
