// Pieces the stress generators share: the code words the generators take, and the commit of
// a jitter code table read from the EEPROM (its save is the calibration storage's).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/board_access.h"
#include "board/calibration_storage.h"
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "registers/stress.h"
#include "stress/stress_codes.h"
#include "transport/packets.h"

namespace vantor::stress {

using calibration::kJitterBands;
using calibration::kJitterRowValues;
using calibration::TruncateToCode;
using transport::kRead;
using transport::kWrite;
inline constexpr std::int32_t kOn = 1;  // only exactly 1 switches a generator on

// A calibrated code as the 12-bit generators take it: 0 or less gives 0, above 4095 gives 4095.
inline std::uint16_t LimitedCode(std::int32_t code) {
  return static_cast<std::uint16_t>(std::clamp(code, 0, kMaxStressCode));
}

// --- Jitter code tables
inline constexpr double kRejectedHeader = -1.0;
// Values 5 and 6 of each band go back to the host: two per band.
inline constexpr int kHostValuesColumn = 5;
inline constexpr int kHostValuesPerBand = 2;

inline double DoubleAt(const std::uint8_t* bytes, std::uint32_t index) {
  double value;
  std::memcpy(&value, bytes + model::kDoubleBytes * index, sizeof value);
  return value;
}

// A stored header is taken when 0 < v < 10 (an erased EEPROM's NaN is not); else -1.0.
inline double AcceptedHeader(double stored) {
  constexpr double kAbove = 0.0;
  constexpr double kBelow = 10.0;
  return stored > kAbove && stored < kBelow ? stored : kRejectedHeader;
}

// Commits a table read in full (the callers come here only when every read succeeded): the
// header, the loaded flag, the coefficients of each band read and the host's two values per
// band. Returns the header truncated.
template <std::size_t Rows>
std::int32_t TakeJitterTable(double stored, const double (&rows)[Rows][kJitterRowValues],
                             double (&coefficients)[kJitterBands][kJitterRowValues], double& header,
                             std::uint8_t& loaded, double* bandValues) {
  static_assert(Rows <= kJitterBands);
  header = AcceptedHeader(stored);
  loaded = 1;
  for (std::size_t row = 0; row < Rows; ++row) {
    std::copy_n(rows[row], kJitterRowValues, coefficients[row]);
    bandValues[kHostValuesPerBand * row] = rows[row][kHostValuesColumn];
    bandValues[kHostValuesPerBand * row + 1] = rows[row][kHostValuesColumn + 1];
  }
  return TruncateToCode(header);
}

}  // namespace vantor::stress
