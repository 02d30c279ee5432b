// Output stage (driver, amplitude, error insertion, inner eye level, temperature) and signal
// conditioning (emphasis, skew, enables), with the device registers the loopbacks change behind
// a port.
#pragma once

#include <cstdint>

#include "registers/line_rate.h"  // RegDividerCalRate, the address of RegCmlDriver
#include "registers/periphery.h"  // the supply readings, the addresses of the HV parameters

namespace vantor::registers {

// --- Output stage
inline constexpr std::uint16_t RegTemperature = 0x010;  // block as asked; the board's units
// Block 0, model 536b: the HV parameters sit on the supply-reading addresses.
inline constexpr std::uint16_t RegHvParameterA = RegPowerCurrent;      // 0x036
inline constexpr std::uint16_t RegHvParameterB = RegPowerVoltageRead;  // 0x037
inline constexpr std::uint16_t RegHvAmplitude = 0x038;                 // HV amplitude code
inline constexpr std::uint16_t RegInnerEyeLevel = 0x202;   // PAM4 inner eye level, channel block
inline constexpr std::uint16_t RegErrorInsertion = 0x20B;  // mode or rate, channel block
inline constexpr std::uint16_t RegOutputLevel = 0x20E;     // amplitude code, port block
// CML driver code, port block; the divider-calibration rate on the same address.
inline constexpr std::uint16_t RegCmlDriver = RegDividerCalRate;  // 0x228
inline constexpr std::uint16_t RegOutputLevelAlt = 0x400;  // amplitude code 0-4095, port block

// The equaliser register that holds the output level on the models that set it there.
inline constexpr std::uint16_t kEqualizerOutputLevel = 9;
inline constexpr std::uint16_t kEqualizerOutputLevelMax = 63;  // six bits
inline constexpr std::uint16_t kOutputLevelAltMax = 4095;      // twelve bits

// CML driver codes: 50 for setting 0, then 50 more per setting (200 for setting 3).
inline constexpr std::uint16_t kCmlDriverCodeStep = 50;

// The model-536b HV amplitude: always port 1, with the driver stage's level fixed at 50.
inline constexpr int kHvPort = 1;
inline constexpr std::uint16_t kHvDriverLevel = 50;

// --- Signal conditioning
inline constexpr std::uint16_t RegPreEmphasis = 0x20C;   // 0 to 100
inline constexpr std::uint16_t RegPostEmphasis = 0x20D;  // 0 to 100
inline constexpr std::uint16_t RegTxEnable = 0x21A;      // channel block, 1 or 0
// Channel block, 1 or 0; the error detector reads it (physical channel) before the lock.
inline constexpr std::uint16_t RegRxEnable = 0x21B;
inline constexpr std::uint16_t RegPhaseSkew = 0x405;  // whole ps
inline constexpr int kMaxEmphasis = 100;

// --- Loopbacks: device registers behind a port
inline constexpr int kLoopbackControlPort = 1;
inline constexpr std::uint16_t DevLoopbackControl = 0;            // on port 1
inline constexpr std::uint16_t kLoopbackControlEnable = 1u << 1;  // set: internal loopback on
inline constexpr int kLoopbackLanePort = 0;
inline constexpr std::uint16_t kLoopbackLaneDisable = 1u << 4;  // cleared: lane loops back
inline constexpr std::uint16_t kDeepLoopbackEnable = 1u << 0;   // deep system loopback

}  // namespace vantor::registers
