// A board of the board table, connected through the exported interface to a simulated board,
// with a clock folder of its own, for the planned and divider-calibrated line rates, the clock
// file writer and the divider calibration values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registers/session.h"
#include "signal/line_rate/line_rate_fixture.h"
#include "support/board_registers.h"

namespace vantor::testsupport {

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
  for (const auto& a : AccessesTo(board, address))
    if (a.write) out.push_back({a.block, a.value});
  return out;
}

// The device probes a port saw: reads of RegDeviceData on its block.
inline int ProbesOn(const boardsim::SimBoard& board, std::uint16_t port) {
  int n = 0;
  for (const auto& a : AccessesTo(board, regs::RegDeviceData))
    if (!a.write && a.block == port) ++n;
  return n;
}

}  // namespace vantor::testsupport

namespace vantor::signal {

class PlannedRatesTest : public LineRateTest {
 protected:
  // The shared board starts as the library loads it; the clock folder is made afresh.
  void SetUp() override {
    testsupport::ResetBoardObject(Board());
    LineRateTest::SetUp();
  }

  // A connected board of `model` using the test's clock folder, with the connect's exchanges
  // and pauses forgotten. A long serial number is one whose check word, divided by 5, equals
  // serial word 3.
  void Open(int model, bool longSerial = false) {
    StartBoard(static_cast<std::uint16_t>(model));
    if (longSerial) {
      Sim().SetRegister(0, regs::RegSerialWord3, 7);
      Sim().SetRegister(0, regs::RegSerialCheck, 35);
    }
    ASSERT_TRUE(ConnectBoard());
    UseClockFolder();
    Forget();
  }
  void UseClockFolder() {
    ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
  }
  // A counted clock file: "BertOnly", then two pairs.
  void PutCountedClockFile(const std::string& rateText) {
    WritePairFile(rateText + ".clk", 2, "BertOnly");
  }
  // A two-rate clock file of a whole register set, without a first line.
  void PutDualRateClockFile(const std::string& rateTexts) {
    WritePairFile(rateTexts + ".clk", kDualRateDataLines);
  }
};

}  // namespace vantor::signal
