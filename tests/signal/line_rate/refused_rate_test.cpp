// A line-rate call that is refused, or fails before the synthesiser is programmed, leaves the
// rate the channels run at: every later conversion of a measurement (the dual-Dirac fit of the
// same bathtub, the deep eye, the sampling point in ps, the skew) and every later capture's
// phase axis are those of the last rate that was set.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "line_rate_fixture.h"
#include "measurement/capture_layouts.h"
#include "registers/error_detector.h"
#include "support/board_registers.h"
#include "support/case_trace.h"

namespace vantor::signal {
namespace {

using model::kModel5283;

constexpr double kGoodRateGbps = 10.3125;
constexpr int kChannel = 1;
constexpr int kCallerPoints = 1024;  // room for any capture an export writes

// What the measurement side makes of the channel's rate, all through the exports.
struct Conversions {
  double dj = 0, rj = 0, deepWidth = 0;
  std::vector<double> phaseAxis;  // x of a fresh bathtub capture (the sampling step)
  std::vector<testsupport::RegisterAccess> phaseWrite;  // 50 ps as a sampling phase
  double skewCode = 0, skewUi = 0;

  bool operator==(const Conversions& o) const {
    // Bit for bit: a refused rate must change nothing, not merely a little.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return same(dj, o.dj) && same(rj, o.rj) && same(deepWidth, o.deepWidth) &&
           phaseAxis.size() == o.phaseAxis.size() &&
           std::memcmp(phaseAxis.data(), o.phaseAxis.data(), phaseAxis.size() * sizeof(double)) ==
               0 &&
           phaseWrite == o.phaseWrite && same(skewCode, o.skewCode) && same(skewUi, o.skewUi);
  }
};

class RefusedRateTest : public LineRateTest {
 protected:
  // A board whose error detector sees the signal model, at the good rate, with one bathtub
  // captured on the channel.
  void StartAtTheGoodRate() {
    testsupport::ResetBoardObject(Board());
    StartBoard(model::kModel5283);
    sim->EnableSignalModel();
    ASSERT_TRUE(ConnectBoard());
    ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
    WritePairFile(ClockRateText(kGoodRateGbps) + kClockFileExtension, kSmallClockDataLines);
    ASSERT_EQ(APILineRateConfiguration(kBoard, kGoodRateGbps, 0), 1);
    ASSERT_EQ(APIGetBathTub(kBoard, kChannel, capturedX, capturedBer), 1);
    std::memcpy(storedX, Board().bathtubX[kChannel], sizeof storedX);
    std::memcpy(storedBer, Board().bathtubBer[kChannel], sizeof storedBer);
  }

  Conversions Convert() {
    Conversions c;
    // The same bathtub every time: the captured and the stored curve are put back before the
    // fit, which works on them.
    double x[kCallerPoints], ber[kCallerPoints];
    std::memcpy(x, capturedX, sizeof x);
    std::memcpy(ber, capturedBer, sizeof ber);
    std::memcpy(Board().bathtubX[kChannel], storedX, sizeof storedX);
    std::memcpy(Board().bathtubBer[kChannel], storedBer, sizeof storedBer);
    EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, kChannel, x, ber), 1);
    EXPECT_EQ(APIReadRJDJ(kBoard, kChannel, &c.dj, &c.rj), 1);
    EXPECT_EQ(APICalculateDeep_EyeWidth(kBoard, kChannel, 1e-12, &c.deepWidth), 1);

    double freshX[kCallerPoints] = {}, freshBer[kCallerPoints] = {};
    EXPECT_EQ(APIGetBathTub(kBoard, kChannel, freshX, freshBer), 1);
    c.phaseAxis.assign(freshX, freshX + kCallerPoints);

    Forget();
    EXPECT_EQ(APIChangeBERPhaseAndOffset_pS_mV(kBoard, kChannel, 50, 0), 1);
    c.phaseWrite = testsupport::AccessesTo(Sim(), regs::RegSamplePhase);
    c.skewCode = APISkewCalibration(kBoard, kChannel, 1, 0.25);
    c.skewUi = APISkewCalibration(kBoard, kChannel, 0, 40.0);
    return c;
  }

  double capturedX[kCallerPoints] = {};
  double capturedBer[kCallerPoints] = {};
  double storedX[board::kBathtubPoints] = {};
  double storedBer[board::kBathtubPoints] = {};
};

TEST_F(RefusedRateTest, ARefusedOrFailedRateLeavesEveryLaterConversionAsItWas) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    const char* why;
    std::function<int()> call;
  } cases[] = {
      {"generic method, missing file", [] { return APILineRateConfiguration(kBoard, 12.5, 0); }},
      {"generic method, not a number", [&] { return APILineRateConfiguration(kBoard, kNaN, 0); }},
      {"generic method, 0 Gb/s", [] { return APILineRateConfiguration(kBoard, 0.0, 0); }},
      {"VCO calibration, missing file",
       [] { return APILineRateConfiguration_VCOCalibration(kBoard, 12.5, 0); }},
      {"two-rate model, missing file",
       [] { return APILineRateConfiguration_5491(kBoard, 12.5, 6.25); }},
      {"counted-file model, missing file",
       [] { return APILineRateConfiguration_5917(kBoard, 12.5); }},
      {"option method, missing file",
       [] { return APILineRateConfiguration_17(kBoard, 12.5, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"channel pair, missing file",
       [] { return APILineRateConfigurationBert12B(kBoard, 0, 12.5, 6.25, 0, 1, 1); }},
      {"channel pair, no such group",
       [] { return APILineRateConfigurationBert12B(kBoard, 2, 12.5, 6.25, 0, 1, 1); }},
      {"planned rate without a plan",
       [] { return APILineRateConfigurationPPM(kBoard, 11.715, 0); }},
      {"planned rate, not a number", [&] { return APILineRateConfigurationPPM(kBoard, kNaN, 0); }},
      {"planned rate, 0 Gb/s", [] { return APILineRateConfigurationPPM(kBoard, 0.0, 0); }},
      {"planned 5528 rate without a plan",
       [] { return APILineRateConfiguration_5528(kBoard, 11.715) ? 1 : 0; }},
      {"divider-calibrated rate, missing file",
       [] { return APILineRateConfigurationBert6B(kBoard, 12.5, 0); }},
      {"divider-calibrated pair, missing file",
       [] { return APILineRateConfigurationBert12Brv2(kBoard, 0, 12.5, 6.25, 0, 0); }},
      {"divider-calibrated pair, no such group",
       [] { return APILineRateConfigurationBert12Brv2(kBoard, 2, 12.5, 6.25, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c) + ": " + c.why);
    StartAtTheGoodRate();
    const Conversions before = Convert();
    ASSERT_TRUE(std::isfinite(before.dj) && before.dj > 0.0);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(Board().channelLineRate[kChannel], kGoodRateGbps);
    EXPECT_TRUE(Convert() == before) << "the conversions follow the rate the board runs";
    APIDisconnect(kBoard);
  }
}

// What the library derives from the rates of its channels.
struct RateState {
  double lineRate[board::kChannels] = {};
  double step[board::kChannels] = {};
  std::int32_t refClock[board::kChannels] = {};
  std::int32_t highRate = 0;
  double eyeScale = 0;

  explicit RateState(const board::Vantor_API& b)
      : highRate(b.highRateFlag), eyeScale(b.calibration.eyeVerticalScale) {
    std::memcpy(lineRate, b.channelLineRate, sizeof lineRate);
    std::memcpy(step, b.timeStep, sizeof step);
    std::memcpy(refClock, b.refClockSelect, sizeof refClock);
  }
  void PutInto(board::Vantor_API& b) const {
    std::memcpy(b.channelLineRate, lineRate, sizeof lineRate);
    std::memcpy(b.timeStep, step, sizeof step);
    std::memcpy(b.refClockSelect, refClock, sizeof refClock);
    b.highRateFlag = highRate;
    b.calibration.eyeVerticalScale = eyeScale;
  }
  bool operator==(const RateState& o) const {
    return std::memcmp(lineRate, o.lineRate, sizeof lineRate) == 0 &&
           std::memcmp(step, o.step, sizeof step) == 0 &&
           std::memcmp(refClock, o.refClock, sizeof refClock) == 0 && highRate == o.highRate &&
           std::memcmp(&eyeScale, &o.eyeScale, sizeof eyeScale) == 0;
  }
};

enum class Gone { kNeverConnected, kClosedPartWay, kDisconnected };

// Every file a method below could load for 12.5 Gb/s (and 12.5 with 6.25) is present, and the
// planner has a plan for 12.5 Gb/s: what stops each call is only the board that is gone.
TEST_F(RefusedRateTest, ARateTheBoardDidNotTakeLeavesEveryChannelsRateAndStep) {
  constexpr int kPairs = kDualRateDataLines + 2;  // enough for every loader's count
  const struct Case {
    const char* why;
    std::function<int()> call;
    int cutAfter;  // replies before the board closes: inside the programming of the rate
  } cases[] = {
      {"generic method", [] { return APILineRateConfiguration(kBoard, 12.5, 0); }, 5},
      {"VCO calibration", [] { return APILineRateConfiguration_VCOCalibration(kBoard, 12.5, 0); },
       3},
      {"two-rate model", [] { return APILineRateConfiguration_5491(kBoard, 12.5, 6.25); }, 3},
      {"counted-file model", [] { return APILineRateConfiguration_5917(kBoard, 12.5); }, 3},
      {"evaluation-capable method", [] { return APILineRateConfiguration12EVB(kBoard, 12.5, 0); },
       2},
      {"option method",
       [] { return APILineRateConfiguration_17(kBoard, 12.5, 0, 0, 0, 0, 0, 0, 0, 0); }, 5},
      {"channel pair",
       [] { return APILineRateConfigurationBert12B(kBoard, 0, 12.5, 6.25, 0, 1, 1); }, 3},
      {"planned rate", [] { return APILineRateConfigurationPPM(kBoard, 12.5, 0); }, 3},
      {"planned 5528 rate", [] { return APILineRateConfiguration_5528(kBoard, 12.5) ? 1 : 0; }, 3},
      {"divider-calibrated rate", [] { return APILineRateConfigurationBert6B(kBoard, 12.5, 0); },
       3},
      {"divider-calibrated pair",
       [] { return APILineRateConfigurationBert12Brv2(kBoard, 0, 12.5, 6.25, 0, 0); }, 3},
      {"divider from the clock-source planner",
       [] { return APILineRateConfigurationBert12Brv2(kBoard, 0, 12.5, 0, 2, 0); }, 1},
  };
  const struct Way {
    const char* name;
    Gone how;
    int cutAfter;  // 0: the row's own point in the programming
  } ways[] = {
      {"never connected", Gone::kNeverConnected, 0},
      {"closed by the board after one reply", Gone::kClosedPartWay, 1},
      {"closed by the board part-way", Gone::kClosedPartWay, 0},
      {"after Disconnect", Gone::kDisconnected, 0},
  };
  for (const auto& way : ways) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + testsupport::CaseOf(cases, c) + ": " + c.why);
      StartAtTheGoodRate();
      for (const char* name : {"12.5.clk", "12.5_6.25.clk"}) WritePairFile(name, kPairs);
      const RateState before(Board());
      const int cutAfter = way.cutAfter != 0 ? way.cutAfter : c.cutAfter;
      if (way.how == Gone::kNeverConnected) {
        // A fresh board object that has the good rate but never had a connection.
        APIDisconnect(kBoard);
        testsupport::ResetBoardObject(Board());
        ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
        before.PutInto(Board());
      } else if (way.how == Gone::kClosedPartWay) {
        Sim().SetFaults({.closeAfter = cutAfter});
      } else {
        ASSERT_EQ(APIDisconnect(kBoard), 1);
      }
      Forget();
      EXPECT_EQ(c.call(), 0);
      EXPECT_TRUE(RateState(Board()) == before) << "the channels keep the rate the board runs";
      // What reached the board: nothing, or the replies before it closed.
      EXPECT_EQ(Requests(),
                static_cast<std::size_t>(way.how == Gone::kClosedPartWay ? cutAfter : 0));
      EXPECT_TRUE(pauses.pauses().empty()) << "a board that is gone costs no settling";
      APIDisconnect(kBoard);
    }
  }
}

// A rate that is not a positive number is refused by the evaluation-capable method and by the
// planner source of the divider-calibrated pair, as by the other methods.
TEST_F(RefusedRateTest, TheEvaluationCapableAndPlannerMethodsRefuseARateThatIsNoRate) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (const double rate : {kNaN, 0.0, -1.0, kInf}) {
    for (const bool planner : {false, true}) {
      SCOPED_TRACE(std::to_string(rate) + (planner ? ", planner source" : ", 12EVB"));
      StartAtTheGoodRate();
      const Conversions before = Convert();
      EXPECT_EQ(planner ? APILineRateConfigurationBert12Brv2(kBoard, 0, rate, 0, 2, 0)
                        : APILineRateConfiguration12EVB(kBoard, rate, 0),
                0);
      EXPECT_EQ(Board().channelLineRate[kChannel], kGoodRateGbps);
      EXPECT_TRUE(Convert() == before);
      APIDisconnect(kBoard);
    }
  }
}

// The other side: a rate that is set does move the conversions, so the table above would see a
// refused call that changed the rate.
TEST_F(RefusedRateTest, ARateThatIsSetMovesTheConversions) {
  StartAtTheGoodRate();
  const Conversions before = Convert();
  ASSERT_EQ(APILineRateConfigurationPPM(kBoard, 12.5, 0), 1);
  const Conversions after = Convert();
  EXPECT_NE(after.dj, before.dj);
  EXPECT_NE(after.phaseAxis, before.phaseAxis);
  EXPECT_NE(after.phaseWrite, before.phaseWrite);
  EXPECT_NE(after.skewCode, before.skewCode);
}

}  // namespace
}  // namespace vantor::signal
