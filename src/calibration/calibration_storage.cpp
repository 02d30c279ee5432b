// PLACEHOLDER: replaced by the calibration storage.
#include "board/vantor_api.h"

namespace vantor::board {

std::uint32_t Vantor_API::LoadDefaultCalibration() { return 1; }
std::uint32_t Vantor_API::SaveSJCalibrationValues(std::uint32_t, double, const double*) { return 1; }
std::uint32_t Vantor_API::SavePMRJCalibrationValues(std::uint32_t, double, const double*) { return 1; }
std::int32_t Vantor_API::SaveCalibrationValues(std::uint32_t, std::uint32_t, const double*) { return 0; }
std::uint32_t Vantor_API::ReadCalibrationValues(double*) { return 1; }
std::uint32_t Vantor_API::LoadCalibrationValue() { return 1; }

}  // namespace vantor::board
