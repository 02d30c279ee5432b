// The replay's order, groups, branches and conversions, on a board object that records the
// cache reads and setter calls instead of sending them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/eeprom_map.h"
#include "model/models.h"
#include "recording_board.h"

namespace vantor::replaytest {
namespace {

using namespace vantor::board;
using Log = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A distinct, exactly printable value for every slot: 16 x index + block + 0.5.
double SlotValue(int block, int index) { return 16.0 * index + block + 0.5; }
int Truncated(int block, int index) { return 16 * index + block; }

class ReplayOrderTest : public ::testing::Test {
 protected:
  // Every slot of blocks 0-3 holds its SlotValue, but the ones a case sets.
  void FillCache(int model) {
    b->boardModel = model;
    for (int block = 0; block < 4; ++block)
      for (int index = 0; index < 46; ++index) b->cache[{block, index}] = SlotValue(block, index);
  }
  FreshRecordingBoard b;
};

// The reads and calls of one group of a model with the stress branch (block g as filled; the
// pattern code 5.0 where the group replays the two-word user pattern).
Log StressGroup(int g, bool userPattern12B) {
  const int pattern = userPattern12B ? 5 : Truncated(g, model::kStatusPatternCode);
  Log log = {Read(g, model::kStatusPatternCode), Read(g, model::kStatusPatternOptionA),
             Read(g, model::kStatusPatternInvert), Read(g, model::kStatusPatternOptionB),
             Call("SetPRBSPattern", g, pattern, Truncated(g, model::kStatusPatternOptionA),
                  Truncated(g, model::kStatusPatternInvert),
                  Truncated(g, model::kStatusPatternOptionB))};
  if (userPattern12B) {
    const Log user = {Read(g, model::kStatusUserPattern12BFirst),
                      Read(g, model::kStatusUserPattern),
                      Call("SetTxUserPattern12B", g,
                           std::uint64_t(Truncated(g, model::kStatusUserPattern12BFirst)),
                           std::uint64_t(Truncated(g, model::kStatusUserPattern)))};
    log.insert(log.end(), user.begin(), user.end());
  }
  const Log rest = {
      Read(g, model::kStatusOutputLevel),   Call("OutputLevel", g, SlotValue(g, 9)),
      Read(g, model::kStatusDfeValue),      Call("DFESetValue", g, Truncated(g, 17)),
      Read(g, model::kStatusPhaseSkew),     Call("PhaseSkew", g, SlotValue(g, 21)),
      Read(g, model::kStatusPmFrequency),   Call("SetPMFrequency", g, SlotValue(g, 22)),
      Read(g, model::kStatusPmSjAmplitude), Call("PMSJAmplitude", g, SlotValue(g, 23)),
      Read(g, model::kStatusPmRjAmplitude), Call("PMRJAmplitude", g, SlotValue(g, 24)),
      Read(g, model::kStatusAmRjAmplitude), Call("AMRJAmplitude", g, SlotValue(g, 25)),
  };
  log.insert(log.end(), rest.begin(), rest.end());
  return log;
}

TEST_F(ReplayOrderTest, ReadsEachValueJustBeforeItsSetterInTheFixedOrder) {
  FillCache(model::kModel5846);
  b->cache[{0, model::kStatusLineRate}] = 25.78125;
  b->cache[{0, model::kStatusClockSource}] = 2.0;
  b->cache[{0, model::kStatusClockOut}] = 6.0;
  b->cache[{2, model::kStatusPatternCode}] = 5.0;  // the user pattern, on block 2 only

  EXPECT_EQ(b->RestoreAllConfig(), 1u);

  Log expected = {Read(0, model::kStatusLineRate), Read(0, model::kStatusClockSource),
                  "LineRateConfiguration(25.78125, 2)", Read(0, model::kStatusClockOut),
                  "ClockOut(1, 2)"};
  for (int g = 0; g < 4; ++g) {
    const Log group = StressGroup(g, g == 2);
    expected.insert(expected.end(), group.begin(), group.end());
  }
  EXPECT_EQ(b->log, expected);
}

// A setter that rewrites a slot changes what a later setter is given: the line rate's DFE
// restore rewrites the DFE slot, and the DFE value replayed is the new one.
TEST_F(ReplayOrderTest, ALaterSetterSeesTheSlotAnEarlierOneRewrote) {
  FillCache(model::kModel5378);
  b->actions["LineRateConfiguration"] = [&] { b->cache[{0, model::kStatusDfeValue}] = 9.0; };
  b->RestoreAllConfig();
  const Log calls = b->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DFESetValue(0, 9)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      Call("DFESetValue", 1, Truncated(1, model::kStatusDfeValue))),
            calls.end());
}

// Groups per model and the two conditioning branches; the user-pattern form where the cached
// pattern is the user pattern on every block.
TEST_F(ReplayOrderTest, GroupsAndBranchesByModel) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    int model;
    int groups;
    bool emphasis;
    bool twoWordPattern;
  } cases[] = {
      {model::kModel5378, 4, true, false},  {model::kModel5412, 4, true, false},
      {model::kModel5619, 4, false, false}, {model::kModel5846, 4, false, true},
      {model::kModel5467, 1, true, false},  {model::kModel5882, 1, false, false},
      {model::kModel5765, 1, true, false},  // above 5550, yet emphasis
      {model::kModel5217, 1, true, false},  {model::kModel5528, 1, true, false},
      {model::kModel5573, 1, false, false}, {model::kModel5984, 1, false, false},
      {model::kModel5797, 1, false, false}, {5000, 1, true, false},  // unknown, below 5550
      {6000, 1, false, false},  // unknown, above
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    FreshRecordingBoard fresh;
    fresh->boardModel = c.model;
    fresh->unsetValue = 5.0;  // every slot, so every pattern is the user pattern
    fresh->RestoreAllConfig();

    Log expected = {"LineRateConfiguration(5, 5)", "ClockOut(1, 1)"};
    for (int g = 0; g < c.groups; ++g) {
      expected.push_back(Call("SetPRBSPattern", g, 5, 5, 5, 5));
      expected.push_back(c.twoWordPattern
                             ? Call("SetTxUserPattern12B", g, std::uint64_t{5}, std::uint64_t{5})
                             : Call("SetTxUserPattern", g, std::uint64_t{5}));
      expected.push_back(Call("OutputLevel", g, 5.0));
      expected.push_back(Call("DFESetValue", g, 5));
      if (c.emphasis) {
        expected.push_back(Call("PreEmphasis", g, 5));
        expected.push_back(Call("PostEmphasis", g, 5));
      } else {
        for (const char* name :
             {"PhaseSkew", "SetPMFrequency", "PMSJAmplitude", "PMRJAmplitude", "AMRJAmplitude"})
          expected.push_back(Call(name, g, 5.0));
      }
    }
    EXPECT_EQ(fresh->Calls(), expected);
  }
}

// Only a pattern code of exactly 5.0 is the user pattern.
TEST_F(ReplayOrderTest, OnlyAPatternOfExactlyFiveReplaysTheUserPattern) {
  for (double pattern : {5.0, 5.5, 4.999, -5.0, kNaN}) {
    SCOPED_TRACE(pattern);
    FreshRecordingBoard fresh;
    fresh->boardModel = model::kModel5467;
    fresh->cache[{0, model::kStatusPatternCode}] = pattern;
    fresh->cache[{0, model::kStatusUserPattern}] = 77.0;
    fresh->RestoreAllConfig();
    const Log calls = fresh->Calls();
    const bool replayed =
        std::find(calls.begin(), calls.end(), "SetTxUserPattern(0, 77)") != calls.end();
    EXPECT_EQ(replayed, pattern == 5.0);
  }
}

// Every cached double reaches its setter through a defined conversion: the clock-out code
// splits into group and divider, integers truncate toward zero and saturate, patterns convert
// to unsigned 64 bits (NaN and negatives 0, past the range the largest pattern).
TEST_F(ReplayOrderTest, CachedValuesConvertWithoutUndefinedResults) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    double cached;
    std::string clockOut, pattern, userPattern, dfe;
  } cases[] = {
      {"six", 6.0, "ClockOut(1, 2)", "SetPRBSPattern(0, 6, 0, 0, 0)", "", "DFESetValue(0, 6)"},
      {"seven and a bit", 7.9, "ClockOut(1, 3)", "SetPRBSPattern(0, 7, 0, 0, 0)", "",
       "DFESetValue(0, 7)"},
      {"negative", -6.5, "ClockOut(-1, -2)", "SetPRBSPattern(0, -6, 0, 0, 0)", "",
       "DFESetValue(0, -6)"},
      {"not a number", kNaN, "ClockOut(0, 0)", "SetPRBSPattern(0, 0, 0, 0, 0)", "",
       "DFESetValue(0, 0)"},
      {"huge", 1e300, Call("ClockOut", kIntMax, kIntMax % 4),
       Call("SetPRBSPattern", 0, kIntMax, 0, 0, 0), "", Call("DFESetValue", 0, kIntMax)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRecordingBoard fresh;
    fresh->boardModel = model::kModel5467;
    fresh->cache[{0, model::kStatusClockOut}] = c.cached;
    fresh->cache[{0, model::kStatusPatternCode}] = c.cached;
    fresh->cache[{0, model::kStatusDfeValue}] = c.cached;
    fresh->RestoreAllConfig();
    const Log calls = fresh->Calls();
    for (const auto& want : {c.clockOut, c.pattern, c.dfe})
      EXPECT_NE(std::find(calls.begin(), calls.end(), want), calls.end()) << want;
  }

  struct PatternCase {
    double cached;
    std::uint64_t expected;
  } patterns[] = {
      {1099511627776.75, 1099511627776u},  // 2^40 + 0.75
      {-1.0, 0},
      {kNaN, 0},
      {18446744073709549568.0, 18446744073709549568u},  // the largest double below 2^64
      {18446744073709551616.0, kMax},                   // 2^64
      {1e30, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(Text(p.cached));
    FreshRecordingBoard fresh;
    fresh->boardModel = model::kModel5846;
    fresh->cache[{0, model::kStatusPatternCode}] = 5.0;
    fresh->cache[{0, model::kStatusUserPattern12BFirst}] = p.cached;
    fresh->cache[{0, model::kStatusUserPattern}] = p.cached;
    fresh->RestoreAllConfig();
    const Log calls = fresh->Calls();
    const std::string want = Call("SetTxUserPattern12B", 0, p.expected, p.expected);
    EXPECT_NE(std::find(calls.begin(), calls.end(), want), calls.end()) << want;
  }
}

// Setter results do not stop the replay; only a board that answered nothing gives 0.
TEST_F(ReplayOrderTest, FailedSettersGoOnAndOnlyABoardThatAnsweredNothingGivesZero) {
  struct Case {
    const char* name;
    int monitorResult, setterResult;
    std::uint32_t expected;
  } cases[] = {
      {"every access answered", 1, 1, 1},
      {"setters refused, cache read", 1, 0, 1},
      {"cache unreadable, setters answered", 0, 1, 1},
      {"nothing answered", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRecordingBoard fresh;
    fresh->boardModel = model::kModel5378;
    fresh->monitorResult = c.monitorResult;
    fresh->setterResult = c.setterResult;
    EXPECT_EQ(fresh->RestoreAllConfig(), c.expected);
    EXPECT_EQ(fresh->Calls().size(), 2u + 4 * 5) << "every setter of the four groups was called";
  }
}

}  // namespace
}  // namespace vantor::replaytest
