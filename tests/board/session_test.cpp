// Session: the board table, connect and disconnect, the application settings.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "board_fixture.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "support/case_trace.h"

namespace vantor::board {
namespace {

using testsupport::BoardTest;
using testsupport::PutEepromDouble;

// Follows an entry of the board table through its life: defaults, connect, reconnect, disconnect,
// settings and a link that dies. Most tests start a simulated board, connect through the exported
// API and then look at both the return values and the board object. Entries last for the whole
// process, so state from an earlier connect persists until something overwrites it, and some tests
// rely on that. APIGetAPIRev, tested first, needs neither a simulator nor a connection.
TEST_F(BoardTest, RevisionNeedsNoBoard) { EXPECT_EQ(APIGetAPIRev(), 6348.0); }

// Defaults can be seen only in an entry that no call has changed. Index 31 is also the last valid
// one, as the next test rejects 32.
TEST_F(BoardTest, FreshBoardStartsEmptyWithTheDefaultClockFolder) {
  // Board 31 is used by no other test.
  Vantor_API& b = Board(31);
  EXPECT_EQ(b.boardModel, 0);
  EXPECT_EQ(b.channelCount, 0);
  for (int k = 0; k < kChannels; ++k) EXPECT_EQ(b.channelMap[k], 0);
  EXPECT_EQ(b.clockFolder, "./clk/");
  EXPECT_EQ(b.csvFolder, "");
  EXPECT_EQ(b.eyeFolder, "");
  EXPECT_FALSE(b.saveCsvFiles);
  EXPECT_DOUBLE_EQ(b.eyeScalePoly[0], 6.495886904);
  EXPECT_DOUBLE_EQ(b.eyeScalePoly[8], -3.42852e-8);
  // The socket must start out invalid, so that a disconnect before any connect has nothing to
  // close.
  EXPECT_EQ(b.hwLayer.sock, platform::kInvalidSocket);
}

TEST_F(BoardTest, BoardIndexOutsideTheTableIsRejectedAndTouchesNothing) {
  StartBoard(model::kModel5283);
  for (unsigned index : {32u, 33u, 100u, 255u}) {
    const auto i = static_cast<std::uint8_t>(index);
    EXPECT_EQ(APIConnect(i, sim->address().c_str()), 0u);
    EXPECT_EQ(APIReadBoardID(i), 0u);
    EXPECT_EQ(APIDisconnect(i), 0);
    EXPECT_EQ(APIReadFirmwareRevision(i), 0.0);
    EXPECT_FALSE(APIConfigureApplication(i, "a/", "b/", "c/", 1, 1));
    std::uint16_t word = 0x5555;
    EXPECT_EQ(APIAccessBoardRegister(i, 1, 0, 0x100, &word), 0);
  }
  double value = 1.5;
  for (int index : {-1, 32, 0x107, 1 << 30}) EXPECT_EQ(APIMonitor(index, 0, 1, &value), 0);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(sim->board().Register(0, 0x100), 0);
  EXPECT_EQ(sim->SettledConnections(0), 0) << "no board connected for an invalid index";
}

TEST_F(BoardTest, NullPointersFromTheHostAreRejected) {
  StartBoard(model::kModel5283);
  ASSERT_TRUE(ConnectBoard());
  EXPECT_EQ(APIConnect(kBoard, nullptr), 0u);
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x14, nullptr), 0);
  EXPECT_EQ(APIMonitor(kBoard, 0, 1, nullptr), 0);
  EXPECT_EQ(APIReadSerialNumber(kBoard, nullptr, nullptr), 0u);
  EXPECT_FALSE(APICheck6BRevision(kBoard, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(APIConfigureApplication(kBoard, nullptr, "", "", 0, 0));
}

// What Connect leaves in the board object, model by model.
TEST_F(BoardTest, ConnectSetsUpChannelsAndPhaseStepsOfEveryModel) {
  for (const model::ModelInfo& m : model::ModelTable()) {
    SCOPED_TRACE(m.model);
    StartBoard(static_cast<std::uint16_t>(m.model));
    const double rate = 10.3125;
    const bool single = model::HasSingleLineRate(m.model);
    // Cached line rates: block 0 only on single-rate models, else one per channel.
    for (int ch = 0; ch < m.channelCount; ++ch)
      PutEepromDouble(sim->board(), model::StatusSlotAddress(m.model, ch, model::kStatusLineRate),
                      single && ch > 0 ? 99.0 : rate + ch);
    Vantor_API& b = Board();
    std::fill(std::begin(b.bathtubBer[0]), std::end(b.bathtubBer[0]), 0.5);
    b.eyeValid[0] = 1;

    ASSERT_TRUE(ConnectBoard()) << m.model;
    EXPECT_EQ(b.boardModel, m.model);
    EXPECT_EQ(b.channelCount, m.channelCount);
    for (int k = 0; k < m.mapEntries; ++k) EXPECT_EQ(b.channelMap[k], k) << m.model;
    for (int ch = 0; ch < m.channelCount; ++ch) {
      // Model 5765 with its port 3 wired to port 2 reads channel 3's rate from block 2.
      const bool onPort2 = m.model == model::kModel5765 && ch == 3 && b.channel3OnPort2 == 1;
      const double cached = single ? rate : rate + (onPort2 ? 2 : ch);
      EXPECT_DOUBLE_EQ(b.channelLineRate[ch], cached) << m.model << " channel " << ch;
      const double step = model::IsPam4Model(m.model) ? 1.5625 : 1000.0 / (129.0 * cached);
      EXPECT_DOUBLE_EQ(b.timeStep[ch], step) << m.model << " channel " << ch;
    }
    EXPECT_EQ(b.eyeValid[0], 0);
    EXPECT_EQ(b.bathtubBer[0][128], 0.0);
    // Each cached rate costs 8 byte reads with 10 ms after each.
    EXPECT_EQ(std::count(pauses.pauses().begin(), pauses.pauses().end(), 10u), 8 * m.channelCount)
        << m.model;
    EXPECT_EQ(APIDisconnect(kBoard), 1);
    pauses.Clear();
  }
}

TEST_F(BoardTest, NrzStepOfAKnownRateAndOfAnErasedCache) {
  StartBoard(model::kModel5283);
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5283, 0, model::kStatusLineRate), 10.3125);
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5283, 1, model::kStatusLineRate), 0.0);
  ASSERT_TRUE(ConnectBoard());
  EXPECT_NEAR(Board().timeStep[0], 0.7517, 1e-4);
  EXPECT_TRUE(std::isinf(Board().timeStep[1])) << "a cached rate of 0 gives an infinite step";
  // Channels 2 and 3 were never cached: the erased EEPROM reads as not-a-number.
  EXPECT_TRUE(std::isnan(Board().channelLineRate[2]));
  EXPECT_TRUE(std::isnan(Board().timeStep[2]));
}

TEST_F(BoardTest, ConnectRefusedLeavesTheBoardAsItWas) {
  StartBoard(model::kModel5528);
  ASSERT_TRUE(ConnectBoard());
  ASSERT_EQ(APIDisconnect(kBoard), 1);
  const std::string address = sim->address();
  sim->Stop();
  EXPECT_EQ(APIConnect(kBoard, address.c_str()), 0u);
  EXPECT_EQ(Board().boardModel, model::kModel5528);
  EXPECT_EQ(Board().channelCount, 12);
  EXPECT_EQ(Board().channelMap[11], 11);
  EXPECT_EQ(Board().ipAddress, address);
  EXPECT_EQ(APIConnect(kBoard, "not-an-address"), 0u);
}

TEST_F(BoardTest, ReconnectClosesTheEarlierConnection) {
  StartBoard(model::kModel5283);
  ASSERT_TRUE(ConnectBoard());
  ASSERT_TRUE(ConnectBoard());
  ASSERT_TRUE(ConnectBoard());
  EXPECT_EQ(sim->SettledConnections(1), 1);
  EXPECT_EQ(APIDisconnect(kBoard), 1);
  EXPECT_EQ(sim->SettledConnections(0), 0);
}

TEST_F(BoardTest, DisconnectWithoutConnectionClosesNothing) {
  StartBoard(model::kModel5283);
  EXPECT_EQ(APIDisconnect(30), 0) << "never connected";
  ASSERT_TRUE(ConnectBoard());
  const int old = Board().hwLayer.sock;
  sim->Stop();  // no board thread opens or closes descriptors from here on
  ASSERT_EQ(APIDisconnect(kBoard), 1);
  // The host opens a file under the number just freed (POSIX reuses numbers at once; dup2
  // makes it certain).
  const int file = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(file, 0);
  const int reused = file == old ? file : ::dup2(file, old);
  if (file != old) ::close(file);
  ASSERT_EQ(reused, old);
  EXPECT_EQ(APIDisconnect(kBoard), 0) << "already disconnected";
  EXPECT_NE(::fcntl(reused, F_GETFD), -1) << "the host's descriptor was closed";
  ::close(reused);
}

TEST_F(BoardTest, ConfigureApplicationSetsFoldersAndSwitches) {
  struct Case {
    int saveCsv, saveEye;
    bool csv, eye;
  } cases[] = {
      {1, 0, true, false}, {2, 0, true, false}, {0, -1, false, true}, {0, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_TRUE(APIConfigureApplication(kBoard, "clk/", "csv/", "eye/", c.saveCsv, c.saveEye));
    EXPECT_EQ(Board().saveCsvFiles, c.csv);
    EXPECT_EQ(Board().saveEyeFiles, c.eye);
  }
  EXPECT_EQ(Board().clockFolder, "clk/");
  EXPECT_EQ(Board().csvFolder, "csv/");
  EXPECT_EQ(Board().eyeFolder, "eye/");
  EXPECT_TRUE(APIConfigureApplication(kBoard, "./clk/", "", "", 0, 0));
}

TEST_F(BoardTest, BoardThatClosesMidwayFailsEveryCallWithoutHanging) {
  StartBoard(model::kModel5283);
  sim->board().SetFaults(boardsim::Faults{.closeAfter = 3});
  // The board hung up during the set-up: not connected, and every later call fails at once.
  ASSERT_FALSE(ConnectBoard());
  std::uint16_t word = 0;
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x14, &word), 0);
  EXPECT_EQ(APIReadBoardID(kBoard), 0u);
  double value = 0;
  EXPECT_EQ(APIMonitor(kBoard, 0, 1, &value), 0);
  EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 0, 9, 1.0), 0);
  EXPECT_EQ(APIWriteEEPROMAddress(kBoard, 0x100, 1), 0);
  EXPECT_EQ(APIReadEEPROMAddress(kBoard, 0x100, &word), 0);
  std::uint32_t r = 0, o = 0, o12 = 0, m = 0;
  EXPECT_FALSE(APICheckVRQ_Revision(kBoard, &r, &o, &o12, &m));
  EXPECT_EQ(APIDisconnect(kBoard), 0) << "the failed connect left nothing open";
}

// A board that hangs up at some point of the set-up: Connect fails and closes its socket, the
// board object keeps what it learnt before the close. Only a board that answered every request
// of the set-up is connected (a close after the last one is not seen until the next call).
TEST_F(BoardTest, ConnectFailsWhenTheBoardHangsUpDuringTheSetUp) {
  StartBoard(model::kModel5528);
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5528, 0, model::kStatusLineRate), 10.3125);
  ASSERT_TRUE(ConnectBoard());
  ASSERT_EQ(APIDisconnect(kBoard), 1);
  const int requests = static_cast<int>(sim->board().Log().size());
  ASSERT_GT(requests, 4);
  struct Case {
    int answered;  // requests the board answers before it closes
    std::uint32_t connected;
  } cases[] = {{1, 0}, {2, 0}, {requests / 2, 0}, {requests - 1, 0}, {requests, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    sim->Restart();  // the request count starts again
    PutEepromDouble(sim->board(),
                    model::StatusSlotAddress(model::kModel5528, 0, model::kStatusLineRate),
                    10.3125);
    Board().boardModel = 0;
    Board().channelCount = 0;
    sim->board().SetFaults(boardsim::Faults{.closeAfter = c.answered});
    EXPECT_EQ(APIConnect(kBoard, sim->address().c_str()), c.connected);
    EXPECT_EQ(static_cast<int>(sim->board().Log().size()), c.answered)
        << "the board got nothing after its close";
    // The model read was answered: what it set up stays.
    EXPECT_EQ(Board().boardModel, model::kModel5528);
    EXPECT_EQ(Board().channelCount, 12);
    if (c.answered == requests) {
      EXPECT_DOUBLE_EQ(Board().channelLineRate[0], 10.3125);
    }
    EXPECT_EQ(Board().hwLayer.Link(), c.connected ? transport::HwLayer::LinkState::kOpen
                                                  : transport::HwLayer::LinkState::kClosed);
    EXPECT_EQ(APIDisconnect(kBoard), static_cast<int>(c.connected));
  }
}

TEST_F(BoardTest, BoardThatStopsAnsweringFailsEachCallWithinTheTimeOut) {
  StartBoard(model::kModel5283);
  ASSERT_TRUE(ConnectBoard());
  testsupport::ShortReceiveTimeout shortTimeout(10);
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .noReplyCount = 1 << 30});
  std::uint16_t word = 0;
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x14, &word), 0);
  EXPECT_EQ(APIReadBoardID(kBoard), 0u);
  EXPECT_EQ(APIReadEEPROMAddress(kBoard, 0, &word), 0);
  double value = 0;
  EXPECT_EQ(APIMonitor(kBoard, 0, 1, &value), 0);
  std::uint32_t revision = 0;
  EXPECT_FALSE(APICheck12A_CleanJitRevision(kBoard, &revision));
  // A board that does not answer the model read is not connected.
  EXPECT_EQ(APIConnect(kBoard, sim->address().c_str()), 0u);
}

// A peer that accepts and never answers: one receive time-out, then Connect gives up, closes
// the socket and leaves the board as it was.
TEST_F(BoardTest, ConnectToAPeerThatNeverAnswersFailsAfterOneTimeOut) {
  StartBoard(model::kModel5528);
  ASSERT_TRUE(ConnectBoard());
  ASSERT_EQ(APIDisconnect(kBoard), 1);
  testsupport::ShortReceiveTimeout shortTimeout(200);
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .noReplyCount = 1 << 30});
  sim->board().ClearLog();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(APIConnect(kBoard, sim->address().c_str()), 0u);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(190));
  EXPECT_LT(waited, std::chrono::milliseconds(190 * 3)) << "one time-out, not one per exchange";
  EXPECT_EQ(sim->board().Log().size(), 1u) << "only the model read was sent";
  EXPECT_EQ(sim->SettledConnections(0), 0) << "the socket was closed";
  EXPECT_EQ(Board().hwLayer.Link(), transport::HwLayer::LinkState::kClosed);
  EXPECT_EQ(Board().boardModel, model::kModel5528);
  EXPECT_EQ(Board().channelCount, 12);
  EXPECT_EQ(Board().channelMap[11], 11);
  EXPECT_EQ(APIDisconnect(kBoard), 0) << "nothing left open";
}

TEST_F(BoardTest, ConnectToAPeerThatClosesWithoutAnsweringFailsAtOnce) {
  StartBoard(model::kModel5283);
  // The default 100 s time-out stays: a closed connection is seen without waiting for it.
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .closeAfter = 1});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(APIConnect(kBoard, sim->address().c_str()), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Board().hwLayer.Link(), transport::HwLayer::LinkState::kClosed);
}

TEST_F(BoardTest, ConnectTakesAPeerThatAnswersAtItsWord) {
  // A model read answered with an unknown model (or a zero) is still an answer.
  for (std::uint16_t model : {std::uint16_t{0}, std::uint16_t{1234}}) {
    SCOPED_TRACE(model);
    StartBoard(model);
    EXPECT_TRUE(ConnectBoard());
    EXPECT_EQ(Board().boardModel, model);
    EXPECT_EQ(APIDisconnect(kBoard), 1);
  }
}

// A board that goes silent mid-session: the first call waits out the time-out, the next ones
// fail at once without reaching the board, and a new Connect recovers once it answers again.
TEST_F(BoardTest, BoardThatGoesSilentCostsOneTimeOutAndReconnectRecovers) {
  StartBoard(model::kModel5283);
  sim->board().SetRegister(0, 0x100, 0x1234);
  ASSERT_TRUE(ConnectBoard());
  testsupport::ShortReceiveTimeout shortTimeout(200);
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .noReplyCount = 1 << 30});
  sim->board().ClearLog();
  std::uint16_t word = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x100, &word), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));

  start = std::chrono::steady_clock::now();
  double value = 0;
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x100, &word), 0);
    EXPECT_EQ(APIReadBoardID(kBoard), 0u);
    EXPECT_EQ(APIMonitor(kBoard, 0, 1, &value), 0);
    EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 0, 9, 1.0), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(sim->board().Log().size(), 1u) << "the later calls sent nothing";

  sim->board().SetFaults(boardsim::Faults{});
  ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u);
  EXPECT_EQ(sim->SettledConnections(1), 1) << "the broken connection was closed";
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 0, 0x100, &word), 1);
  EXPECT_EQ(word, 0x1234);
}

}  // namespace
}  // namespace vantor::board
