// The devices behind the simulated board's ports: full 16-bit device register numbers, the
// identity register in its three forms, probes that fail a given number of times, the
// device-access log and the decoded PAM4 pattern memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raw_board_test.h"
#include "support/board_registers.h"
#include "support/sim_fixture.h"
#include "transport/hw_layer.h"

namespace vantor::boardsim {
namespace {

using namespace regs::dev;
// Any setup word: the board keeps the shared setup word as written.
constexpr std::uint16_t kSetupWord = 1u << 3;
using testsupport::SimulatedBoard;

// The tests reach a device register in two steps: its number goes into RegDeviceAddress of a port,
// then the value passes through RegDeviceData of the same port. They hold what comes back over the
// socket against what sim.board() holds or was told to do. Each test gets its own fixture, so
// device contents, probe failures and logs do not carry over.
class DevicesTest : public RawBoardTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
  // connection.
  void SetUp() override { ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port())); }
  void WriteDevice(std::uint16_t port, std::uint16_t reg, std::uint16_t value) {
    Write(port, regs::RegDeviceAddress, reg);
    Write(port, regs::RegDeviceData, value);
  }
  std::uint16_t ReadDevice(std::uint16_t port, std::uint16_t reg) {
    // The number must be set before the data register is read, because the read itself names only
    // the port.
    Write(port, regs::RegDeviceAddress, reg);
    return Read(port, regs::RegDeviceData);
  }

  SimulatedBoard sim;
};

TEST_F(DevicesTest, RegistersKeepTheirFullSixteenBitNumbersPerPort) {
  // Numbers that agree in their low byte are different registers.
  WriteDevice(3, 0x45B2, 0x1111);
  // All four writes come before the first read, so a board that dropped high bits would already
  // have overwritten 0x1111. 0x05B2 differs from 0x45B2 only in the top hex digit, which also
  // catches a number cut to 12 bits.
  WriteDevice(3, 0x00B2, 0x2222);
  WriteDevice(3, 0x05B2, 0x3333);
  WriteDevice(4, 0x45B2, 0x4444);
  EXPECT_EQ(ReadDevice(3, 0x45B2), 0x1111);
  EXPECT_EQ(ReadDevice(3, 0x00B2), 0x2222);
  EXPECT_EQ(ReadDevice(3, 0x05B2), 0x3333);
  EXPECT_EQ(ReadDevice(4, 0x45B2), 0x4444);
  EXPECT_EQ(ReadDevice(4, 0x00B2), 0) << "never written";
  EXPECT_EQ(sim.board().DeviceRegister(3, 0x45B2), 0x1111);
  // This goes the other way, set directly and read over the socket, with the highest register
  // number 16 bits allow.
  sim.board().SetDeviceRegister(5, 0xFFFF, 0xABCD);
  EXPECT_EQ(ReadDevice(5, 0xFFFF), 0xABCD);
}

TEST_F(DevicesTest, IdentityRegisterIsReadOnlyAbsentOrWritable) {
  struct Case {
    const char* name;
    DeviceIdentity mode;
    bool present;
    std::uint16_t before, afterWritingZero;
  } cases[] = {
      {"read-only", DeviceIdentity::kReadOnly, true, kDeviceIdentity, kDeviceIdentity},
      {"absent identity", DeviceIdentity::kAbsent, true, 0, 0},
      {"writable", DeviceIdentity::kWritable, true, kDeviceIdentity, 0},
      {"no device", DeviceIdentity::kReadOnly, false, 0, 0},
  };
  // Each case has its own port, 0 to 3, so one case's write of zero cannot affect the next. After
  // the loop the port is 4, which no case has touched.
  std::uint16_t port = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.board().SetDeviceIdentity(port, c.mode);
    // The last case pairs kReadOnly with no device and expects 0, so absence overrides the
    // identity mode.
    sim.board().SetDevicePresent(port, c.present);
    EXPECT_EQ(ReadDevice(port, 0), c.before);
    WriteDevice(port, 0, 0);  // what the device probe writes before it reads
    EXPECT_EQ(ReadDevice(port, 0), c.afterWritingZero);
    ++port;
  }
  EXPECT_EQ(ReadDevice(port, 0), kDeviceIdentity) << "other ports keep the read-only identity";
}

TEST_F(DevicesTest, ProbesFailTheGivenNumberOfTimesOnTheirPortOnly) {
  sim.board().FailNextDeviceProbes(2, 2);
  EXPECT_NE(ReadDevice(2, 0), kDeviceIdentity);
  EXPECT_EQ(ReadDevice(1, 0), kDeviceIdentity) << "another port answers";
  // This read sits between the two failing ones: had it used up a failure, the next identity read
  // would already succeed.
  EXPECT_EQ(ReadDevice(2, 0x10), 0) << "reads of other registers do not count";
  EXPECT_NE(ReadDevice(2, 0), kDeviceIdentity);
  EXPECT_EQ(ReadDevice(2, 0), kDeviceIdentity) << "answers after two failed reads";
  EXPECT_EQ(ReadDevice(2, 0), kDeviceIdentity);
}

TEST_F(DevicesTest, LogRecordsEachDeviceAccessWithItsRegisterAndIsClearedWithTheRequestLog) {
  sim.board().ClearLog();
  WriteDevice(6, 0x45A5, 0x0001);
  ReadDevice(6, 0x45A5);
  ReadDevice(7, 0);
  // A device access takes two register requests but leaves one entry. A read's entry holds the
  // value that was returned.
  EXPECT_EQ(sim.board().DeviceLog(), (std::vector<DeviceAccess>{{6, true, 0x45A5, 0x0001},
                                                                {6, false, 0x45A5, 0x0001},
                                                                {7, false, 0, kDeviceIdentity}}));
  sim.board().ClearLog();
  EXPECT_TRUE(sim.board().DeviceLog().empty());
}

TEST_F(DevicesTest, PatternMemoryLatchesARowOnTheStrobeAndDecodesPerLane) {
  const std::uint16_t port = 2;
  // Both lanes are filled before either is checked, so a lane that wrote into the other's memory
  // would show up below.
  for (int lane = 0; lane < kPatternLanes; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    WriteDevice(port, kPatternLane[lane].row, 1);
    for (int k = 0; k < kPatternRowWords; ++k)
      WriteDevice(port, static_cast<std::uint16_t>(kPatternLane[lane].word0 + k),
                  static_cast<std::uint16_t>(0xE400 + 0x10 * lane + k));
    EXPECT_TRUE(sim.board().Pam4Pattern(port, lane).rows.empty()) << "nothing before the strobe";
    for (std::uint16_t v : kPatternStrobeSequence) WriteDevice(port, kPatternLane[lane].strobe, v);
    WriteDevice(port, kPatternLane[lane].length, static_cast<std::uint16_t>(40 + lane));
    WriteDevice(port, kPatternLane[lane].control, kPatternControlRunBit);
  }
  // The setup word is written once for the port, and both lanes must report it.
  WriteDevice(port, regs::dev::DevPatternSetup, kSetupWord);

  for (int lane = 0; lane < kPatternLanes; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    const Pam4LaneMemory m = sim.board().Pam4Pattern(port, lane);
    ASSERT_EQ(m.rows.size(), 1u);
    const Pam4Row& row = m.rows.at(1);
    for (int k = 0; k < kPatternRowWords; ++k) EXPECT_EQ(row[k], 0xE400 + 0x10 * lane + k);
    EXPECT_EQ(m.length, 40 + lane);
    EXPECT_TRUE(m.running());
    EXPECT_EQ(m.setup, kSetupWord);
    EXPECT_EQ(m.strobes, 3);
    EXPECT_TRUE(m.Symbols(1).empty()) << "row 0 was never latched";
    // Five 16-bit words of 2-bit symbols make 40, for both lanes, though their lengths are 40 and
    // 41. Symbols come lowest bits first: lane 1's 0xE410 gives 0, 0, 1, 0, 0, 1, 2, 3.
    const std::vector<int> symbols = m.Symbols(2);
    ASSERT_EQ(symbols.size(), 40u);
    // Word 0 is 0xE400 plus 0x10 per lane: symbol 2 is the lane, symbols 4-7 are 0, 1, 2, 3.
    EXPECT_EQ(std::vector<int>(symbols.begin(), symbols.begin() + 8),
              (std::vector<int>{0, 0, lane, 0, 0, 1, 2, 3}));
    EXPECT_EQ(m.Bits(2).size(), 80u);
  }
  EXPECT_TRUE(sim.board().Pam4Pattern(3, 0).rows.empty()) << "another port's memory is apart";
}

}  // namespace
}  // namespace vantor::boardsim
