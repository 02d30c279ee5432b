// Generator patterns: the per-model polarity of the generator and of the user pattern, the
// port rules, the register sequences of the three user-pattern sizes and the transmitter reset.
#include <limits>

#include "pattern_fixture.h"
#include "registers/patterns.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

using testsupport::RegisterAccess;
using testsupport::SignalTest;

class PatternTest : public SignalTest {};

TEST_F(PatternTest, GeneratorPolarityFollowsTheModel) {
  // Columns: model, polarity written for invert 0, for invert 1, for invert 5.
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    int model, forClear, forSet, forFive;
  } cases[] = {
      {model::kModel5217, 1, 0, 0}, {model::kModel5283, 0, 1, 5}, {model::kModel5306, 0, 1, 5},
      {model::kModel5342, 1, 0, 0},
      {model::kModel5378, 0, 1, 5}, {model::kModel5412, 0, 1, 5}, {model::kModel5467, 0, 1, 5},
      {model::kModel5491, 0, 1, 5},
      {model::kModel5528, 0, 1, 5}, {model::kModel5573, 0, 1, 5}, {model::kModel5619, 1, 0, 0},
      {model::kModel5654, 0, 1, 5},
      {model::kModel5731, 0, 1, 5}, {model::kModel5765, 1, 0, 0}, {model::kModel5797, 1, 0, 0},
      {model::kModel5823, 1, 0, 0},
      {model::kModel5846, 1, 0, 0}, {model::kModel5882, 0, 1, 5}, {model::kModel5917, 0, 1, 5},
      {model::kModel5953, 0, 1, 5},
      {model::kModel5984, 1, 0, 0}, {1234, 1, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    UseModel(c.model);
    const int expected[] = {c.forClear, c.forSet, c.forFive};
    const int invert[] = {0, 1, 5};
    for (int k = 0; k < 3; ++k) {
      Forget();
      EXPECT_EQ(APISetPRBSPattern(kBoard, 0, 3, 0, invert[k], 0), 1);
      EXPECT_EQ(sim->board().Register(0, regs::RegPrbsPolarity), expected[k])
          << "invert " << invert[k];
      EXPECT_EQ(Cached(0, model::kStatusPatternInvert), invert[k]) << "the flag is cached as asked";
      EXPECT_EQ(Board().patternInvert[0], invert[k]);
    }
  }
}

TEST_F(PatternTest, Model5217InvertsItsOddPortsOnceMore) {
  UseModel(model::kModel5217);
  struct Case {
    int oddInvert, channel, invert, polarity;
  } cases[] = {
      {1, 1, 0, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, {1, 3, 0, 0}, {1, 2, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("odd-port flag " + std::to_string(c.oddInvert) + " channel " +
                 std::to_string(c.channel) + " invert " + std::to_string(c.invert));
    Board().oddChannelInvert = c.oddInvert;
    APISetPRBSPattern(kBoard, c.channel, 1, 0, c.invert, 0);
    EXPECT_EQ(sim->board().Register(c.channel, regs::RegPrbsPolarity), c.polarity);
  }
}

TEST_F(PatternTest, SettingIsCachedBeforeTheFourRegistersAreWrittenInOrder) {
  UseModel(model::kModel5283);
  EXPECT_EQ(APISetPRBSPattern(kBoard, 2, 0x12345, -1, 1, 9), 1);
  EXPECT_EQ(Writes(), (std::vector<RegisterAccess>{{true, 2, regs::RegPrbsPattern, 0x2345},
                                                   {true, 2, regs::RegPrbsOptionA, 0xFFFF},
                                                   {true, 2, regs::RegPrbsPolarity, 1},
                                                   {true, 2, regs::RegPrbsOptionB, 9}}));
  // Each cached value is the argument's low 16 bits as an unsigned number.
  EXPECT_EQ(Cached(2, model::kStatusPatternCode), 0x2345);
  EXPECT_EQ(Cached(2, model::kStatusPatternOptionA), 65535.0);
  EXPECT_EQ(Cached(2, model::kStatusPatternInvert), 1.0);
  EXPECT_EQ(Cached(2, model::kStatusPatternOptionB), 9.0);
  EXPECT_LT(LastAccessTo(regs::RegEepromData), FirstAccessTo(regs::RegPrbsPattern));
  EXPECT_EQ(pauses.totalMs(), 320u) << "four cached values of 80 ms each";
  EXPECT_EQ(Board().patternCode[2], 0x12345);
  EXPECT_EQ(Board().patternCodeCopy[2], 0x12345);
  EXPECT_EQ(Board().patternOptionA[2], -1);
  EXPECT_EQ(Board().patternOptionB[2], 9);
}

TEST_F(PatternTest, Model5846TakesPattern6AsPattern7Everywhere) {
  UseModel(model::kModel5846);
  APISetPRBSPattern(kBoard, 1, 6, 0, 0, 0);
  EXPECT_EQ(sim->board().Register(1, regs::RegPrbsPattern), 7);
  EXPECT_EQ(Board().patternCode[1], 7);
  EXPECT_EQ(Cached(1, model::kStatusPatternCode), 7.0);
  UseModel(model::kModel5882);
  APISetPRBSPattern(kBoard, 1, 6, 0, 0, 0);
  EXPECT_EQ(sim->board().Register(1, regs::RegPrbsPattern), 6) << "other models keep pattern 6";
}

TEST_F(PatternTest, PortRulesOfTheRemappedModels) {
  // Model 5765 with channel 3 on port 2: channel 3 writes on the port of channel 2.
  UseModel(model::kModel5765);
  Board().channel3OnPort2 = 1;
  APISetPRBSPattern(kBoard, 3, 4, 0, 0, 0);
  APISetTxUserPattern(kBoard, 3, 0x1234);
  for (const auto& w : Writes()) EXPECT_EQ(w.block, 2) << "address 0x" << std::hex << w.address;
  EXPECT_EQ(Cached(2, model::kStatusPatternCode), 4.0);
  std::uint64_t back = 0;
  EXPECT_EQ(APIGetTxUserPattern(kBoard, 3, &back), 1);
  EXPECT_EQ(back, 0x1234u) << "read from port 2";

  // Model 5984 with channel 1 on port 0: channel 1 is written on port 1 and repeated on
  // channel 0 with the values stored for port 1.
  UseModel(model::kModel5984);
  Board().channel1OnPort0 = 1;
  Forget();
  EXPECT_EQ(APISetPRBSPattern(kBoard, 1, 5, 2, 0, 3), 1);
  EXPECT_EQ(Writes(), (std::vector<RegisterAccess>{{true, 1, regs::RegPrbsPattern, 5},
                                                   {true, 1, regs::RegPrbsOptionA, 2},
                                                   {true, 1, regs::RegPrbsPolarity, 1},
                                                   {true, 1, regs::RegPrbsOptionB, 3},
                                                   {true, 0, regs::RegPrbsPattern, 5},
                                                   {true, 0, regs::RegPrbsOptionA, 2},
                                                   {true, 0, regs::RegPrbsPolarity, 1},
                                                   {true, 0, regs::RegPrbsOptionB, 3}}));
  EXPECT_EQ(Cached(0, model::kStatusPatternOptionB), 3.0);

  // The user pattern: both ports hold the caller's pattern under equal invert flags.
  for (int invert : {0, 1}) {
    SCOPED_TRACE("invert " + std::to_string(invert));
    APISetPRBSPattern(kBoard, 1, 5, 0, invert, 0);
    Forget();
    EXPECT_EQ(APISetTxUserPattern(kBoard, 1, 0xAB'CDEF'0123), 1);
    for (std::uint16_t address :
         {regs::RegUserPattern0, regs::RegUserPattern1, regs::RegUserPattern2})
      EXPECT_EQ(sim->board().Register(0, address), sim->board().Register(1, address));
    EXPECT_EQ(Cached(0, model::kStatusUserPattern), static_cast<double>(0xAB'CDEF'0123));
  }
  // Without the wiring flag nothing is repeated.
  Board().channel1OnPort0 = 0;
  Forget();
  APISetPRBSPattern(kBoard, 1, 5, 0, 0, 0);
  for (const auto& w : Writes()) EXPECT_EQ(w.block, 1);
}

TEST_F(PatternTest, UserPatternPolarityAndLineRateRules) {
  constexpr std::uint64_t kPattern = 0x12'3456'789A;
  constexpr std::uint64_t kInverse = ~kPattern;
  const auto low = [](std::uint64_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
  const auto mid = [](std::uint64_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); };
  const auto top = [](std::uint64_t v) { return static_cast<std::uint16_t>((v >> 32) & 0xFF); };
  struct Case {
    const char* name;
    int model, channel, invert;
    double rateGbps;
    bool complemented, fullWidth;
  } cases[] = {
      {"5217 at 10.3125 Gb/s repeats bits 0-15", model::kModel5217, 0, 0, 10.3125, false, false},
      {"5217 at 25 Gb/s, invert set", model::kModel5217, 1, 1, 25.0, true, true},
      {"5283 at exactly 20 Gb/s", model::kModel5283, 2, 0, 20.0, false, true},
      {"5283 just below 20 Gb/s", model::kModel5283, 2, 0, 19.999, false, false},
      {"5283 invert 5 is not set", model::kModel5283, 1, 5, 25.0, false, true},
      {"5573 complements with invert clear", model::kModel5573, 0, 0, 25.0, true, true},
      {"5619 keeps with invert set", model::kModel5619, 0, 1, 25.0, false, true},
      {"5731 complements with invert clear", model::kModel5731, 3, 0, 10.0, true, false},
      {"5823 port 1 complements with invert clear", model::kModel5823, 1, 0, 10.0, true, true},
      {"5823 port 2 never complements", model::kModel5823, 2, 0, 10.0, false, true},
      {"5823 port 0 keeps with invert set", model::kModel5823, 0, 1, 10.0, false, true},
      {"5765 full width at a low rate", model::kModel5765, 1, 0, 1.0, false, true},
      {"5797 full width at a low rate", model::kModel5797, 1, 1, 1.0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseModel(c.model);
    APISetPRBSPattern(kBoard, c.channel, 5, 0, c.invert, 0);
    Board().channelLineRate[c.channel] = c.rateGbps;
    Forget();
    EXPECT_EQ(APISetTxUserPattern(kBoard, c.channel, kPattern), 1);
    const std::uint64_t w = c.complemented ? kInverse : kPattern;
    const std::uint16_t port = static_cast<std::uint16_t>(c.channel);
    EXPECT_EQ(Writes(), (std::vector<RegisterAccess>{
                            {true, port, regs::RegUserPattern0, low(w)},
                            {true, port, regs::RegUserPattern1, c.fullWidth ? mid(w) : low(w)},
                            {true, port, regs::RegUserPattern2, c.fullWidth ? top(w) : low(w)}}));
    EXPECT_EQ(Cached(port, model::kStatusUserPattern), static_cast<double>(kPattern))
        << "the caller's pattern is cached";
    std::uint64_t back = 0;
    EXPECT_EQ(APIGetTxUserPattern(kBoard, c.channel, &back), 1);
    const std::uint64_t expected = (std::uint64_t{c.fullWidth ? top(w) : low(w)} << 32) |
                                   (std::uint64_t{c.fullWidth ? mid(w) : low(w)} << 16) | low(w);
    EXPECT_EQ(back, expected) << "the register content comes back";
  }
}

TEST_F(PatternTest, ReadBackOfAFailedReadGivesZeroNotAnEarlierReply) {
  UseModel(model::kModel5283);
  sim->board().SetRegister(1, regs::RegUserPattern2, 0x00AA);
  sim->board().SetRegister(1, regs::RegUserPattern1, 0x2222);
  sim->board().SetRegister(1, regs::RegUserPattern0, 0x1111);
  std::uint16_t v = 0x7777;
  APIAccessBoardRegister(kBoard, 1, 0, 0x100, &v);  // the reply buffer now holds 0x7777
  testsupport::ShortReceiveTimeout shortTimeout(200);
  boardsim::Faults f;
  f.noReplyFrom = 1;  // the first read, of the top word, gets no reply
  sim->board().SetFaults(f);
  std::uint64_t back = 0xFFFF'FFFF'FFFF'FFFF;
  EXPECT_EQ(APIGetTxUserPattern(kBoard, 1, &back), 0);
  EXPECT_EQ(back >> 32, 0u) << "the failed word is 0";
  // The later words are the registers, or 0 once the transport gave up the connection.
  EXPECT_TRUE((back & 0xFFFF'FFFF) == 0x2222'1111 || (back & 0xFFFF'FFFF) == 0) << std::hex << back;
}

TEST_F(PatternTest, EightyBitPatternIsWrittenInTenBitPiecesHighestFirst) {
  UseModel(model::kModel5846);
  Board().channelMap[2] = 3;  // the 80-bit form takes the map entry, without port rules
  const std::uint64_t first = 0xFFFF'FF00'0000'03FF;  // bits above 39 are dropped
  const std::uint64_t second =
      (std::uint64_t{0x155} << 30) | (0x2AAu << 20) | (0x0F0u << 10) | 0x001;
  EXPECT_EQ(APISetTxUserPattern12B(kBoard, 2, first, second), 1);
  EXPECT_EQ(Writes(), (std::vector<RegisterAccess>{{true, 3, regs::RegUserPattern0, 0},
                                                   {true, 3, regs::RegUserPattern0, 0},
                                                   {true, 3, regs::RegUserPattern0, 0},
                                                   {true, 3, regs::RegUserPattern0, 0x3FF},
                                                   {true, 3, regs::RegUserPattern1, 0x155},
                                                   {true, 3, regs::RegUserPattern1, 0x2AA},
                                                   {true, 3, regs::RegUserPattern1, 0x0F0},
                                                   {true, 3, regs::RegUserPattern1, 0x001},
                                                   {true, 3, regs::RegUserPattern2, 0}}));
  EXPECT_EQ(Cached(3, model::kStatusUserPattern), static_cast<double>(second));
  EXPECT_EQ(Cached(3, model::kStatusUserPattern12BFirst), static_cast<double>(first))
      << "cached before masking";
  EXPECT_LT(LastAccessTo(regs::RegEepromData), FirstAccessTo(regs::RegUserPattern0));
}

TEST_F(PatternTest, PamPatternIsWrittenInSixteenBitPiecesWithoutCache) {
  UseModel(model::kModel5882);
  EXPECT_EQ(APISetTxUserPatternPAM(kBoard, 1, 0x1111'2222'3333'4444, 0x5555'6666'7777'8888,
                                   0xDEAD'BEEF'9999'AAAA),
            1);
  EXPECT_EQ(Writes(), (std::vector<RegisterAccess>{{true, 1, regs::RegUserPattern2, 0x9999},
                                                   {true, 1, regs::RegUserPattern2, 0xAAAA},
                                                   {true, 1, regs::RegUserPattern1, 0x5555},
                                                   {true, 1, regs::RegUserPattern1, 0x6666},
                                                   {true, 1, regs::RegUserPattern1, 0x7777},
                                                   {true, 1, regs::RegUserPattern1, 0x8888},
                                                   {true, 1, regs::RegUserPattern0, 0x1111},
                                                   {true, 1, regs::RegUserPattern0, 0x2222},
                                                   {true, 1, regs::RegUserPattern0, 0x3333},
                                                   {true, 1, regs::RegUserPattern0, 0x4444}}));
  EXPECT_EQ(FirstAccessTo(regs::RegEepromData), -1) << "nothing cached";
}

TEST_F(PatternTest, TransmitterResetPulsesFourBlocksWithOneHold) {
  EXPECT_EQ(APITXReset(kBoard, 2), 1);
  std::vector<RegisterAccess> expected;
  for (std::uint16_t level : {1, 0})
    for (std::uint16_t block = 8; block < 12; ++block)
      expected.push_back({true, block, regs::RegTxReset, level});
  EXPECT_EQ(Writes(), expected);
  EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>{100});
  const std::int32_t before = Board().lastStatus;
  Board().lastStatus = 7;
  APITXReset(kBoard, 0);
  EXPECT_EQ(Board().lastStatus, 7) << "the reset leaves lastStatus alone";
  Board().lastStatus = before;
}

// A channel below 16 takes its map entry even past the channel count.
TEST_F(PatternTest, ChannelsPastTheCountUseTheirMapEntry) {
  UseModel(model::kModel5283);
  Board().channelMap[15] = 3;
  std::uint64_t word = 0;
  EXPECT_EQ(APISetPRBSPattern(kBoard, 15, 1, 0, 0, 0), 1);
  EXPECT_EQ(APISetTxUserPattern(kBoard, 15, 1), 1);
  EXPECT_EQ(APIGetTxUserPattern(kBoard, 15, &word), 1);
  EXPECT_EQ(APISetTxUserPattern12B(kBoard, 15, 1, 1), 1);
  EXPECT_EQ(APISetTxUserPatternPAM(kBoard, 15, 1, 1, 1), 1);
  for (const auto& a : testsupport::RegisterAccesses(sim->board())) {
    if (a.address != regs::RegEepromAddress && a.address != regs::RegEepromData) {
      EXPECT_EQ(a.block, 3) << "address 0x" << std::hex << a.address;
    }
  }
}

}  // namespace
}  // namespace vantor::board
