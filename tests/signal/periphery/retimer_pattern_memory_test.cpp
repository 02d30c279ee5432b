// Retimer tuning and the FPGA pattern memory with the quick-settings request, through the
// exported interface.
#include <cstdint>
#include <cstring>

#include "model/models.h"
#include "periphery_fixture.h"
#include "support/board_registers.h"

namespace vantor::testsupport {
namespace {

using namespace vantor::board;  // model numbers

// Device-register writes of the retimer on a port: the register number, then the word.
std::vector<RegisterAccess> DeviceWrites(std::uint16_t port, std::uint16_t reg,
                                         std::vector<std::uint16_t> words) {
  // Builds the expected log of a device write: each word costs two accesses, and the register
  // number is sent again before every word. Port 1, register 10 and the single word 6 give an
  // address write of 10 followed by a data write of 6.
  std::vector<RegisterAccess> out;
  for (auto w : words) {
    out.push_back(Wr(port, regs::RegDeviceAddress, reg));
    out.push_back(Wr(port, regs::RegDeviceData, w));
  }
  return out;
}

using RetimerTest = PeripheryTest;

// Three fixed words go out for every value, and the value then selects two more or none. 15.5 lies
// between two ranges and 31.0 beyond the last, so both stop after the fixed words, and the call
// still returns 1.
TEST_F(RetimerTest, CtleScriptByValue) {
  struct Case {
    double value;
    std::vector<std::uint16_t> tail;  // after 0x2060, 0x218A, 0x2440
  } cases[] = {{1.0, {0x220D, 0x2310}},
               {15.0, {0x220D, 0x2310}},
               {15.5, {}},
               {16.0, {0x2212, 0x2310}},
               {26.0, {0x2212, 0x2310}},
               {27.0, {0x2223, 0x233B}},
               {29.0, {0x2223, 0x233B}},
               {29.5, {}},
               {30.0, {0x221F, 0x233C}},
               {0.5, {}},
               {31.0, {}},
               {-4.0, {}}};
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Sim().ClearLog();
    EXPECT_EQ(APISetAvagoCTLEvalue(kBoard, 2, c.value), 1);
    std::vector<std::uint16_t> words{0x2060, 0x218A, 0x2440};
    words.insert(words.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Accesses(), DeviceWrites(2, 0x26, words));
    // The words all go to device register 0x26, so it ends up holding the last one: 0x2440 without
    // a tail, or 0x2310 for the value 1.0.
    EXPECT_EQ(Sim().DeviceRegister(2, 0x26), words.back());
  }
}

TEST_F(RetimerTest, TuningModes) {
  struct Case {
    const char* name;
    // The four exports share one signature, so the table can hold them as plain function pointers
    // and differ just in the mode word expected in device register 10.
    int32_t (*call)(uint8_t, int32_t);
    std::uint16_t mode;
  } cases[] = {{"halt", APIHaltTuning, 0},
               {"coarse", APICoarseTuning, 1},
               {"fine", APIFineTuning, 2},
               {"continuous", APIContinuousTuning, 6}};
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sim().ClearLog();
    EXPECT_EQ(c.call(kBoard, 1), 1);
    EXPECT_EQ(Accesses(), DeviceWrites(1, 10, {c.mode}));
    EXPECT_EQ(Sim().DeviceRegister(1, 10), c.mode);
  }
}

// The flags live in the board object and are not sent to the board. Indices 3 and 15 cover the
// middle and the end of the sixteen entries.
TEST_F(RetimerTest, ConnectionFlagsStayInTheTableAndSendNothing) {
  Start(model::kModel5283);
  APISetAvagoRxConnectionStatus(kBoard, 3, 0);
  EXPECT_EQ(Board().calibration.rxConnected[3], 0);
  APISetAvagoRxConnectionStatus(kBoard, 15, 1);
  EXPECT_EQ(Board().calibration.rxConnected[15], 1);
  // The bytes of the table and of its neighbours in the board object.
  const auto bytes = [this] {
    // The snapshot reaches 64 bytes past both ends of the table, so a write just outside it, such
    // as index -1 or 16 would cause, is caught as well as one inside.
    constexpr std::size_t kMargin = 64;
    const auto* table = reinterpret_cast<const unsigned char*>(&Board().calibration);
    return std::vector<unsigned char>(table - kMargin,
                                      table + sizeof(Board().calibration) + kMargin);
  };
  const auto before = bytes();
  // 65538 would land on flag 2 if cut to 16 bits. The value 9 differs from the 0 and 1 stored
  // above, so a stray store is visible in the comparison.
  for (int channel : {16, -1, 65538}) APISetAvagoRxConnectionStatus(kBoard, channel, 9);
  APISetAvagoRxConnectionStatus(40, 0, 9);
  EXPECT_EQ(bytes(), before) << "a channel past the sixteen flags changes nothing";
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(RetimerTest, PortsOutsideTheBlocksAndABoardThatIsGone) {
  Start(model::kModel5283);
  // The control value 20.0 lies between 16.0 and 26.0, which are accepted above, so the block
  // number is what makes these calls fail.
  for (int block : {16, -1, 65538}) {
    SCOPED_TRACE(block);
    EXPECT_EQ(APISetAvagoCTLEvalue(kBoard, block, 20.0), 0);
    EXPECT_EQ(APIHaltTuning(kBoard, block), 0);
    EXPECT_EQ(APICoarseTuning(kBoard, block), 0);
    EXPECT_EQ(APIFineTuning(kBoard, block), 0);
    EXPECT_EQ(APIContinuousTuning(kBoard, block), 0);
  }
  EXPECT_EQ(Requests(), 0u);
  // Block 0 is valid, so from here the failures come from the missing connection.
  CloseConnection();
  EXPECT_EQ(APISetAvagoCTLEvalue(kBoard, 0, 20.0), 0);
  EXPECT_EQ(APIFineTuning(kBoard, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Pattern memory and quick settings

using PatternMemoryTest = PeripheryTest;

TEST_F(PatternMemoryTest, PatternWordInFourPiecesAnyNonzeroFlagWrites) {
  Start(model::kModel5283);
  // 256 has an empty low byte, so a flag cut to 8 bits would turn this write into a read.
  for (int32_t write : {1, 5, 256, -1}) {
    SCOPED_TRACE(write);
    Sim().ClearLog();
    std::uint64_t word = 0x1122334455667788ull;
    EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, 4, write, &word), 1);
    EXPECT_EQ(word, 0x1122334455667788ull);
    // The lowest 16 bits go first: 0x7788 to 0x048, up to 0x1122 in 0x04B. The check before this
    // one shows that a write leaves the caller's word as it was.
    EXPECT_EQ(Accesses(), (std::vector{Wr(4, 0x048, 0x7788), Wr(4, 0x049, 0x5566),
                                       Wr(4, 0x04A, 0x3344), Wr(4, 0x04B, 0x1122)}));
  }
  // Changing the lowest piece on the board alone proves that the read fetches it afresh; the other
  // three pieces still hold what the writes above left.
  Sim().SetRegister(4, 0x048, 0xAAAA);
  Sim().ClearLog();
  // Starts with all bits set, so pieces merged into the old content instead of replacing it would
  // leave ones behind.
  std::uint64_t word = 0xFFFFFFFFFFFFFFFFull;
  EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, 4, 0, &word), 1);
  EXPECT_EQ(word, 0x112233445566AAAAull) << "a read replaces the whole word";
  EXPECT_EQ(Accesses(), (std::vector{Rd(4, 0x048), Rd(4, 0x049), Rd(4, 0x04A), Rd(4, 0x04B)}));
}

TEST_F(PatternMemoryTest, PatternReadFailsWhenAPieceIsLost) {
  Start(model::kModel5283);
  // Three of the four pieces arrive and the last read is lost, which has to fail the whole word.
  Sim().SetFaults({.closeAfter = 3});
  std::uint64_t word = 0;
  EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, 0, 0, &word), 0);
}

TEST_F(PatternMemoryTest, LengthAndClockDivider) {
  Start(model::kModel5283);
  EXPECT_EQ(APIFPGA_Write_PatternLength(kBoard, 2, 640), 1);
  std::uint16_t length = 7;
  EXPECT_EQ(APIFPGA_Read_PatternLength(kBoard, 2, &length), 1);
  EXPECT_EQ(length, 640);
  std::uint16_t divider = 16;
  // The flag 0x100 selects a write although its low byte is zero. The variable is then cleared, so
  // the 16 seen after the read must come from the board.
  EXPECT_EQ(APIFPGA_Clk_Output_Divider(kBoard, 2, 0x100, &divider), 1);
  divider = 0;
  EXPECT_EQ(APIFPGA_Clk_Output_Divider(kBoard, 2, 0, &divider), 1);
  EXPECT_EQ(divider, 16);
  EXPECT_EQ(Accesses(),
            (std::vector{Wr(2, 0x047, 640), Rd(2, 0x047), Wr(2, 0x04C, 16), Rd(2, 0x04C)}));
}

TEST_F(PatternMemoryTest, QuickSettingsInOneRequest) {
  Start(model::kModel5283);
  EXPECT_EQ(APIQuickSettings(kBoard, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x1234, 12, 13, 14, 15), 1);
  const auto log = Sim().Log();
  // An assertion that stops the test, because the checks below index the first log entry.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, boardsim::RequestRecord::Kind::QuickSettings);
  // After four leading bytes the arguments follow in call order, one byte each except 0x1234,
  // which takes two with the low byte first. That makes 4 + 14 + 2 = 20 bytes.
  const std::uint8_t expected[] = {0xF1, 7, 0, 0,  1,    2,    3,  4,  5,  6,
                                   7,    8, 9, 10, 0x34, 0x12, 12, 13, 14, 15};
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(log[0].bytes[k], expected[k]);
  }
  // The 32-bit board index counts whole: 0x105 is no board of the table.
  Sim().ClearLog();
  // The low byte of this index equals the connected board, so an index cut to 8 bits would reach
  // it and succeed.
  EXPECT_EQ(APIQuickSettings(0x100 + kBoard, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(APIQuickSettings(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(PatternMemoryTest, BlocksNullPointersAndABoardThatIsGone) {
  Start(model::kModel5283);
  std::uint16_t w = 3;
  std::uint64_t word = 0;
  // As a 16-bit number 65538 would be the valid block 2, so the range check must come before any
  // narrowing.
  for (int32_t block : {16, -1, 65538}) {
    SCOPED_TRACE(block);
    EXPECT_EQ(APIFPGA_Write_PatternLength(kBoard, block, 1), 0);
    EXPECT_EQ(APIFPGA_Read_PatternLength(kBoard, block, &w), 0);
    EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, block, 1, &word), 0);
    EXPECT_EQ(APIFPGA_Clk_Output_Divider(kBoard, block, 1, &w), 0);
  }
  // Block 0 is valid here, which leaves the null pointer as the reason for each refusal. The
  // request count below covers these calls and the block loop together.
  EXPECT_EQ(APIFPGA_Read_PatternLength(kBoard, 0, nullptr), 0);
  EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, 0, 0, nullptr), 0);
  EXPECT_EQ(APIFPGA_Clk_Output_Divider(kBoard, 0, 0, nullptr), 0);
  EXPECT_EQ(Requests(), 0u);

  // The arguments are valid from here on, so each 0 comes from the closed connection, for reads,
  // writes and the single quick-settings request alike.
  CloseConnection();
  EXPECT_EQ(APIFPGA_Read_PatternLength(kBoard, 0, &w), 0);
  EXPECT_EQ(APIFPGA_Pattern_Data(kBoard, 0, 1, &word), 0);
  EXPECT_EQ(APIFPGA_Write_PatternLength(kBoard, 0, 1), 0);
  EXPECT_EQ(APIQuickSettings(kBoard, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

}  // namespace
}  // namespace vantor::testsupport
