// Exports of the calibration subsystem: the built-in defaults and the calibration kept in the
// board EEPROM. Each selects its board and calls one method.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Calibration table and built-in defaults

VANTOR_EXPORT uint32_t VANTOR_CALL APILoadDefaultCalibration(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.LoadDefaultCalibration(); });
}

// --- Calibration storage in the EEPROM

VANTOR_EXPORT bool VANTOR_CALL APISaveSJCalibrationValues(uint8_t board, uint32_t channel,
                                                          double header, const double* table) {
  if (table == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.SaveSJCalibrationValues(channel, header, table) != 0;
  });
}

VANTOR_EXPORT bool VANTOR_CALL APISavePMRJCalibrationValues(uint8_t board, uint32_t channel,
                                                            double header, const double* table) {
  if (table == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.SavePMRJCalibrationValues(channel, header, table) != 0;
  });
}

VANTOR_EXPORT bool VANTOR_CALL APISaveCalibrationValues(uint8_t board, uint32_t channel,
                                                        uint32_t kind, const double* values) {
  if (values == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.SaveCalibrationValues(channel, kind, values) != 0;
  });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIReadCalibrationValues(uint8_t board, double* out) {
  if (out == nullptr) return 0;
  return Forward(board, 0u, [&](Vantor_API& b) { return b.ReadCalibrationValues(out); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APILoadCalibrationValue(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.LoadCalibrationValue(); });
}

}  // extern "C"
