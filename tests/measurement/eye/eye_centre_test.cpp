// Eye centring after a capture: the search sees the captured points the way the library hands
// them over, the sampler goes to the centre found (or to offset 0), and the PAM4 scale.
#include "analysis/eye_region_map.h"
#include "eye_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

constexpr double kOutputLevelMv = 400.0;

// Gathers points and runs the search on them directly, which gives the tests an expected centre
// without going through the library's own centring.
struct Points {
  std::vector<double> x, y, ber;
  void Take(const EyeArrays& a, int i) {
    x.push_back(a.x[i]);
    y.push_back(a.y[i]);
    const double b = a.ber[i];
    // A ratio below the limit and an exact 1.0 pass unchanged, and anything between becomes 0.0.
    // An entry still at kUntouched (-7.0) is below the limit, so it passes as -7.0.
    ber.push_back(b < kOpenPointBerLimit || b == 1.0 ? b : 0.0);
  }
  double Centre(int model) {
    double centre = 0.0;
    analysis::EyeRegionMap map;
    map.FindEyeCenter(model, x, y, ber, &centre);
    return centre;
  }
};

using EyeCentreTest = EyeTest;

TEST_F(EyeCentreTest, NrzSamplerGoesToTheCentreOfTheCapturedEye) {
  StartModelled(model::kModel5283);
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

  Points p;
  for (int i = 0; i < kNrzEntries; ++i) p.Take(a, i);
  // The centre comes back in the units of y, millivolts, and dividing by the millivolts per code
  // turns it into a row code.
  const double steps = p.Centre(model::kModel5283) / Board().calibration.eyeVerticalScale;
  EXPECT_DOUBLE_EQ(APIGetPhaseShiftValue(kBoard, 0), steps);
  // The planted eye is centred on code 128.
  EXPECT_NEAR(steps, 128.0, 8.0);
  // The inner cast drops the fraction: 128.7 gives 128, or 0x80, which then fills the high byte of
  // the sample phase value as 0x8000 with the phase below it.
  const auto offset = static_cast<std::uint16_t>(static_cast<int>(steps));
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegVerticalOffset),
            (std::vector<RegisterAccess>{Wrote(0, regs::RegVerticalOffset, offset)}));
  EXPECT_EQ(
      AccessesTo(sim->board(), regs::RegSamplePhase),
      (std::vector<RegisterAccess>{Wrote(
          0, regs::RegSamplePhase, static_cast<std::uint16_t>(offset << 8 | kNrzCentrePhase))}));
}

TEST_F(EyeCentreTest, Pam4CentringReadsTheCapturedEntriesOfEachRow) {
  StartModelled(model::kModel5882);
  // The height scale of this model depends on the stored output level, so it is planted before the
  // capture.
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5882, 0, model::kStatusOutputLevel),
                  kOutputLevelMv);
  EyeArrays a(kPam4Entries);  // exactly what the capture fills: the search reads no further
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

  // Both sets hold 256 * 63 = 16128 points, so a different centre comes from which entries were
  // read, not from how many.
  Points captured, leading;
  for (int r = 0; r < kEyeRowCount; ++r)
    for (int c = 1; c < kPam4EyeStride; ++c) captured.Take(a, r * kPam4EyeStride + c);
  // Reading the first 252 rows whole would take the unwritten first entries and leave out
  // rows 252 to 255.
  for (int i = 0; i < kEyeRowCount * kPam4EyeCapturedColumns; ++i) leading.Take(a, i);
  const double scale = Board().calibration.mvPerStep[0];
  const double steps = captured.Centre(model::kModel5882) / scale;
  EXPECT_DOUBLE_EQ(APIGetPhaseShiftValue(kBoard, 0), steps);
  EXPECT_NE(leading.Centre(model::kModel5882) / scale, steps);
  // Offset 0 is also where the sampler goes when no centre is found, so only a positive result
  // shows that the search succeeded.
  ASSERT_GT(steps, 0.0);
  // The mask keeps the offset within the high byte of the register: 300 would become 44.
  const auto offset = static_cast<std::uint16_t>(static_cast<int>(steps) & 0xFF);
  EXPECT_EQ(
      AccessesTo(sim->board(), regs::RegSamplePhase),
      (std::vector<RegisterAccess>{Wrote(
          0, regs::RegSamplePhase, static_cast<std::uint16_t>(offset << 8 | kPam4CentrePhase))}));
}

TEST_F(EyeCentreTest, WithoutCentreTheSamplerGoesToOffsetZero) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    int entries;
    std::uint8_t phase;
  } cases[] = {{"NRZ", model::kModel5283, kNrzEntries, kNrzCentrePhase},
               {"PAM4", model::kModel5846, kPam4Entries, kPam4CentrePhase}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    // No point of the eye is open.
    EyeArrays a(c.entries);
    std::fill(a.ber.begin(), a.ber.end(), 0.5);
    // Called without a capture, so x and y still hold kUntouched and only the ratios are planted.
    EXPECT_EQ(Board().CenterSamplerOnEye(0, a.x.data(), a.y.data(), a.ber.data()), 0.0);
    EXPECT_EQ(AccessesTo(sim->board(), regs::RegVerticalOffset),
              (std::vector<RegisterAccess>{Wrote(0, regs::RegVerticalOffset, 0)}));
    // With offset 0 the high byte is empty and the value is the bare phase, but the write still
    // takes place.
    EXPECT_EQ(AccessesTo(sim->board(), regs::RegSamplePhase),
              (std::vector<RegisterAccess>{Wrote(0, regs::RegSamplePhase, c.phase)}));
  }
}

TEST_F(EyeCentreTest, VerticalScaleOfThePam4Models) {
  StartModelled(model::kModel5846);
  EXPECT_NEAR(Board().EyeVerticalScale(0, 26.5625), 10.0595, 5e-5);
  StartModelled(model::kModel5984);
  // Two different scales show which slot is read: channel 1 uses its own until channel1OnPort0
  // sends it to slot 0.
  Board().calibration.mvPerStep[0] = 2.5;
  Board().calibration.mvPerStep[1] = 3.5;
  EXPECT_EQ(Board().EyeVerticalScale(1, 26.5625), 3.5);
  Board().channel1OnPort0 = 1;
  EXPECT_EQ(Board().EyeVerticalScale(1, 26.5625), 2.5);
}

TEST_F(EyeCentreTest, PhaseShiftOfAChannelNeverCentredIsZero) {
  StartModelled(model::kModel5283);
  for (int channel : {0, 15}) EXPECT_EQ(APIGetPhaseShiftValue(kBoard, channel), 0.0);
  // A non-zero slot 0 exposes a channel number cut to 16 bits: 65536 would become 0 and return
  // 4.0.
  Board().phaseShift[0] = 4.0;
  for (int channel : {-1, 16, 65536}) EXPECT_EQ(APIGetPhaseShiftValue(kBoard, channel), 0.0);
  EXPECT_EQ(APIGetPhaseShiftValue(32, 0), 0.0);
}

}  // namespace
}  // namespace vantor::board
