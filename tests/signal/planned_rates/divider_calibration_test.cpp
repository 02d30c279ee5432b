// Divider calibration values: the board's answer for a rate, the values stored in the EEPROM
// slots of model 5882, and how they are saved.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/eeprom_map.h"
#include "model/models.h"
#include "planned_rates_fixture.h"
#include "registers/line_rate.h"
#include "support/board_registers.h"

namespace vantor::signal {
namespace {

using model::AvagoRateCalArea;
using model::kModel5882;
using model::kModel5984;
using testsupport::AccessesTo;
using testsupport::BlockValue;
using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;
using testsupport::RegisterAccesses;
using testsupport::WritesTo;

// Both slot rates are exact in binary (165/16 and 825/32), so an exact comparison can recognise
// them. A near value such as 25.78 is not a slot rate.
constexpr double kLow = model::AvagoRateCalArea::kLowRateGbps;    // 10.3125
constexpr double kHigh = model::AvagoRateCalArea::kHighRateGbps;  // 25.78125

// The EEPROM byte addresses the board was asked to read, in order.
std::vector<std::uint16_t> EepromReadAddresses(const boardsim::SimBoard& board) {
  // A byte is read by writing its address first, so the writes to the address register list the
  // bytes in the order they were asked for.
  std::vector<std::uint16_t> out;
  for (const auto& a : AccessesTo(board, regs::RegEepromAddress))
    if (a.write) out.push_back(a.value);
  return out;
}

std::vector<std::uint16_t> EightFrom(std::uint32_t address) {
  std::vector<std::uint16_t> out;
  for (std::uint32_t k = 0; k < 8; ++k) out.push_back(static_cast<std::uint16_t>(address + k));
  return out;
}

bool IsErased(const boardsim::SimBoard& board, std::uint32_t address) {
  for (std::uint8_t b : board.EepromBytes(address, 8))
    if (b != 0xFF) return false;
  return true;
}

using DividerCalibrationTest = PlannedRatesTest;

// ---------------------------------------------------------------------------------------------
// The board path

TEST_F(DividerCalibrationTest, BoardReportsTheDividerForTheRateWrittenInMbps) {
  struct Case {
    int model;
    std::uint16_t port;
    double rate;
    // The rate x 1000 with the fraction dropped, so 10.3125 gives 10312; of that the low 16 bits,
    // so 70000 - 65536 = 4464.
    std::uint16_t mbps;  // what reaches RegDividerCalRate
  } cases[] = {
      {model::kModel5984, 0, kLow, 10312},   // the EEPROM slots are model 5882's alone
      {model::kModel5882, 2, 25.78, 25780},  // not exactly a slot rate
      {model::kModel5882, 1, 70.0, 4464},    // 70000 Mb/s keeps its low 16 bits
      {model::kModel5984, 3, 3.0, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " rate " + std::to_string(c.rate));
    Open(c.model);
    // The answer 42 is tied to the expected Mb/s value, and the port answers 9 otherwise. A wrong
    // rate in the register would therefore return 9 below.
    Sim().SetDividerAnswer(c.port, c.mbps, 42);
    Sim().SetDefaultDivider(c.port, 9);

    EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, c.port, c.rate), 42);
    // The exchange has two steps on the caller's port, and their order matters: the answer depends
    // on the rate, so it must be written before the result is read.
    const std::vector<RegisterAccess> expected{
        {true, c.port, regs::RegDividerCalRate, c.mbps},
        {false, c.port, regs::RegDividerCalResult, 0},
    };
    EXPECT_EQ(RegisterAccesses(Sim()), expected);
    EXPECT_EQ(Board().lastStatus, 1);
    EXPECT_TRUE(pauses.pauses().empty());
    // Another rate gets the port's default; the older name is the same operation.
    EXPECT_EQ(APIReadAvogoDividerCalibration(kBoard, c.port, 5.0), 9);
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerCalibrationTest, BoardWordAbove165IsHandedBackWhole) {
  Open(model::kModel5984);
  // Taken as a signed 16-bit number this word would be -2; the result has to be 65534.
  Sim().SetDefaultDivider(1, 0xFFFE);
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 1, kLow), 0xFFFE) << "zero-extended";
}

TEST_F(DividerCalibrationTest, FailedBoardExchangeGivesZeroNotAnEarlierReply) {
  Open(model::kModel5984);
  Sim().SetDefaultDivider(0, 77);
  // This good read leaves 77 behind as the last reply, and the next call must not return it once
  // the board is gone.
  ASSERT_EQ(APIReadAvagoDividerCalibration(kBoard, 0, kLow), 77);
  sim->Stop();  // the board is gone: every later exchange fails
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 0, kLow), 0);
  EXPECT_EQ(Board().lastStatus, 0);
}

TEST_F(DividerCalibrationTest, NotANumberRateWritesZeroMbps) {
  Open(model::kModel5984);
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so both need a
  // settled result before the conversion.
  APIReadAvagoDividerCalibration(kBoard, 2, std::numeric_limits<double>::quiet_NaN());
  APIReadAvagoDividerCalibration(kBoard, 2, 1e300);
  EXPECT_EQ(WritesTo(Sim(), regs::RegDividerCalRate),
            (std::vector<BlockValue>{{2, 0}, {2, 0xFFFF}}))
      << "NaN gives 0; a huge rate saturates before its low 16 bits are taken";
}

// ---------------------------------------------------------------------------------------------
// The EEPROM path of model 5882

TEST_F(DividerCalibrationTest, StoredValueIsReadFromTheSlotOfPortRateAndSerialForm) {
  struct Case {
    std::uint16_t port;
    double rate;
    bool longSerial;
    // Port 0 uses 0x100 with a short serial and 0x110 with a long one; ports 1, 2 and 3 start at
    // 0x150, 0x200 and 0x250. The high rate lies 8 bytes further on. Ports 7 and 15 have no slot
    // of their own and read port 0's pair at 0x110 and 0x118.
    std::uint32_t slot;
  } cases[] = {
      {0, kLow, true, 0x110},   {0, kHigh, true, 0x118},  {0, kLow, false, 0x100},
      {0, kHigh, false, 0x108}, {1, kLow, false, 0x150},  {1, kHigh, true, 0x158},
      {2, kLow, true, 0x200},   {2, kHigh, false, 0x208}, {3, kLow, false, 0x250},
      {3, kHigh, true, 0x258},  {7, kLow, false, 0x110},  {15, kHigh, true, 0x118},
  };
  const std::uint32_t slots[] = {0x100, 0x108, 0x110, 0x118, 0x150,
                                 0x158, 0x200, 0x208, 0x250, 0x258};
  for (const auto& c : cases) {
    SCOPED_TRACE("port " + std::to_string(c.port) + " rate " + std::to_string(c.rate) +
                 (c.longSerial ? " long" : " short"));
    Open(model::kModel5882, c.longSerial);
    // Each slot holds its own address as a number, so the result names the slot that was read:
    // 0x158 comes back as 344.
    for (std::uint32_t s : slots) PutEepromDouble(Sim(), s, static_cast<double>(s));

    EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, c.port, c.rate), static_cast<int>(c.slot));
    EXPECT_EQ(EepromReadAddresses(Sim()), EightFrom(c.slot));
    EXPECT_TRUE(AccessesTo(Sim(), regs::RegDividerCalRate).empty()) << "the board is not asked";
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>(8, 10)) << "10 ms after each byte";
    // This path reports through transferOk, the board path through lastStatus.
    EXPECT_EQ(Board().transferOk, 1);
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerCalibrationTest, StoredDoubleIsTruncatedTowardZeroAndSaturates) {
  struct Case {
    // The fraction is dropped toward zero, so -2.5 gives -2 and not -3. Values beyond 32 bits stop
    // at the nearest limit instead of wrapping, and NaN gives 0.
    double stored;
    std::int32_t read;
  } cases[] = {
      {37.9, 37},
      {-2.5, -2},
      {-4.0, -4},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  Open(model::kModel5882);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored));
    PutEepromDouble(Sim(), 0x200, c.stored);
    EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 2, kLow), c.read);
  }
}

TEST_F(DividerCalibrationTest, ErasedSlotOfAnUncalibratedBoardReadsZero) {
  Open(model::kModel5882);
  // Eight bytes of 0xFF read as a double are a NaN, which converts to 0, so an erased slot gives
  // the same result as one that holds 0.
  ASSERT_TRUE(IsErased(Sim(), 0x258));
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 3, kHigh), 0);
}

TEST_F(DividerCalibrationTest, FailedReadBackGivesZero) {
  Open(model::kModel5882);
  PutEepromDouble(Sim(), 0x150, 33.0);
  sim->Stop();
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 1, kLow), 0);
  EXPECT_EQ(Board().transferOk, 0);
}

TEST_F(DividerCalibrationTest, ReaderOfTheSlotsRefusesAnotherRateWithoutATransfer) {
  Open(model::kModel5882);
  std::int32_t value = 5;
  // The reader returns success and passes the value through the pointer, leaving it untouched on
  // refusal. For such a rate the exported call asks the board instead, as the 25.78 case of the
  // board path shows.
  EXPECT_EQ(Board().ReadAvagoCalibrationSpecificRates(0, 25.78, &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(Sim().Log().empty());
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(DividerCalibrationTest, SaveWritesThePortsSlotAndOnShortSerialBoardsPort0sCopy) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    std::uint16_t port;
    double rate;
    bool longSerial;
    // On short-serial boards port 0 writes two slots: its own at 0x100 or 0x108 and the copy at
    // 0x110 or 0x118, which is where port 7 reads. Long-serial boards write just the second for
    // port 0, and ports 1 to 3 write one slot.
    std::vector<std::uint32_t> written;
  } cases[] = {
      {0, kLow, false, {0x100, 0x110}},
      {0, kHigh, false, {0x108, 0x118}},
      {0, kLow, true, {0x110}},
      {1, kHigh, false, {0x158}},
      {2, kHigh, true, {0x208}},
      {3, kLow, false, {0x250}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("port " + std::to_string(c.port) + " rate " + std::to_string(c.rate) +
                 (c.longSerial ? " long" : " short"));
    Open(model::kModel5882, c.longSerial);
    EXPECT_EQ(APISaveAvagoCalibrationSpecificRates(kBoard, c.port, c.rate, 37), 1);
    // All ten slots are inspected, so a write that strays into the slot of another port or rate is
    // caught as well.
    for (std::uint32_t a :
         {0x100u, 0x108u, 0x110u, 0x118u, 0x150u, 0x158u, 0x200u, 0x208u, 0x250u, 0x258u}) {
      const bool expected = std::find(c.written.begin(), c.written.end(), a) != c.written.end();
      if (expected)
        EXPECT_EQ(GetEepromDouble(Sim(), a), 37.0) << std::hex << a;
      else
        EXPECT_TRUE(IsErased(Sim(), a)) << std::hex << a;
    }
    // Checked before the read-back, which pauses 10 ms a byte and would fill the list.
    EXPECT_TRUE(pauses.pauses().empty()) << "saves do not pause";
    // What was saved reads back on the same board.
    EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, c.port, c.rate), 37);
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerCalibrationTest, NegativeValueIsStoredAndReadBack) {
  Open(model::kModel5882);
  EXPECT_EQ(APISaveAvagoCalibrationSpecificRates(kBoard, 2, kLow, -4), 1);
  EXPECT_EQ(GetEepromDouble(Sim(), 0x200), -4.0);
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 2, kLow), -4);
}

TEST_F(DividerCalibrationTest, SaveForAnotherPortOrRateIsRefusedBeforeAnyTransfer) {
  Open(model::kModel5882);
  // Saving is stricter than reading. Port 7 reads port 0's slot at 0x110, but a save for it is
  // refused, since it would otherwise change the calibration of another port.
  struct Case {
    std::uint16_t port;
    double rate;
  } cases[] = {{4, kLow},  {7, kHigh}, {15, kLow},
               {0, 25.78}, {1, 10.3},  {2, std::numeric_limits<double>::quiet_NaN()}};
  for (const auto& c : cases) {
    SCOPED_TRACE("port " + std::to_string(c.port) + " rate " + std::to_string(c.rate));
    EXPECT_EQ(APISaveAvagoCalibrationSpecificRates(kBoard, c.port, c.rate, 37), 0);
  }
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(IsErased(Sim(), 0x110)) << "port 0's slot is not overwritten";
}

TEST_F(DividerCalibrationTest, SaveToABoardThatIsGoneFails) {
  Open(model::kModel5882);
  sim->Stop();
  EXPECT_EQ(APISaveAvagoCalibrationSpecificRates(kBoard, 1, kLow, 37), 0);
}

// ---------------------------------------------------------------------------------------------
// Host input

TEST_F(DividerCalibrationTest, PortOutside0To15OrBoardOutside0To31IsRejected) {
  Open(model::kModel5984);
  // The low four bits of port 16 are 0, so cutting the port down instead of refusing it would
  // reach port 0 and return 12.
  Sim().SetDefaultDivider(0, 12);
  EXPECT_EQ(APIReadAvagoDividerCalibration(kBoard, 16, kLow), 0);
  EXPECT_EQ(APIReadAvogoDividerCalibration(kBoard, 0xFFFF, kLow), 0);
  EXPECT_EQ(APIReadAvagoDividerCalibration(32, 0, kLow), 0);
  EXPECT_EQ(APISaveAvagoCalibrationSpecificRates(32, 0, kLow, 1), 0);
  EXPECT_TRUE(Sim().Log().empty());
}

}  // namespace
}  // namespace vantor::signal
