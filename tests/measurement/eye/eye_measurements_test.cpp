// Eye measurements: the edges of a captured eye against the planted opening, the searches on
// planted grids, the board's fast eye, and the mask test over the captured boundary.
#include <functional>

#include "analysis/eye_mask.h"
#include "eye_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

constexpr double kThreshold = 1e-3;

// Where a monotonic ratio between lo and hi crosses `level` (bisection).
double Crossing(const std::function<double(double)>& ber, double lo, double hi, double level) {
  const bool fallingFromLo = ber(lo) > level;
  for (int k = 0; k < 100; ++k) {
    const double mid = (lo + hi) / 2;
    if ((ber(mid) > level) == fallingFromLo)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

class EyeMeasurementsTest : public EyeTest {
 protected:
  struct Edges {
    double left = 0, right = 0, low = 0, high = 0;
  };
  // Captures the eye of channel 0 on a modelled board of `model` and measures it at kThreshold.
  Edges CaptureAndMeasure(std::uint16_t model) {
    StartModelled(model);
    EyeArrays a;
    APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());
    Edges e;
    EXPECT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, &e.left, &e.right, &e.low, &e.high), 1);
    return e;
  }
  // The planted horizontal edges of block 0 at kThreshold (ps).
  std::pair<double, double> PlantedWidth() {
    const double ui = Model().UnitIntervalPs(0);
    auto horizontal = [&](double x) { return Model().HorizontalBer(0, x); };
    return {Crossing(horizontal, 0, ui / 2, kThreshold),
            Crossing(horizontal, ui / 2, ui, kThreshold)};
  }
};

TEST_F(EyeMeasurementsTest, NrzEdgesLandWithinAStepOfThePlantedOpening) {
  const Edges e = CaptureAndMeasure(model::kModel5283);
  const auto [left, right] = PlantedWidth();
  auto vertical = [&](double code) { return Model().VerticalBer(0, code); };
  const double step = Board().timeStep[0];
  const double mvPerCode = Board().calibration.eyeVerticalScale;
  EXPECT_NEAR(e.left, left, step);
  EXPECT_NEAR(e.right, right, step);
  EXPECT_NEAR(e.low, Crossing(vertical, 0, 128, kThreshold) * mvPerCode, mvPerCode);
  EXPECT_NEAR(e.high, Crossing(vertical, 128, 255, kThreshold) * mvPerCode, mvPerCode);
}

TEST_F(EyeMeasurementsTest, Pam4EdgesFromTheCapturedGrid) {
  const Edges e = CaptureAndMeasure(model::kModel5846);
  // Grid column c lies at 63 - c phase steps; the edges come out as (64 - c) / 65 of a unit
  // interval, so they sit within two steps of the planted ones.
  const auto [left, right] = PlantedWidth();
  const double step = Board().timeStep[0];
  EXPECT_NEAR(e.left, left, 2 * step);
  EXPECT_NEAR(e.right, right, 2 * step);
  // The boundary at ten times the ratio: the lowest and the highest PAM4 eye.
  const double scale =
      Board().calibration.MillivoltsPerStep(model::kModel5846, 0, 0.0, kPam4RateGbps);
  const auto& levels = Model().Block(0).pam4LevelCodes;
  auto vertical = [&](double code) { return Model().VerticalBer(0, code); };
  const double lowCode =
      Crossing(vertical, levels[0], (levels[0] + levels[1]) / 2, 10 * kThreshold);
  const double highCode =
      Crossing(vertical, (levels[2] + levels[3]) / 2, levels[3], 10 * kThreshold);
  EXPECT_NEAR(e.low / scale, lowCode, 2.0);
  EXPECT_NEAR(e.high / scale, highCode, 2.0);
}

TEST_F(EyeMeasurementsTest, Pam4EdgesOfAGoneBoardAreNoSuccess) {
  // The PAM4 height scale comes with the cached output level, the only board access of the
  // measurement: once the board is gone the kept eye gives no edges.
  CaptureAndMeasure(model::kModel5882);
  sim->Stop();
  double v[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, &v[0], &v[1], &v[2], &v[3]), 0);
  for (double d : v) EXPECT_EQ(d, kUntouched);
}

TEST_F(EyeMeasurementsTest, SearchesOnPlantedGrids) {
  const double rate = 10.0;  // Gb/s: one unit interval is 100 ps
  const struct Case {
    const char* name;
    std::uint16_t model;
    double fill;
    double left, right, low, high;
  } cases[] = {
      // NRZ: 0.0 is below the threshold, so every column is open; no row ends the scan.
      {"NRZ all 0.0", model::kModel5283, 0.0, 1 * 100.0 / 129, 128 * 100.0 / 129, 0.0, 256 * 1.5},
      // No column open: both searches give column 64; row 129 is the first above the ratio.
      {"NRZ all 1.0", model::kModel5283, 1.0, 64 * 100.0 / 129, 64 * 100.0 / 129, 0.0, 128 * 1.5},
      // PAM4: 0.0 is no opening: both searches give column 32; no boundary row: no height.
      {"PAM4 all 0.0", model::kModel5846, 0.0, 32 * 100.0 / 65, 32 * 100.0 / 65, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    Board().channelLineRate[0] = rate;
    std::fill_n(&Board().eyeGrid[0][0][0], kNrzEntries, c.fill);
    Board().eyeValid[0] = 1;
    double left = 0, right = 0, low = 0, high = 0;
    ASSERT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, &left, &right, &low, &high), 1);
    EXPECT_NEAR(left, c.left, 1e-9);
    EXPECT_NEAR(right, c.right, 1e-9);
    EXPECT_NEAR(low, c.low, 1e-9);
    EXPECT_NEAR(high, c.high, 1e-9);
  }
}

TEST_F(EyeMeasurementsTest, NoEyeGivesMinusOneEverywhere) {
  StartModelled(model::kModel5283);
  double v[4] = {0, 0, 0, 0};
  EXPECT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, &v[0], &v[1], &v[2], &v[3]), 0);
  for (double d : v) EXPECT_EQ(d, -1.0);
  // Connect clears the flag of a captured eye.
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());
  ASSERT_EQ(Board().eyeValid[0], 1);
  ASSERT_TRUE(ConnectBoard());
  EXPECT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, &v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(APIGetEyeMeasurements(kBoard, 0, kThreshold, nullptr, &v[1], &v[2], &v[3]), 0);
  // A channel the board does not have is refused with the outputs left as they were.
  for (int channel : {-1, 16, 65538}) {
    SCOPED_TRACE(channel);
    std::fill(std::begin(v), std::end(v), kUntouched);
    EXPECT_EQ(APIGetEyeMeasurements(kBoard, channel, kThreshold, &v[0], &v[1], &v[2], &v[3]), 0);
    for (double d : v) EXPECT_EQ(d, kUntouched);
  }
}

// ---------------------------------------------------------------------------------------------
// Fast eye

TEST_F(EyeMeasurementsTest, FastEyeIsTheModelsOpeningInTheBoardsSteps) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    double stepsPerUi;
    double heightFactor;  // of the model's mV per step
  } cases[] = {
      {"NRZ", model::kModel5283, 129.0, 1.0},
      {"PAM4 5846", model::kModel5846, 65.0, 1.0},
      {"PAM4 5882: half height scale", model::kModel5882, 65.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    Board().calibration.mvPerStep[0] = 2.5;  // model 5882's scale is the stored one
    const std::uint16_t value = Model().FastEyeValue(0);
    ASSERT_NE(value, 0);
    const bool pam4 = model::IsPam4Model(c.model);
    const double mvPerStep =
        pam4 ? Board().calibration.MillivoltsPerStep(c.model, 0, 0.0, Board().channelLineRate[0])
             : Board().calibration.eyeVerticalScale;
    const double rate = Board().channelLineRate[0] / 1000.0;
    double width = 0, height = 0;
    ASSERT_EQ(APIFastDiamond(kBoard, 0, &width, &height), 1);
    EXPECT_DOUBLE_EQ(width, (value & 0xFF) / c.stepsPerUi / rate);
    EXPECT_DOUBLE_EQ(height, (value >> 8) * mvPerStep * c.heightFactor);
    EXPECT_EQ(apiSignalPresent_noLOS(kBoard, 0), static_cast<int>(height));
    // The width is the planted opening at 1e-3, to a step.
    const double ui = Model().UnitIntervalPs(0);
    auto horizontal = [&](double x) { return Model().EyeBer(0, x, 128); };
    const double planted = Crossing(horizontal, ui / 2, ui, boardsim::kFastEyeBer) -
                           Crossing(horizontal, 0, ui / 2, boardsim::kFastEyeBer);
    EXPECT_NEAR(width, planted, 1000.0 / c.stepsPerUi / Board().channelLineRate[0]);
  }
}

TEST_F(EyeMeasurementsTest, FastEyeOfAGoneBoardLeavesItsOutputs) {
  StartModelled(model::kModel5984);
  Board().channel1OnPort0 = 1;
  double width = kUntouched, height = kUntouched;
  ASSERT_EQ(APIFastDiamond(kBoard, 1, &width, &height), 1);
  EXPECT_EQ(
      AccessesTo(sim->board(), regs::RegFastEye),
      (std::vector<RegisterAccess>{Wrote(0, regs::RegFastEye, 0), Read(0, regs::RegFastEye)}));
  Forget();
  for (int channel : {-1, 16, 65538}) {
    EXPECT_EQ(APIFastDiamond(kBoard, channel, &width, &height), 0);
    EXPECT_EQ(apiSignalPresent_noLOS(kBoard, channel), 0);
  }
  EXPECT_EQ(APIFastDiamond(kBoard, 0, nullptr, &height), 0);
  EXPECT_EQ(Requests(), 0u);
  sim->Stop();
  width = height = kUntouched;
  EXPECT_EQ(APIFastDiamond(kBoard, 0, &width, &height), 0);
  EXPECT_EQ(width, kUntouched);
  EXPECT_EQ(height, kUntouched);
  EXPECT_EQ(apiSignalPresent_noLOS(kBoard, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Mask test

TEST_F(EyeMeasurementsTest, MaskInsideTheOpeningGetsNoHitsAndOuterLimitsCountTheBoundary) {
  StartModelled(model::kModel5283);
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());
  const double ui = Model().UnitIntervalPs(0);
  const double mid = ui / 2, middleMv = 128 * Board().calibration.eyeVerticalScale;
  // A diamond-and-box mask well inside the opening at 1e-3.
  EXPECT_EQ(APICalculateMaskMeasurements(kBoard, 0, mid - 20, mid - 10, mid + 10, mid + 20,
                                         mid - 15, mid + 15, middleMv, middleMv - 60, middleMv + 60,
                                         -1000, 1000, middleMv - 30, middleMv + 30),
            0);
  // An upper outer limit through the middle counts every boundary point above it.
  const auto grid = PredictedGrid(0);
  int above = 0;
  for (int i = 0; i < kNrzEntries; ++i)
    if (IsOpenEyePoint(grid[i]) &&
        (i / kEyeColumns) * Board().calibration.eyeVerticalScale > middleMv)
      ++above;
  ASSERT_GT(above, 0);
  EXPECT_EQ(APICalculateMaskMeasurements(kBoard, 0, mid - 20, mid - 10, mid + 10, mid + 20,
                                         mid - 15, mid + 15, middleMv, middleMv - 60, middleMv + 60,
                                         -1000, middleMv, middleMv - 30, middleMv + 30),
            above);
  // A box that reaches past the opening's left edge takes the boundary points inside it.
  EXPECT_GT(APICalculateMaskMeasurements(kBoard, 0, 1, 2, mid, mid + 20, 1.5, mid + 15, middleMv,
                                         middleMv - 60, middleMv + 60, -1000, 1000, middleMv - 30,
                                         middleMv + 30),
            0);
  // A mask out of order is refused.
  EXPECT_EQ(APICalculateMaskMeasurements(kBoard, 0, mid + 20, mid - 10, mid + 10, mid - 20,
                                         mid - 15, mid + 15, middleMv, middleMv - 60, middleMv + 60,
                                         -1000, 1000, middleMv - 30, middleMv + 30),
            -1);
  EXPECT_EQ(
      APICalculateMaskMeasurements(kBoard, 16, 1, 2, 3, 6, 1.5, 4, 0, -1, 1, -9, 9, -0.5, 0.5), 0);
}

TEST_F(EyeMeasurementsTest, MaskOfModel5984PortOneReadsTheEyeStoredOnPortZero) {
  StartModelled(model::kModel5984);
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5984, 0, model::kStatusOutputLevel), 400.0);
  Board().channel1OnPort0 = 1;
  EyeArrays a;
  APIGetEye(kBoard, 1, a.x.data(), a.y.data(), a.ber.data());
  ASSERT_EQ(Board().eyeValid[0], 1);
  EXPECT_EQ(Board().eyeValid[1], 0);
  for (const auto& chunk : Chunks()) ASSERT_EQ(chunk.bytes[2], 0);  // captured on port 0
  const double ui = Model().UnitIntervalPs(0);
  // Outer limits that take every boundary point once.
  const int all =
      APICalculateMaskMeasurements(kBoard, 1, 0, 1, 2, 3, 0.5, 2.5, 0, -1, 1, 1e9, 1e9, -0.5, 0.5);
  int expected = 0;
  for (int i = 0; i < kPam4Entries; ++i)
    if (IsOpenEyePoint(Grid(0)[i]) &&
        (kPam4EyeStride - i % kPam4EyeStride) * Board().timeStep[0] <= ui)
      ++expected;
  ASSERT_GT(expected, 0);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(APIGetPhaseShiftValue(kBoard, 1), Board().phaseShift[0]);
  double v[4];
  EXPECT_EQ(APIGetEyeMeasurements(kBoard, 1, kThreshold, &v[0], &v[1], &v[2], &v[3]), 1);
}

}  // namespace
}  // namespace vantor::board
