// Device registers behind a port with the page-8 port offsets, the three pattern-word parsers
// and the PAM4 user-pattern loader against the simulated device's decoded pattern memory.
#include <string>

#include "boardsim/devices.h"
#include "pattern_fixture.h"
#include "registers/patterns.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

using boardsim::DeviceAccess;
using testsupport::RegisterAccess;
using testsupport::SignalTest;

class DeviceRegisterTest : public SignalTest {};

TEST_F(DeviceRegisterTest, PageEightShiftsThePortOnSomeModels) {
  // Columns: model, port, page, block reached.
  struct Case {
    int model, port, page, block;
  } cases[] = {
      {model::kModel5467, 1, 8, 5}, {model::kModel5467, 1, 30, 1}, {model::kModel5306, 3, 8, 5},
      {model::kModel5953, 0, 8, 2}, {model::kModel5217, 2, 8, 3},  {model::kModel5217, 2, 0, 2},
      {model::kModel5283, 6, 8, 6}, {model::kModel5882, 1, 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " port " + std::to_string(c.port) + " page " +
                 std::to_string(c.page));
    UseModel(c.model);
    Forget();
    const auto port = static_cast<std::uint16_t>(c.port), page = static_cast<std::uint16_t>(c.page);
    EXPECT_EQ(Board().WriteDeviceRegister(port, page, 0x45B2, 0xBEEF), 1);
    EXPECT_EQ(Board().ReadDeviceRegister(port, page, 0x45B2), 0xBEEF);
    const auto b = static_cast<std::uint16_t>(c.block);
    EXPECT_EQ(testsupport::RegisterAccesses(sim->board()),
              (std::vector<RegisterAccess>{{true, b, regs::RegDeviceAddress, 0x45B2},
                                           {true, b, regs::RegDeviceData, 0xBEEF},
                                           {true, b, regs::RegDeviceAddress, 0x45B2},
                                           {false, b, regs::RegDeviceData, 0}}));
    EXPECT_EQ(sim->board().DeviceRegister(c.block, 0x45B2), 0xBEEF);
  }
}

TEST_F(DeviceRegisterTest, PortsOutsideTheBlocksAndFailedReadsGiveZero) {
  UseModel(model::kModel5467);
  Board().lastStatus = 9;
  EXPECT_EQ(Board().WriteDeviceRegister(12, 8, 1, 1), 0) << "port 12 + 4 is past block 15";
  EXPECT_EQ(Board().ReadDeviceRegister(12, 8, 1), 0);
  EXPECT_EQ(Board().WriteDeviceRegister(16, 0, 1, 1), 0);
  EXPECT_TRUE(sim->board().Log().empty());
  EXPECT_EQ(Board().lastStatus, 9) << "the wrappers leave lastStatus alone";

  sim->board().SetDeviceRegister(3, 0x10, 0x5555);
  APIDisconnect(kBoard);
  EXPECT_EQ(Board().WriteDeviceRegister(3, 0, 0x10, 1), 0);
  EXPECT_EQ(Board().ReadDeviceRegister(3, 0, 0x10), 0) << "no reply gives 0";
}

TEST_F(DeviceRegisterTest, ParsersTakeTheirCharactersLowestFieldFirst) {
  using Parser = bool (Vantor_API::*)(const char*, std::uint16_t*);
  struct Case {
    const char* name;
    Parser parse;
    const char* text;
    bool accepted;
    std::uint16_t word;  // the word after the call (from 0xFFFF)
  } cases[] = {
      {"PAM4 0123 0123", &Vantor_API::ParsePam4Word, "01230123", true, 0xE4E4},
      {"PAM4 all threes", &Vantor_API::ParsePam4Word, "33333333", true, 0xFFFF},
      {"PAM4 symbol 4", &Vantor_API::ParsePam4Word, "01234000", false, 0xFFFF},
      {"PAM4 below '0'", &Vantor_API::ParsePam4Word, "0000/000", false, 0xFFFF},
      {"PAM4 short text", &Vantor_API::ParsePam4Word, "0123", false, 0xFFFF},
      {"hex 1234", &Vantor_API::ParseHexWord, "1234", true, 0x4321},
      {"hex 12:4", &Vantor_API::ParseHexWord, "12:4", true, 0x4A21},
      {"hex letters", &Vantor_API::ParseHexWord, "aF0e", true, 0xE0FA},
      {"hex g", &Vantor_API::ParseHexWord, "12g4", false, 0xFFFF},
      {"hex G", &Vantor_API::ParseHexWord, "G000", false, 0xFFFF},
      {"binary groups of 1234", &Vantor_API::ParseBinaryWord, "0001001000110100", true, 0x4321},
      {"binary ones", &Vantor_API::ParseBinaryWord, "1111111111111111", true, 0xFFFF},
      // Group 3 is taken first: the bad digit in group 2 leaves group 3's value.
      {"binary bad digit", &Vantor_API::ParseBinaryWord, "0000000020000101", false, 0x0005},
      {"binary short text", &Vantor_API::ParseBinaryWord, "0101", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t word = 0xFFFF;
    EXPECT_EQ((Board().*c.parse)(c.text, &word), c.accepted);
    EXPECT_EQ(word, c.word);
  }
}

// The loader against the device's decoded pattern memory.
class Pam4LoaderTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    UseModel(model::kModel5882);
    // Bits the loader must clear and set, and bits it must keep.
    for (int port = 0; port < 8; ++port) {
      sim->board().SetDeviceRegister(port, regs::dev::DevPatternSetup, 0xFFFF);
      for (int lane = 0; lane < registers::kPatternLanes; ++lane)
        sim->board().SetDeviceRegister(port, registers::LaneAddress(registers::kLaneControl, lane),
                                       0x00F0);
    }
    Forget();
  }
  std::uint8_t Load(int channel, const std::string& text, int format) {
    return APISetPAM4UserDefinedPattern(kBoard, channel, text.c_str(), format);
  }
  // The text repeated to `n` characters.
  static std::string Repeated(const std::string& text, std::size_t n) {
    std::string out;
    while (out.size() < n) out += text;
    return out.substr(0, n);
  }
};

TEST_F(Pam4LoaderTest, BinaryTextFillsOneRowMoreThanItNeeds) {
  std::string text;
  for (int k = 0; k < 80; ++k) text += (k % 3 == 0) ? '1' : '0';
  EXPECT_EQ(Load(5, text, 0), 1);  // port 2, lane 1
  const boardsim::Pam4LaneMemory m = sim->board().Pam4Pattern(2, 1);
  ASSERT_EQ(m.rows.size(), 2u);
  EXPECT_EQ(m.rows.at(0), m.rows.at(1)) << "row 1 is the repeated text";
  EXPECT_EQ(m.length, 40) << "PAM4 symbols of the text as given";
  EXPECT_EQ(m.control, 0x00F1) << "run bit set again, other bits kept";
  EXPECT_EQ(m.setup, 0xFFF7) << "load bit cleared";
  EXPECT_EQ(m.strobes, 6);
  // Each group of four binary digits is one nibble, most significant digit first.
  std::uint16_t word0 = 0;
  ASSERT_TRUE(Board().ParseBinaryWord(text.c_str(), &word0));
  EXPECT_EQ(m.rows.at(0)[0], word0);
  EXPECT_TRUE(sim->board().Pam4Pattern(2, 0).rows.empty()) << "the other lane is untouched";
  // Rows are written from the last down to row 0.
  std::vector<std::uint16_t> rowNumbers;
  for (const auto& a : sim->board().DeviceLog())
    if (a.write && a.reg == registers::LaneAddress(registers::kLaneRow, 1))
      rowNumbers.push_back(a.value);
  EXPECT_EQ(rowNumbers, (std::vector<std::uint16_t>{1, 0}));
}

TEST_F(Pam4LoaderTest, Pam4AndHexTextsReachTheMemoryAsTheirSymbols) {
  struct Case {
    const char* name;
    std::string text;
    int format;
    std::vector<int> symbols;  // the symbols the text stands for
    int rows;
    std::uint16_t length;
  };
  const std::string pam4 = "0123012333221100" + std::string(48, '2') + "1";  // 65 symbols
  std::vector<int> pam4Symbols;
  for (char c : pam4) pam4Symbols.push_back(c - '0');
  // Hex digit d is two symbols, low bits first: 'E' = 0b1110 gives symbols 2, 3.
  const std::string hex = "E4" + std::string(18, '0') + "1B";  // 22 digits, 88 bits
  std::vector<int> hexSymbols;
  for (char c : hex) {
    const int v = c >= 'A' ? c - 'A' + 10 : c - '0';
    hexSymbols.push_back(v & 3);
    hexSymbols.push_back(v >> 2);
  }
  const Case cases[] = {
      {"PAM4 symbols", pam4, 1, pam4Symbols, 3, 65},  // 130 bits: 2 rows + 1
      {"hexadecimal", hex, 2, hexSymbols, 3, 44},     // 88 bits: 2 rows + 1
  };
  int channel = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(channel, c.text, c.format), 1);
    const boardsim::Pam4LaneMemory m = sim->board().Pam4Pattern(channel / 2, channel % 2);
    EXPECT_EQ(static_cast<int>(m.rows.size()), c.rows);
    EXPECT_EQ(m.length, c.length);
    EXPECT_TRUE(m.running());
    std::vector<int> expected;
    while (expected.size() < static_cast<std::size_t>(40 * c.rows))
      expected.insert(expected.end(), c.symbols.begin(), c.symbols.end());
    expected.resize(40 * c.rows);
    EXPECT_EQ(m.Symbols(c.rows), expected);
    channel += 3;  // another port and lane each time
  }
}

// A text that cannot be loaded is refused before the running pattern is stopped: nothing is
// sent, and the generator keeps its setup, control bits and rows.
TEST_F(Pam4LoaderTest, TextChecksRejectBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::string text;
    int format;
    std::uint8_t result;
    int rowsWritten;
  } cases[] = {
      {"empty", "", 0, 0, 0},
      {"79 binary digits", std::string(79, '1'), 0, 0, 0},
      {"19 hex digits", std::string(19, 'A'), 2, 0, 0},
      {"8,280 hex digits: 415 rows", Repeated("0123456789abcdef", 8280), 2, 1, 415},
      {"8,281 hex digits: 416 rows", Repeated("0123456789abcdef", 8281), 2, 0, 0},
      // 200 binary digits make 4 rows; digit 130 of the text appears in row 1 only, the last
      // row written: the whole text is parsed before the first row goes out.
      {"bad digit in row 1", std::string(130, '0') + "2" + std::string(69, '0'), 0, 0, 0},
      {"bad PAM4 symbol at the end", std::string(79, '3') + "4", 1, 0, 0},
      {"bad hex digit", "12g4" + std::string(20, '0'), 2, 0, 0},
  };
  int channel = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    EXPECT_EQ(Load(channel, c.text, c.format), c.result);
    const boardsim::Pam4LaneMemory m = sim->board().Pam4Pattern(channel / 2, channel % 2);
    EXPECT_EQ(static_cast<int>(m.rows.size()), c.rowsWritten);
    if (c.result == 1) {
      EXPECT_EQ(m.setup & registers::kPatternSetupLoadBit, 0) << "load bit cleared";
      EXPECT_TRUE(m.running());
    } else {
      EXPECT_EQ(Requests(), 0u) << "nothing sent";
      EXPECT_EQ(sim->board().DeviceRegister(channel / 2, regs::dev::DevPatternSetup), 0xFFFF);
      EXPECT_EQ(sim->board().DeviceRegister(
                    channel / 2, registers::LaneAddress(registers::kLaneControl, channel % 2)),
                0x00F0)
          << "the running pattern's control bits as they were";
    }
    ++channel;
  }
}

// A board that stops part-way holds half a pattern at most: the load is no success unless
// the board took every access of it, from the first read of the setup register to the write
// that sets the run bit again.
TEST_F(Pam4LoaderTest, BoardThatClosesPartWayIsNoLoadedPattern) {
  const std::string text(80, '1');  // two rows
  // Nine device writes per row and four more, three device reads; each device access is two
  // requests.
  constexpr int kLoadRequests = 2 * (9 * 2 + 4 + 3);
  ASSERT_EQ(Load(1, text, 0), 1);
  ASSERT_EQ(Requests(), static_cast<std::size_t>(kLoadRequests));

  struct Case {
    const char* name;
    boardsim::Faults faults;
    int answered;
  } cases[] = {
      {"closed before the first", {.noReplyFrom = 1, .closeAfter = 1}, 0},
      {"closed after 1", {.closeAfter = 1}, 1},
      {"closed after half", {.closeAfter = kLoadRequests / 2}, kLoadRequests / 2},
      {"closed before the run bit is set", {.closeAfter = kLoadRequests - 1}, kLoadRequests - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartBoard(model::kModel5882);
    ASSERT_TRUE(ConnectBoard());
    UseModel(model::kModel5882);
    Forget();
    Sim().SetFaults(c.faults);
    EXPECT_EQ(Load(1, text, 0), 0);
    // The requests the board saw: those it answered, and the one it closed on unanswered.
    EXPECT_LE(Requests(), static_cast<std::size_t>(c.answered + 1));
    EXPECT_GE(Requests(), static_cast<std::size_t>(c.answered));
    EXPECT_FALSE(sim->board().Pam4Pattern(0, 1).running());
    APIDisconnect(kBoard);
  }
}

TEST_F(Pam4LoaderTest, Model5467ClearsTheSetupBitOnTheShiftedPort) {
  UseModel(model::kModel5467);
  Forget();
  EXPECT_EQ(Load(3, std::string(80, '0'), 0), 1);  // port 1, lane 1
  std::vector<int> setupBlocks, otherBlocks;
  for (const DeviceAccess& a : sim->board().DeviceLog())
    (a.reg == regs::dev::DevPatternSetup ? setupBlocks : otherBlocks).push_back(a.port);
  EXPECT_EQ(setupBlocks, (std::vector<int>{5, 5}));
  for (int b : otherBlocks) EXPECT_EQ(b, 1);
  EXPECT_EQ(sim->board().Pam4Pattern(1, 1).rows.size(), 2u);
}

TEST_F(Pam4LoaderTest, NullTextAndAGoneBoardReturnZero) {
  EXPECT_EQ(APISetPAM4UserDefinedPattern(kBoard, 0, nullptr, 0), 0);
  EXPECT_TRUE(sim->board().Log().empty());
  APIDisconnect(kBoard);
  EXPECT_EQ(Load(0, std::string(80, '1'), 0), 0) << "no write arrived";
}

}  // namespace
}  // namespace vantor::board
