// The channel a measurement addresses is the channel of everything inside it: on model 5984
// with port 1 on port 0, a call for channel 1 reads port 0's cached level and line rate; a
// level or lock read that does not arrive fails the call and leaves its outputs alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "measurement_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

constexpr double kPort0LevelMv = 400.0;
constexpr double kPort1LevelMv = 250.0;
constexpr double kPort0RateGbps = 26.5625;
constexpr double kPort1RateGbps = 10.0;
constexpr double kUntouched = -7.0;

class ChannelAddressingTest : public MeasurementTest {
 protected:
  // Model 5984 with port 1 on port 0, the two ports cached and running at different levels and
  // rates, so that a figure tells which one it was measured in.
  void StartRemapped() {
    StartModelled(model::kModel5984);
    Board().channel1OnPort0 = 1;
    PutEepromDouble(sim->board(),
                    model::StatusSlotAddress(model::kModel5984, 0, model::kStatusOutputLevel),
                    kPort0LevelMv);
    PutEepromDouble(sim->board(),
                    model::StatusSlotAddress(model::kModel5984, 1, model::kStatusOutputLevel),
                    kPort1LevelMv);
    Board().channelLineRate[0] = kPort0RateGbps;
    Board().channelLineRate[1] = kPort1RateGbps;
  }
  double Port0Step() {
    return Board().calibration.MillivoltsPerStep(model::kModel5984, 0, kPort0LevelMv,
                                                 kPort0RateGbps);
  }
  std::vector<double> Filled(std::size_t n) { return std::vector<double>(n, kUntouched); }
};

TEST_F(ChannelAddressingTest, ChannelOneOfTheRemappedBoardIsMeasuredInPortZerosLevelAndRate) {
  StartRemapped();
  const double step = Port0Step();
  // The cached level read is port 0's slot, never port 1's.
  auto readsPort0Slot = [&] {
    const std::uint32_t port0 =
        model::StatusSlotAddress(model::kModel5984, 0, model::kStatusOutputLevel);
    const std::uint32_t port1 =
        model::StatusSlotAddress(model::kModel5984, 1, model::kStatusOutputLevel);
    bool sawPort0 = false;
    for (const RegisterAccess& a : AccessesTo(sim->board(), regs::RegEepromAddress)) {
      if (a.value == (port1 & 0xFFFF)) return false;
      sawPort0 = sawPort0 || a.value == (port0 & 0xFFFF);
    }
    return sawPort0;
  };
  constexpr std::uint8_t kMillivolts = 200;
  const auto code = static_cast<std::uint16_t>(static_cast<int>(kMillivolts / step) & 0xFF);

  // Sampler offset in mV: the code of port 0's step, written to port 0.
  ASSERT_EQ(APIBathTubVerticalOffset_mv(kBoard, 1, kMillivolts), 1);
  EXPECT_TRUE(readsPort0Slot());
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegVerticalOffset),
            (std::vector<RegisterAccess>{Wrote(0, regs::RegVerticalOffset, code)}));

  // Sampling point in ps and mV: the same offset code.
  Forget();
  ASSERT_EQ(APIChangeBERPhaseAndOffset_pS_mV(kBoard, 1, 0, kMillivolts), 1);
  EXPECT_TRUE(readsPort0Slot());
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegSamplePhase),
            (std::vector<RegisterAccess>{
                Wrote(0, regs::RegSamplePhase, static_cast<std::uint16_t>(code << 8))}));

  // Vertical bathtub: the offsets run in port 0's step, stored under port 0.
  Forget();
  auto x = Filled(kVerticalEntries), ber = Filled(kVerticalEntries);
  ASSERT_EQ(APIGetVBathTub(kBoard, 1, 0, x.data(), ber.data()), 1);
  EXPECT_TRUE(readsPort0Slot());
  EXPECT_DOUBLE_EQ(x[1], step);
  EXPECT_DOUBLE_EQ(Board().vBathtubX[0][1], step);

  // Vertical jitter from that curve, with no fit: the opening in port 0's step.
  double vj = kUntouched;
  if (APICalculateVerticalJitter(kBoard, 1, 1e-3, &vj) == 1) {
    double againOnPort0 = kUntouched;
    ASSERT_EQ(APICalculateVerticalJitter(kBoard, 0, 1e-3, &againOnPort0), 1);
    EXPECT_EQ(vj, againOnPort0);
  }
}

TEST_F(ChannelAddressingTest, Port3OfModel5765KeepsItsBathtubOnPort2) {
  StartModelled(model::kModel5765);
  Board().channel3OnPort2 = 1;
  Board().timeStep[2] = 1.5;
  Board().timeStep[3] = 2.5;
  ASSERT_TRUE(APISetBERCounter(kBoard, 10000000));
  auto x = Filled(kBathtubPoints), ber = Filled(kBathtubPoints);
  ASSERT_EQ(APIGetBathTub(kBoard, 3, x.data(), ber.data()), 1);
  EXPECT_DOUBLE_EQ(x[1], 1.5) << "the phase step of the port captured";
  EXPECT_DOUBLE_EQ(Board().bathtubX[2][1], 1.5);
  EXPECT_EQ(Board().bathtubX[3][1], 0.0);
}

// A board that closes the connection after `answered` requests of the call.
TEST_F(ChannelAddressingTest, LevelOrLockReadThatDoesNotArriveFailsTheCall) {
  struct Case {
    const char* name;
    std::uint16_t model;
    int (*call)(std::vector<double>& out);
    int answered;  // requests answered before the board closes
  };
  const Case cases[] = {
      {"fast eye, level read fails", model::kModel5984,
       [](std::vector<double>& out) { return APIFastDiamond(kBoard, 0, &out[0], &out[1]); }, 3},
      {"vertical bathtub, level read fails", model::kModel5846,
       [](std::vector<double>& out) {
         return APIGetVBathTub(kBoard, 0, 0, out.data(), out.data() + kVerticalEntries);
       },
       6},
      {"parallel bathtub, lock reads fail", model::kModel5846,
       [](std::vector<double>& out) {
         const int enabled[4] = {1, 1, 0, 0};
         return APIGetBathTubparallel(kBoard, enabled, out.data(), out.data() + 256);
       },
       5},
      {"parallel eye, level read fails", model::kModel5882,
       [](std::vector<double>& out) {
         const int enabled[4] = {1, 0, 0, 0};
         return APIGetEyeparallel(kBoard, enabled, 5, out.data(), out.data() + 16384,
                                  out.data() + 32768);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    boardsim::Faults faults;
    faults.closeAfter = c.answered;
    sim->board().SetFaults(faults);
    std::vector<double> out(3 * 16384, kUntouched);
    EXPECT_EQ(c.call(out), 0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == kUntouched; }));
    Forget();
  }
}

}  // namespace
}  // namespace vantor::board
