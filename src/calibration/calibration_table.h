// PLACEHOLDER: replaced by the calibration table.
#pragma once

namespace vantor::calibration {

class CalibrationTable {
 public:
  void LoadDefaults() {}
};

}  // namespace vantor::calibration
