// Signal conditioning against a simulated board: emphasis ranges, skew words, the remaps of
// the enables, the read-modify-write sequences of the loopbacks and what the cache records.
#include "output_fixture.h"
#include "registers/output.h"
#include "support/board_registers.h"

namespace vantor::outputtest {
namespace {

using namespace vantor::board;  // model numbers, status indexes, device registers

// One read-modify-write of a device register behind a port, with the value written back.
std::vector<RegisterAccess> DeviceChange(std::uint16_t port, std::uint16_t reg,
                                         std::uint16_t written) {
  // The device register is reached in two steps, select then data, and the select is repeated
  // before the write-back. The tests compare whole access lists, so a dropped second select or a
  // swapped order fails them.
  return {Write(port, regs::RegDeviceAddress, reg), Read(port, regs::RegDeviceData),
          Write(port, regs::RegDeviceAddress, reg), Write(port, regs::RegDeviceData, written)};
}

TEST_F(OutputTest, EmphasisAccepts0To100AndCachesAtThePortBeforeTheRule) {
  struct Kind {
    const char* name;
    std::int32_t (*call)(std::uint8_t, std::int32_t, std::int32_t);
    std::uint16_t address;
    model::StatusIndex status;
  } kinds[] = {{"pre", APIPreEmphasis, regs::RegPreEmphasis, model::kStatusPreEmphasis},
               {"post", APIPostEmphasis, regs::RegPostEmphasis, model::kStatusPostEmphasis}};
  // A fatal assertion inside a helper only returns from that helper. The wrapper stops the test
  // here, so nothing below runs on a board that did not start.
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  // With this rule on, channel 3 is driven through port 2. The accesses below are therefore
  // expected on port 2, while the cached value is looked up under 3.
  Board().channel3OnPort2 = 1;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // 101 and -1 are the nearest values outside the range. 1 << 16 has sixteen zero low bits, so a
    // range check made after narrowing to the register's width would see 0 and accept it.
    for (int value : {101, -1, 1 << 16}) {
      Forget();
      EXPECT_EQ(k.call(kBoard, 3, value), 0) << value;
      EXPECT_TRUE(Untouched()) << value << ": not even the cache";
    }
    for (int value : {0, 100}) {
      Forget();
      EXPECT_EQ(k.call(kBoard, 3, value), 1) << value;
      EXPECT_EQ(DeviceAccesses(Sim()),
                (std::vector{Write(2, k.address, static_cast<std::uint16_t>(value))}));
      EXPECT_EQ(Cached(3, k.status), value);
      EXPECT_TRUE(Uncached(2, k.status));
    }
  }
}

TEST_F(OutputTest, PhaseSkewWritesWholePicosecondsAndCachesTheValueAsked) {
  // The word is the value cut toward zero, then its low 16 bits: 12.9 gives 12, -3.7 gives -3 or
  // 0xFFFD, 70000 gives 4464. For 1e12 the expected 0xFFFF is the low word of the largest 32-bit
  // integer, so the value is limited first; plain wrapping would give 0x1000.
  struct Case {
    double ps;
    std::uint16_t word;
  } cases[] = {{12.9, 12}, {-3.7, 0xFFFD}, {70000.0, 70000 & 0xFFFF}, {1e12, 0xFFFF}, {kNaN, 0}};
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE("skew " + std::to_string(c.ps));
    Forget();
    EXPECT_EQ(APIPhaseSkew(kBoard, 3, c.ps), 1);
    EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegPhaseSkew, c.word)}));
    // NaN compares unequal even to itself, so the equality check in the other branch could not
    // pass for it.
    if (std::isnan(c.ps)) {
      EXPECT_TRUE(std::isnan(Cached(3, model::kStatusPhaseSkew)));
    } else {
      // The cache holds the double as asked, not the word sent: 12.9 stays 12.9 although the
      // register got 12.
      EXPECT_EQ(Cached(3, model::kStatusPhaseSkew), c.ps);
    }
  }
}

TEST_F(OutputTest, RecommendedSkewDependsOnTheJitterVariant) {
  // Only model 5619 together with variant 12 gives 0.22. Each of the other rows changes one of the
  // two and falls back to 0.65, so both conditions are pinned.
  struct Case {
    int model, jitVariant;
    double value;
  } cases[] = {
      {model::kModel5619, 12, 0.22}, {model::kModel5619, 11, 0.65}, {model::kModel5412, 12, 0.65}};
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " variant " + std::to_string(c.jitVariant));
    // The framework runs SetUp once per test, so the loop calls it again to give each row a fresh
    // start, and disconnects at the end of the row.
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
    Board().jitVariant = c.jitVariant;
    // 99 lies outside the 0 to 15 that the other conditioning calls accept, yet the value is still
    // returned, and without any access to the board.
    EXPECT_EQ(APIGetSkewOptimizedValue(kBoard, 99), c.value);
    EXPECT_TRUE(Untouched());
    APIDisconnect(kBoard);
  }
}

TEST_F(OutputTest, EnablesTakeTheirOwnRemap) {
  struct Case {
    const char* what;
    int model;
    std::int32_t (*call)(std::uint8_t, std::int32_t, std::uint8_t);
    int channel;
    std::uint8_t enable;
    std::uint16_t block;  // where the cache and the register are
    std::uint16_t address, value;
    model::StatusIndex status;
  } cases[] = {
      {"5984 receiver: port 1 on port 0", model::kModel5984, APIRXEnable, 1, 1, 0,
       regs::RegRxEnable, 1, model::kStatusRxEnable},
      {"5984 transmitter keeps port 1", model::kModel5984, APITXEnable, 1, 1, 1, regs::RegTxEnable,
       1, model::kStatusTxEnable},
      {"5765 transmitter: port 3 on port 2", model::kModel5765, APITXEnable, 3, 1, 2,
       regs::RegTxEnable, 1, model::kStatusTxEnable},
      {"5765 receiver keeps port 3", model::kModel5765, APIRXEnable, 3, 0, 3, regs::RegRxEnable, 0,
       model::kStatusRxEnable},
      {"enable 2 is off", model::kModel5412, APIRXEnable, 2, 2, 2, regs::RegRxEnable, 0,
       model::kStatusRxEnable},
      {"no channel map", model::kModel5412, APITXEnable, 1, 1, 1, regs::RegTxEnable, 1,
       model::kStatusTxEnable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
    // Both port rules and a map entry are set for every row, so a row fails if its call applies
    // one it should ignore. On model 5412, channel 1 must stay on port 1 despite the map pointing
    // to 3.
    Board().channel3OnPort2 = Board().channel1OnPort0 = 1;
    Board().channelMap[1] = 3;
    EXPECT_EQ(c.call(kBoard, c.channel, c.enable), 1);
    EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(c.block, c.address, c.value)}));
    // Unlike emphasis and skew, the enables are cached at the port after the remap: the 5765
    // transmitter asked for channel 3 is found under 2. The cached value is the 0 or 1 written, so
    // an enable of 2 reads back as 0.
    EXPECT_EQ(Cached(c.block, c.status), c.value);
    APIDisconnect(kBoard);
  }
}

TEST_F(OutputTest, InternalLoopbackChangesTheDeviceBitsOfItsModel) {
  constexpr std::uint16_t kLaneValue = 0x00EF;  // bit 4 clear: the lane loops back
  struct Case {
    int model;
    std::vector<std::uint16_t> lanes;  // device registers on port 0
  } cases[] = {{model::kModel5619, {16, 17, 18, 19}},
               {model::kModel5412, {16, 17, 18, 19}},
               {model::kModel5765, {18}},
               {model::kModel5283, {18}},
               {model::kModel5573, {18}},
               {model::kModel5731, {18}},
               {model::kModel5882, {}}};
  for (const auto& c : cases) {
    for (int enable : {1, 0}) {
      SCOPED_TRACE("model " + std::to_string(c.model) + " enable " + std::to_string(enable));
      SetUp();
      ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
      // Taken before the call, because the expected write-back is built from what the register
      // held then.
      const std::uint16_t control = Sim().DeviceRegister(1, regs::dev::DevLoopbackControl);
      for (std::uint16_t reg : c.lanes) Sim().SetDeviceRegister(0, reg, kLaneValue);

      EXPECT_EQ(APIEnableInternalLoopbcak(kBoard, enable), 1);

      // Port 1's control register comes first, then the lanes in table order. The polarities are
      // opposite: enabling sets the control bit but clears the lane's disable bit. Disabling turns
      // a lane's 0x00EF into 0x00FF.
      std::vector<RegisterAccess> expected =
          DeviceChange(1, regs::dev::DevLoopbackControl,
                       enable == 1 ? (control | registers::kLoopbackControlEnable)
                                   : (control & ~registers::kLoopbackControlEnable));
      for (std::uint16_t reg : c.lanes) {
        const auto lanes =
            DeviceChange(0, reg,
                         enable == 1 ? (kLaneValue & ~registers::kLoopbackLaneDisable)
                                     : (kLaneValue | registers::kLoopbackLaneDisable));
        expected.insert(expected.end(), lanes.begin(), lanes.end());
      }
      EXPECT_EQ(DeviceAccesses(Sim()), expected);
      // The state is recorded for all four blocks, although only ports 0 and 1 are accessed.
      for (std::uint32_t block = 0; block < 4; ++block)
        EXPECT_EQ(Cached(block, model::kStatusInternalLoopback), enable) << "block " << block;
      APIDisconnect(kBoard);
    }
  }
}

TEST_F(OutputTest, DeepLoopbackAddressesOnBlock0AndChangesBit0OnBlock1) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5882));
  // Block 1 answers with its own selected device register: register 0 on a fresh board.
  const std::uint16_t held = Sim().DeviceRegister(1, 0);
  EXPECT_EQ(APIEnable_Deep_System_Loopback_GB2(kBoard), 1);
  EXPECT_EQ(APIDisable_Deep_System_Loopback_GB2(kBoard), 1);
  // The select goes to block 0 but the data to block 1, whose own selection never moves, so both
  // calls work on the same register. There is one select per call, not two as in DeviceChange. The
  // second read returns the value with the enable bit set, and clearing that bit leaves held &
  // ~kDeepLoopbackEnable.
  const std::vector<RegisterAccess> expected{
      Write(0, regs::RegDeviceAddress, 0),
      Read(1, regs::RegDeviceData),
      Write(1, regs::RegDeviceData,
            static_cast<std::uint16_t>(held | registers::kDeepLoopbackEnable)),
      Write(0, regs::RegDeviceAddress, 0),
      Read(1, regs::RegDeviceData),
      Write(1, regs::RegDeviceData,
            static_cast<std::uint16_t>(held & ~registers::kDeepLoopbackEnable))};
  EXPECT_EQ(DeviceAccesses(Sim()), expected);
  for (std::uint32_t block = 0; block < 4; ++block)
    EXPECT_TRUE(Uncached(block, model::kStatusInternalLoopback));
  APIDisconnect(kBoard);
  EXPECT_EQ(APIEnable_Deep_System_Loopback_GB2(kBoard), 0);
  EXPECT_EQ(APIDisable_Deep_System_Loopback_GB2(kBoard), 0);
}

// A device value that could not be read is not written back: the reply bytes would be an
// older reply's and would overwrite the device's other bits.
TEST_F(OutputTest, LoopbacksDoNotWriteBackAValueTheyCouldNotRead) {
  struct Case {
    const char* what;
    int (*call)(std::uint8_t);
    int result;  // the OR of the accesses, or the write-back's result
  } cases[] = {
      {"internal", [](std::uint8_t b) { return int{APIEnableInternalLoopbcak(b, 1)}; }, 1},
      {"deep", APIEnable_Deep_System_Loopback_GB2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(model::kModel5619));
    testsupport::ShortReceiveTimeout shortTimeout(100);
    boardsim::Faults f;
    f.noReplyFrom = 2;  // the first data read
    Sim().SetFaults(f);
    EXPECT_EQ(c.call(kBoard), c.result);
    // One filter serves both calls, since each makes its first data read on block 1.
    for (const auto& a : DeviceAccesses(Sim()))
      EXPECT_FALSE(a.write && a.block == 1 && a.address == regs::RegDeviceData)
          << "port 1's device data was written back unread";
    APIDisconnect(kBoard);
  }
}

TEST_F(OutputTest, ConditioningChannelsOutside0To15AreRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5917));
  // 65536 + 2 becomes 2, a valid channel, if it is narrowed to 16 bits before the range check.
  for (int channel : {16, -1, 65536 + 2}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(APIPreEmphasis(kBoard, channel, 5), 0);
    EXPECT_EQ(APIPostEmphasis(kBoard, channel, 5), 0);
    EXPECT_EQ(APIPhaseSkew(kBoard, channel, 5.0), 0);
    EXPECT_EQ(APIRXEnable(kBoard, channel, 1), 0);
    EXPECT_EQ(APITXEnable(kBoard, channel, 1), 0);
  }
  EXPECT_TRUE(Untouched());
}

TEST_F(OutputTest, ConditioningOfAGoneBoardReportsFailure) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5619));
  APIDisconnect(kBoard);
  EXPECT_EQ(APIPreEmphasis(kBoard, 1, 5), 0);
  EXPECT_EQ(APIPostEmphasis(kBoard, 1, 5), 0);
  EXPECT_EQ(APIPhaseSkew(kBoard, 1, 5.0), 0);
  EXPECT_EQ(APIRXEnable(kBoard, 1, 1), 0);
  EXPECT_EQ(APITXEnable(kBoard, 1, 1), 0);
  // The internal loopback returned 1 above when only its reads failed, because an earlier access
  // had succeeded. Here no access can succeed, so the OR is 0.
  EXPECT_EQ(APIEnableInternalLoopbcak(kBoard, 1), 0);
}

}  // namespace
}  // namespace vantor::outputtest
