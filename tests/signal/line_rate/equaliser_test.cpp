// The DFE switch and value and the equaliser register window, through the exports.
#include "line_rate_fixture.h"
#include "support/board_registers.h"

namespace vantor::signal {
namespace {

using namespace vantor::board;  // model numbers, status indexes
using testsupport::Read;
using testsupport::Write;

using EqualiserTest = LineRateTest;

// Each call of apiDFEEnable writes the enable register twice, first with 1 and then with the
// requested value. Switching off therefore ends as 1 then 0, and switching on as two equal writes
// of 1. Only the first form puts 15 in the DFE value slot.
TEST_F(EqualiserTest, SwitchingTheDfeOffCachesFifteenBeforeTheTwoSwitchWrites) {
  Connect(model::kModel5283);
  EXPECT_EQ(apiDFEEnable(kBoard, 2, 0), 1);
  EXPECT_EQ(Events(), (std::vector<BoardEvent>{Cached(2, model::kStatusDfeValue, 15.0),
                                               Write(2, regs::RegDfeEnable, 1),
                                               Write(2, regs::RegDfeEnable, 0)}));
  Forget();
  EXPECT_EQ(apiDFEEnable(kBoard, 2, 1), 1);
  EXPECT_EQ(Events(), (std::vector<BoardEvent>{Write(2, regs::RegDfeEnable, 1),
                                               Write(2, regs::RegDfeEnable, 1)}))
      << "switching on caches nothing";
  Forget();
  // 0x10003 is not zero, so nothing is cached. The register gets 0x10003 & 0xFFFF = 3, which shows
  // that the switch value is not reduced to 0 or 1.
  EXPECT_EQ(apiDFEEnable(kBoard, 2, 0x10003), 1);
  EXPECT_EQ(Events(), (std::vector<BoardEvent>{Write(2, regs::RegDfeEnable, 1),
                                               Write(2, regs::RegDfeEnable, 3)}))
      << "the low 16 bits of the switch value";
}

TEST_F(EqualiserTest, TheDfeValueIsCachedThenWrittenAsItsLow16Bits) {
  Connect(model::kModel5283);
  struct Case {
    int value;
    std::uint16_t written;
  } cases[] = {{7, 7}, {0, 0}, {70000, 70000 & 0xFFFF}, {-1, 0xFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Forget();
    EXPECT_EQ(APIDFESetValue(kBoard, 1, c.value), 1);
    // The cache slot takes the whole int as a double while the register takes 16 bits, so the two
    // can differ: 70000 is cached as 70000.0 but written as 4464, and -1 is written as 0xFFFF.
    EXPECT_EQ(Events(), (std::vector<BoardEvent>{Cached(1, model::kStatusDfeValue, c.value),
                                                 Write(1, regs::RegDfeValue, c.written)}));
  }
}

// The cache follows the channel map entry; the register block also follows the port rules,
// of which the DFE value obeys model 5984's only.
TEST_F(EqualiserTest, ChannelMapAndPortRulesPickTheBlocks) {
  struct Case {
    const char* name;
    int model;
    int channel;
    int mapEntry;
    // The two blocks are listed apart because the port rules can split them: on model 5765 port 3
    // the enable writes go to block 2 while the value stays on block 3.
    std::uint16_t enableBlock, valueBlock;
  } cases[] = {
      {"mapped channel", model::kModel5283, 1, 6, 6, 6},
      {"5984 port 1 on port 0", model::kModel5984, 1, 1, 0, 0},
      {"5765 port 3 on port 2", model::kModel5765, 3, 3, 2, 3},
      {"channel beyond the count lands on port 0", model::kModel5283, 9, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(static_cast<std::uint16_t>(c.model));
    // The map and both port flags have to be set after Connect, which resets the board object.
    Board().channelMap[c.channel] = c.mapEntry;
    Board().channel1OnPort0 = 1;
    Board().channel3OnPort2 = 1;
    const auto port = static_cast<std::uint32_t>(c.mapEntry);
    EXPECT_EQ(apiDFEEnable(kBoard, c.channel, 0), 1);
    EXPECT_EQ(APIDFESetValue(kBoard, c.channel, 4), 1);
    EXPECT_EQ(Events(), (std::vector<BoardEvent>{Cached(port, model::kStatusDfeValue, 15.0),
                                                 Write(c.enableBlock, regs::RegDfeEnable, 1),
                                                 Write(c.enableBlock, regs::RegDfeEnable, 0),
                                                 Cached(port, model::kStatusDfeValue, 4.0),
                                                 Write(c.valueBlock, regs::RegDfeValue, 4)}));
    APIDisconnect(kBoard);
  }
}

TEST_F(EqualiserTest, TheWindowAddressesThenWritesOrReadsTheGivenBlockUnmapped) {
  Connect(model::kModel5283);
  // Channel 2 is mapped to 5, so a window call that went through the map would show block 5 in the
  // events instead of 2.
  Board().channelMap[2] = 5;
  // The data register starts with another word, so reading 0x55 back proves that the write reached
  // it.
  Sim().SetRegister(2, regs::RegEqualizerData, 0x1234);
  EXPECT_EQ(APIWriteEqualizerRegister(kBoard, 2, 9, 0x55), 1);
  std::uint16_t word = 0;
  EXPECT_EQ(APIReadEqualizerRegister(kBoard, 2, 9, &word), 1);
  EXPECT_EQ(word, 0x55);
  EXPECT_EQ(Events(), (std::vector<BoardEvent>{Write(2, regs::RegEqualizerAddress, 9),
                                               Write(2, regs::RegEqualizerData, 0x55),
                                               Write(2, regs::RegEqualizerAddress, 9),
                                               Read(2, regs::RegEqualizerData)}));
}

TEST_F(EqualiserTest, OutOfRangeArgumentsAreRefusedBeforeAnythingIsSent) {
  Connect(model::kModel5283);
  std::uint16_t word = 0;
  // 65538 is 0x10002 and would pass as channel 2 if it were cut to 16 bits before the range check.
  for (int channel : {-1, 16, 65538}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(apiDFEEnable(kBoard, channel, 0), 0);
    EXPECT_EQ(APIDFESetValue(kBoard, channel, 3), 0);
  }
  EXPECT_EQ(APIWriteEqualizerRegister(kBoard, 16, 9, 1), 0);
  EXPECT_EQ(APIReadEqualizerRegister(kBoard, 16, 9, &word), 0);
  EXPECT_EQ(APIReadEqualizerRegister(kBoard, 2, 9, nullptr), 0);
  EXPECT_EQ(apiDFEEnable(32, 0, 0), 0);
  // The log is read once for all the calls above, so a single request from one of them fails the
  // test.
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
}

TEST_F(EqualiserTest, ABoardThatIsGoneNeverLooksLikeSuccess) {
  Connect(model::kModel5283);
  // Each call below waits for an answer that cannot come, so the receive timeout is shortened to
  // keep the test quick.
  testsupport::ShortReceiveTimeout shortWait(200);
  sim->Stop();
  std::uint16_t word = 0;
  EXPECT_EQ(apiDFEEnable(kBoard, 0, 1), 0);
  EXPECT_EQ(APIDFESetValue(kBoard, 0, 3), 0);
  EXPECT_EQ(APIWriteEqualizerRegister(kBoard, 0, 9, 1), 0);
  EXPECT_EQ(APIReadEqualizerRegister(kBoard, 0, 9, &word), 0);
}

}  // namespace
}  // namespace vantor::signal
