// The channel-routing table: one row per per-channel operation, each with the addressing form,
// port rules, cache block and channel-0 repeat its operation is specified with, and the routes
// it gives on the two remapping models with their flags set and clear.
#include <set>

#include "board/channel_routing.h"
#include "board_fixture.h"
#include "model/models.h"
#include "support/case_trace.h"

namespace vantor::board {
namespace {

using enum Operation;
constexpr auto M = Addressing::kMapped;
constexpr auto RM = Addressing::kRuleThenMapped;
constexpr auto R = Addressing::kRemappedOnly;
constexpr auto I = Addressing::kIndexed;
constexpr auto S = Addressing::kModuleSet;
constexpr auto none = PortRules::kNone;
constexpr auto r32 = PortRules::k3On2;
constexpr auto r10 = PortRules::k1On0;
constexpr auto both = PortRules::kBoth;
constexpr auto noCache = CacheBlock::kNone;
constexpr auto entry = CacheBlock::kMapEntry;
constexpr auto reg = CacheBlock::kRegisterBlock;
constexpr auto chan = CacheBlock::kChannel;
constexpr auto blk0 = CacheBlock::kBlock0;

struct Expected {
  Operation operation;
  Addressing form;
  PortRules rules;
  CacheBlock cache;
  bool repeats;
};
// What each operation is specified with. Columns: operation, form, port rules, cache block,
// repeat on channel 0.
constexpr Expected kExpected[] = {
    {kMonitor, R, r32, reg, false},
    {kSetPRBSPattern, RM, r32, reg, true},
    {kSetTxUserPattern, RM, r32, reg, true},
    {kGetTxUserPattern, RM, r32, noCache, false},
    {kSetTxUserPattern12B, M, none, reg, false},
    {kSetTxUserPatternPAM, M, none, noCache, false},
    {kCML_OutputDriver, M, none, chan, false},
    {kOutputLevel, M, none, chan, true},
    {kOutputLevelAlt, M, r32, noCache, false},
    {kErrorInserationMode, R, r32, reg, false},
    {kInnerEyeLevel, I, none, chan, false},
    {kPreEmphasis, M, r32, entry, false},
    {kPostEmphasis, M, r32, entry, false},
    {kPhaseSkew, M, r32, entry, false},
    {kRXEnable, R, r10, reg, false},
    {kTXEnable, R, r32, reg, false},
    {kDFEEnable, M, both, entry, false},
    {kDFESetValue, M, r10, entry, false},
    {kSfpRegister, S, none, noCache, false},
    {kSfpPortRegister, I, none, noCache, false},
    {kPRBSVerfication, M, both, noCache, false},
    {kChangeBERPhase, R, both, reg, false},
    {kBathTubHorizontalOffset, R, both, noCache, false},
    {kBathTubVerticalOffset, R, both, noCache, false},
    {kBathTubVerticalOffset_mv, R, both, reg, false},
    {kGetBathTub, M, both, noCache, false},
    {kGetFullSweepBathTub, R, r10, noCache, false},
    {kGetVBathTub, R, r10, reg, false},
    {kGetPam4Histogram, M, none, noCache, false},
    {kGetPam4SignalToNoiseRatio, I, none, noCache, false},
    {kJitterFromBathtubs, R, r10, reg, false},
    {kGetEye, M, r10, reg, false},
    {kStoredEye, M, r10, reg, false},
    {kFastDiamond, R, r10, noCache, false},
    {kEyeScale, R, r10, noCache, false},
    {kPMEnable, M, r32, reg, false},
    {kEnableSJRJBUJ, M, none, noCache, false},
    {kPMRJEnable, M, r32, entry, false},
    {kAMEnable, RM, r32, noCache, false},
    {kSetPMFrequency, M, r32, entry, false},
    {kJitterAmplitude, M, r32, entry, false},
    {kJitterAmplitudeOtherHeader, R, r32, entry, false},
    {kAMRJAmplitude, M, r32, entry, false},
    {kEnableBUJ, M, r32, noCache, false},
    {kSetBUJfreq, M, none, blk0, false},
    {kBujAmplitude, M, none, entry, false},
    {kBujAmplitudeCode, M, none, blk0, false},
    {kBujAmplitudeOtherHeader, I, none, blk0, false},
    {kSaveCalibrationValues, M, none, noCache, false},
    {kSkewCalibration, R, r32, noCache, false},
};

class ChannelRoutingTest : public testsupport::BoardTest {
 protected:
  // A board of `model` with both flags as given and channels 0-3 mapped in reverse, so that a
  // block tells whether the map, the rule or both were applied, and in which order.
  Vantor_API& Prepared(int model, int flag, bool reversed) {
    Vantor_API& b = Board();
    b.boardModel = model;
    b.channel3OnPort2 = flag;
    b.channel1OnPort0 = flag;
    for (int k = 0; k < kChannels; ++k) b.channelMap[k] = k;
    if (reversed)
      for (int k = 0; k < 4; ++k) b.channelMap[k] = 3 - k;
    return b;
  }
};

TEST_F(ChannelRoutingTest, EveryOperationHasExactlyOneRowAsSpecified) {
  const auto table = RoutingTable();
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kCount));
  ASSERT_EQ(std::size(kExpected), table.size()) << "every operation has a case";
  std::set<Operation> seen;
  for (const RoutingRow& row : table) EXPECT_TRUE(seen.insert(row.operation).second);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(testsupport::CaseOf(kExpected, e));
    const RoutingRow& row = RoutingOf(e.operation);
    EXPECT_EQ(row.operation, e.operation);
    EXPECT_EQ(row.form, e.form);
    EXPECT_EQ(row.rules, e.rules);
    EXPECT_EQ(row.cache, e.cache);
    EXPECT_EQ(row.repeatsOnChannel0, e.repeats);
  }
}

// The route each form gives, written out for the cases below: the rules of model 5765 (3 to 2)
// and 5984 (1 to 0) on the number, each only while its flag is set.
int Ruled(int model, int flag, PortRules rules, int port) {
  const bool has32 = rules == PortRules::k3On2 || rules == PortRules::kBoth;
  const bool has10 = rules == PortRules::k1On0 || rules == PortRules::kBoth;
  if (has32 && model == model::kModel5765 && flag == 1 && port == 3) return 2;
  if (has10 && model == model::kModel5984 && flag == 1 && port == 1) return 0;
  return port;
}

TEST_F(ChannelRoutingTest, RoutesOnTheRemappingModelsWithTheirFlagsSetAndClear) {
  struct BoardCase {
    int model, flag;
    bool reversed;
  } boards[] = {
      {model::kModel5765, 1, true}, {model::kModel5765, 0, true},  {model::kModel5984, 1, true},
      {model::kModel5984, 0, true}, {model::kModel5765, 1, false}, {model::kModel5984, 1, false},
      {model::kModel5283, 1, true},  // no rule of its own, whatever the flags say
  };
  for (const BoardCase& board : boards) {
    Vantor_API& b = Prepared(board.model, board.flag, board.reversed);
    const auto map = [&](int channel) { return b.channelMap[channel]; };
    for (const Expected& e : kExpected) {
      for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(testing::Message()
                     << testsupport::CaseOf(kExpected, e) << " model " << board.model << " flag "
                     << board.flag << " reversed " << board.reversed << " channel " << channel);
        int port = 0, block = 0;
        switch (e.form) {
          case Addressing::kMapped:
            port = map(channel);
            block = Ruled(board.model, board.flag, e.rules, port);
            break;
          case Addressing::kRuleThenMapped:
            port = block = map(Ruled(board.model, board.flag, e.rules, channel));
            break;
          case Addressing::kRemappedOnly:
            port = channel;
            block = Ruled(board.model, board.flag, e.rules, channel);
            break;
          case Addressing::kIndexed: port = block = channel; break;
          case Addressing::kModuleSet:
            port = channel;
            block = board.model == model::kModel5984 ? 0 : channel;
            break;
        }
        int cache = -1;
        switch (e.cache) {
          case CacheBlock::kNone: break;
          case CacheBlock::kMapEntry: cache = map(channel); break;
          case CacheBlock::kRegisterBlock: cache = block; break;
          case CacheBlock::kChannel: cache = channel; break;
          case CacheBlock::kBlock0: cache = 0; break;
        }
        const bool repeat = e.repeats && board.model == model::kModel5984 && board.flag == 1 &&
                            port == 1 && channel != 0;
        const ChannelRoute route = Route(b, e.operation, channel);
        EXPECT_EQ(route.block, block);
        EXPECT_EQ(route.port, port);
        EXPECT_EQ(route.cacheBlock, cache);
        EXPECT_EQ(route.repeatOnChannel0, repeat);
      }
    }
  }
}

TEST_F(ChannelRoutingTest, WorkedExamplesOfTheRemappedBoards) {
  // Identity maps, as the boards set them up.
  struct Case {
    int model;
    Operation operation;
    int channel, block, cacheBlock;
  } cases[] = {
      {model::kModel5765, kPMRJEnable, 3, 2, 3},       // caches at 3, writes at 2
      {model::kModel5765, kMonitor, 3, 2, 2},          // the cache follows the 5765 rule itself
      {model::kModel5984, kMonitor, 1, 1, 1},          // but not the 5984 rule
      {model::kModel5765, kOutputLevel, 3, 3, 3},      // the evaluator sees port 3
      {model::kModel5765, kOutputLevelAlt, 3, 2, -1},  // the level goes to block 2
      {model::kModel5984, kDFESetValue, 1, 0, 1},      // caches on 1, writes on 0
      {model::kModel5765, kDFESetValue, 3, 3, 3},      // no 5765 rule for the DFE value
      {model::kModel5984, kRXEnable, 1, 0, 0},         // caches and writes on 0
      {model::kModel5984, kTXEnable, 1, 1, 1},         // writes on 1
      {model::kModel5765, kErrorInserationMode, 3, 2, 2},
      {model::kModel5765, kSetBUJfreq, 3, 3, 0},    // the frequency always at block 0
      {model::kModel5984, kSfpRegister, 2, 0, -1},  // the module set of model 5984 at block 0
      {model::kModel5984, kSfpPortRegister, 2, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Vantor_API& b = Prepared(c.model, 1, false);
    const ChannelRoute route = Route(b, c.operation, c.channel);
    EXPECT_EQ(route.block, c.block);
    EXPECT_EQ(route.cacheBlock, c.cacheBlock);
  }
  // A port-1 setting of model 5984 repeats on channel 0, but channel 0 never repeats.
  Vantor_API& b = Prepared(model::kModel5984, 1, false);
  EXPECT_TRUE(Route(b, kSetPRBSPattern, 1).repeatOnChannel0);
  EXPECT_FALSE(Route(b, kSetPRBSPattern, 0).repeatOnChannel0);
  EXPECT_FALSE(Route(b, kPreEmphasis, 1).repeatOnChannel0);
}

TEST_F(ChannelRoutingTest, AChannelOutsideTheBlocksHasNoRoute) {
  Vantor_API& b = Prepared(model::kModel5765, 1, false);
  for (const Expected& e : kExpected)
    for (int channel : {-1, kChannels, 65538}) {
      SCOPED_TRACE(testing::Message() << testsupport::CaseOf(kExpected, e) << " " << channel);
      const ChannelRoute route = Route(b, e.operation, channel);
      EXPECT_FALSE(route.Valid());
      EXPECT_EQ(route.cacheBlock, -1);
    }
}

}  // namespace
}  // namespace vantor::board
