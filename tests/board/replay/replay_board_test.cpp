// The replay against the simulated board: settings saved through the exports survive a power
// cycle in the EEPROM and come back into the registers; an erased cache replays zeros; a board
// that is gone reports failure.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "registers/patterns.h"
#include "signal/line_rate/line_rate_fixture.h"
#include "support/board_registers.h"

namespace vantor::replaytest {
namespace {

using namespace vantor::board;
using testsupport::BoardEvent;

// Every board register of every block, but the two EEPROM byte registers, which each cache
// access moves.
using Registers = std::map<std::pair<int, int>, std::uint16_t>;

Registers Snapshot(const boardsim::SimBoard& board) {
  Registers out;
  for (int block = 0; block < boardsim::kBlocks; ++block)
    for (int address = 0; address < boardsim::kRegistersPerBlock; ++address)
      if (address != regs::RegEepromAddress && address != regs::RegEepromData)
        out[{block, address}] = board.Register(block, address);
  return out;
}

// The registers whose values differ, as "block/0xaddress: before -> after".
std::vector<std::string> Differences(const Registers& before, const Registers& after) {
  std::vector<std::string> out;
  for (const auto& [at, value] : before) {
    const std::uint16_t now = after.at(at);
    if (now == value) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%d/0x%03X: 0x%04X -> 0x%04X", at.first, at.second, value,
                  now);
    out.emplace_back(text);
  }
  return out;
}

// What the host sets on one channel. Values lie inside every setter's range.
struct ChannelSettings {
  int pattern, optionA, invert, optionB;
  std::uint64_t userFirst, userSecond;  // userFirst: the 40-bit pattern or the first word
  double levelMv;
  int dfe;
  int pre, post;                     // emphasis models
  double skewPs, pmMhz, sj, rj, am;  // the others
};

struct RoundTripCase {
  const char* name;
  int model;
  double rate;
  int clockSource;
  int clockGroup, clockDivider;
  bool emphasis;                          // emphasis, or skew and stress
  std::vector<ChannelSettings> channels;  // channels 0 to size - 1, all replayed
};

ChannelSettings Settings(int c, int pattern) {
  return {pattern,
          1 + c % 2,
          c % 2,
          2,
          0x12'3456'789Aull + c,
          0x0A'BCDE'F012ull + c,
          300.0 + 25 * c,
          3 + c,
          10 + c,
          20 + c,
          5.0 + c,
          10.0 + c,
          40.0 + c,
          30.0 + c,
          20.0 + c};
}

class ReplayTest : public signal::LineRateTest {
 protected:
  void TearDown() override {
    LineRateTest::TearDown();
    sim.reset();
    if (!eeprom.empty()) std::remove(eeprom.c_str());
  }

  // Starts and connects a board of `model` whose EEPROM lives in a file.
  void StartWithEepromFile(int model) {
    eeprom = testsupport::TestScratchPath(".eeprom");
    std::remove(eeprom.c_str());
    Connect(static_cast<std::uint16_t>(model), eeprom);
  }

  // The power cycle: the board loses its registers, the host process starts again (a fresh
  // board object), configures its clock folder and connects.
  void PowerCycleAndReconnect() {
    APIDisconnect(kBoard);
    sim->Restart();
    testsupport::ResetBoardObject(Board());
    ASSERT_TRUE(ConnectBoard());
    ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
  }

  void SetChannel(const RoundTripCase& c, int ch, const ChannelSettings& s) {
    const auto b = kBoard;
    APISetPRBSPattern(b, ch, s.pattern, s.optionA, s.invert, s.optionB);
    if (s.pattern == 5) {
      if (c.model == model::kModel5846)
        APISetTxUserPattern12B(b, ch, s.userFirst, s.userSecond);
      else
        APISetTxUserPattern(b, ch, s.userFirst);
    }
    APIOutputLevel(b, ch, s.levelMv);
    APIDFESetValue(b, ch, s.dfe);
    if (c.emphasis) {
      APIPreEmphasis(b, ch, s.pre);
      APIPostEmphasis(b, ch, s.post);
    } else {
      APIPhaseSkew(b, ch, s.skewPs);
      APISetPMFrequency(b, ch, s.pmMhz);
      APIPMSJAmplitude(b, ch, s.sj);
      APIPMRJAmplitude(b, ch, s.rj);
      APIAMRJAmplitude(b, ch, s.am);
    }
  }

  std::string eeprom;
};

class ReplayRoundTrip : public ReplayTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The host sets everything the replay covers; after the power cycle the replay alone brings
// every register (and the synthesiser) back. Channel 1 of a one-group model is set as well:
// it is not replayed, so exactly its registers differ, back at the board's start values.
TEST_P(ReplayRoundTrip, RegistersAfterThePowerCycleMatchThoseBefore) {
  const RoundTripCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithEepromFile(c.model));
  WritePairFile(signal::ClockRateText(c.rate) + ".clk", 45);

  ASSERT_EQ(APILineRateConfiguration(kBoard, c.rate, c.clockSource), 1);
  ASSERT_EQ(APIClockOut(kBoard, c.clockGroup, c.clockDivider), 1);
  for (int ch = 0; ch < static_cast<int>(c.channels.size()); ++ch)
    SetChannel(c, ch, c.channels[ch]);
  const Registers replayed = Snapshot(Sim());
  const bool oneGroup = c.channels.size() == 1;
  if (oneGroup) SetChannel(c, 1, Settings(1, 3));
  const Registers before = Snapshot(Sim());
  const auto synthBefore = Sim().SynthStream(0);
  const auto notReplayed = Differences(before, replayed);
  if (oneGroup) {
    ASSERT_FALSE(notReplayed.empty());
  }

  ASSERT_NO_FATAL_FAILURE(PowerCycleAndReconnect());
  ASSERT_FALSE(Differences(before, Snapshot(Sim())).empty()) << "the power cycle lost nothing";
  Sim().ClearSynthStreams();

  EXPECT_EQ(APIRestoreAllConfig(kBoard), 1u);
  EXPECT_EQ(Differences(before, Snapshot(Sim())), notReplayed);
  EXPECT_EQ(Sim().SynthStream(0), synthBefore);
}

// Laid out by hand: one case per entry.
// clang-format off
const RoundTripCase kRoundTrips[] = {
    {"FourGroupsWithEmphasis", model::kModel5378, 10.3125, 2, 1, 2, true,
     {Settings(0, 5), Settings(1, 3), Settings(2, 5), Settings(3, 1)}},
    {"FourGroupsPam4WithTheTwoWordPatternOnChannel2", model::kModel5846, 26.5625, 1, 0, 1, false,
     {Settings(0, 3), Settings(1, 2), Settings(2, 5), Settings(3, 4)}},
    {"OneGroupWithEmphasis", model::kModel5467, 10.3125, 0, 1, 1, true, {Settings(0, 5)}},
    {"OneGroupWithSkewAndStress", model::kModel5882, 25.78125, 3, 0, 2, false, {Settings(0, 5)}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Models, ReplayRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The line rate's DFE restore rewrites the DFE slot before the DFE value is read back: the
// value replayed is the one the restore chose, not the one cached before the replay.
TEST_F(ReplayTest, TheDfeValueIsReadAfterTheLineRateRestoredIt) {
  Connect(model::kModel5467);
  WritePairFile("10.3125.clk", 45);
  PutCache(0, model::kStatusLineRate, 10.3125);
  PutCache(0, model::kStatusClockSource, 0.0);
  PutCache(0, model::kStatusDfeLowRate, 9.0);
  PutCache(0, model::kStatusDfeValue, 3.0);
  EXPECT_EQ(APIRestoreAllConfig(kBoard), 1u);
  EXPECT_EQ(Sim().Register(0, regs::RegDfeValue), 9);
  EXPECT_EQ(CacheValue(0, model::kStatusDfeValue), 9.0);
}

// An erased cache (every byte 0xFF: not-a-number) replays what it holds: the rate finds no
// clock file, and the replay goes on with zeros into the registers and the cache.
TEST_F(ReplayTest, AnErasedCacheReplaysZerosAfterTheRateFindsNoFile) {
  Connect(model::kModel5378);
  EXPECT_EQ(APIRestoreAllConfig(kBoard), 1u);
  EXPECT_TRUE(Sim().SynthStream(0).empty());
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(CacheValue(g, model::kStatusPatternCode), 0.0);
    EXPECT_EQ(CacheValue(g, model::kStatusPreEmphasis), 0.0);
    EXPECT_EQ(CacheValue(g, model::kStatusPostEmphasis), 0.0);
    EXPECT_EQ(CacheValue(g, model::kStatusDfeValue), 0.0);
  }
  // The pattern of each group was written (its register block saw the generator registers).
  int patternWrites = 0;
  for (const auto& e : Events())
    if (e.kind == BoardEvent::Kind::Write && e.address == regs::RegPrbsPattern) ++patternWrites;
  EXPECT_EQ(patternWrites, 4);
}

// A board that never connected, or whose connection is closed, answered nothing.
TEST_F(ReplayTest, ABoardThatIsGoneReportsFailure) {
  constexpr std::uint8_t kNeverConnected = 11;
  testsupport::ResetBoardObject(Board(kNeverConnected));
  EXPECT_EQ(APIRestoreAllConfig(kNeverConnected), 0u);

  Connect(model::kModel5378);
  APIDisconnect(kBoard);
  EXPECT_EQ(APIRestoreAllConfig(kBoard), 0u);
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_EQ(APIRestoreAllConfig(32), 0u) << "no such board";
}

}  // namespace
}  // namespace vantor::replaytest
