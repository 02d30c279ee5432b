// The output-stage and conditioning tests drive a board of the board table against a simulated
// board, with the helpers of the stress tests (register accesses without the EEPROM byte
// traffic, the settings cache as the EEPROM holds it), and plant calibration whose codes are
// easy to tell apart: the lower-rate evaluator gives 1 x mV, the higher-rate one 2 x mV, and
// the per-driver set k gives (k + 1) x mV.
#pragma once

#include "calibration/output_level_forms.h"
#include "registers/session.h"
#include "stress/stress_fixture.h"
#include "support/board_registers.h"

namespace vantor::outputtest {

using stresstest::DeviceAccesses;
using stresstest::kNaN;
using stresstest::Read;
using stresstest::Write;
using testsupport::RegisterAccess;

class OutputTest : public stresstest::StressTest {
 protected:
  void PlantLevelCalibration() {
    const board::Vantor_API& b = Board();
    calibration::CalibrationTable& t = Table();
    const int linear = calibration::UsesQuadraticOutputRows(b.boardModel, b.revision12Brv2)
                           ? calibration::kRowQuadraticLinearTerm
                           : calibration::kRowQuarticLinearTerm;
    for (int r = 0; r < calibration::kTableChannels; ++r) {
      std::fill(std::begin(t.outputLevelRows[r]), std::end(t.outputLevelRows[r]), 0.0);
      std::fill(std::begin(t.outputLevelRowsHigh[r]), std::end(t.outputLevelRowsHigh[r]), 0.0);
      t.outputLevelRows[r][linear] = 1.0;
      t.outputLevelRowsHigh[r][linear] = 2.0;
      double* sets = t.outputLevelRowsByRange[r];
      std::fill(sets, sets + calibration::kOutputLevelRangeValues, 0.0);
      for (int k = 0; k < calibration::kOutputLevelSets; ++k) {
        if (calibration::UsesCubicOutputLevelSets(b.boardModel,
                                                  Sim().Register(0, regs::RegHardwareVariant)))
          sets[calibration::kCubicSetStride * k + calibration::kCubicSetLinearTerm] = k + 1.0;
        else
          sets[calibration::kQuadraticSetStride * k + calibration::kQuadraticSetLinearTerm] =
              k + 1.0;
      }
    }
  }
};

}  // namespace vantor::outputtest
