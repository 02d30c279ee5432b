// Board registers of the divider-calibrated line rates: the board's divider answer for a rate
// and the rate-update handshake of a port. Block = the port.
#pragma once

#include <cstdint>

namespace vantor::signal {

// --- Divider calibration: write a rate in Mb/s, read the divider the board holds for it
inline constexpr std::uint16_t RegDividerCalRate = 0x228;    // low 16 bits of rate x 1000
inline constexpr std::uint16_t RegDividerCalResult = 0x22B;  // divider word for that rate

// --- Rate update of a port: hold, rewrite the rate words, apply, release
inline constexpr std::uint16_t RegRateApplyHold = RegDividerCalRate;  // 1 to hold, 0 to release
inline constexpr std::uint16_t RegRateAux1 = 0x229;                   // rate setting word
inline constexpr std::uint16_t RegRateAux2 = 0x22A;                   // rate setting word
inline constexpr std::uint16_t RegRateApply = 0x22C;                  // written 1 to apply

// Largest divider a port's rate register takes from the calibration.
inline constexpr std::int32_t kMaxCalibratedDivider = 165;

}  // namespace vantor::signal
