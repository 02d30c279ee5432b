// A board of the board table, connected through the exported interface to a simulated board,
// for the planned and divider-calibrated line rates and the divider calibration values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "board/registers.h"

namespace vantor::testsupport {

// The register accesses at one address, in order.
inline std::vector<RegisterAccess> AccessesAt(const boardsim::SimBoard& board,
                                              std::uint16_t address) {
  std::vector<RegisterAccess> out;
  for (const auto& a : RegisterAccesses(board))
    if (a.address == address) out.push_back(a);
  return out;
}

// The values written to one address, with their blocks, in order.
struct BlockValue {
  std::uint16_t block, value;
  bool operator==(const BlockValue&) const = default;
};
inline void PrintTo(const BlockValue& v, std::ostream* os) {
  *os << "block " << v.block << " value " << v.value;
}
inline std::vector<BlockValue> WritesTo(const boardsim::SimBoard& board, std::uint16_t address) {
  std::vector<BlockValue> out;
  for (const auto& a : AccessesAt(board, address))
    if (a.write) out.push_back({a.block, a.value});
  return out;
}

// The device probes a port saw: reads of RegDeviceData on its block.
inline int ProbesOn(const boardsim::SimBoard& board, std::uint16_t port) {
  int n = 0;
  for (const auto& a : AccessesAt(board, board::RegDeviceData))
    if (!a.write && a.block == port) ++n;
  return n;
}

class PlannedRatesTest : public BoardTest {
 protected:
  // A connected board of `model`, with the connect's exchanges and pauses forgotten. A long
  // serial number is one whose check word, divided by 5, equals serial word 3.
  void Open(int model, bool longSerial = false) {
    StartBoard(static_cast<std::uint16_t>(model));
    if (longSerial) {
      Sim().SetRegister(0, board::RegSerialWord3, 7);
      Sim().SetRegister(0, board::RegSerialCheck, 35);
    }
    ASSERT_TRUE(ConnectBoard());
    Forget();
  }
  // A clock folder of the test's own, made the board's clock folder.
  std::string UseClockFolder() {
    clockFolder = TestScratchPath("_clk") + "/";
    std::filesystem::remove_all(clockFolder);
    std::filesystem::create_directories(clockFolder);
    EXPECT_TRUE(APIConfigureApplication(kBoard, clockFolder.c_str(), "", "", 0, 0));
    return clockFolder;
  }
  // A clock file of the folder with these lines.
  void PutClockFile(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream f(clockFolder + name);
    for (const auto& l : lines) f << l << "\n";
  }
  // A counted clock file: the first line, then two pairs.
  void PutCountedClockFile(const std::string& rateText) {
    PutClockFile(rateText + ".clk", {"BertOnly", "1,2", "3,4"});
  }
  // A two-rate clock file without a first line: 378 pairs.
  void PutDualRateClockFile(const std::string& rateTexts) {
    std::vector<std::string> lines;
    for (int k = 0; k < 378; ++k) lines.push_back(std::to_string(k) + "," + std::to_string(k % 256));
    PutClockFile(rateTexts + ".clk", lines);
  }
  void TearDown() override {
    BoardTest::TearDown();
    if (!clockFolder.empty()) std::filesystem::remove_all(clockFolder);
  }

  void Forget() {
    Sim().ClearLog();
    pauses.Clear();
  }
  boardsim::SimBoard& Sim() { return sim->board(); }

  std::string clockFolder;
};

}  // namespace vantor::testsupport
