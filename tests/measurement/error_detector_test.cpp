// Error detector: lock test, counter length, sampling point, instant and real-time ratios,
// against the simulated board's signal model.
#include <limits>

#include "measurement_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

using ErrorDetectorTest = MeasurementTest;

TEST_F(ErrorDetectorTest, LockTestReadsTheMappedBlockAndTellsUnlockedAndGone) {
  StartModelled(model::kModel5984);
  Board().channel1OnPort0 = 1;  // channel 1 is read on port 0
  Model().Block(0).locked = false;
  EXPECT_EQ(APIPRBSVerfication(kBoard, 1), 0);
  EXPECT_EQ(
      RegisterAccesses(sim->board()),
      (std::vector<RegisterAccess>{Read(0, regs::RegRxEnable), Read(0, regs::RegPatternLock)}));
  EXPECT_EQ(APIPRBSVerfication(kBoard, 2), 1);
  EXPECT_EQ(apiSyncPresent_noLOSync(kBoard, 3), 1);
  // Channels between the channel count and 15 are valid (an unset map entry is block 0);
  // outside 0-15 nothing is sent.
  Forget();
  EXPECT_EQ(APIPRBSVerfication(kBoard, 15), 0);
  EXPECT_EQ(RegisterAccesses(sim->board()).back(), Read(0, regs::RegPatternLock));
  Forget();
  for (int channel : {-1, 16, 65538}) EXPECT_EQ(APIPRBSVerfication(kBoard, channel), 0);
  EXPECT_EQ(Requests(), 0u);
  // A board that is gone reads as unlocked.
  sim->Stop();
  EXPECT_EQ(APIPRBSVerfication(kBoard, 2), 0);
}

TEST_F(ErrorDetectorTest, CounterLengthGoesHighWordFirstToBlocksZeroAndFour) {
  StartModelled(model::kModel5283);
  EXPECT_TRUE(APISetBERCounter(kBoard, 65536 + 7));
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{
                Wrote(0, regs::RegBerCounterHigh, 1), Wrote(0, regs::RegBerCounterLow, 7),
                Wrote(4, regs::RegBerCounterHigh, 1), Wrote(4, regs::RegBerCounterLow, 7)}));
  EXPECT_EQ(Board().berCounterLength, 65543);
  EXPECT_EQ(Board().berCounterSet, 1);
  sim->Stop();
  EXPECT_FALSE(APISetBERCounter(kBoard, 10));
}

TEST_F(ErrorDetectorTest, SamplingPointIsCachedAsAskedAndWrittenWithoutPhaseBitSeven) {
  StartModelled(model::kModel5984);
  Board().channel1OnPort0 = 1;
  EXPECT_EQ(APIChangeBERPhase(kBoard, 1, 200, 3), 1);
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegSamplePhase),
            (std::vector<RegisterAccess>{Wrote(0, regs::RegSamplePhase, 0x0348)}));
  EXPECT_EQ(
      testsupport::GetEepromDouble(
          sim->board(), model::StatusSlotAddress(model::kModel5984, 0, model::kStatusBerPhase)),
      200.0);
  EXPECT_EQ(
      testsupport::GetEepromDouble(
          sim->board(), model::StatusSlotAddress(model::kModel5984, 0, model::kStatusBerOffset)),
      3.0);
  Forget();
  EXPECT_EQ(APIChangeBERPhase(kBoard, 16, 1, 1), 0);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(ErrorDetectorTest, ClearSelectorsFollowTheChannelNumber) {
  StartModelled(model::kModel5283);
  const struct {
    int n;
    std::uint16_t selector;
  } cases[] = {{0, 4}, {16, 20}, {17, 17}, {20, 20}, {25, 20}, {-1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    Forget();
    EXPECT_EQ(apiBERClearErrorCounters(kBoard, c.n), 1);
    EXPECT_EQ(RegisterAccesses(sim->board()),
              (std::vector<RegisterAccess>{
                  Wrote(registers::kBerControlClearBlock, regs::RegBerControl, c.selector)}));
  }
}

TEST_F(ErrorDetectorTest, RealTimeStartAndStopTakeTheFormOfTheModel) {
  const struct Case {
    const char* name;
    int model;
    int on;
    std::vector<RegisterAccess> writes;
  } cases[] = {
      {"start, 8 channels, group form",
       model::kModel5467,
       1,
       {Wrote(3, regs::RegBerControl, 20), Wrote(0, regs::RegBerControl, 1),
        Wrote(4, regs::RegBerControl, 1)}},
      {"stop, 4 channels", model::kModel5283, 0, {Wrote(0, regs::RegBerControl, 2)}},
      {"other code, no clear", model::kModel5283, 7, {Wrote(0, regs::RegBerControl, 7)}},
      {"start, one write for all",
       model::kModel5917,
       1,
       {Wrote(3, regs::RegBerControl, 20), Wrote(1, regs::RegBerControl, 20)}},
      {"stop, one write for all", model::kModel5654, 0, {Wrote(2, regs::RegBerControl, 20)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartModelled(static_cast<std::uint16_t>(c.model));
    EXPECT_EQ(APIRealTimeBEREnable(kBoard, c.on), 1);
    EXPECT_EQ(AccessesTo(sim->board(), regs::RegBerControl), c.writes);
    APIDisconnect(kBoard);
  }
  StartModelled(model::kModel5283);
  EXPECT_EQ(apiRealTimeBEREnableByChannel(kBoard, 2, 1), 1);
  EXPECT_EQ(apiRealTimeBEREnableByQSFP(kBoard, 9, 0), 1);
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegBerControl),
            (std::vector<RegisterAccess>{Wrote(3, regs::RegBerControl, 6),
                                         Wrote(1, regs::RegBerControl, 6),
                                         Wrote(2, regs::RegBerControl, 9)}));
  Forget();
  EXPECT_EQ(apiRealTimeBEREnableByQSFP(kBoard, 9, 16), 0) << "a code beyond the block field";
  sim->Stop();
  EXPECT_EQ(APIRealTimeBEREnable(kBoard, 0), 0) << "a board that is gone";
}

TEST_F(ErrorDetectorTest, CodeOfTheOneWriteFormIsABlockAtItsFullWidth) {
  // Models that start and stop with one write put the code into the block field: 65538 must not
  // become the stop code 2, nor 65537 the start code 1 without its clear.
  StartModelled(model::kModel5917);
  for (int on : {65538, 65537, 0x10000 + 7, 16, -1}) {
    SCOPED_TRACE(on);
    EXPECT_EQ(APIRealTimeBEREnable(kBoard, on), 0);
  }
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(APIRealTimeBEREnable(kBoard, 15), 1);
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegBerControl),
            (std::vector<RegisterAccess>{Wrote(15, regs::RegBerControl, 20)}));
}

TEST_F(ErrorDetectorTest, InstantRatiosMatchTheSamplerAboveTheThirtyTwoBitWrap) {
  const struct Case {
    const char* name;
    int model;
    int length;
    double background;
  } cases[] = {
      {"A over the length", model::kModel5283, 1000, 1e-5},
      {"length 200,000: 5e9 bits", model::kModel5283, 200000, 1e-6},
      {"ratio form", model::kModel5306, 200000, 1e-6},
      {"ratio form, small length", model::kModel5953, 1000, 1e-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartModelled(static_cast<std::uint16_t>(c.model));
    for (int b = 0; b < kChannels; ++b) Model().Block(b).backgroundBer = c.background;
    for (int ch = 0; ch < Board().channelCount; ++ch)
      sim->board().SetRegister(ch, regs::RegSamplePhase, 64);  // the middle of the eye
    ASSERT_TRUE(APISetBERCounter(kBoard, c.length));
    double ber[kChannels] = {};
    std::uint32_t count[kChannels] = {};
    EXPECT_EQ(apiDoInstantBERDetailed(kBoard, ber, count), 1);
    for (int ch = 0; ch < Board().channelCount; ++ch) {
      EXPECT_NEAR(ber[ch], c.background, c.background * 0.01) << "channel " << ch;
      EXPECT_GT(count[ch], 0u);
    }
    EXPECT_EQ(APIDoInstantBER(kBoard, ber), 1);
    APIDisconnect(kBoard);
  }
}

TEST_F(ErrorDetectorTest, ErrorCountAboveThirtyTwoBitsKeepsItsRatioAndReportsItsLowWord) {
  StartModelled(model::kModel5283);
  for (int b = 0; b < 4; ++b) Model().Block(b).backgroundBer = 0.5;
  ASSERT_TRUE(APISetBERCounter(kBoard, 400000));  // 1e10 bits, 5e9 errors
  double ber[kChannels] = {};
  std::uint32_t count[kChannels] = {};
  EXPECT_EQ(apiDoInstantBERDetailed(kBoard, ber, count), 1);
  EXPECT_DOUBLE_EQ(ber[0], 0.5);
  EXPECT_EQ(count[0], static_cast<std::uint32_t>(5000000000ull));
}

TEST_F(ErrorDetectorTest, ReadersFailWhenAnyReadFailsEvenIfTheLastOneSucceeded) {
  testsupport::ShortReceiveTimeout shortTimeout(100);
  StartModelled(model::kModel5283);
  ASSERT_TRUE(APISetBERCounter(kBoard, 1000));
  double ber[kChannels];
  std::uint64_t errors[kChannels];
  std::uint32_t elapsed[kChannels];
  // The sixth request of each reader is a counter read of channel 0 or 1.
  const std::function<int()> readers[] = {
      [&] { return APIDoInstantBER(kBoard, ber); },
      [&] { return APIReadRealTimeBER(kBoard, errors, elapsed); },
  };
  for (const auto& reader : readers) {
    sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 6, .noReplyCount = 1});
    EXPECT_EQ(reader(), 0);
    EXPECT_EQ(Board().lastStatus, 0);
    sim->board().SetFaults({});
    APIConnect(kBoard, sim->address().c_str());
  }
  std::uint64_t a[4], b[4];
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 2, .noReplyCount = 1});
  EXPECT_EQ(APIReadRealTimeBER_FEC(kBoard, a, b, elapsed), 0);
}

TEST_F(ErrorDetectorTest, RealTimeCountsFollowTheBoardClock) {
  StartModelled(model::kModel5283);
  std::uint64_t now = 1000;
  Model().SetClock([&now] { return now; });
  for (int b = 0; b < 4; ++b) {
    Model().Block(b).backgroundBer = 1e-9;
    sim->board().SetRegister(b, regs::RegSamplePhase, 64);
  }
  Board().channelLineRate[3] = std::numeric_limits<double>::quiet_NaN();  // an erased cache
  ASSERT_EQ(APIRealTimeBEREnable(kBoard, 1), 1);

  std::uint64_t errors[kChannels], bits[kChannels], good[kChannels];
  std::uint32_t seconds[kChannels];
  double ber[kChannels];
  std::fill_n(bits, kChannels, 77);
  std::fill_n(good, kChannels, 77);
  std::fill_n(ber, kChannels, 0.77);
  now += 999;
  EXPECT_EQ(apiReadRealTimeBERDetailed(kBoard, errors, seconds, bits, good, ber), 1);
  EXPECT_EQ(seconds[0], 0u);
  EXPECT_EQ(bits[0], 77u) << "under a second leaves bits, good bits and BER as given";
  EXPECT_EQ(ber[0], 0.77);

  now += 2001;  // 3000 ms in all
  EXPECT_EQ(apiReadRealTimeBERDetailed(kBoard, errors, seconds, bits, good, ber), 1);
  const double expectedErrors = Model().SamplerBer(0) * kNrzRateGbps * 1e9 * 3;
  EXPECT_NEAR(static_cast<double>(errors[0]), expectedErrors, 1.0);
  EXPECT_EQ(seconds[0], 3u);
  EXPECT_EQ(bits[0], static_cast<std::uint64_t>(kNrzRateGbps * 1e9 * 3));
  EXPECT_EQ(good[0], bits[0] - errors[0]);
  EXPECT_NEAR(ber[0], 1e-9, 1e-11);
  EXPECT_EQ(bits[3], 0u) << "no line rate: no bits";
  EXPECT_EQ(good[3], 0u);

  std::uint32_t elapsed[kChannels];
  EXPECT_EQ(APIReadRealTimeBER(kBoard, errors, elapsed), 1);
  EXPECT_EQ(elapsed[2], 3000u);
}

TEST_F(ErrorDetectorTest, FecCountersComeFromTwoBlocksPerGroupAndTheTimerFromTheGroup) {
  StartModelled(model::kModel5283);
  std::uint64_t a[4], b[4];
  std::uint32_t elapsed[4];
  EXPECT_EQ(APIReadRealTimeBER_FEC(kBoard, a, b, elapsed), 1);
  std::vector<std::uint16_t> blocks;
  for (const auto& r : RegisterAccesses(sim->board()))
    if (r.address == regs::RegBerCountA0 || r.address == regs::RegBerCountB0)
      blocks.push_back(r.block);
  EXPECT_EQ(blocks, (std::vector<std::uint16_t>{2, 1, 0, 6, 5, 1, 10, 9, 2, 14, 13, 3}));

  const struct {
    int model;
    std::size_t groups;
  } cases[] = {{model::kModel5217, 1}, {model::kModel5306, 2}, {model::kModel5953, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    SetUp();
    StartModelled(static_cast<std::uint16_t>(c.model));
    EXPECT_EQ(APIReadRealTimeBER_FEC(kBoard, a, b, elapsed), 1);
    EXPECT_EQ(RegisterAccesses(sim->board()).size(), 8 * c.groups);
    APIDisconnect(kBoard);
  }
}

TEST_F(ErrorDetectorTest, NullArraysAreRejectedWithNothingSent) {
  StartModelled(model::kModel5283);
  double ber[kChannels];
  std::uint64_t u64[kChannels];
  std::uint32_t u32[kChannels];
  EXPECT_EQ(APIDoInstantBER(kBoard, nullptr), 0);
  EXPECT_EQ(apiDoInstantBERDetailed(kBoard, ber, nullptr), 0);
  EXPECT_EQ(APIReadRealTimeBER(kBoard, u64, nullptr), 0);
  EXPECT_EQ(apiReadRealTimeBERDetailed(kBoard, u64, u32, u64, nullptr, ber), 0);
  EXPECT_EQ(APIReadRealTimeBER_FEC(kBoard, nullptr, u64, u32), 0);
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::board

namespace vantor::board {
namespace {

// The simulated board keeps its own copy of the model facts its signal model needs (where the
// line rate is cached, which detectors are PAM4); they must agree with the library's.
TEST(SignalModelFacts, SimulatedBoardAgreesWithTheLibraryOnEveryModel) {
  for (const model::ModelInfo& m : model::ModelTable()) {
    SCOPED_TRACE(testing::Message() << "model " << m.model);
    for (int block : {0, 1, 15}) {
      const std::uint32_t cacheBlock = model::HasSingleLineRate(m.model) ? 0 : block;
      EXPECT_EQ(boardsim::CachedLineRateAddress(static_cast<std::uint16_t>(m.model), block),
                model::StatusSlotAddress(m.model, cacheBlock, model::kStatusLineRate))
          << "block " << block;
    }
    boardsim::SimBoard board(static_cast<std::uint16_t>(m.model));
    board.EnableSignalModel();
    EXPECT_EQ(board.Model()->IsPam4(), model::IsPam4Model(m.model));
  }
}

}  // namespace
}  // namespace vantor::board
