// Planned line rates: which synthesiser frequency is planned for a rate and offset, the image
// streamed as it was planned, the rate registers, the cache and the per-channel state.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "clockplan/si5346_api.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "planned_rates_fixture.h"
#include "registers/line_rate.h"
#include "support/board_registers.h"
#include "support/request_events.h"

namespace vantor::signal {
namespace {

using model::kModel5528;
using model::kModel5917;
using model::kModel5984;
using model::StatusSlotAddress;
using testsupport::BlockValue;
using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccesses;
using testsupport::WritesTo;

using boardsim::SynthWrite;
using Pairs = std::vector<SynthWrite>;

// The image the planner gives for an output frequency in MHz on both DSPLLs.
Pairs PlannedImage(double foutMHz, int model) {
  clockplan::SI5346_API synth;
  double finA = 156.25, foutA = foutMHz, finB = 156.25, foutB = foutMHz;
  synth.PlanClock(&finA, &foutA, &finB, &foutB, clockplan::kPlanModeLineRate, model);
  Pairs out;
  for (std::size_t i = 0; i < synth.registerAddresses.size(); ++i)
    out.push_back({synth.registerAddresses[i], synth.registerValues[i]});
  return out;
}

using PlannedRateTest = PlannedRatesTest;

TEST_F(PlannedRateTest, RateAndOffsetPickTheSynthesiserFrequencyAndRateRange) {
  struct Case {
    double rate;
    std::int64_t offsetHz;
    double foutMHz;
    std::uint16_t rateMode;
  } cases[] = {
      {10.3125, 0, 312.5, 5},
      {25.78125, 0, 312.5, 69},                     // rate / 82.5 above 17.5 Gb/s
      {17.5, 0, std::round(17.5e9 / 33) / 1e6, 5},  // 17.5 still divides by 33
      {17.6, 0, std::round(17.6e9 / 82.5) / 1e6, 5},
      {10.3125, 31250, 312.53125, 5},
      {10.3125, -31250, 312.46875, 5},
      {19.99, 0, std::round(19.99e9 / 82.5) / 1e6, 5},
      {20.0, 0, std::round(20e9 / 82.5) / 1e6, 69},
      {1.0, 1, std::round(1e9 / 33 + 1) / 1e6, 5},  // 30303030.30 Hz + 1, whole Hz
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + " offset " + std::to_string(c.offsetHz));
    Open(model::kModel5528);
    const Pairs expected = PlannedImage(c.foutMHz, model::kModel5528);
    ASSERT_FALSE(expected.empty());

    EXPECT_EQ(APILineRateConfigurationPPM(kBoard, c.rate, c.offsetHz), 1);
    EXPECT_EQ(Sim().SynthStream(0), expected);
    // The image, then the rate registers, then channel 0's cache.
    const std::vector<testsupport::BoardEvent> events{
        testsupport::SynthStream(0, static_cast<std::uint32_t>(expected.size())),
        testsupport::Write(0, regs::RegRateMode, c.rateMode),
        testsupport::Write(0, regs::RegRateCode, 1),
        testsupport::CacheWrite(
            model::StatusSlotAddress(model::kModel5528, 0, model::kStatusLineRate), c.rate),
        testsupport::CacheWrite(
            model::StatusSlotAddress(model::kModel5528, 0, model::kStatusClockSource), 1.0),
    };
    EXPECT_EQ(testsupport::Events(Sim()), events);
    EXPECT_EQ(Board().highRateFlag, c.rateMode == 69 ? 1 : 0);
    // No pause for the image: only the cache's 10 ms per byte of its two doubles.
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>(16, 10));
    APIDisconnect(kBoard);
  }
}

TEST_F(PlannedRateTest, EveryChannelTakesTheRateButOnlyChannel0IsCached) {
  Open(model::kModel5917);  // 16 channels
  const auto slot = [](std::uint32_t block, std::uint32_t index) {
    return model::StatusSlotAddress(model::kModel5917, block, index);
  };
  PutEepromDouble(Sim(), slot(1, model::kStatusLineRate), 3.0);
  PutEepromDouble(Sim(), slot(15, model::kStatusClockSource), 7.0);

  EXPECT_TRUE(APILineRateConfiguration_5528(kBoard, 25.78125));
  EXPECT_EQ(GetEepromDouble(Sim(), slot(0, model::kStatusLineRate)), 25.78125);
  EXPECT_EQ(GetEepromDouble(Sim(), slot(0, model::kStatusClockSource)), 1.0);
  EXPECT_EQ(GetEepromDouble(Sim(), slot(1, model::kStatusLineRate)), 3.0);
  EXPECT_EQ(GetEepromDouble(Sim(), slot(15, model::kStatusClockSource)), 7.0);
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    EXPECT_EQ(Board().channelLineRate[c], 25.78125);
    EXPECT_DOUBLE_EQ(Board().timeStep[c], 1000.0 / (129 * 25.78125));
    EXPECT_EQ(Board().refClockSelect[c], 1);
  }
}

TEST_F(PlannedRateTest, ChannelsPastTheChannelCountKeepTheirState) {
  Open(model::kModel5984);  // 4 channels
  Board().channelLineRate[4] = 2.5;
  Board().timeStep[4] = 7.0;
  EXPECT_EQ(APILineRateConfigurationPPM(kBoard, 10.3125, 0), 1);
  EXPECT_EQ(Board().channelLineRate[3], 10.3125);
  EXPECT_EQ(Board().channelLineRate[4], 2.5);
  EXPECT_EQ(Board().timeStep[4], 7.0);
}

TEST_F(PlannedRateTest, RateWithoutAPlanWritesAndCachesNothing) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double rate;
    std::int64_t offsetHz;
    const char* why;
  } cases[] = {
      {11.715, 0, "355 MHz exactly has no DSPLL B plan"},
      {29.2875, 0, "355 MHz exactly, upper band"},
      {58.575, 0, "710 MHz and above"},
      {80.0, 0, "above 710 MHz"},
      {0.0, 0, "zero rate"},
      {-10.3125, 0, "negative rate"},
      {0.0, 312500000, "zero rate with an offset that alone would plan"},
      {10.3125, -400000000, "offset below 0 Hz"},
      {kNaN, 0, "not a number"},
      {kInf, 0, "infinite"},
  };
  Open(model::kModel5528);
  // The channels keep the rate and sampling step they had, bit for bit.
  const auto rates = std::to_array(Board().channelLineRate);
  const auto steps = std::to_array(Board().timeStep);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(APILineRateConfigurationPPM(kBoard, c.rate, c.offsetHz), 0);
    EXPECT_TRUE(Sim().Log().empty());
    EXPECT_TRUE(pauses.pauses().empty());
    EXPECT_EQ(std::memcmp(Board().channelLineRate, rates.data(), sizeof rates), 0);
    EXPECT_EQ(std::memcmp(Board().timeStep, steps.data(), sizeof steps), 0);
  }
  EXPECT_FALSE(APILineRateConfiguration_5528(kBoard, 11.715));
  EXPECT_TRUE(Sim().Log().empty());
  const double cached = GetEepromDouble(Sim(), model::StatusSlotAddress(model::kModel5528, 0, 1));
  EXPECT_TRUE(std::isnan(cached)) << "the erased cache slot is not written";
}

TEST_F(PlannedRateTest, BoardThatIsGoneGivesFailure) {
  Open(model::kModel5528);
  sim->Stop();
  EXPECT_EQ(APILineRateConfigurationPPM(kBoard, 10.3125, 0), 0);
  EXPECT_FALSE(APILineRateConfiguration_5528(kBoard, 10.3125));
}

TEST_F(PlannedRateTest, BoardIndexOutside0To31IsRejected) {
  Open(model::kModel5528);
  EXPECT_EQ(APILineRateConfigurationPPM(32, 10.3125, 0), 0);
  EXPECT_FALSE(APILineRateConfiguration_5528(200, 10.3125));
  EXPECT_TRUE(Sim().Log().empty());
}

}  // namespace
}  // namespace vantor::signal
