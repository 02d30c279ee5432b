// The line-rate methods against the simulated board: the exact request sequence of each method
// family, missing files, the DFE restore, rejected arguments, and a cached rate surviving a
// reconnect.
#include <cmath>
#include <limits>

#include "line_rate_fixture.h"
#include "support/board_registers.h"

namespace vantor::signal {
namespace {

using namespace vantor::board;  // model numbers, status indexes
using testsupport::Read;
using testsupport::SynthStream;
using testsupport::Write;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What an erased settings-cache slot reads as: eight 0xFF bytes, a negative NaN.
double ErasedValue() {
  const std::uint64_t bits = ~std::uint64_t{0};
  double value;
  // Copying the bytes keeps the bit pattern, where a cast from the integer would convert it to a
  // large ordinary number.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Compares representations because a NaN is unequal to itself: a rate loaded from an erased slot
// would fail EXPECT_EQ even when nothing had changed it.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The helpers build the expected event lists piece by piece, so that each test can compare the
// whole ordered log of a call with one vector.
class LineRateMethodTest : public LineRateTest {
 protected:
  using Events_ = std::vector<BoardEvent>;

  // The cache writes of one channel (rate, clock source) and its saved whole Gb/s.
  Events_ CacheAndSave(int c, double cachedRate, double clockSource, double savedRate) {
    // The fraction is dropped before the split into bytes: 25.78125 becomes 25, giving low 25 and
    // high 0. The rate must fit an int here, so NaN and huge rates are spelled out by hand in the
    // save test instead.
    const auto n = static_cast<std::uint16_t>(static_cast<int>(savedRate));
    const auto block = static_cast<std::uint16_t>(c);
    return {Cached(c, model::kStatusLineRate, cachedRate),
            Cached(c, model::kStatusClockSource, clockSource),
            Write(block, regs::RegSavedRateLow, n & 0xFF),
            Write(block, regs::RegSavedRateHigh, n >> 8)};
  }
  // The DFE cache reads of channels 0 to n - 1, none of them in 0-15 (an erased cache).
  Events_ DfeReads(int n, std::uint32_t index) {
    // A value from 0 to 15 would be followed by restore writes, so this plain run of reads fits
    // only channels with nothing to restore.
    Events_ e;
    for (int c = 0; c < n; ++c) e.push_back(CacheReadOf(c, index));
    return e;
  }
  static void Append(Events_& to, const Events_& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
  // Only the writes of the rate registers, in order.
  Events_ RateWrites() {
    // Matches the mode and code registers on whatever block they are written, so a write to an
    // unexpected block still shows up in the comparison.
    Events_ out;
    for (const auto& e : Events())
      if (e.kind == BoardEvent::Kind::Write &&
          (e.address == regs::RegRateMode || e.address == regs::RegRateCode))
        out.push_back(e);
    return out;
  }
  // The sampling step expected for a rate in Gb/s: 25.78125 gives 1000 / 3325.78125, about 0.3007.
  // The channel-pair method divides by 64 times the rate instead.
  double Step129(double rate) { return 1000.0 / (129.0 * rate); }
};

// ---------------------------------------------------------------------------------------------
// LineRateConfiguration

TEST_F(LineRateMethodTest, GenericMethodOnAnInputSelectModelProgramsCachesAndRestores) {
  Connect(model::kModel5797);  // four channels, settings cache at 0x4000
  // The first line is not a pair: its "1" comes back as the value written to RegClockOutSelect,
  // and the 379 pairs after it form the synthesiser stream.
  WritePairFile("25.78125.clk", 379, "1");
  // Its addresses start at 9000 instead of 1, so the comparison with PairWrites(379) fails if this
  // file is the one loaded.
  WritePairFile("25.78125_10.3125.clk", 379, "1", 9000);  // a decoy
  // Channels 4 to 7 are beyond this model's four, so 7.5 must survive there while channels 0 to 3
  // take the new rate.
  const double earlier[8] = {0, 0, 0, 0, 7.5, 7.5, 7.5, 7.5};
  std::copy(earlier + 4, earlier + 8, Board().channelLineRate + 4);

  EXPECT_EQ(APILineRateConfiguration(kBoard, 25.78125, 1), 1);

  Events_ expected = {
      Write(1, regs::RegClockSourceSelect, 0), Write(0, regs::RegClockSourceMode, 0),
      Write(1, regs::RegClockOutSelect, 1),    SynthStream(0, 379),
      Write(0, regs::RegRateMode, 64),         Write(0, regs::RegRateCode, 25781),
      Write(1, regs::RegRateCode, 25781)};
  // All eight channels are cached, not just the four of the model. Channel 4 thus caches its old
  // 7.5, yet its saved whole Gb/s is 25, from the rate just set.
  for (int c = 0; c < 8; ++c)
    Append(expected, CacheAndSave(c, c < 4 ? 25.78125 : earlier[c], 1.0, 25.78125));
  // 25.78125 is at least 15 Gb/s, so the restore reads the high-rate slots. They are erased on
  // this fresh board, so no DFE write follows.
  Append(expected, DfeReads(8, model::kStatusDfeHighRate));
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(Sim().SynthStream(0), PairWrites(379));

  const Vantor_API& b = Board();
  EXPECT_EQ(b.calibration.eyeVerticalScale, 1.73);
  EXPECT_EQ(b.highRateFlag, 1);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(b.channelLineRate[c], c < 4 ? 25.78125 : 7.5);
    EXPECT_DOUBLE_EQ(b.timeStep[c], Step129(b.channelLineRate[c]));
    EXPECT_EQ(b.refClockSelect[c], 1);
  }
  // 20 ms for the synthesiser, 80 ms per cached value written or read.
  EXPECT_EQ(pauses.totalMs(), 20u + 16 * 80 + 8 * 80);
}

TEST_F(LineRateMethodTest, GenericMethodRateRegistersByModelAndRate) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    int model;
    // The mode is 64 from 20 Gb/s up and 0 at 19.99. The code is the rate times 1000 on
    // input-select models, with 10.3125 giving 10312, and a plain 1 on the others. Model 5797
    // repeats the code on block 1.
    double rate;
    bool inputSelect;
    Events_ rateWrites;
  } cases[] = {
      {model::kModel5283, 25.78125, false,
       {Write(0, regs::RegRateMode, 64), Write(0, regs::RegRateCode, 1)}},
      {model::kModel5283, 19.99, false,
       {Write(0, regs::RegRateMode, 0), Write(0, regs::RegRateCode, 1)}},
      {model::kModel5765, 10.3125, true,
       {Write(0, regs::RegRateMode, 0), Write(0, regs::RegRateCode, 10312)}},
      {model::kModel5823, 20, true,
       {Write(0, regs::RegRateMode, 64), Write(0, regs::RegRateCode, 20000)}},
      {model::kModel5797, 19.99, true,
       {Write(0, regs::RegRateMode, 0), Write(0, regs::RegRateCode, 19990),
        Write(1, regs::RegRateCode, 19990)}},
      {model::kModel5917, 70, false,
       {Write(0, regs::RegRateMode, 64), Write(0, regs::RegRateCode, 1)}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " at " + ClockRateText(c.rate));
    Connect(static_cast<std::uint16_t>(c.model));
    // The file holds 381 pairs because model 5765 takes them all, while the other input-select
    // models stop at 379 and leave the last two unread.
    if (c.inputSelect)
      WritePairFile(ClockRateText(c.rate) + ".clk", 381, "0");
    else
      WritePairFile(ClockRateText(c.rate) + ".clk", 45);
    EXPECT_EQ(APILineRateConfiguration(kBoard, c.rate, 0), 1);
    EXPECT_EQ(RateWrites(), c.rateWrites);
    const std::size_t pairs = c.inputSelect ? (c.model == model::kModel5765 ? 381 : 379) : 45;
    EXPECT_EQ(Sim().SynthStream(0).size(), pairs);
    // The eye scale changes above 15 Gb/s and the rate mode at 20, so 19.99 has mode 0 together
    // with scale 1.73.
    EXPECT_EQ(Board().calibration.eyeVerticalScale, c.rate <= 15 ? 1.5 : 1.73);
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateMethodTest, GenericMethodOnTheFmVariantWithItsVcoLoadsNoFile) {
  Connect(model::kModel5619);
  // With this option set, clock source 2 needs no clock file: none is written here, the call still
  // succeeds, and the expected events hold no synthesiser stream.
  Board().jitOption = 1;
  EXPECT_EQ(APILineRateConfiguration(kBoard, 10.3125, 2), 1);
  Events_ expected = {Write(0, regs::RegClockSourceMode, 1), Write(0, regs::RegRateMode, 0),
                      Write(0, regs::RegRateCode, 1)};
  // Channels 4 to 7 cache 0.0, the rate they hold after connecting, while the saved bytes carry 10
  // for all eight.
  for (int c = 0; c < 8; ++c)
    Append(expected, CacheAndSave(c, c < 4 ? 10.3125 : 0.0, 2.0, 10.3125));
  Append(expected, DfeReads(8, model::kStatusDfeLowRate));
  EXPECT_EQ(Events(), expected);

  // Another clock source is an ordinary rate change, which needs its file.
  Forget();
  EXPECT_EQ(APILineRateConfiguration(kBoard, 10.3125, 1), 0);
  EXPECT_EQ(Events(), (Events_{Write(1, regs::RegClockSourceSelect, 0),
                               Write(0, regs::RegClockSourceMode, 0)}));
}

TEST_F(LineRateMethodTest, AMissingFileStopsAfterTheClockSourceWithTheRatesKept) {
  for (double rate : {25.78125, ErasedValue()}) {  // a rate from an erased cache finds no file
    SCOPED_TRACE(rate);
    Connect(model::kModel5283);
    // The name differs from the wanted one only in the case of its extension, and the call must
    // still fail, so the lookup goes by the exact name.
    WritePairFile("25.78125.CLK", 45);
    // The step and the rate are taken after Connect, because connecting sets up the values that
    // the failed call has to leave alone.
    const double step = Board().timeStep[0];
    const double before = Board().channelLineRate[3];
    EXPECT_EQ(APILineRateConfiguration(kBoard, rate, 3), 0);
    EXPECT_EQ(Events(), (Events_{Write(3, regs::RegClockSourceSelect, 0),
                                 Write(0, regs::RegClockSourceMode, 0)}));
    // The failure comes before the synthesiser pause and before the cache pauses, so not even one
    // pause is recorded.
    EXPECT_TRUE(pauses.pauses().empty());
    const Vantor_API& b = Board();
    EXPECT_TRUE(SameBits(b.channelLineRate[3], before)) << "the board still runs its old rate";
    EXPECT_TRUE(SameBits(b.timeStep[0], step)) << "the sampling step is unchanged";
    APIDisconnect(kBoard);
  }
}

// The DFE value cached for the rate's range: index 40 below 15 Gb/s, 41 from 15 Gb/s.
TEST_F(LineRateMethodTest, TheDfeRestoreTakesTheCachedValueOfTheRatesRange) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    // A cached value is restored from 0 to 15 inclusive and loses its fraction, so 7.9 is written
    // as 7. 15.5, -1 and NaN fall outside and are left alone. The rate 15 itself belongs to the
    // high range.
    double rate;
    std::uint32_t index;
    double cached;
    bool restored;
    std::uint16_t value;
  } cases[] = {
      {15, model::kStatusDfeHighRate, 15.0, true, 15},
      {14.99, model::kStatusDfeLowRate, 7.9, true, 7},
      {14.99, model::kStatusDfeLowRate, 0.0, true, 0},
      {15, model::kStatusDfeHighRate, 15.5, false, 0},
      {28, model::kStatusDfeHighRate, -1.0, false, 0},
      {28, model::kStatusDfeHighRate, kNaN, false, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(ClockRateText(c.rate) + " Gb/s, cached " + std::to_string(c.cached));
    Connect(model::kModel5283);
    WritePairFile(ClockRateText(c.rate) + ".clk", 45);
    PutCache(1, c.index, c.cached);
    // The slot of the other range holds a valid 3, so reading the wrong index would show up as a
    // restore of 3.
    PutCache(1,
             c.index == model::kStatusDfeLowRate ? model::kStatusDfeHighRate
                                                 : model::kStatusDfeLowRate,
             3.0);              // the other range
    // The cache is read at block 5, but the restore writes go through the map to block 0. The 2.0
    // is valid in each case, so this restore is expected even where channel 1 has none.
    PutCache(5, c.index, 2.0);  // channel 5 of this four-channel board has map entry 0
    EXPECT_EQ(APILineRateConfiguration(kBoard, c.rate, 0), 1);

    auto events = Events();
    // Everything before the first DFE read belongs to the rate change itself, which other tests
    // cover, so only the tail of the log is compared.
    const auto first = std::find(events.begin(), events.end(), CacheReadOf(0, c.index));
    ASSERT_NE(first, events.end());
    Events_ expected = {CacheReadOf(0, c.index), CacheReadOf(1, c.index)};
    // A restore follows its own channel's read at once, before the next channel is read. Its four
    // events are those of apiDFEEnable with 1 followed by APIDFESetValue, so the value is also
    // cached again.
    if (c.restored)
      Append(expected,
             {Write(1, regs::RegDfeEnable, 1), Write(1, regs::RegDfeEnable, 1),
              Cached(1, model::kStatusDfeValue, c.value), Write(1, regs::RegDfeValue, c.value)});
    Append(expected,
           {CacheReadOf(2, c.index), CacheReadOf(3, c.index), CacheReadOf(4, c.index),
            CacheReadOf(5, c.index), Write(0, regs::RegDfeEnable, 1),
            Write(0, regs::RegDfeEnable, 1), Cached(0, model::kStatusDfeValue, 2.0),
            Write(0, regs::RegDfeValue, 2), CacheReadOf(6, c.index), CacheReadOf(7, c.index)});
    EXPECT_EQ(Events_(first, events.end()), expected);
    APIDisconnect(kBoard);
  }
}

// The result is that of the last rate-register write, not of the cache reads after it.
TEST_F(LineRateMethodTest, TheResultIsTheLastRateRegisterWrite) {
  // Requests up to and including RegRateMode on model 5283: the two clock-source writes and the
  // 45 pairs.
  constexpr int kBeforeRateCode = 2 + 2 * 45 + 1;
  struct Case {
    const char* name;
    // The board answers this many requests and then closes. The first case stops at 2 + 90 + 1 =
    // 93, just short of the rate code. The second adds the code and 34 requests for each of eight
    // channels, 32 for the two cached doubles and 2 for the saved-rate bytes: 366 in all.
    int closeAfter;
    int result;
  } cases[] = {
      {"the board goes before the rate code", kBeforeRateCode, 0},
      {"the board goes before the DFE restore", kBeforeRateCode + 1 + 8 * (32 + 2), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(model::kModel5283);
    WritePairFile("10.3125.clk", 45);
    testsupport::ShortReceiveTimeout shortWait(200);
    boardsim::Faults faults;
    faults.closeAfter = c.closeAfter;
    Sim().SetFaults(faults);
    EXPECT_EQ(APILineRateConfiguration(kBoard, 10.3125, 0), c.result);
    // lastStatus must agree with the returned result, in the failing case as well as in the one
    // where only the later cache reads are lost.
    EXPECT_EQ(Board().lastStatus, c.result);
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateMethodTest, ACachedRateSurvivesAReconnectAndAPowerCycle) {
  const std::string eeprom = testsupport::TestScratchPath(".eeprom");
  // A file left by an earlier run could supply a rate that this run never cached.
  std::remove(eeprom.c_str());
  Connect(model::kModel5283, eeprom);
  WritePairFile("25.78125.clk", 45);
  ASSERT_EQ(APILineRateConfiguration(kBoard, 25.78125, 2), 1);
  APIDisconnect(kBoard);
  // With the rates in memory cleared, the values found after the reconnect can come only from the
  // board's settings cache.
  std::fill(std::begin(Board().channelLineRate), std::end(Board().channelLineRate), 0.0);
  sim->Restart();
  ASSERT_TRUE(ConnectBoard());
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Board().channelLineRate[c], 25.78125);
    EXPECT_DOUBLE_EQ(Board().timeStep[c], Step129(25.78125));
  }
  // The clock source is read back through APIMonitor on channel 3, which shows that the cache was
  // filled beyond channel 0.
  double clockSource = 0;
  EXPECT_EQ(APIMonitor(kBoard, 3, model::kStatusClockSource, &clockSource), 1);
  EXPECT_EQ(clockSource, 2.0);
  APIDisconnect(kBoard);
  std::remove(eeprom.c_str());
}

// ---------------------------------------------------------------------------------------------
// SaveLineRatetoFW, the VCO-calibration variant, models 5491 and 5917

TEST_F(LineRateMethodTest, SaveLineRateWritesTheWholeGigabitsAsTwoBytes) {
  Connect(model::kModel5283);
  struct Case {
    // The rate is cut to whole Gb/s and split into bytes: 300.7 becomes 300 = 0x012C, low 44 and
    // high 1. -1 gives 0xFFFF, NaN gives 0, and 1e300 ends with both bytes at 0xFF.
    std::uint16_t channel;
    double rate;
    std::uint16_t low, high;
  } cases[] = {{2, 25.78125, 25, 0},
               {15, 300.7, 44, 1},
               {0, -1.0, 0xFF, 0xFF},
               {1, kNaN, 0, 0},
               {3, 1e300, 0xFF, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Forget();
    EXPECT_TRUE(APISaveLineRatetoFW(kBoard, c.channel, c.rate));
    EXPECT_EQ(Events(), (Events_{Write(c.channel, regs::RegSavedRateLow, c.low),
                                 Write(c.channel, regs::RegSavedRateHigh, c.high)}));
  }
  Forget();
  // Channel 15 above is accepted and written as block 15, though this model has four channels. 16
  // is the first value refused, and it sends nothing.
  EXPECT_FALSE(APISaveLineRatetoFW(kBoard, 16, 10));
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(LineRateMethodTest, VcoCalibrationWritesItsRateCodeToTheGivenBlock) {
  Connect(model::kModel5797);
  // The first line "2" is the value expected in RegClockOutSelect, here on block 3.
  WritePairFile("12.5.clk", 379, "2");
  EXPECT_EQ(APILineRateConfiguration_VCOCalibration(kBoard, 12.5, 6), 1);
  // This variant writes neither the clock source nor the rate mode and ends without DFE reads. Its
  // last argument, 6, is the block that receives the code 12.5 * 1000 = 12500.
  Events_ expected = {Write(3, regs::RegClockOutSelect, 2), SynthStream(0, 379),
                      Write(6, regs::RegRateCode, 12500)};
  // All eight channels take the new rate, unlike in the generic method, where channels 4 to 7 of
  // this same model keep theirs. The clock source is cached as 0.
  for (int c = 0; c < 8; ++c) Append(expected, CacheAndSave(c, 12.5, 0.0, 12.5));
  EXPECT_EQ(Events(), expected);
  for (int c = 0; c < 8; ++c) EXPECT_DOUBLE_EQ(Board().timeStep[c], Step129(12.5)) << c;

  Forget();
  EXPECT_EQ(APILineRateConfiguration_VCOCalibration(kBoard, 12.5, 16), 0);
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(LineRateMethodTest, Model5491RunsTwoRatesAndCachesChannelZeroOnly) {
  Connect(model::kModel5491);
  // The file name joins both rates in argument order. The "BertOnly" line comes before the pairs
  // and is not streamed, so 378 writes are expected.
  WritePairFile("25.78125_10.3125.clk", 378, "BertOnly");
  WritePairFile("10.3125_25.78125.clk", 378, "BertOnly", 9000);  // the other order is a decoy
  EXPECT_EQ(APILineRateConfiguration_5491(kBoard, 25.78125, 10.3125), 1);
  // Blocks 0 and 4 each start one group of four channels and get that group's code, 25781 and
  // 10312. Only channel 0 is cached, and no saved-rate bytes are written.
  EXPECT_EQ(Events(), (Events_{SynthStream(0, 378), Write(0, regs::RegRateCode, 25781),
                               Write(4, regs::RegRateCode, 10312),
                               Cached(0, model::kStatusLineRate, 25.78125),
                               Cached(0, model::kStatusClockSource, 1.0)}));
  EXPECT_EQ(Sim().SynthStream(0), PairWrites(378));
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    const double rate = c < 4 ? 25.78125 : 10.3125;
    EXPECT_EQ(Board().channelLineRate[c], rate);
    EXPECT_DOUBLE_EQ(Board().timeStep[c], Step129(rate));
    EXPECT_EQ(Board().refClockSelect[c], 1);
  }
  Forget();
  // There is no file for this pair of rates, and the call fails with an empty log, whereas the
  // generic method has already written its clock source by then.
  EXPECT_EQ(APILineRateConfiguration_5491(kBoard, 10.3125, 10.3125), 0);
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(LineRateMethodTest, Model5917TakesACountedFileAndModeBitsFive) {
  struct Case {
    double rate;
    // 69 is 64 + 5: the 64 appears from 20 Gb/s, as in the generic method, and the 5 stays at
    // either rate.
    std::uint16_t mode;
  } cases[] = {{20, 69}, {19.9, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Connect(model::kModel5917);
    WritePairFile(ClockRateText(c.rate) + ".clk", 378, "BertOnly");
    EXPECT_EQ(APILineRateConfiguration_5917(kBoard, c.rate), 1);
    EXPECT_EQ(Events(),
              (Events_{SynthStream(0, 378), Write(0, regs::RegRateMode, c.mode),
                       Write(0, regs::RegRateCode, 1), Cached(0, model::kStatusLineRate, c.rate),
                       Cached(0, model::kStatusClockSource, 1.0)}));
    // Sixteen channels get the step and the clock select in memory, although the cache writes
    // above cover channel 0 alone.
    for (int ch = 0; ch < 16; ++ch) {
      EXPECT_DOUBLE_EQ(Board().timeStep[ch], Step129(c.rate)) << ch;
      EXPECT_EQ(Board().refClockSelect[ch], 1) << ch;
    }
    APIDisconnect(kBoard);
  }
}

// ---------------------------------------------------------------------------------------------
// Model 5412: the evaluation board and the position-coded boards

TEST_F(LineRateMethodTest, TheEvaluationBoardProgramsItsFileThenAcceptsOnlyItsListedRates) {
  struct Case {
    double rate;
    // The last rate has a clock file like the others, so its result of 0 comes from the rate
    // itself and not from a missing file.
    int result;
  } cases[] = {{25.78125, 1}, {27.9524, 1}, {8.5, 1}, {25.9524, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ClockRateText(c.rate));
    Connect(model::kModel5412);
    // This flag picks the path that loads a clock file. The same method with the flag clear is
    // covered by the next test.
    Board().evbMode = 1;
    WritePairFile(ClockRateText(c.rate) + ".clk", 45);
    EXPECT_EQ(APILineRateConfiguration12EVB(kBoard, c.rate, 2), c.result);
    // From 20 Gb/s the mode is 64 + 1 = 65, below it 1.
    const std::uint16_t mode = c.rate >= 20 ? 65 : 1;
    Events_ expected = {Write(2, regs::RegClockSourceSelect, 0),
                        Write(0, regs::RegClockSourceMode, 0), SynthStream(0, 45),
                        Write(0, regs::RegRateMode, mode)};
    // A refused rate has already programmed the synthesiser and the mode. What it leaves out is
    // the rate code, the caching and the DFE reads, so a result of 0 does not mean an untouched
    // board.
    if (c.result == 1) {
      expected.push_back(Write(0, regs::RegRateCode, 1));
      for (int ch = 0; ch < 8; ++ch)
        Append(expected, CacheAndSave(ch, ch < 4 ? c.rate : 0.0, 2.0, c.rate));
      Append(expected,
             DfeReads(8, c.rate < 15 ? model::kStatusDfeLowRate : model::kStatusDfeHighRate));
      EXPECT_EQ(Board().calibration.eyeVerticalScale, c.rate <= 15 ? 1.5 : 1.73);
      EXPECT_EQ(Board().refClockSelect[7], 2);
    }
    EXPECT_EQ(Events(), expected);
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateMethodTest, OtherBoardsSendTheRatesPositionAsTheBlockWithoutAFile) {
  struct Case {
    int model;
    double rate;
    // The rate selects the block of the RegRateCode write, and the value written is 1 for each of
    // them. 25.9524, refused on the evaluation board, is accepted here as block 7, and 11 succeeds
    // on block 0.
    std::uint16_t position;
  } cases[] = {{model::kModel5412, 25.9524, 7}, {model::kModel5412, 27.9524, 0},
               {model::kModel5283, 8.5, 0},     {model::kModel5412, 28.05, 9},
               {model::kModel5412, 10.3125, 1}, {model::kModel5412, 11, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " at " + ClockRateText(c.rate));
    Connect(static_cast<std::uint16_t>(c.model));
    EXPECT_EQ(APILineRateConfiguration12EVB(kBoard, c.rate, 1), 1);
    Events_ expected = {Write(1, regs::RegClockSourceSelect, 0),
                        Write(0, regs::RegClockSourceMode, 0),
                        Write(c.position, regs::RegRateCode, 1)};
    // Only four channels are cached and read on this path, against eight on the evaluation board.
    for (int ch = 0; ch < 4; ++ch) Append(expected, CacheAndSave(ch, c.rate, 1.0, c.rate));
    Append(expected,
           DfeReads(4, c.rate < 15 ? model::kStatusDfeLowRate : model::kStatusDfeHighRate));
    EXPECT_EQ(Events(), expected);
    // Four channels with two cached writes and one read each, at 80 ms, make 960 ms. Loading a
    // file would add 20.
    EXPECT_EQ(pauses.totalMs(), 4u * 2 * 80 + 4 * 80) << "the cache only: no synthesiser pause";
    APIDisconnect(kBoard);
  }
}

// ---------------------------------------------------------------------------------------------
// LineRateConfiguration_17: eight option bits

TEST_F(LineRateMethodTest, OptionBitsFormTheRateModeWord) {
  struct Case {
    double rate;
    int a, b, c, d, e, f, g;
    // Bit 4 (0x10) comes from the rate, not from an option: it is set at 9.4, 12 and 15 and clear
    // at 9.39 and 15.01. Four options and a rate of 12 give 0x65 | 0x10 = 0x75, and all seven
    // options at 15.01 give 0xEF.
    std::uint16_t word;
  } cases[] = {
      {12, 1, 0, 1, 1, 0, 1, 0, 0x75},    {9.4, 0, 0, 0, 0, 0, 0, 0, 0x10},
      {15, 0, 0, 0, 0, 0, 0, 0, 0x10},    {9.39, 0, 0, 0, 0, 0, 0, 0, 0x00},
      {15.01, 1, 1, 1, 1, 1, 1, 1, 0xEF}, {20, 0, 0, 0, 0, 1, 0, 1, 0x82},
      {20, 2, 0, 0, 0, 0, 0, 0, 0x02},  // a value beyond 0/1 is OR-ed in shifted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.word));
    Connect(model::kModel5217);
    WritePairFile(ClockRateText(c.rate) + ".clk", 3, "BertOnly");
    // The literal 0 between c.d and c.e is the clock source, which sits in the middle of the
    // option arguments.
    EXPECT_EQ(APILineRateConfiguration_17(kBoard, c.rate, c.a, c.b, c.c, c.d, 0, c.e, c.f, c.g), 1);
    EXPECT_EQ(RateWrites(),
              (Events_{Write(0, regs::RegRateMode, c.word), Write(0, regs::RegRateCode, 1)}));
    // The fourth option is also kept on the board object, besides its place in the mode word.
    EXPECT_EQ(Board().oddChannelInvert, c.d);
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateMethodTest, OptionMethodSequenceOnModel5953CachesSixOptionsPerChannel) {
  Connect(model::kModel5953);  // four channels
  WritePairFile("12.clk", 3, "BertOnly");
  EXPECT_EQ(APILineRateConfiguration_17(kBoard, 12, 1, 0, 1, 1, 1, 0, 1, 0), 1);
  // The mode word goes out before the synthesiser stream and the rate code after it. The generic
  // method sends both after the stream.
  Events_ expected = {
      Write(1, regs::RegClockSourceSelect, 0), Write(0, regs::RegClockSourceMode, 1),
      Write(1, regs::RegClockSourceMode, 1),   Write(0, regs::RegClockOutSelect, 2),
      Write(0, regs::RegRateMode, 0x75),       SynthStream(0, 3),
      Write(0, regs::RegRateCode, 1)};
  for (int ch = 0; ch < 4; ++ch) {
    const auto block = static_cast<std::uint16_t>(ch);
    // The comparison is ordered, so the options must be cached as 3, 2, 4, 1, 7, 8 and the
    // saved-rate bytes must follow them. The log ends there, with no DFE reads.
    Append(expected,
           {Cached(ch, model::kStatusLineRate, 12), Cached(ch, model::kStatusClockSource, 1),
            Cached(ch, model::kStatusRateArgument3, 1), Cached(ch, model::kStatusRateArgument2, 0),
            Cached(ch, model::kStatusRateArgument4, 1), Cached(ch, model::kStatusRateArgument1, 1),
            Cached(ch, model::kStatusRateArgument7, 1), Cached(ch, model::kStatusRateArgument8, 0),
            Write(block, regs::RegSavedRateLow, 12), Write(block, regs::RegSavedRateHigh, 0)});
  }
  EXPECT_EQ(Events(), expected);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(Board().rateOption[ch], 1) << ch;
    EXPECT_EQ(Board().refClockSelect[ch], 1) << ch;
  }
}

TEST_F(LineRateMethodTest, OptionMethodClockInputsByModelAndSourceAndItsMissingFile) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    int model;
    int clockSource;
    // Model 5953 writes the clock-source mode on blocks 0 and 1, and model 5217 does not write it
    // at all. On 5217 the clock-out value changes with the source: 0 for source 1 and 1 for source
    // 4.
    Events_ before;  // up to the rate-mode word
  } cases[] = {
      {model::kModel5953, 0,
       {Write(0, regs::RegClockSourceSelect, 0), Write(0, regs::RegClockSourceMode, 0),
                       Write(1, regs::RegClockSourceMode, 0),
                       Write(0, regs::RegClockOutSelect, 1)}},
      {model::kModel5217, 1,
       {Write(1, regs::RegClockSourceSelect, 0), Write(0, regs::RegClockOutSelect, 0)}},
      {model::kModel5217, 4,
       {Write(4, regs::RegClockSourceSelect, 0), Write(0, regs::RegClockOutSelect, 1)}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " source " + std::to_string(c.clockSource));
    Connect(static_cast<std::uint16_t>(c.model));
    // Cleared first, so that the 1 found afterwards can only have been set by the failing call.
    Board().oddChannelInvert = 0;
    const double rate = Board().channelLineRate[0];
    // No file: everything up to the rate-mode word stays written, and the invert option too.
    EXPECT_EQ(APILineRateConfiguration_17(kBoard, 12, 0, 0, 0, 1, c.clockSource, 0, 0, 0), 0);
    auto expected = c.before;
    // 0x30 is 0x10 for a rate of 12 plus 0x20 for the fourth option, the only one set.
    expected.push_back(Write(0, regs::RegRateMode, 0x30));
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Board().oddChannelInvert, 1);
    EXPECT_TRUE(SameBits(Board().channelLineRate[0], rate)) << "the synthesiser was not programmed";
    APIDisconnect(kBoard);
  }
}

// ---------------------------------------------------------------------------------------------
// LineRateConfigurationBert12B: one channel pair

TEST_F(LineRateMethodTest, AChannelPairTakesItsFileOnTheGroupsBlockAndOneRateEach) {
  Connect(model::kModel5846);
  WritePairFile("25.78125_10.3125.clk", 45);
  // Group 1 covers channels 2 and 3 and streams to synthesiser block 1. The last two arguments are
  // written unchanged as the rate codes of the two channels.
  EXPECT_EQ(APILineRateConfigurationBert12B(kBoard, 1, 25.78125, 10.3125, 0, 0x1234, 0x0042), 1);
  Events_ expected = {Write(0, regs::RegClockSourceSelect, 0), SynthStream(1, 45),
                      Write(2, regs::RegRateMode, 64),         Write(2, regs::RegRateCode, 0x1234),
                      Write(3, regs::RegRateMode, 0),          Write(3, regs::RegRateCode, 0x0042)};
  Append(expected, CacheAndSave(2, 25.78125, 0.0, 25.78125));
  Append(expected, CacheAndSave(3, 10.3125, 0.0, 10.3125));
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(Sim().SynthStream(1), PairWrites(45));
  // This method counts 64 steps where the others count 129: 1000 / (64 * 25.78125) = 1000 / 1650,
  // about 0.606.
  EXPECT_DOUBLE_EQ(Board().timeStep[2], 1000.0 / (64 * 25.78125));
  EXPECT_DOUBLE_EQ(Board().timeStep[3], 1000.0 / (64 * 10.3125));
  // The clock source is recorded for all four channels, although only the pair of group 1 was
  // programmed.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Board().refClockSelect[c], 0) << c;

  // Group 0 at 15 Gb/s is in the upper range of this method.
  Forget();
  WritePairFile("15_15.clk", 45);
  EXPECT_EQ(APILineRateConfigurationBert12B(kBoard, 0, 15, 15, 3, 1, 2), 1);
  EXPECT_EQ(RateWrites(),
            (Events_{Write(0, regs::RegRateMode, 64), Write(0, regs::RegRateCode, 1),
                     Write(1, regs::RegRateMode, 64), Write(1, regs::RegRateCode, 2)}));
}

TEST_F(LineRateMethodTest, AChannelPairOutsideTheTwoGroupsOrWithoutItsFileFails) {
  Connect(model::kModel5846);
  WritePairFile("25.78125_10.3125.clk", 45);
  // 65537 is 0x10001 and would turn into the existing group 1 if it were cut to 16 bits before the
  // check.
  for (int group : {2, -1, 65537}) {
    SCOPED_TRACE(group);
    Forget();
    EXPECT_EQ(APILineRateConfigurationBert12B(kBoard, group, 25.78125, 10.3125, 0, 1, 2), 0);
    EXPECT_EQ(Requests(), 0u) << "a group that does not exist is refused before anything is sent";
  }
  const double rate = Board().channelLineRate[1], step = Board().timeStep[1];
  Forget();
  // A valid group without a file for 28 and 14 fails later than a bad group does: its clock-source
  // write has already been sent.
  EXPECT_EQ(APILineRateConfigurationBert12B(kBoard, 0, 28, 14, 5, 1, 2), 0);
  EXPECT_EQ(Events(), (Events_{Write(5, regs::RegClockSourceSelect, 0)}));
  EXPECT_TRUE(SameBits(Board().channelLineRate[1], rate)) << "no file: the pair keeps its rates";
  EXPECT_TRUE(SameBits(Board().timeStep[1], step));
}

// ---------------------------------------------------------------------------------------------
// Clock sources outside 0-15

TEST_F(LineRateMethodTest, AClockSourceOutside0To15IsRefusedBeforeAnythingIsSent) {
  Connect(model::kModel5283);
  // Both file names exist, so a failure with a bad source cannot be put down to a missing clock
  // file.
  WritePairFile("10.3125.clk", 45);
  WritePairFile("10.3125_10.3125.clk", 45);
  const double before = Board().channelLineRate[0];
  // 65538 is 0x10002, which would look like source 2 in 16 bits.
  for (int source : {-1, 16, 65538}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(APILineRateConfiguration(kBoard, 10.3125, source), 0);
    EXPECT_EQ(APILineRateConfiguration12EVB(kBoard, 10.3125, source), 0);
    EXPECT_EQ(APILineRateConfiguration_17(kBoard, 10.3125, 0, 0, 0, 0, source, 0, 0, 0), 0);
    EXPECT_EQ(APILineRateConfigurationBert12B(kBoard, 0, 10.3125, 10.3125, source, 1, 1), 0);
  }
  EXPECT_EQ(APILineRateConfiguration(40, 10.3125, 0), 0) << "board index 40";
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
  // Compared by bits because a board that never cached a rate can hold a NaN here.
  EXPECT_TRUE(SameBits(Board().channelLineRate[0], before)) << "nothing changed";
}

}  // namespace
}  // namespace vantor::signal
