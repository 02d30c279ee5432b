// Register access, EEPROM bytes and the settings cache, down to the register sequences.
#include <cstring>

#include "board_fixture.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "support/board_registers.h"
#include "support/case_trace.h"
#include "support/gone_board.h"

namespace vantor::board {
namespace {

using testsupport::BoardTest;
using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;
using testsupport::RegisterAccesses;

// Bytes in memory order, lowest address first. On a little-endian host 1.0 becomes six zeros, then
// 0xF0, 0x3F.
std::vector<std::uint8_t> BytesOf(double v) {
  std::vector<std::uint8_t> b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

// The sixteen register writes of one double stored through the byte registers.
std::vector<RegisterAccess> ByteWrites(std::uint16_t block, std::uint32_t address, double v) {
  std::vector<RegisterAccess> out;
  const auto bytes = BytesOf(v);
  for (int k = 0; k < 8; ++k) {
    out.push_back(
        {true, block, regs::RegEepromAddress, static_cast<std::uint16_t>((address + k) & 0xFFFF)});
    out.push_back({true, block, regs::RegEepromData, bytes[k]});
  }
  return out;
}

class EepromTest : public BoardTest {
 protected:
  // The log and pauses are cleared after connecting, so a test compares only the traffic of its
  // own calls.
  void Open(int model) {
    StartBoard(static_cast<std::uint16_t>(model));
    ASSERT_TRUE(ConnectBoard());
    sim->board().ClearLog();
    pauses.Clear();
  }
};

TEST_F(EepromTest, RegisterAccessReadsAndWritesAndRejectsOutOfRange) {
  Open(model::kModel5283);
  std::uint16_t value = 0xABCD;
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 1, 7, 0x123, &value), 1);
  EXPECT_EQ(sim->board().Register(7, 0x123), 0xABCD);
  value = 0;
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 0, 7, 0x123, &value), 1);
  EXPECT_EQ(value, 0xABCD);
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 1, 0, 0x800, &value), 0);
  EXPECT_EQ(APIAccessBoardRegister(kBoard, 1, 16, 0x000, &value), 0);
  EXPECT_EQ(RegisterAccesses(sim->board()).size(), 2u);
}

TEST_F(EepromTest, WriteEepromAddressStoresTheDoubleOfTheWordWithoutPauses) {
  Open(model::kModel5283);
  const std::uint32_t a = 0x10FCE;
  EXPECT_EQ(APIWriteEEPROMAddress(kBoard, a, 1), 1);
  EXPECT_EQ(RegisterAccesses(sim->board()), ByteWrites(1, a, 1.0));
  EXPECT_EQ(sim->board().EepromBytes(a, 8), BytesOf(1.0));
  EXPECT_TRUE(pauses.pauses().empty());

  std::uint16_t word = 0xFFFF;
  EXPECT_EQ(APIReadEEPROMAddress(kBoard, a, &word), 1);
  EXPECT_EQ(word, 0x0000) << "the first two bytes of 1.0, not 1";
  sim->board().SetEepromByte(0x300, 0x34);
  sim->board().SetEepromByte(0x301, 0x12);
  EXPECT_EQ(APIReadEEPROMAddress(kBoard, 0x300, &word), 1);
  EXPECT_EQ(word, 0x1234);
}

TEST_F(EepromTest, WriteThatWouldLandElsewhereIsRefused) {
  Open(model::kModel5283);
  for (std::uint32_t a : {0xFFF9u, 0xFFFFu, 0x1FFF9u, 0x20000u, 0xFFFFFFFCu}) {
    EXPECT_EQ(APIWriteEEPROMAddress(kBoard, a, 1), 0) << std::hex << a;
  }
  EXPECT_TRUE(sim->board().Log().empty());
  // The last slots that fit each block are fine.
  EXPECT_EQ(APIWriteEEPROMAddress(kBoard, 0xFFF8, 2), 1);
  EXPECT_EQ(APIWriteEEPROMAddress(kBoard, 0x1FFF8, 3), 1);
  EXPECT_EQ(GetEepromDouble(sim->board(), 0xFFF8), 2.0);
  EXPECT_EQ(GetEepromDouble(sim->board(), 0x1FFF8), 3.0);
}

// What can be stored can be read back, and nothing else is asked of the board: the word read
// takes the addresses the double write takes.
TEST_F(EepromTest, ReadTakesTheAddressesTheWriteTakes) {
  Open(model::kModel5283);
  struct Case {
    std::uint32_t address;
    bool accepted;
  } cases[] = {{0x0, true},          {0xFFF8, true},      {0xFFF9, false},  {0xFFFF, false},
               {0x10000, true},      {0x1FFF8, true},     {0x1FFF9, false}, {0x20000, false},
               {0xFFFFFFFCu, false}, {0xFFFFFFFFu, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    sim->board().ClearLog();
    if (c.accepted) {
      sim->board().SetEepromByte(c.address, 0x34);
      sim->board().SetEepromByte(c.address + 1, 0x12);
    }
    std::uint16_t word = 0xBEEF;
    EXPECT_EQ(APIReadEEPROMAddress(kBoard, c.address, &word), c.accepted ? 1 : 0);
    EXPECT_EQ(word, c.accepted ? 0x1234 : 0xBEEF) << "a refused read leaves the word";
    EXPECT_EQ(APIWriteEEPROMAddress(kBoard, c.address, 7), c.accepted ? 1 : 0);
    if (!c.accepted) {
      EXPECT_TRUE(sim->board().Log().empty()) << "nothing sent";
    }
  }
}

using GoneEepromTest = testsupport::GoneBoardTest;

TEST_F(GoneEepromTest, WordOfAReadThatFailedIsZero) {
  for (const auto& gone : testsupport::kGoneBoards) {
    SCOPED_TRACE(gone.name);
    MakeGone(gone, model::kModel5283);
    std::uint16_t word = 0xBEEF;
    EXPECT_EQ(APIReadEEPROMAddress(kBoard, 0x300, &word), 0);
    EXPECT_EQ(word, 0) << "never the bytes of an earlier reply";
    EXPECT_EQ(Requests(), 0u);
  }
}

TEST_F(EepromTest, SettingsCacheSlotAddressFollowsTheModel) {
  struct Case {
    int model;
    std::uint32_t base;
  } cases[] = {{model::kModel5797, 0x4000},
               {model::kModel5491, 0x4000},
               {model::kModel5846, 0x2000},
               {model::kModel5283, 0x2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Open(c.model);
    const std::uint32_t a = c.base + 2 * 0x300 + 9 * 8;
    EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 2, 9, 500.0), 1);
    EXPECT_EQ(RegisterAccesses(sim->board()), ByteWrites(0, a, 500.0)) << c.model;
    EXPECT_EQ(GetEepromDouble(sim->board(), a), 500.0);
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>(8, 10u)) << "10 ms after each byte";
    APIDisconnect(kBoard);
  }
}

TEST_F(EepromTest, MonitorReadsTheSlotBackByteByByte) {
  Open(model::kModel5283);
  const std::uint32_t a = model::StatusSlotAddress(model::kModel5283, 3, 17);
  PutEepromDouble(sim->board(), a, -12.25);
  double value = 0;
  EXPECT_EQ(APIMonitor(kBoard, 3, 17, &value), 1);
  EXPECT_EQ(value, -12.25);
  std::vector<RegisterAccess> expected;
  for (int k = 0; k < 8; ++k) {
    expected.push_back({true, 0, regs::RegEepromAddress, static_cast<std::uint16_t>(a + k)});
    expected.push_back({false, 0, regs::RegEepromData, 0});
  }
  EXPECT_EQ(RegisterAccesses(sim->board()), expected);
  EXPECT_EQ(pauses.totalMs(), 80u);
  EXPECT_EQ(Board().lastStatus, 1);
}

TEST_F(EepromTest, MonitorAppliesThePerModelChannelRules) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    int model;
    int on2, on0;  // channel3OnPort2, channel1OnPort0
    int channel, index, block;
  } cases[] = {
      {model::kModel5528, 0, 0, 3, model::kStatusLineRate, 0},
      {model::kModel5528, 0, 0, 3, model::kStatusOutputLevel, 3},
      {model::kModel5917, 0, 0, 15, model::kStatusLineRate, 0},
      {model::kModel5654, 0, 0, 2, model::kStatusLineRate, 0},
      {model::kModel5765, 1, 0, 3, model::kStatusOutputLevel, 2},
      {model::kModel5765, 0, 0, 3, model::kStatusOutputLevel, 3},
      {model::kModel5283, 0, 0, 3, model::kStatusLineRate, 3},
      // The cache follows model 5765's port rule only: model 5984 reads its port 1 as asked.
      {model::kModel5984, 0, 1, 1, model::kStatusOutputLevel, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Open(c.model);
    Board().channel3OnPort2 = c.on2;
    Board().channel1OnPort0 = c.on0;
    for (int blk = 0; blk < 16; ++blk)
      PutEepromDouble(sim->board(), model::StatusSlotAddress(c.model, blk, c.index), 100.0 + blk);
    double value = 0;
    EXPECT_EQ(APIMonitor(kBoard, static_cast<std::uint8_t>(c.channel),
                         static_cast<std::uint8_t>(c.index), &value),
              1);
    EXPECT_EQ(value, 100.0 + c.block)
        << c.model << " channel " << c.channel << " index " << c.index;
    APIDisconnect(kBoard);
  }
}

TEST_F(EepromTest, SlotsOutsideTheCacheAreRefused) {
  Open(model::kModel5797);
  double value = 3.0;
  EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 16, 0, 1.0), 0);
  EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 0, 96, 1.0), 0);
  EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 0xFFFFFFFF, 0, 1.0), 0);
  EXPECT_EQ(APIMonitor(kBoard, 16, 1, &value), 0);
  EXPECT_EQ(APIMonitor(kBoard, 0, 96, &value), 0);
  EXPECT_EQ(value, 3.0);
  EXPECT_TRUE(sim->board().Log().empty());
  EXPECT_EQ(APIWriteStatusToEEProm(kBoard, 15, 95, 1.0), 1) << "the last slot is in the cache";
}

TEST_F(EepromTest, CachedValueSurvivesReconnectAndPowerCycle) {
  const std::string file = testsupport::TestScratchPath(".eeprom");
  std::remove(file.c_str());
  StartBoard(model::kModel5283, file);
  ASSERT_TRUE(ConnectBoard());
  ASSERT_EQ(APIWriteStatusToEEProm(kBoard, 1, model::kStatusLineRate, 25.78125), 1);
  ASSERT_EQ(APIWriteStatusToEEProm(kBoard, 2, 60, 42.0), 1);
  ASSERT_EQ(APIDisconnect(kBoard), 1);

  ASSERT_TRUE(ConnectBoard());
  double value = 0;
  EXPECT_EQ(APIMonitor(kBoard, 2, 60, &value), 1);
  EXPECT_EQ(value, 42.0);
  ASSERT_EQ(APIDisconnect(kBoard), 1);

  sim->Restart();
  ASSERT_TRUE(ConnectBoard());
  EXPECT_EQ(Board().channelLineRate[1], 25.78125) << "Connect reads the cached rate back";
  EXPECT_EQ(APIMonitor(kBoard, 2, 60, &value), 1);
  EXPECT_EQ(value, 42.0);
  APIDisconnect(kBoard);
  sim.reset();
  std::remove(file.c_str());
}

}  // namespace
}  // namespace vantor::board
