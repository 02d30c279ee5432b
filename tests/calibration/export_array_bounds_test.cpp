// The header's bound on the doubles APIReadCalibrationValues writes holds for every model and
// hardware variant.
#include <algorithm>
#include <vector>

#include "calibration_fixture.h"
#include "model/models.h"
#include "support/board_registers.h"

namespace vantor::calibration {
namespace {

constexpr std::size_t kHeaderBound = 320;  // what include/vantor_api.h promises
constexpr std::size_t kGuard = 64;
constexpr double kUntouched = -12345.0;

class ExportArrayBoundsTest : public CalibrationBoardTest {};

TEST_F(ExportArrayBoundsTest, ReadCalibrationValuesStaysWithinTheStatedBound) {
  std::size_t largest = 0;
  for (const model::ModelInfo& m : model::ModelTable()) {
    for (std::uint16_t variant : {std::uint16_t{0}, registers::kCubicSetsVariant}) {
      SCOPED_TRACE(::testing::Message() << "model " << m.model << " variant " << variant);
      SetUp();
      StartBoard(static_cast<std::uint16_t>(m.model));
      sim->board().SetRegister(0, regs::RegHardwareVariant, variant);
      ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u);
      std::vector<double> out(kHeaderBound + kGuard, kUntouched);
      APIReadCalibrationValues(kBoard, out.data());
      // The erased EEPROM loads as not-a-number: every slot up to the last one changed counts.
      std::size_t count = 0;
      for (std::size_t k = 0; k < out.size(); ++k)
        if (!(out[k] == kUntouched)) count = k + 1;
      EXPECT_LE(count, kHeaderBound);
      largest = std::max(largest, count);
      APIDisconnect(kBoard);
    }
  }
  EXPECT_EQ(largest, kHeaderBound) << "the bound is reached (model 5467)";
}

}  // namespace
}  // namespace vantor::calibration
