// The board's register map: every board register address and every number of a device register
// behind a port, each declared once, in one header per subsystem.
//
// Conventions
// - Board registers are 16-bit addresses reached with a block (transport/packets.h); each group
//   states its block rule: block 0, the channel's block (mapped through the model's channel
//   map), the port's block, the caller's block, blocks 0-2, a cage or supply channel.
// - Where the board gives one address a second meaning on another block or model, the second
//   name is an alias of the first (`RegX = RegY;  // 0x0NN`), with a comment saying whose
//   meaning it is, so that each address appears once. Device register numbers (Dev*) count per
//   device: the numbers of one device do not clash with another's or with board addresses.
// - Values and bit fields of a register sit beside it; capture layouts and count scales stay in
//   their subsystem (measurement/capture_layouts.h, measurement/eye/eye_layouts.h), the EEPROM map
//   in model/eeprom_map.h.
// - The Si5346 synthesiser's own registers, streamed through RegClockSynthAddress / Data, are
//   the chip's and not the board's: they stay in clockplan/registers.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "registers/clock_outputs.h"
#include "registers/error_detector.h"
#include "registers/eye.h"
#include "registers/line_rate.h"
#include "registers/output.h"
#include "registers/patterns.h"
#include "registers/periphery.h"
#include "registers/session.h"
#include "registers/stress.h"

namespace vantor::registers {

// The address spaces a number is unique in.
enum class Space : std::uint8_t {
  kBoard,              // board registers
  kClockOutputDevice,  // clock-output device behind a port
  kRetimer,            // retimer behind a port
  kLoopbackDevice,     // the device the loopbacks change
  kPatternMemory,      // PAM4 pattern memory behind a port
};

struct MapEntry {
  std::uint16_t address;
  Space space;
  std::string_view name;
  std::string_view aliasOf;  // empty: the address's first name
};

// Columns: address, space, name, the name it is an alias of. One line per constant above.
inline constexpr MapEntry kRegisterMap[] = {
    // session.h
    {RegFirmwareRevision, Space::kBoard, "RegFirmwareRevision", {}},
    {RegBoardId, Space::kBoard, "RegBoardId", {}},
    {RegSerialWord0, Space::kBoard, "RegSerialWord0", {}},
    {RegSerialWord1, Space::kBoard, "RegSerialWord1", {}},
    {RegSerialWord2, Space::kBoard, "RegSerialWord2", {}},
    {RegSerialWord3, Space::kBoard, "RegSerialWord3", {}},
    {RegSerialCheck, Space::kBoard, "RegSerialCheck", {}},
    {RegHardwareVariant, Space::kBoard, "RegHardwareVariant", {}},
    {RegRevisionId0, Space::kBoard, "RegRevisionId0", {}},
    {RegRevisionId1, Space::kBoard, "RegRevisionId1", {}},
    {RegRevisionId2, Space::kBoard, "RegRevisionId2", {}},
    {RegOptionCode, Space::kBoard, "RegOptionCode", {}},
    {RegRevisionId3, Space::kBoard, "RegRevisionId3", {}},
    {RegRevisionBits, Space::kBoard, "RegRevisionBits", {}},
    {RegEepromAddress, Space::kBoard, "RegEepromAddress", {}},
    {RegEepromData, Space::kBoard, "RegEepromData", {}},
    {RegDeviceAddress, Space::kBoard, "RegDeviceAddress", {}},
    {RegDeviceData, Space::kBoard, "RegDeviceData", {}},
    {RegDaughterBoardFlag, Space::kBoard, "RegDaughterBoardFlag", {}},
    // line_rate.h
    {RegBoardControl, Space::kBoard, "RegBoardControl", {}},
    {RegClockSourceSelect, Space::kBoard, "RegClockSourceSelect", {}},
    {RegClockOutSelect, Space::kBoard, "RegClockOutSelect", {}},
    {RegClockSourceMode, Space::kBoard, "RegClockSourceMode", {}},
    {RegClockSynthAddress, Space::kBoard, "RegClockSynthAddress", {}},
    {RegClockSynthData, Space::kBoard, "RegClockSynthData", {}},
    {RegRateMode, Space::kBoard, "RegRateMode", {}},
    {RegRateCode, Space::kBoard, "RegRateCode", {}},
    {RegSavedRateLow, Space::kBoard, "RegSavedRateLow", {}},
    {RegSavedRateHigh, Space::kBoard, "RegSavedRateHigh", {}},
    {RegDividerCalRate, Space::kBoard, "RegDividerCalRate", {}},
    {RegDividerCalResult, Space::kBoard, "RegDividerCalResult", {}},
    {RegRateApplyHold, Space::kBoard, "RegRateApplyHold", "RegDividerCalRate"},
    {RegRateAux1, Space::kBoard, "RegRateAux1", {}},
    {RegRateAux2, Space::kBoard, "RegRateAux2", {}},
    {RegRateApply, Space::kBoard, "RegRateApply", {}},
    {RegDfeEnable, Space::kBoard, "RegDfeEnable", {}},
    {RegDfeValue, Space::kBoard, "RegDfeValue", {}},
    {RegEqualizerAddress, Space::kBoard, "RegEqualizerAddress", {}},
    {RegEqualizerData, Space::kBoard, "RegEqualizerData", {}},
    // clock_outputs.h
    {RegClockOutSettingA, Space::kBoard, "RegClockOutSettingA", {}},
    {RegClockOutSettingB, Space::kBoard, "RegClockOutSettingB", {}},
    {RegClockOutRate, Space::kBoard, "RegClockOutRate", {}},
    {DevClockOutControl, Space::kClockOutputDevice, "DevClockOutControl", {}},
    {DevClockOutSetup, Space::kClockOutputDevice, "DevClockOutSetup", {}},
    // output.h
    {RegTemperature, Space::kBoard, "RegTemperature", {}},
    {RegHvParameterA, Space::kBoard, "RegHvParameterA", "RegPowerCurrent"},
    {RegHvParameterB, Space::kBoard, "RegHvParameterB", "RegPowerVoltageRead"},
    {RegHvAmplitude, Space::kBoard, "RegHvAmplitude", {}},
    {RegInnerEyeLevel, Space::kBoard, "RegInnerEyeLevel", {}},
    {RegErrorInsertion, Space::kBoard, "RegErrorInsertion", {}},
    {RegOutputLevel, Space::kBoard, "RegOutputLevel", {}},
    {RegCmlDriver, Space::kBoard, "RegCmlDriver", "RegDividerCalRate"},
    {RegOutputLevelAlt, Space::kBoard, "RegOutputLevelAlt", {}},
    {RegPreEmphasis, Space::kBoard, "RegPreEmphasis", {}},
    {RegPostEmphasis, Space::kBoard, "RegPostEmphasis", {}},
    {RegTxEnable, Space::kBoard, "RegTxEnable", {}},
    {RegRxEnable, Space::kBoard, "RegRxEnable", {}},
    {RegPhaseSkew, Space::kBoard, "RegPhaseSkew", {}},
    {DevLoopbackControl, Space::kLoopbackDevice, "DevLoopbackControl", {}},
    // patterns.h
    {RegPrbsPattern, Space::kBoard, "RegPrbsPattern", {}},
    {RegPrbsOptionA, Space::kBoard, "RegPrbsOptionA", {}},
    {RegUserPattern0, Space::kBoard, "RegUserPattern0", {}},
    {RegUserPattern1, Space::kBoard, "RegUserPattern1", {}},
    {RegUserPattern2, Space::kBoard, "RegUserPattern2", {}},
    {RegPrbsPolarity, Space::kBoard, "RegPrbsPolarity", {}},
    {RegPrbsOptionB, Space::kBoard, "RegPrbsOptionB", {}},
    {RegTxReset, Space::kBoard, "RegTxReset", "RegEqualizerData"},
    {DevPatternSetup, Space::kPatternMemory, "DevPatternSetup", {}},
    // periphery.h
    {RegVcoFrequencyLow, Space::kBoard, "RegVcoFrequencyLow", {}},
    {RegVcoFrequencyHigh, Space::kBoard, "RegVcoFrequencyHigh", {}},
    {RegVcoInputHigh, Space::kBoard, "RegVcoInputHigh", {}},
    {RegVcoInputLow, Space::kBoard, "RegVcoInputLow", {}},
    {RegClockAuxControl, Space::kBoard, "RegClockAuxControl", {}},
    {RegFmEnable, Space::kBoard, "RegFmEnable", {}},
    {RegFmFrequencyHigh, Space::kBoard, "RegFmFrequencyHigh", {}},
    {RegFmFrequencyLow, Space::kBoard, "RegFmFrequencyLow", {}},
    {RegFmEnableAlt, Space::kBoard, "RegFmEnableAlt", {}},
    {RegFmAmplitude, Space::kBoard, "RegFmAmplitude", {}},
    {RegVcoLock, Space::kBoard, "RegVcoLock", {}},
    {DevTuningMode, Space::kRetimer, "DevTuningMode", {}},
    {DevCtleCommand, Space::kRetimer, "DevCtleCommand", {}},
    {RegPatternLength, Space::kBoard, "RegPatternLength", {}},
    {RegPatternData0, Space::kBoard, "RegPatternData0", {}},
    {RegClockOutputDivider, Space::kBoard, "RegClockOutputDivider", {}},
    {RegQsfpI2cAddress, Space::kBoard, "RegQsfpI2cAddress", {}},
    {RegQsfpI2cData, Space::kBoard, "RegQsfpI2cData", {}},
    {RegQsfp3v3Current, Space::kBoard, "RegQsfp3v3Current", "RegVcoFrequencyLow"},
    {RegQsfpTxCurrent, Space::kBoard, "RegQsfpTxCurrent", "RegVcoFrequencyHigh"},
    {RegQsfpRxCurrent, Space::kBoard, "RegQsfpRxCurrent", "RegRevisionId3"},
    {RegQsfpVcc, Space::kBoard, "RegQsfpVcc", "RegVcoInputHigh"},
    {RegQsfpVccTx, Space::kBoard, "RegQsfpVccTx", "RegVcoInputLow"},
    {RegQsfpVccRx, Space::kBoard, "RegQsfpVccRx", {}},
    {RegQsfpModPrs, Space::kBoard, "RegQsfpModPrs", {}},
    {RegQsfpReset, Space::kBoard, "RegQsfpReset", {}},
    {RegQsfpModSel, Space::kBoard, "RegQsfpModSel", {}},
    {RegQsfpIntL, Space::kBoard, "RegQsfpIntL", {}},
    {RegQsfpLpMode, Space::kBoard, "RegQsfpLpMode", {}},
    {RegQsfpPower, Space::kBoard, "RegQsfpPower", {}},
    {RegXfpI2cAddress, Space::kBoard, "RegXfpI2cAddress", {}},
    {RegXfpI2cData, Space::kBoard, "RegXfpI2cData", {}},
    {RegXfpInterrupt, Space::kBoard, "RegXfpInterrupt", {}},
    {RegXfpRxLos, Space::kBoard, "RegXfpRxLos", {}},
    {RegXfpTxFault, Space::kBoard, "RegXfpTxFault", {}},
    {RegXfpPresent, Space::kBoard, "RegXfpPresent", {}},
    {RegXfpTxDisable, Space::kBoard, "RegXfpTxDisable", {}},
    {RegXfpModuleSelect, Space::kBoard, "RegXfpModuleSelect", {}},
    {RegXfpPowerDown, Space::kBoard, "RegXfpPowerDown", {}},
    {RegXfpSense18, Space::kBoard, "RegXfpSense18", {}},
    {RegXfpSense50, Space::kBoard, "RegXfpSense50", {}},
    {RegQsfpI2cExternal, Space::kBoard, "RegQsfpI2cExternal", "RegXfpRxLos"},
    {RegPowerEnable, Space::kBoard, "RegPowerEnable", {}},
    {RegPowerVoltage, Space::kBoard, "RegPowerVoltage", {}},
    {RegPowerCurrent, Space::kBoard, "RegPowerCurrent", {}},
    {RegPowerVoltageRead, Space::kBoard, "RegPowerVoltageRead", {}},
    {RegNoiseAmplitude, Space::kBoard, "RegNoiseAmplitude", "RegRevisionBits"},
    {RegNoiseFrequencyHigh, Space::kBoard, "RegNoiseFrequencyHigh", {}},
    {RegNoiseFrequencyLow, Space::kBoard, "RegNoiseFrequencyLow", {}},
    {RegNoiseFilterCap, Space::kBoard, "RegNoiseFilterCap", "RegXfpI2cAddress"},
    {RegPowerEnabled, Space::kBoard, "RegPowerEnabled", "RegXfpInterrupt"},
    {RegCdrBandwidth, Space::kBoard, "RegCdrBandwidth", {}},
    // error_detector.h
    {RegPatternLock, Space::kBoard, "RegPatternLock", {}},
    {RegBerCounterLow, Space::kBoard, "RegBerCounterLow", {}},
    {RegBerCounterHigh, Space::kBoard, "RegBerCounterHigh", {}},
    {RegBerControl, Space::kBoard, "RegBerControl", {}},
    {RegBerCountA0, Space::kBoard, "RegBerCountA0", {}},
    {RegBerCountA1, Space::kBoard, "RegBerCountA1", {}},
    {RegBerCountA2, Space::kBoard, "RegBerCountA2", {}},
    {RegBerCountB0, Space::kBoard, "RegBerCountB0", {}},
    {RegBerCountB1, Space::kBoard, "RegBerCountB1", {}},
    {RegSamplePhase, Space::kBoard, "RegSamplePhase", {}},
    {RegVerticalOffset, Space::kBoard, "RegVerticalOffset", {}},
    {RegPam4Snr, Space::kBoard, "RegPam4Snr", {}},
    // eye.h
    {RegFastEye, Space::kBoard, "RegFastEye", {}},
    // stress.h
    {RegJitterHwMarker, Space::kBoard, "RegJitterHwMarker", {}},
    {RegStressEnable, Space::kBoard, "RegStressEnable", {}},
    {RegPmFrequencyHigh, Space::kBoard, "RegPmFrequencyHigh", {}},
    {RegPmFrequencyLow, Space::kBoard, "RegPmFrequencyLow", {}},
    {RegPmSjAmplitude, Space::kBoard, "RegPmSjAmplitude", {}},
    {RegPmRjEnable, Space::kBoard, "RegPmRjEnable", {}},
    {RegPmRjAmplitude, Space::kBoard, "RegPmRjAmplitude", {}},
    {RegAmEnable, Space::kBoard, "RegAmEnable", {}},
    {RegAmRjAmplitude, Space::kBoard, "RegAmRjAmplitude", {}},
    {RegBujEnable, Space::kBoard, "RegBujEnable", {}},
    {RegBujFrequency, Space::kBoard, "RegBujFrequency", {}},
    {RegBujAmplitude, Space::kBoard, "RegBujAmplitude", {}},
    {RegDynStressIndex, Space::kBoard, "RegDynStressIndex", {}},
    {RegDynStressValue, Space::kBoard, "RegDynStressValue", {}},
    {RegDynStressParamA, Space::kBoard, "RegDynStressParamA", {}},
    {RegDynStressParamC, Space::kBoard, "RegDynStressParamC", {}},
};

namespace detail {

// Two names on one address in one space: only where one is an alias.
constexpr bool NoAddressNamedTwice() {
  for (std::size_t i = 0; i < std::size(kRegisterMap); ++i)
    for (std::size_t j = i + 1; j < std::size(kRegisterMap); ++j) {
      const MapEntry& a = kRegisterMap[i];
      const MapEntry& b = kRegisterMap[j];
      if (a.name == b.name) return false;
      if (a.space == b.space && a.address == b.address && a.aliasOf.empty() && b.aliasOf.empty())
        return false;
    }
  return true;
}

// Every alias stands on a first name of the same address and space.
constexpr bool AliasesStandOnFirstNames() {
  for (const MapEntry& alias : kRegisterMap) {
    if (alias.aliasOf.empty()) continue;
    bool found = false;
    for (const MapEntry& first : kRegisterMap)
      found = found || (first.name == alias.aliasOf && first.aliasOf.empty() &&
                        first.space == alias.space && first.address == alias.address);
    if (!found) return false;
  }
  return true;
}

// The pattern memory's lane registers are distinct from each other and from its setup register.
constexpr bool LaneRegistersDistinct() {
  for (int r = 0; r < kLaneRegisterCount; ++r)
    for (int lane = 0; lane < kPatternLanes; ++lane) {
      const std::uint16_t address = kPatternLaneRegisters[r][lane];
      if (address == DevPatternSetup) return false;
      for (int r2 = 0; r2 < kLaneRegisterCount; ++r2)
        for (int lane2 = 0; lane2 < kPatternLanes; ++lane2)
          if ((r2 != r || lane2 != lane) && kPatternLaneRegisters[r2][lane2] == address)
            return false;
    }
  return true;
}

}  // namespace detail

static_assert(detail::NoAddressNamedTwice(), "an address has two first names");
static_assert(detail::AliasesStandOnFirstNames(), "an alias does not stand on a first name");
static_assert(detail::LaneRegistersDistinct(), "two pattern-memory lane registers share a number");

}  // namespace vantor::registers
