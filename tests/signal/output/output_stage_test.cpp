// The output stage against a simulated board: the output-level path of each model (evaluator,
// limit, target register), the CML driver, the HV amplitude, error insertion, the inner eye
// level and the temperature, with the channel and closed-connection rules.
#include "model/eeprom_map.h"
#include "output_fixture.h"
#include "registers/line_rate.h"
#include "registers/output.h"
#include "registers/stress.h"
#include "stress/stress_codes.h"
#include "support/board_registers.h"

namespace vantor::outputtest {
namespace {

using namespace vantor::board;  // model numbers, status indexes

// An equaliser setting takes two writes to the same block, the register number first and then the
// value. The order matters to the tests because access lists are compared element by element.
std::vector<RegisterAccess> EqualiserWrite(std::uint16_t block, std::uint16_t value) {
  return {Write(block, regs::RegEqualizerAddress, registers::kEqualizerOutputLevel),
          Write(block, regs::RegEqualizerData, value)};
}

// Joins access lists into one expected sequence. The fold over the comma operator runs left to
// right, so the accesses stand in the order of the arguments, and an empty part adds nothing.
template <typename... Parts>
std::vector<RegisterAccess> Seq(Parts... parts) {
  std::vector<RegisterAccess> out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

// The read of the hardware variant comes from block 0 whatever channel is being set. It must stay
// defined above kLevelCases: both are initialised at run time in the order they appear, and the
// table copies this vector.
const std::vector<RegisterAccess> kVariantRead{Read(0, regs::RegHardwareVariant)};

// One call of APIOutputLevel with the board state it needs. Rows fill the fields by position, so a
// new field belongs at the end, or the trailing numbers of existing rows shift. For example, the
// tail "1, 10.0, -1, 0, 0, 0, 100, 0, 3" means channel 1, 10 Gb/s, no separate rate for port 3,
// both revisions 0, flag 0, driver code 100, rate option 0 and variant 3.
struct LevelCase {
  const char* name;
  int model;
  double mv;
  // The complete expected sequence, reads included, in order. An access too many fails the case
  // just as a missing one does.
  std::vector<RegisterAccess> accesses;
  int channel = 1;
  double rateGbps = 10.0;  // of every port
  // A negative value leaves port 3 at rateGbps.
  double rate3Gbps = -1;   // port 3's own rate, when set
  std::int32_t revision12Brv2 = 0, revision12B = 0;
  // The test copies this one value into both flags, so a row needs no separate field for each
  // model's rule.
  std::int32_t portRuleFlag = 0;  // channel3OnPort2 or channel1OnPort0
  // The driver code and the rate pick the per-driver calibration set. With 100 mV and driver code
  // 100 on model 5306, an expected 300 means set 2 (gain 3) and 400 at 25 Gb/s means set 3 (gain
  // 4). Rate option 1 holds the result at 300 even at 25 Gb/s.
  std::int32_t driverCode = 0, rateOption = 0;
  std::uint16_t variant = 0;
  int result = 1;
};

// Laid out by hand: one case per entry.
// clang-format off
const LevelCase kLevelCases[] = {
    // The evaluators from 20 Gb/s, with the hardware variant: the code to RegOutputLevel.
    {"Model5412LowRate", model::kModel5412, 300,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 300)})},
    {"Model5412AtThresholdTakesHighRate", model::kModel5412, 300,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 600)}), 1, 20.0},
    {"Model5412WithoutRateTakesHighRate", model::kModel5412, 300,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 600)}), 1, kNaN},
    {"NegativeCodeWritesZero", model::kModel5412, -20,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 0)})},
    {"CodeKeepsItsLow16Bits", model::kModel5412, 70000,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 70000 & 0xFFFF)})},
    {"Model5217CodeAbove4095IsNotLimited", model::kModel5217, 5000,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 5000)})},
    {"Model5306CubicSetOfDriver100", model::kModel5306, 100,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 300)}), 1, 10.0, -1, 0, 0, 0, 100,
     0, 3},
    {"Model5306HigherRateSetOfDriver100", model::kModel5306, 100,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 400)}), 1, 25.0, -1, 0, 0, 0, 100,
     0, 3},
    {"Model5306RateOption1KeepsLowerRateSet", model::kModel5306, 100,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 300)}), 1, 25.0, -1, 0, 0, 0, 100,
     1, 3},
    {"Model5953QuadraticSetOfDriver200", model::kModel5953, 100,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 700)}), 1, 10.0, -1, 0, 0, 0, 200,
     0, 0},
    // Models whose level goes to the 12-bit register, with the AM enable first.
    {"Model5619LimitsAt4095", model::kModel5619, 5000,
     Seq(kVariantRead,
         std::vector{Write(1, regs::RegAmEnable, 1), Write(1, regs::RegOutputLevelAlt, 4095)})},
    {"Model5797AltRegister", model::kModel5797, 300,
     Seq(kVariantRead,
         std::vector{Write(1, regs::RegAmEnable, 1), Write(1, regs::RegOutputLevelAlt, 300)})},
    {"Model5342NegativeCodeWritesZero", model::kModel5342, -1,
     Seq(kVariantRead,
         std::vector{Write(1, regs::RegAmEnable, 1), Write(1, regs::RegOutputLevelAlt, 0)})},
    // Model 5765: the evaluators from 18.6 Gb/s, no variant; port 3 takes the 12-bit register.
    {"Model5765Below18_6", model::kModel5765, 300, {Write(1, regs::RegOutputLevel, 300)}, 1, 18.59},
    {"Model5765At18_6", model::kModel5765, 300, {Write(1, regs::RegOutputLevel, 600)}, 1, 18.6},
    {"Model5765Port3OnPort2", model::kModel5765, 300,
     {Write(2, regs::RegAmEnable, 1), Write(2, regs::RegOutputLevelAlt, 300)}, 3, 25.0, 10.0, 0, 0,
     1},
    {"Model5765Port3StaysWithoutTheRule", model::kModel5765, 300,
     {Write(3, regs::RegAmEnable, 1), Write(3, regs::RegOutputLevelAlt, 600)}, 3, 25.0, -1, 0, 0,
     0},
    // Model 5882 from 15 Gb/s, no variant; revisions 2 and 3 through the equaliser.
    {"Model5882Revision3EqualiserLimitedTo63", model::kModel5882, 70, EqualiserWrite(1, 63), 1,
     10.0,
     -1, 3},
    {"Model5882Revision2At15GbpsTakesHighRate", model::kModel5882, 20, EqualiserWrite(1, 40), 1,
     15.0,
     -1, 2},
    {"Model5882Revision2NegativeGivesZero", model::kModel5882, -20, EqualiserWrite(1, 0), 1, 10.0,
     -1,
     2},
    {"Model5882Revision1AltRegister", model::kModel5882, 300,
     {Write(1, regs::RegAmEnable, 1), Write(1, regs::RegOutputLevelAlt, 300)}, 1, 10.0, -1, 1},
    {"Model5882Revision0OutputLevelRegister", model::kModel5882, 300,
     {Write(1, regs::RegOutputLevel, 300)}, 1,
     14.99, -1, 0},
    // Model 5846 sets the mV themselves in the equaliser unless it is revision 2.
    {"Model5846Revision1EqualiserTakesMvModulo64", model::kModel5846, 100,
     Seq(kVariantRead, EqualiserWrite(1, 36)), 1, 10.0, -1, 0, 1},
    {"Model5846Revision2OutputLevelRegister", model::kModel5846, 100,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 100)}), 1, 10.0, -1, 0, 2},
    // Models whose code is the mV.
    {"Model5917Millivolts", model::kModel5917, 650.7, {Write(1, regs::RegOutputLevel, 650)}},
    {"Model5528Millivolts", model::kModel5528, 650.7, {Write(1, regs::RegOutputLevel, 650)}, 1,
     30.0},
    {"Model5654NaNMillivoltsGiveZero", model::kModel5654, kNaN,
     {Write(1, regs::RegOutputLevel, 0)}},
    // Model 5984 repeats a port-1 level on channel 0 while port 1 is sent to port 0.
    {"Model5984Port1RepeatsOnChannel0", model::kModel5984, 300,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 300)}, kVariantRead,
         std::vector{Write(0, regs::RegOutputLevel, 300)}),
     1, 10.0, -1, 0, 0, 1},
    {"Model5984Port1WithoutTheRule", model::kModel5984, 300,
     Seq(kVariantRead, std::vector{Write(1, regs::RegOutputLevel, 300)}), 1, 10.0, -1, 0, 0, 0},
};
// clang-format on

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// The fixture base supplies the simulated board and the planted calibration, and the parameter
// interface supplies the row.
class OutputLevelTest : public OutputTest, public ::testing::WithParamInterface<LevelCase> {};

// Sets up the board as the row describes, makes one call and checks three results: the return
// value, the ordered register accesses and the cached level. The planted gains make the code show
// which evaluator ran: 300 mV gives 300 from the lower-rate rows and 600 from the higher-rate
// rows.
TEST_P(OutputLevelTest, WritesTheCodeOfItsModelToItsRegister) {
  const LevelCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
  Vantor_API& b = Board();
  // The variant and the revisions must be set before PlantLevelCalibration, which reads them to
  // choose the coefficient layout. Planted earlier, the gains could land in coefficients that the
  // evaluator of this row does not treat as the linear term.
  Sim().SetRegister(0, regs::RegHardwareVariant, c.variant);
  b.revision12Brv2 = c.revision12Brv2;
  b.revision12B = c.revision12B;
  b.channel3OnPort2 = b.channel1OnPort0 = c.portRuleFlag;
  PlantLevelCalibration();
  // All ports get the same rate and driver code, so most rows do not depend on which port's
  // settings are read. Rows that do care use rate3Gbps.
  for (int p = 0; p < kChannels; ++p) {
    b.channelLineRate[p] = c.rateGbps;
    b.cmlDriverCode[p] = c.driverCode;
    b.rateOption[p] = c.rateOption;
  }
  // This has to follow the loop, which would otherwise overwrite it. In Model5765Port3OnPort2 the
  // other ports run at 25 Gb/s and port 3 at 10, so the expected 300 shows that port 3's rate is
  // used although the write goes to block 2.
  if (c.rate3Gbps >= 0) b.channelLineRate[3] = c.rate3Gbps;

  EXPECT_EQ(APIOutputLevel(kBoard, c.channel, c.mv), c.result);
  EXPECT_EQ(DeviceAccesses(Sim()), c.accesses);
  // The level is cached by the logical channel, before any remap.
  const double cached = Cached(static_cast<std::uint32_t>(c.channel), model::kStatusOutputLevel);
  // NaN compares unequal to itself, so the NaN row needs its own check. The cache is expected to
  // keep the NaN even though the register receives 0.
  if (std::isnan(c.mv))
    EXPECT_TRUE(std::isnan(cached));
  else
    EXPECT_EQ(cached, c.mv);
}

// GoogleTest builds the test names from the row names, which therefore have to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Models, OutputLevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// If the variant cannot be read, the call has to fail without falling back to some default
// calibration set. The level is still expected in the cache, because caching comes before the
// variant read.
TEST_F(OutputTest, OutputLevelWithoutTheHardwareVariantWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5306));
  // The unanswered read runs into the receive timeout, so a short one keeps the test quick.
  testsupport::ShortReceiveTimeout shortTimeout(100);
  boardsim::Faults f;
  f.noReplyFrom = 17;  // the cache's sixteen writes are answered, the variant read is not
  Sim().SetFaults(f);
  EXPECT_EQ(APIOutputLevel(kBoard, 1, 300.0), 0);
  // The variant read itself may appear in the record, so the check looks for writes instead of
  // expecting an empty list.
  for (const auto& a : DeviceAccesses(Sim())) EXPECT_FALSE(a.write) << "a level was written";
  EXPECT_EQ(Cached(1, model::kStatusOutputLevel), 300.0);
}

// For the ordinary settings the code is 50 x (whole part + 1): 2.9 is cut to 2 and gives 150, 3
// gives 200 and -1 gives 0. NaN is expected to act like 0 and give 50, while 1e12, far beyond the
// integer range, gives 0.
TEST_F(OutputTest, CmlDriverSetsTheCodeOnModelsWithADriverSetting) {
  struct Case {
    double value;
    std::uint16_t code;
  } cases[] = {{0, 50}, {2.9, 150}, {3, 200}, {-1, 0}, {kNaN, 50}, {1e12, 0}};
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5306));
  // Mapping channel 2 to block 3 separates the two addressings. The register write and
  // cmlDriverCode use the mapped block 3, while the cache entry stays at channel 2.
  Board().channelMap[2] = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.value));
    // Each pass expects exactly one device write, so the record of the pass before must be gone.
    Forget();
    EXPECT_EQ(APICML_OutputDriver(kBoard, 2, c.value), 1);
    EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(3, regs::RegCmlDriver, c.code)}));
    EXPECT_EQ(Board().cmlDriverCode[3], c.code);
    if (!std::isnan(c.value)) {
      EXPECT_EQ(Cached(2, model::kStatusCmlDriver), c.value);
    }
  }
}

// Success here means that the setting was cached. No register is written and cmlDriverCode keeps
// its 0, so the setting has no say in choosing a calibration set. With the connection closed, even
// the caching fails and the result is 0.
TEST_F(OutputTest, CmlDriverOnOtherModelsOnlyCaches) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  EXPECT_EQ(APICML_OutputDriver(kBoard, 1, 2.0), 1);
  EXPECT_TRUE(DeviceAccesses(Sim()).empty());
  EXPECT_EQ(Cached(1, model::kStatusCmlDriver), 2.0);
  EXPECT_EQ(Board().cmlDriverCode[1], 0);
  APIDisconnect(kBoard);
  EXPECT_EQ(APICML_OutputDriver(kBoard, 1, 2.0), 0) << "nothing was cached";
}

// Port 1 first receives a fixed driver level, then the amplitude code and the two parameters go to
// block 0. The code comes from port 1's rate and calibration. The cache keeps the level twice: as
// given under block 1, and as whole millivolts cut to 16 bits under block 0.
TEST_F(OutputTest, HvAmplitudeGoesToBlock0WithTheLevelOfPort1) {
  // At 18.6 Gb/s the gain is 2, so 300.7 mV becomes 601.4 and is written as 601, while block 0
  // still caches 300. A negative level is not raised to 0 as in APIOutputLevel: -5 is written as
  // 0xFFFB and cached as 65531. The parameters are cut to their whole part and low 16 bits, so
  // 12.9 gives 12 and 70000 gives 4464.
  struct Case {
    double rateGbps, mv, a, b;
    std::uint16_t code, wordA, wordB;
    double cachedWhole;
  } cases[] = {
      {10.0, 300.7, 12.9, -1.0, 300, 12, 0xFFFF, 300},
      {18.6, 300.7, 0, 70000, 601, 0, 70000 & 0xFFFF, 300},
      {10.0, -5.0, 0, 0, 0xFFFB, 0, 0, 65531},
  };
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  PlantLevelCalibration();
  for (const auto& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rateGbps) + " level " + std::to_string(c.mv));
    Board().channelLineRate[1] = c.rateGbps;
    Forget();
    EXPECT_EQ(APITQ536bHVAmpltiude(kBoard, c.mv, c.a, c.b), 1);
    EXPECT_EQ(DeviceAccesses(Sim()),
              (std::vector{Write(1, regs::RegOutputLevel, registers::kHvDriverLevel),
                           Write(0, regs::RegHvAmplitude, c.code),
                           Write(0, regs::RegHvParameterA, c.wordA),
                           Write(0, regs::RegHvParameterB, c.wordB)}));
    EXPECT_EQ(Cached(1, model::kStatusOutputLevel), c.mv);
    EXPECT_EQ(Cached(0, model::kStatusOutputLevel), c.cachedWhole);
  }
  APIDisconnect(kBoard);
  EXPECT_EQ(APITQ536bHVAmpltiude(kBoard, 300.0, 1, 1), 0);
}

// Channel 3 moves to block 2 for both the register and the cache, so slot 3 must stay unwritten.
// The value 0x8001 has its top bit set, which shows that it is cached as 32769 and not as a
// negative number.
TEST_F(OutputTest, ErrorInsertionUsesTheChannelWithModel5765sRuleUnderBothNames) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  Board().channelMap[1] = 3;  // not used: the channel itself is the block
  EXPECT_EQ(APIErrorInserationMode(kBoard, 3, 0x8001), 1);
  EXPECT_EQ(APIErrorInsertion(kBoard, 1, 7), 1);
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegErrorInsertion, 0x8001),
                                                Write(1, regs::RegErrorInsertion, 7)}));
  EXPECT_EQ(Cached(2, model::kStatusErrorInsertion), 0x8001);
  EXPECT_EQ(Cached(1, model::kStatusErrorInsertion), 7);
  EXPECT_TRUE(Uncached(3, model::kStatusErrorInsertion));
}

// The register and the cache differ on purpose for a wide value: 70000 reaches the register as
// 4464, but the cache keeps it whole.
TEST_F(OutputTest, InnerEyeLevelWritesItsLow16BitsAtTheChannel) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;  // no remap here
  EXPECT_EQ(APIInnerEyeLevel(kBoard, 3, 70000), 1);
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(3, regs::RegInnerEyeLevel, 70000 & 0xFFFF)}));
  EXPECT_EQ(Cached(3, model::kStatusInnerEyeLevel), 70000.0);
}

// A temperature of 0 can be a real reading or a failure, and lastStatus tells them apart: 1 after
// the good read, 0 after the read on a closed connection. The raw 0x1234 is returned as 4660.
TEST_F(OutputTest, TemperatureIsTheRegisterUnscaledOr0WhenUnread) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  Sim().SetRegister(2, regs::RegTemperature, 0x1234);
  EXPECT_EQ(APITempRead(kBoard, 2), 4660.0);
  EXPECT_EQ(Board().lastStatus, 1);
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Read(2, regs::RegTemperature)}));
  // Clears the record of the good read, so that Untouched covers just the two refused channels.
  Forget();
  EXPECT_EQ(APITempRead(kBoard, 16), 0.0);
  EXPECT_EQ(APITempRead(kBoard, -1), 0.0);
  EXPECT_TRUE(Untouched());
  APIDisconnect(kBoard);
  EXPECT_EQ(APITempRead(kBoard, 2), 0.0);
  EXPECT_EQ(Board().lastStatus, 0);
}

TEST_F(OutputTest, ChannelsOutside0To15AreRefusedBeforeAnythingIsSent) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5306));
  // 65537 would turn into the valid channel 1 if it were cut to 16 bits, so the range check has to
  // see the full integer.
  for (int channel : {16, -1, 65536 + 1}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(APICML_OutputDriver(kBoard, channel, 1.0), 0);
    EXPECT_EQ(APIOutputLevel(kBoard, channel, 300.0), 0);
    EXPECT_EQ(APIErrorInserationMode(kBoard, channel, 1), 0);
    EXPECT_EQ(APIInnerEyeLevel(kBoard, channel, 1), 0);
  }
  // The board number is checked as well: 32 is refused before anything is sent.
  EXPECT_EQ(APIOutputLevel(32, 1, 300.0), 0);
  EXPECT_TRUE(Untouched());
}

// Through the equaliser window the level is set by its second write: a board that took the
// window's register number and then closed set no level.
TEST_F(OutputTest, LevelThroughTheEqualiserWindowNeedsItsFinalWrite) {
  struct Case {
    const char* name;
    int model;
    std::int32_t revision12Brv2, revision12B;
    std::vector<RegisterAccess> before;  // the accesses before the window
  } cases[] = {{"5882 revision 3", model::kModel5882, 3, 0, {}},
               {"5846 revision 1", model::kModel5846, 0, 1, kVariantRead}};
  constexpr int kCacheRequests = 16;  // the level is cached first, eight bytes of two writes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The number of answered requests before the first window write: 16 for model 5882, and 17 for
    // model 5846, which also reads the variant.
    const int beforeWindow = kCacheRequests + static_cast<int>(c.before.size());
    // The first count closes the board before either window write is answered, the second after
    // the register number but before the value. Both must return 0, so success cannot be taken
    // from the first write of the pair.
    for (int answered : {beforeWindow, beforeWindow + 1}) {
      SCOPED_TRACE(answered);
      // The simulated board closes the connection in each pass, so every count needs a new
      // session, with its revisions and calibration set again.
      ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
      Board().revision12Brv2 = c.revision12Brv2;
      Board().revision12B = c.revision12B;
      PlantLevelCalibration();
      Sim().SetFaults({.closeAfter = answered});
      EXPECT_EQ(APIOutputLevel(kBoard, 1, 30.0), 0);
      auto sent = c.before;
      if (answered > beforeWindow)
        sent.push_back(Write(1, regs::RegEqualizerAddress, registers::kEqualizerOutputLevel));
      EXPECT_EQ(DeviceAccesses(Sim()), sent);
      APIDisconnect(kBoard);
    }
  }
}

// With the connection closed, each setter has to report 0 instead of a status left from earlier
// traffic.
TEST_F(OutputTest, SettersOfAGoneBoardReportFailure) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5306));
  APIDisconnect(kBoard);
  EXPECT_EQ(APICML_OutputDriver(kBoard, 1, 1.0), 0);
  EXPECT_EQ(APIOutputLevel(kBoard, 1, 300.0), 0);
  EXPECT_EQ(APIErrorInserationMode(kBoard, 1, 1), 0);
  EXPECT_EQ(APIInnerEyeLevel(kBoard, 1, 1), 0);
}

}  // namespace
}  // namespace vantor::outputtest
