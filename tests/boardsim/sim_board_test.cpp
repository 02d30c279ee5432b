// The simulated board behaves as the library expects a board to: EEPROM bytes through the two
// byte registers, EEPROM persistence across a power cycle, devices behind the ports, profiles.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "boardsim/profiles.h"
#include "boardsim/register_map.h"
#include "raw_board_test.h"
#include "registers/session.h"
#include "support/board_registers.h"
#include "support/case_trace.h"
#include "support/pause_recorder.h"
#include "support/sim_fixture.h"
#include "transport/hw_layer.h"

namespace vantor::boardsim {
namespace {

using testsupport::SimulatedBoard;

class SimBoardTest : public RawBoardTest {
 protected:
  void Connect(SimulatedBoard& s) { ASSERT_TRUE(hw.ConnectSocket(s.address().c_str(), s.port())); }
};

TEST_F(SimBoardTest, EepromIsErasedAndReachedThroughTheByteRegistersOfBothBlocks) {
  SimulatedBoard sim;
  Connect(sim);
  Write(0, regs::RegEepromAddress, 0x1234);
  EXPECT_EQ(Read(0, regs::RegEepromData), 0xFF) << "a fresh EEPROM is erased";

  struct Case {
    std::uint16_t block, address;
    std::uint32_t eepromAddress;
    std::uint8_t value;
  } cases[] = {{0, 0x0000, 0x00000, 0x11},
               {0, 0xFFFF, 0x0FFFF, 0x22},
               {1, 0x0000, 0x10000, 0x33},
               {1, 0x0FCE, 0x10FCE, 0x44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Write(c.block, regs::RegEepromAddress, c.address);
    Write(c.block, regs::RegEepromData,
          static_cast<std::uint16_t>(0xAB00 | c.value));  // bits 0-7 only
    EXPECT_EQ(sim.board().EepromByte(c.eepromAddress), c.value);
    Write(c.block, regs::RegEepromAddress, c.address);
    EXPECT_EQ(Read(c.block, regs::RegEepromData), c.value);
  }
  // The memory-block read sees the same bytes.
  std::array<std::uint8_t, 128> block{};
  ASSERT_TRUE(hw.ReadBlock(0, 0x10FCE, block.data()));
  EXPECT_EQ(block[0], 0x44);
  EXPECT_EQ(block[1], 0xFF);
}

TEST_F(SimBoardTest, EepromFileKeepsItsContentAcrossAPowerCycle) {
  const std::string file = testsupport::TestScratchPath(".eeprom");
  std::remove(file.c_str());
  {
    SimulatedBoard sim(5283, file);
    Connect(sim);
    Write(0, regs::RegEepromAddress, 0x2008);
    Write(0, regs::RegEepromData, 0x5A);
    Write(0, 0x100, 0x77);  // an ordinary register: lost in the power cycle
    hw.CloseSocket();
    sim.Restart();
    Connect(sim);
    Write(0, regs::RegEepromAddress, 0x2008);
    EXPECT_EQ(Read(0, regs::RegEepromData), 0x5A);
    EXPECT_EQ(Read(0, 0x100), 0);
    EXPECT_EQ(sim.board().EepromByte(0x2009), 0xFF);
  }
  std::remove(file.c_str());
}

TEST_F(SimBoardTest, DeviceBehindAPortAnswersItsFixedIdentity) {
  SimulatedBoard sim;
  sim.board().SetDevicePresent(2, false);
  Connect(sim);
  for (std::uint16_t port : {0, 1, 3, 15}) {
    Write(port, regs::RegDeviceAddress, 0);
    Write(port, regs::RegDeviceData, 0);  // register 0 ignores writes
    EXPECT_EQ(Read(port, regs::RegDeviceData), regs::dev::kDeviceIdentity) << "port " << port;
    Write(port, regs::RegDeviceAddress, 0x12);
    Write(port, regs::RegDeviceData, static_cast<std::uint16_t>(0x100 + port));
    EXPECT_EQ(Read(port, regs::RegDeviceData), 0x100 + port);
  }
  EXPECT_EQ(sim.board().DeviceRegister(3, 0x12), 0x103);
  Write(2, regs::RegDeviceAddress, 0);
  EXPECT_EQ(Read(2, regs::RegDeviceData), 0) << "a port without its device answers nothing useful";
}

TEST_F(SimBoardTest, EveryProfileShowsItsIdentity) {
  for (const auto& profile : Profiles()) {
    SCOPED_TRACE(profile.model);
    SimBoard board(profile.model);
    EXPECT_EQ(board.Register(0, regs::RegBoardId), profile.model);
    EXPECT_EQ(board.Register(0, regs::RegFirmwareRevision), profile.firmwareTenths);
    EXPECT_EQ(board.Register(0, regs::RegSerialWord0), profile.serial[0]);
    for (const auto& preset : profile.presets)
      EXPECT_EQ(board.Register(preset.block, preset.address), preset.value)
          << "model " << profile.model << " register " << preset.address;
  }
  EXPECT_EQ(FindProfile(1234), nullptr);
  EXPECT_EQ(SimBoard(1234).Register(0, regs::RegBoardId), 1234)
      << "an unknown model still reports itself";
}

TEST_F(SimBoardTest, RequestLogDecodesEveryRequestKind) {
  SimulatedBoard sim;
  Connect(sim);
  std::array<std::uint8_t, 1024> buffer{};
  Write(5, 0x20E, 0x1234);
  hw.ReadBlock(0, 0x4000, buffer.data());
  hw.ReadCapture(2, buffer.data());
  hw.ReadSweepCapture(1, 3, 4, buffer.data());
  hw.ReadVerticalCapture(1, 3, buffer.data());
  hw.ReadModuleBlock(0xA0, 4, 1, buffer.data());
  hw.SendQuickSettings(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const auto log = sim.board().Log();
  using Kind = RequestRecord::Kind;
  const Kind kinds[] = {Kind::Register,        Kind::Memory, Kind::Capture,      Kind::SweepCapture,
                        Kind::VerticalCapture, Kind::Module, Kind::QuickSettings};
  ASSERT_EQ(log.size(), std::size(kinds));
  for (std::size_t k = 0; k < log.size(); ++k) EXPECT_EQ(log[k].kind, kinds[k]) << "request " << k;
  EXPECT_TRUE(log[0].write);
  EXPECT_EQ(log[0].block, 5);
  EXPECT_EQ(log[0].address, 0x20E);
  EXPECT_EQ(log[0].value, 0x1234);
  EXPECT_EQ(log[1].memoryAddress, 0x4000u);
  EXPECT_EQ(log[5].subOperation, 6);
  sim.board().ClearLog();
  EXPECT_TRUE(sim.board().Log().empty());
}

// ---------------------------------------------------------------------------------------------
// A board that runs for long: bounded log, accept errors, connections it cannot serve

TEST_F(SimBoardTest, FullLogKeepsTheLatestRequestsAndCountsTheDropped) {
  SimulatedBoard sim;
  sim.board().SetLogLimit(5);
  Connect(sim);
  for (std::uint16_t k = 0; k < 20; ++k) Write(0, static_cast<std::uint16_t>(0x100 + k), k);
  EXPECT_EQ(Read(0, 0x113), 19) << "a board with a full log keeps answering";
  const auto log = sim.board().Log();
  ASSERT_EQ(log.size(), 5u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(log[k].address, 0x110 + k) << "record " << k;
  EXPECT_FALSE(log[4].write);
  EXPECT_EQ(sim.board().DroppedLogRecords(), 16u);

  sim.board().SetLogLimit(2);  // a lower limit drops the oldest at once
  EXPECT_EQ(sim.board().Log().size(), 2u);
  EXPECT_EQ(sim.board().DroppedLogRecords(), 19u);
  sim.board().SetLogLimit(0);
  Write(0, 0x100, 1);
  EXPECT_EQ(Read(0, 0x100), 1);
  EXPECT_TRUE(sim.board().Log().empty()) << "limit 0 keeps none";
  sim.board().ClearLog();
  EXPECT_EQ(sim.board().DroppedLogRecords(), 0u);
  EXPECT_EQ(SimBoard().LogLimit(), kDefaultLogLimit);

  // The log of the devices behind the ports keeps to the same limit.
  sim.board().SetLogLimit(2);
  for (std::uint16_t k = 0; k < 5; ++k) {
    Write(1, regs::RegDeviceAddress, static_cast<std::uint16_t>(0x10 + k));
    Write(1, regs::RegDeviceData, k);
  }
  const auto devices = sim.board().DeviceLog();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[1].value, 4);
}

// Clock-file loads stream hundreds of pairs each: the streams keep the latest pairs, to the
// same limit as the request log, and the synthesiser still holds every value written.
TEST_F(SimBoardTest, SynthesiserStreamsKeepTheLatestPairsToTheLogLimit) {
  SimulatedBoard sim;
  sim.board().SetLogLimit(3);
  Connect(sim);
  constexpr std::uint16_t kPairs = 5;
  for (std::uint16_t k = 0; k < kPairs; ++k) {
    Write(2, regs::RegClockSynthAddress, static_cast<std::uint16_t>(0x0200 + k));
    Write(2, regs::RegClockSynthData, static_cast<std::uint16_t>(0x10 + k));
  }
  const std::vector<SynthWrite> latest{{0x0202, 0x12}, {0x0203, 0x13}, {0x0204, 0x14}};
  EXPECT_EQ(sim.board().SynthStream(2), latest);
  EXPECT_EQ(sim.board().DroppedSynthWrites(), 2u);
  EXPECT_EQ(sim.board().SynthRegister(2, 0x0200), 0x10) << "a dropped pair was still written";
  EXPECT_TRUE(sim.board().SynthStream(0).empty()) << "each block has its own stream";

  sim.board().SetLogLimit(1);  // a lower limit drops the oldest at once
  EXPECT_EQ(sim.board().SynthStream(2), (std::vector<SynthWrite>{{0x0204, 0x14}}));
  EXPECT_EQ(sim.board().DroppedSynthWrites(), 4u);
  sim.board().SetLogLimit(0);
  Write(2, regs::RegClockSynthData, 0x77);
  EXPECT_TRUE(sim.board().SynthStream(2).empty()) << "limit 0 keeps none";
  EXPECT_EQ(sim.board().DroppedSynthWrites(), 6u) << "the pair kept and the pair written";
  sim.board().ClearSynthStreams();
  EXPECT_EQ(sim.board().DroppedSynthWrites(), 0u);
}

// A bare socket to the board, for requests the library never sends (a request cut short).
class RawSocket {
 public:
  RawSocket(const std::string& address, std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~RawSocket() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool Send(const std::uint8_t* data, std::size_t n) {
    return ::send(fd_, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
  }
  // What the next receive gives within `ms`: bytes (> 0), 0 when the board closed, -1 when
  // nothing came.
  ssize_t Receive(std::uint8_t* data, std::size_t n, int ms) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, ms) <= 0) return -1;
    return ::recv(fd_, data, n, 0);
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// A peer that sends part of a request and then nothing is closed after the time-out, so it
// holds no serving thread for ever; a connection that is silent between requests stays open.
TEST_F(SimBoardTest, RequestCutShortIsClosedAfterTheTimeOutAndSilenceBetweenRequestsIsNot) {
  constexpr int kTimeoutMs = 100;
  constexpr int kWaitMs = 10000;  // far beyond the time-out: the close must come on its own
  SimulatedBoard sim;
  sim.board().SetRegister(0, 0x100, 0x4321);
  sim.server().SetPartialRequestTimeout(kTimeoutMs);

  std::array<std::uint8_t, transport::kRequestLength> request{};
  request[0] = transport::kRegisterPacket;
  request[transport::reg::kWordLow] = 0x00;  // read of register 0x100, block 0
  request[transport::reg::kWordHigh] = 0x01;
  std::array<std::uint8_t, transport::kReplyCapacity> reply{};

  RawSocket idle(sim.address(), sim.port());
  ASSERT_TRUE(idle.connected());
  EXPECT_EQ(idle.Receive(reply.data(), reply.size(), 3 * kTimeoutMs), -1)
      << "a connection that has sent nothing is left open";
  ASSERT_TRUE(idle.Send(request.data(), request.size()));
  ASSERT_GE(idle.Receive(reply.data(), reply.size(), kWaitMs), 3);
  EXPECT_EQ(reply[1] | (reply[2] << 8), 0x4321) << "served after the silence";

  RawSocket cut(sim.address(), sim.port());
  ASSERT_TRUE(cut.connected());
  constexpr std::size_t kPart = 10;
  ASSERT_TRUE(cut.Send(request.data(), kPart));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(cut.Receive(reply.data(), reply.size(), kWaitMs), 0) << "the board closed it";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs / 2));
  EXPECT_EQ(sim.SettledConnections(1), 1) << "only the idle connection is left";

  // A request sent in pieces that arrive within the time-out is whole.
  RawSocket pieces(sim.address(), sim.port());
  ASSERT_TRUE(pieces.connected());
  ASSERT_TRUE(pieces.Send(request.data(), kPart));
  ASSERT_TRUE(pieces.Send(request.data() + kPart, request.size() - kPart));
  ASSERT_GE(pieces.Receive(reply.data(), reply.size(), kWaitMs), 3);
  EXPECT_EQ(reply[1] | (reply[2] << 8), 0x4321);
}

// Accept errors (the process out of descriptors, say) cost a pause each, not the board: the
// waiting connection is taken once accepting works again, and later ones too.
TEST_F(SimBoardTest, AcceptErrorsCostAPauseNotTheBoard) {
  SimulatedBoard sim;
  sim.board().SetRegister(0, 0x100, 0x2468);
  constexpr int kErrors = 3;
  sim.server().SetFaults(ServerFaults{.acceptErrors = kErrors});
  testsupport::ShortReceiveTimeout timeout(5000);  // a board that stopped accepting fails fast
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  Connect(sim);
  EXPECT_EQ(Read(0, 0x100), 0x2468);
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_GE(waited, std::chrono::milliseconds(kErrors * kAcceptBackoffMs)) << "a pause per error";
  EXPECT_NE(log.find("accept failed: Too many open files"), std::string::npos) << log;
  EXPECT_EQ(log.find("accept failed"), log.rfind("accept failed")) << "one line per run: " << log;

  transport::HwLayer second;
  ASSERT_TRUE(second.ConnectSocket(sim.address().c_str(), sim.port()));
  std::uint16_t value = 0;
  EXPECT_TRUE(second.AccessRegister(0, 0, 0x100, &value));
  EXPECT_EQ(value, 0x2468);
  EXPECT_EQ(sim.SettledConnections(2), 2);
}

TEST_F(SimBoardTest, ConnectionWithoutAServingThreadIsClosedAndTheBoardGoesOn) {
  SimulatedBoard sim;
  sim.board().SetRegister(0, 0x100, 0x1357);
  sim.server().SetFaults(ServerFaults{.threadStartFailures = 1});
  ::testing::internal::CaptureStderr();
  Connect(sim);
  std::uint16_t value = 0;
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x100, &value)) << "the board closed the connection";
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("cannot serve a connection"), std::string::npos) << log;
  EXPECT_EQ(sim.SettledConnections(0), 0);

  Connect(sim);
  EXPECT_EQ(Read(0, 0x100), 0x1357);
  EXPECT_EQ(sim.SettledConnections(1), 1);
}

}  // namespace
}  // namespace vantor::boardsim
