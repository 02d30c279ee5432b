// Exports of the planned and divider-calibrated line rates and of the divider calibration
// values. Each checks the host's input, selects its board and calls one method.
#include "api/board_table.h"
#include "board/board.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

namespace {

// Ports are register blocks: 0 to 15.
constexpr std::uint32_t kPortLimit = 16;

std::int32_t ReadDividerCalibration(std::uint8_t board, std::uint16_t port, double rateGbps) {
  if (port >= kPortLimit) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.ReadAvagoDividerCalibration(port, rateGbps); });
}

}  // namespace

extern "C" {

// --- Planned line rates

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationPPM(uint8_t board, double rateGbps,
                                                              int64_t offsetHz) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.LineRateConfigurationPPM(rateGbps, offsetHz); });
}

VANTOR_EXPORT bool VANTOR_CALL APILineRateConfiguration_5528(uint8_t board, double rateGbps) {
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.LineRateConfiguration_5528(rateGbps); });
}

// --- Line rates with divider calibration

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert6B(uint8_t board, double rateGbps,
                                                                 int32_t source) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.LineRateConfigurationBert6B(rateGbps, source); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIVRQLineRateConfigurationBert6B(uint8_t board, double rateGbps,
                                                                    int32_t source, double* finA,
                                                                    double* foutA, double* finB,
                                                                    double* foutB) {
  if (finA == nullptr || foutA == nullptr || finB == nullptr || foutB == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.VRQLineRateConfigurationBert6B(rateGbps, source, finA, foutA, finB, foutB);
  });
}

// --- Line rate of model 5412 variant B rev 2

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert12Brv2(uint8_t board, int32_t group,
                                                                     double rateA, double rateB,
                                                                     int32_t source,
                                                                     uint32_t index) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.LineRateConfigurationBert12Brv2(group, rateA, rateB, source, index);
  });
}

// --- Divider calibration values

VANTOR_EXPORT int32_t VANTOR_CALL APIReadAvagoDividerCalibration(uint8_t board, uint16_t port,
                                                                 double rateGbps) {
  return ReadDividerCalibration(board, port, rateGbps);
}

// The same operation under its older name.
VANTOR_EXPORT int32_t VANTOR_CALL APIReadAvogoDividerCalibration(uint8_t board, uint16_t port,
                                                                 double rateGbps) {
  return ReadDividerCalibration(board, port, rateGbps);
}

VANTOR_EXPORT int32_t VANTOR_CALL APISaveAvagoCalibrationSpecificRates(uint8_t board, uint16_t port,
                                                                       double rateGbps,
                                                                       int32_t value) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.SaveAvagoCalibrationSpecificRates(port, rateGbps, value);
  });
}

}  // extern "C"
