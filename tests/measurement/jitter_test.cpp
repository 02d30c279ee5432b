// Jitter and deep eye: fits of captures of the simulated board's signal model give back the
// planted jitter; the crossing search, the fit-or-curve choice and the ps/mV sampler move.
#include <limits>

#include "measurement_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

// 2 Q^-1(1e-12): the dual-Dirac K at a BER of 1e-12.
constexpr double kK1e12 = 14.069;

// Scratch space for the calls under test: captures and fits fill x and ber, the read calls fill dj
// and rj. googletest builds a new fixture object for each test, so these start at zero, while the
// board object outlives the test and depends on SetUp for its reset.
class JitterTest : public MeasurementTest {
 protected:
  // The horizontal fit call clears its arrays up to x[1023] even though it copies 128 points at
  // most, so both need room for 1024 doubles.
  double x[1024] = {};
  double ber[1024] = {};
  double dj = 0, rj = 0;
};

TEST_F(JitterTest, FitsOfModelledCapturesGiveBackThePlantedJitter) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    bool fullSweep;
    std::int32_t length;
    std::uint64_t noiseSeed;
    // rjShare is relative to the planted random jitter, djPs is an absolute error in ps: with 0.05
    // a planted 2 ps may come back as 1.9 to 2.1 ps.
    double rjShare, djPs;  // tolerances
  } cases[] = {
      {"NRZ bathtub", model::kModel5283, false, 1000, 0, 0.05, 1.0},
      {"NRZ bathtub with count noise", model::kModel5283, false, 1000, 11, 0.05, 1.0},
      {"full sweep, n = 1000", model::kModel5283, true, 1000, 0, 0.05, 1.0},
      {"PAM4 bathtub at 10 Gb/s, length 1e7", model::kModel5846, false, 10000000, 0, 0.06, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // googletest has run SetUp once for the whole test. Running it again per case clears the
    // counter, the stored curves and fitValid, so the flag checked below comes from this case's
    // fit.
    SetUp();
    boardsim::SignalModelSettings settings;
    settings.noiseSeed = c.noiseSeed;
    StartModelled(c.model, 0, settings);
    // Taken after StartModelled, because that call switches the signal model on.
    const boardsim::BlockSignal planted = Model().Block(1);
    ASSERT_TRUE(APISetBERCounter(kBoard, c.length));
    ASSERT_EQ(c.fullSweep ? APIGetFullSweepBathTub(kBoard, 1, c.length, 0, 0, x, ber)
                          : APIGetBathTub(kBoard, 1, x, ber),
              1);
    // The fit works on the curve that the capture stored in the board object; x and ber are
    // outputs here, not its input.
    ASSERT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 1);
    EXPECT_EQ(Board().fitValid[1], 1);
    EXPECT_EQ(APIReadRJDJ(kBoard, 1, &dj, &rj), 1);
    EXPECT_NEAR(rj, planted.rjPs, c.rjShare * planted.rjPs);
    EXPECT_NEAR(dj, planted.djPs, c.djPs);
    // The width check below uses the NRZ unit interval, 1000 / 10.3125 = 96.97 ps, so the PAM4
    // case, which runs at 10 Gb/s, cannot share it.
    if (c.model == model::kModel5283 && !c.fullSweep) {
      double tj = 0;
      EXPECT_EQ(APICalculateJitter(kBoard, 1, 1e-12, &tj), 1);
      // Total jitter is DJ + K * RJ: a planted DJ of 10 ps and RJ of 1 ps would give 24.07 ps at
      // 1e-12.
      const double plantedTj = planted.djPs + kK1e12 * planted.rjPs;
      EXPECT_NEAR(tj, plantedTj, 0.05 * plantedTj);
      double width = 0;
      EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, 1, 1e-12, &width), 1);
      // Width and jitter must come from the same fit and add up to one unit interval, so this
      // compares with the returned tj and needs no tolerance of its own.
      EXPECT_DOUBLE_EQ(width, 1000.0 / kNrzRateGbps - tj);
    }
    APIDisconnect(kBoard);
  }
}

TEST_F(JitterTest, VerticalFitGivesBackTheNoiseAndTheEyeHeight) {
  StartModelled(model::kModel5283);
  const boardsim::BlockSignal planted = Model().Block(3);
  // The signal model plants its noise in codes while the interface answers in mV; this factor
  // joins the two. The crossing test below relies on 1.5 mV per code for this model.
  const double mvPerCode = Board().calibration.eyeVerticalScale;
  ASSERT_EQ(APIGetVBathTub(kBoard, 3, 0, x, ber), 1);
  ASSERT_EQ(APICalculateVerticalBathtubDualDirac(kBoard, 3, x, ber), 1);
  EXPECT_EQ(Board().verticalFitValid[3], 1);
  EXPECT_EQ(APIReadVerticalRJDJ(kBoard, 3, &dj, &rj), 1);
  EXPECT_NEAR(rj, planted.noiseCodes * mvPerCode, 0.04 * planted.noiseCodes * mvPerCode);
  double height = 0;
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 3, 1e-12, &height), 1);
  // The eye closes by the deterministic part and by K times the noise, all in codes, before the
  // scale to mV is applied.
  const double plantedHeight =
      (planted.amplitudeCodes - planted.verticalDjCodes - kK1e12 * planted.noiseCodes) * mvPerCode;
  EXPECT_NEAR(height, plantedHeight, 3.0);
  double vj = 0;
  EXPECT_EQ(APICalculateVerticalJitter(kBoard, 3, 1e-12, &vj), 1);
  // Vertical jitter is what the eye height leaves of the fit's maxRightX, so the two figures must
  // add up to it.
  EXPECT_DOUBLE_EQ(vj, Board().verticalFit[3].maxRightX - height);
}

// A stored NRZ curve at 10 Gb/s (UI 100 ps) that crosses 1e-3 at steps 20.5 and 100.5.
void StoreCrossingCurve(Vantor_API& b, int row) {
  // The base shape goes in first, as it also covers the four edge points set below. At 1e-3 the
  // left edge lies halfway between 1.5e-3 and 0.5e-3, at 20.5, and the right edge at 100.5: an
  // opening of 80 steps.
  for (int i = 0; i < kBathtubPoints; ++i) b.bathtubBer[row][i] = i < 22 || i > 99 ? 0.01 : 0.0;
  b.bathtubBer[row][20] = 1.5e-3;
  b.bathtubBer[row][21] = 0.5e-3;
  b.bathtubBer[row][100] = 0.5e-3;
  b.bathtubBer[row][101] = 1.5e-3;
  b.channelLineRate[row] = 10.0;
}

TEST_F(JitterTest, MeasuredCurveAnswersAboveTheFitLimitOrWithoutAFit) {
  StartModelled(model::kModel5283);
  StoreCrossingCurve(Board(), 2);
  double tj = 0, width = 0;
  // SetUp cleared fitValid, so the stored curve has to answer. With 128 steps in 100 ps, the 80
  // open steps are 62.5 ps of width and the other 48 are the jitter.
  EXPECT_EQ(APICalculateJitter(kBoard, 2, 1e-3, &tj), 1);
  EXPECT_DOUBLE_EQ(tj, 100.0 * (128 - 80) / 128);  // 37.5 ps
  EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, 2, 1e-3, &width), 1);
  EXPECT_DOUBLE_EQ(width, 62.5);

  // With a valid fit: the fit answers at or below 1e-4, the width at any BER.
  Board().fitValid[2] = 1;
  // No fit was run here: setting the flag is enough to switch the source, and the expected value
  // is asked of the same fit object.
  const double fitTj = Board().horizontalFit[2].JitterAtBer(1e-4);
  EXPECT_EQ(APICalculateJitter(kBoard, 2, 1e-4, &tj), 1);
  EXPECT_DOUBLE_EQ(tj, fitTj);
  Board().bathtubBer[2][21] = 1.5e-4;  // the curve now crosses 2e-4 at 20.96
  // The right edge now crosses 2e-4 at about 100.04, which leaves 79.07 open steps and a jitter of
  // about 38.2 ps from the curve.
  Board().bathtubBer[2][100] = 1.5e-4;
  EXPECT_EQ(APICalculateJitter(kBoard, 2, 2e-4, &tj), 1);
  EXPECT_NE(tj, Board().horizontalFit[2].JitterAtBer(2e-4)) << "above 1e-4 the curve answers";
  EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, 2, 1e-2, &width), 1);
  EXPECT_DOUBLE_EQ(width, 100.0 - Board().horizontalFit[2].JitterAtBer(1e-2));
}

TEST_F(JitterTest, CurveThatNeverCrossesGivesMinusOne) {
  StartModelled(model::kModel5283);
  StoreCrossingCurve(Board(), 2);
  // The left side now drops from 0.01 at step 21 straight to 0 at step 22. The expected -1 means
  // that a drop onto a zero point is not taken as a crossing.
  for (int i = 0; i < 22; ++i) Board().bathtubBer[2][i] = 0.01;  // no fall on the left
  double tj = 0, width = 0, vj = 0, height = 0;
  EXPECT_EQ(APICalculateJitter(kBoard, 2, 1e-3, &tj), 0);
  EXPECT_EQ(tj, -1.0);
  EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, 2, 1e-3, &width), 0);
  EXPECT_EQ(width, -1.0);
  std::fill_n(Board().vBathtubBer[2], kVerticalBathtubPoints, 0.5);
  EXPECT_EQ(APICalculateVerticalJitter(kBoard, 2, 1e-3, &vj), 0);
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 2, 1e-3, &height), 0);
  EXPECT_EQ(height, -1.0);
}

// A vertical curve of the row that crosses 1e-3 at 40.5 and 200.5: an opening of 160 codes.
void StoreVerticalOpening(Vantor_API& b, int row) {
  double* v = b.vBathtubBer[row];
  // Filled before the edge points, which it would otherwise overwrite.
  for (int i = 0; i < kVerticalBathtubPoints; ++i) v[i] = i < 41 || i > 200 ? 0.01 : 0.0;
  v[40] = 1.5e-3;
  v[41] = 0.5e-3;
  v[200] = 0.5e-3;
  v[201] = 1.5e-3;
}

TEST_F(JitterTest, VerticalCrossingsAreScaledByTheVerticalStep) {
  StartModelled(model::kModel5283);
  StoreVerticalOpening(Board(), 1);
  double height = 0, vj = 0;
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 1, 1e-3, &height), 1);
  EXPECT_DOUBLE_EQ(height, 160 * 1.5);
  EXPECT_EQ(APICalculateVerticalJitter(kBoard, 1, 1e-3, &vj), 1);
  // verticalFitValid is 0 here, yet the jitter still refers to the fit's maxRightX; just the
  // opening comes from the curve, 160 codes * 1.5 mV = 240 mV.
  EXPECT_DOUBLE_EQ(vj, Board().verticalFit[1].maxRightX - 240.0);
}

TEST_F(JitterTest, Pam4VerticalFiguresOfAGoneBoardAreNoSuccess) {
  // On PAM4 models the step comes with the cached output level: that read is the only board
  // access of the crossing search, and a board that is gone must not look like a figure.
  StartModelled(model::kModel5846);
  StoreVerticalOpening(Board(), 1);
  double height = 0, vj = 0;
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 1, 1e-3, &height), 1);
  EXPECT_EQ(APICalculateVerticalJitter(kBoard, 1, 1e-3, &vj), 1);
  EXPECT_GT(Requests(), 0u) << "the level is read from the cache";
  sim->Stop();
  // The value 5.0 shows that a failed level read leaves the outputs alone, unlike a curve without
  // a crossing, which stores -1.
  height = vj = 5.0;
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 1, 1e-3, &height), 0);
  EXPECT_EQ(APICalculateVerticalJitter(kBoard, 1, 1e-3, &vj), 0);
  EXPECT_EQ(height, 5.0);
  EXPECT_EQ(vj, 5.0);
}

TEST_F(JitterTest, LineThroughTwoPointsAtALevel) {
  Vantor_API& b = Board();
  // The level lies halfway down the segment: (0.01 - 0.0055) / (0.01 - 0.001) = 0.5 of the way
  // from 10 to 11.
  EXPECT_DOUBLE_EQ(b.SolveLineAtLevel(10, 0.01, 11, 0.001, 0.0055), 10.5);
  // Equal BERs would divide zero by zero; the first point's x is returned instead.
  EXPECT_DOUBLE_EQ(b.SolveLineAtLevel(4, 0.002, 5, 0.002, 0.002), 4.0) << "a flat segment";
}

TEST_F(JitterTest, CurveThatIsNotUsableComesBackAsItsMeasuredPoints) {
  StartModelled(model::kModel5283);
  // No open stretch but the middle point, which takes no part: not usable.
  std::fill_n(Board().bathtubBer[1], kBathtubPoints, 0.5);
  // The offset of 0.25 tells a copied x from a bare index: point 3 must come back as 3.25.
  for (int i = 0; i < kBathtubPoints; ++i) Board().bathtubX[1][i] = i + 0.25;
  Board().bathtubBer[1][64] = 0.0;
  Board().bathtubBer[1][3] = 0.2;
  Board().fitValid[1] = 1;
  // The 9.0 marks both arrays, so a zero found afterwards was written by the call.
  std::fill(std::begin(x), std::end(x), 9.0);
  std::fill(std::begin(ber), std::end(ber), 9.0);
  EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 0);
  EXPECT_EQ(ber[3], 0.2);
  EXPECT_EQ(x[3], 3.25);
  EXPECT_EQ(ber[64], 0.0) << "a zero-BER point is not copied";
  EXPECT_EQ(x[64], 0.0);
  EXPECT_EQ(ber[127], 0.5);
  EXPECT_EQ(ber[128], 0.0) << "only the first 128 points are copied";
  EXPECT_EQ(x[1023], 0.0);
  EXPECT_EQ(Board().fitValid[1], 1) << "an unusable curve leaves the flag alone";

  std::fill_n(Board().vBathtubBer[1], kVerticalBathtubPoints, 0.5);
  Board().vBathtubBer[1][127] = 0.0;
  Board().vBathtubBer[1][7] = 0.4;
  Board().vBathtubX[1][7] = 10.5;
  EXPECT_EQ(APICalculateVerticalBathtubDualDirac(kBoard, 1, x, ber), 0);
  EXPECT_EQ(ber[7], 0.4);
  EXPECT_EQ(x[7], 10.5);
  EXPECT_EQ(ber[127], 0.0);
  EXPECT_EQ(ber[255], 0.0);
}

TEST_F(JitterTest, FitNeedsALineRate) {
  StartModelled(model::kModel5283);
  ASSERT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1);
  // Changed after the capture, so the capture succeeds and the fit alone meets the missing rate.
  Board().channelLineRate[1] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 0);
  EXPECT_EQ(Board().fitValid[1], 0);
}

TEST_F(JitterTest, SamplingPointInPicosecondsAndMillivoltsBecomesSteps) {
  StartModelled(model::kModel5283, 10.0);
  // 30 mV at 1.5 mV per code is 20 codes. The phase is truncated to 64 and goes in the low byte,
  // the offset in the high byte: 0x1440.
  EXPECT_EQ(APIChangeBERPhaseAndOffset_pS_mV(kBoard, 1, 50, 30), 1);  // 64.5 steps, 20 codes
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegSamplePhase),
            (std::vector<RegisterAccess>{Wrote(1, regs::RegSamplePhase, (20 << 8) | 64)}));
  APIDisconnect(kBoard);

  StartModelled(model::kModel5846, 10.0);
  Board().calibration.mvPerStep[2] = 2.0;
  EXPECT_EQ(APIChangeBERPhaseAndOffset_pS_mV(kBoard, 2, 469, 20), 1);  // 300 steps
  // The expected offset uses the library's own scale, so this checks the truncation and the
  // packing of the code, not the scale itself.
  const double step = Board().calibration.MillivoltsPerStep(model::kModel5846, 2, 0, 10.0);
  const int offset = static_cast<int>(20 / step) & 0xFF;
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegSamplePhase),
            (std::vector<RegisterAccess>{
                Wrote(2, regs::RegSamplePhase, static_cast<std::uint16_t>((offset << 8) | 44))}))
      << "300 & 0xFF = 44";
}

TEST_F(JitterTest, ChannelsOutsideTheRangeAndNullPointersAreRejected) {
  StartModelled(model::kModel5283);
  double value = 5.0;
  // 65538 is 65536 + 2: cut to 16 bits it would pass as channel 2, so the range check must see the
  // full 32-bit value.
  for (std::int32_t channel : {-1, 16, 65538}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, channel, x, ber), 0);
    EXPECT_EQ(APICalculateVerticalBathtubDualDirac(kBoard, channel, x, ber), 0);
    EXPECT_EQ(APIReadRJDJ(kBoard, channel, &dj, &rj), 0);
    EXPECT_EQ(APIReadVerticalRJDJ(kBoard, channel, &dj, &rj), 0);
    EXPECT_EQ(APICalculateJitter(kBoard, channel, 1e-12, &value), 0);
    EXPECT_EQ(APICalculateVerticalJitter(kBoard, channel, 1e-12, &value), 0);
    EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, channel, 1e-12, &value), 0);
    EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, channel, 1e-12, &value), 0);
    EXPECT_EQ(APIChangeBERPhaseAndOffset_pS_mV(kBoard, channel, 10, 10), 0);
  }
  EXPECT_EQ(value, 5.0);
  EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 0, nullptr, ber), 0);
  EXPECT_EQ(APIReadRJDJ(kBoard, 0, &dj, nullptr), 0);
  EXPECT_EQ(APICalculateJitter(kBoard, 0, 1e-12, nullptr), 0);
  EXPECT_EQ(APICalculateDeep_eyeHeight(kBoard, 0, 1e-12, nullptr), 0);
  // Arguments are checked before the board is asked, so a rejected call causes no traffic.
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::board
