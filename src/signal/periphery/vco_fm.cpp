// The VCO and its frequency modulation (FM), with the FM amplitude calibration.
//
// The FM variant is a model 5619 board whose revision check found variant 12 option 1; it
// programs the VCO through its own clock-source mode, keeps the FM switch in another register
// and alone has an FM amplitude. The revision fields are never reset, so the model is tested
// as well: a board object reconnected as another model must not keep the FM paths.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "board/board.h"
#include "board/board_access.h"
#include "board/settle.h"
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"
#include "registers/periphery.h"
#include "registers/session.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using calibration::TruncateToCode;

constexpr double kVcoWordPerUnit = 100000.0;  // VCO word = frequency x 100000
constexpr double kFmWordPerUnit = 1000000.0;  // FM word = frequency x 1000000
constexpr std::uint32_t kVcoSettleMs = 100;   // the VCO settles before its lock is touched
constexpr std::uint16_t kFmClockSourceMode = 1;
constexpr std::uint16_t kClockSourceInternal = 0;
constexpr std::uint16_t kClockAuxControlVco = 8;
constexpr std::uint16_t kRateCodeVco = 1;
constexpr std::uint16_t kHighRateModeBit = 64;
constexpr double kVcoClockSource = 2.0;  // cached clock source of the VCO set-up
constexpr int kVcoChannels = 8;          // the FM variant's eight channels
constexpr std::int32_t kLowestFmCode = 0;
constexpr std::int32_t kHighestFmCode = 4095;
constexpr double kHeaderAbove = 0.0;  // accepted headers: 0 < h < 10
constexpr double kHeaderBelow = 10.0;
constexpr std::int32_t kNoCalibration = -1;
constexpr std::int32_t kCalibratedHeader = 1;

// Clock-output divider of the other boards by the line rate of channel 0 (Gb/s). Columns:
// rates above this bound, divider. The first row that matches counts.
struct ClockOutBand {
  double above;
  double divider;
};
constexpr ClockOutBand kClockOutBands[] = {
    {17.5, 80.0},
    {9.3, 40.0},
    {5.5, 26.666666666666668},
};
constexpr double kLowestBandDivider = 13.333333333333334;
constexpr double kClockOutScale = 1000000000.0 / 2.0;  // m = rate / D x 1e9 / 2

// FM amplitude calibration band by FM frequency: the first band whose upper bound is not
// exceeded; 0 for a frequency below 0 or above the last bound.
constexpr double kFmBandUpper[calibration::kFmBands] = {0.1, 0.2, 0.4, 0.5, 1.0, 5.0, 100.0};

// Neutral row: code = amplitude, limits 0 and 4095.
constexpr double kNeutralFmRow[calibration::kFmRowValues] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4095.0};

std::uint32_t Bits32(double v) { return static_cast<std::uint32_t>(TruncateToCode(v)); }

double ClockOutDivider(double rateGbps) {
  for (const auto& band : kClockOutBands)
    if (rateGbps > band.above) return band.divider;
  return kLowestBandDivider;
}

std::uint32_t FmBand(double frequency) {
  if (!(frequency >= 0.0)) return 0;
  for (std::uint32_t band = 0; band < calibration::kFmBands; ++band)
    if (frequency <= kFmBandUpper[band]) return band;
  return 0;
}

bool IsFmVariant(const Vantor_API& b) {
  return b.boardModel == model::kModel5619 && b.jitVariant == registers::kFmVariantCode &&
         b.jitOption == registers::kFmVariantOption;
}

bool Write(Vantor_API& b, std::uint16_t address, std::uint16_t* cell, std::uint16_t value) {
  *cell = value;
  return b.hwLayer.AccessRegister(transport::kWrite, 0, address, cell);
}

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::SetVCOFrequency(double frequency) {
  Enable_DisableFM(1);
  const std::uint32_t n = Bits32(frequency * kVcoWordPerUnit);
  bool ok = false;
  if (IsFmVariant(*this)) {
    const bool mode = Write(*this, registers::RegClockSourceMode, &regWord, kFmClockSourceMode);
    const bool high = Write(*this, registers::RegVcoFrequencyHigh, &wordMid, HighWord(n));
    // valueWord keeps bits 0-15 for the lock register below.
    const bool low = Write(*this, registers::RegVcoFrequencyLow, &valueWord, LowWord(n));
    SettleBoard(*this, kVcoSettleMs);
    const bool lock = ReadVCOLock() != 0;
    // Half a VCO word, or a set-up the board did not take whole, is no frequency.
    ok = mode && high && low && lock;

    highRateFlag = channelLineRate[0] >= registers::kHighRangeFromGbps ? 1 : 0;
    lastStatus = Write(*this, registers::RegRateMode, &regWord,
                       static_cast<std::uint16_t>(highRateFlag * kHighRateModeBit));
    lastStatus = Write(*this, registers::RegRateCode, &regWord, kRateCodeVco);
    for (int block = 0; block < kVcoChannels; ++block) {
      WriteStatusToEEProm(block, model::kStatusLineRate, channelLineRate[block]);
      WriteStatusToEEProm(block, model::kStatusClockSource, kVcoClockSource);
    }
    for (int c = 0; c < kVcoChannels; ++c) {
      timeStep[c] = platform::kPicosecondsPerUnitIntervalGbps /
                    (platform::kPhaseStepsPerUnitInterval * channelLineRate[c]);
      refClockSelect[c] = static_cast<std::int32_t>(kVcoClockSource);
    }
    return ok ? 1 : 0;
  }

  const double rate = channelLineRate[0];
  const std::uint32_t m = Bits32(rate / ClockOutDivider(rate) * kClockOutScale);
  const std::pair<std::uint16_t, std::uint16_t> writes[] = {
      {registers::RegClockOutSettingB, HighWord(m)},
      {registers::RegClockOutSettingA, LowWord(m)},
      {registers::RegClockSourceSelect, kClockSourceInternal},
      {registers::RegVcoFrequencyHigh, HighWord(n)},
      {registers::RegVcoFrequencyLow, LowWord(n)},
      {registers::RegClockAuxControl, kClockAuxControlVco},
      {registers::RegRateCode, kRateCodeVco},
  };
  // The clock-output and VCO words go in halves: the set-up needs every write.
  ok = true;
  for (const auto& [address, value] : writes) ok = Write(*this, address, &regWord, value) && ok;
  return ok ? 1 : 0;
}

std::int32_t board::Vantor_API::ReadVCOLock() {
  // The board takes whatever the scratch word holds; after the FM variant's VCO set-up that is
  // bits 0-15 of the VCO word.
  return hwLayer.AccessRegister(transport::kWrite, 0, registers::RegVcoLock, &valueWord) ? 1 : 0;
}

std::uint8_t board::Vantor_API::SetVCOFrequencyIn(double value) {
  const std::uint32_t v = Bits32(value);
  const bool high = Write(*this, registers::RegVcoInputHigh, &wordMid, HighWord(v));
  const bool low = Write(*this, registers::RegVcoInputLow, &wordLow, LowWord(v));
  // Half a 32-bit value is no value.
  return (high && low) ? 1 : 0;
}

std::int32_t board::Vantor_API::Enable_DisableFM(int enable) {
  const std::uint16_t address =
      IsFmVariant(*this) ? registers::RegFmEnableAlt : registers::RegFmEnable;
  return Write(*this, address, &regWord, static_cast<std::uint16_t>(enable)) ? 1 : 0;
}

std::int32_t board::Vantor_API::SetFMFrequency(double frequency) {
  const std::int32_t s = TruncateToCode(frequency * kFmWordPerUnit);
  WriteStatusToEEProm(0, model::kStatusFmFrequency, s);
  const auto bits = static_cast<std::uint32_t>(s);
  const bool high = Write(*this, registers::RegFmFrequencyHigh, &wordMid, HighWord(bits));
  const bool low = Write(*this, registers::RegFmFrequencyLow, &wordLow, LowWord(bits));
  // Half a frequency word is no frequency.
  return (high && low) ? 1 : 0;
}

std::int32_t board::Vantor_API::SetFMAmplitude(int amplitude) {
  // Only the FM variant has an FM amplitude; elsewhere nothing is written or cached.
  if (!IsFmVariant(*this)) return 0;
  if (fmCalibrationEnabled == 1 && fmCalibrationValue == kCalibratedHeader) {
    WriteStatusToEEProm(0, model::kStatusFmAmplitude, amplitude);
    double scaled = 0.0;
    Monitor(0, model::kStatusFmFrequency, &scaled);
    const std::uint32_t band = FmBand(scaled / kFmWordPerUnit);
    const std::int32_t code =
        std::clamp(calibration.FMAmplitudeCode(band, amplitude), kLowestFmCode, kHighestFmCode);
    return Write(*this, registers::RegFmAmplitude, &regWord, static_cast<std::uint16_t>(code)) ? 1
                                                                                               : 0;
  }
  Write(*this, registers::RegFmAmplitude, &regWord, static_cast<std::uint16_t>(amplitude));
  WriteStatusToEEProm(0, model::kStatusFmAmplitude, amplitude);
  // An amplitude of 0 is written as 1 the second time.
  const auto second = static_cast<std::uint16_t>(amplitude == 0 ? 1 : amplitude);
  return Write(*this, registers::RegFmAmplitude, &regWord, second) ? 1 : 0;
}

std::int32_t board::Vantor_API::ClockSource_LoadDefaultCalibration() {
  for (auto& row : calibration.fmCoefficients)
    std::copy(std::begin(kNeutralFmRow), std::end(kNeutralFmRow), row);
  return 1;
}

std::int32_t board::Vantor_API::SaveFMCalibrationValues(double header, const double* table) {
  bool ok = WriteEEPROMAddress(model::FmCalArea::kHeader, header) != 0;
  for (std::uint32_t row = 0; row < model::FmCalArea::kRows; ++row)
    for (std::uint32_t column = 0; column < model::FmCalArea::kColumns; ++column) {
      const bool stored = WriteEEPROMAddress(model::FmCalArea::Value(row, column),
                                             table[row * model::FmCalArea::kColumns + column]) != 0;
      ok = ok && stored;
    }
  return ok ? 1 : 0;
}

std::int32_t board::Vantor_API::EnableFMFrequencyCalibration(double* limits) {
  // A block that could not be read keeps its part of the table, and the calibrated amplitude
  // stays off: older reply bytes must not pass for a stored calibration.
  bool complete = hwLayer.ReadBlock(0, model::FmCalArea::kHeader, blockBuffer);
  double header = 0.0;
  std::memcpy(&header, blockBuffer, sizeof header);
  for (std::uint32_t row = 0; row < model::FmCalArea::kRows; ++row) {
    double* coefficients = calibration.fmCoefficients[row];
    if (hwLayer.ReadBlock(0, model::FmCalArea::Row(row), rowBuffer)) {
      std::memcpy(coefficients, rowBuffer, sizeof(double) * model::FmCalArea::kColumns);
    } else {
      complete = false;
    }
    limits[model::FmCalArea::kLimitsPerRow * row] =
        coefficients[model::FmCalArea::kLowerLimitColumn];
    limits[model::FmCalArea::kLimitsPerRow * row + 1] =
        coefficients[model::FmCalArea::kUpperLimitColumn];
  }
  fmCalibrationValue = complete && header > kHeaderAbove && header < kHeaderBelow
                           ? TruncateToCode(header)
                           : kNoCalibration;
  fmCalibrationEnabled = 1;
  return fmCalibrationValue;
}

std::int32_t board::Vantor_API::DisableFMFrequencyCalibration() {
  fmCalibrationEnabled = 0;
  return 1;
}

}  // namespace vantor
