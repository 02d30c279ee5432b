// FmCalArea: the FM amplitude calibration in the board EEPROM, one per board. A header double
// (1 selects the calibrated FM amplitude) and seven rows (frequency bands) of seven doubles:
// the quartic of the amplitude code (x^4 first), then a lower and an upper limit handed to the
// host. Doubles of eight bytes, least significant first. The PM RJ tables of channels 10-15
// share addresses with this area.
#pragma once

#include <cstdint>

#include "calibration/calibration_table.h"
#include "calibration/eeprom_areas.h"

namespace vantor::signal {

struct FmCalArea {
  static constexpr std::uint32_t kHeader = 0x9000;
  static constexpr std::uint32_t kTableBase = 0x9032;  // the 42 bytes after the header are free
  static constexpr std::uint32_t kRowBytes = 0x38;     // seven doubles
  static constexpr std::uint32_t kRows = calibration::kFmBands;
  static constexpr std::uint32_t kColumns = calibration::kFmRowValues;
  static constexpr std::uint32_t kLowerLimitColumn = 5;
  static constexpr std::uint32_t kUpperLimitColumn = 6;
  static constexpr std::uint32_t kLimitsPerRow = 2;

  static constexpr std::uint32_t Row(std::uint32_t row) { return kTableBase + kRowBytes * row; }
  static constexpr std::uint32_t Value(std::uint32_t row, std::uint32_t column) {
    return Row(row) + calibration::kDoubleBytes * column;
  }
};

}  // namespace vantor::signal
