// A board of the board table, connected through the exported interface to a simulated board,
// for the planned and divider-calibrated line rates and the divider calibration values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

class PlannedRatesTest : public BoardTest {
 protected:
  // Boards are process-wide: start each test from the revision fields a fresh board has.
  void SetUp() override {
    board::Vantor_API& b = Board();
    b.revision6B = 0;
    b.port3Enabled = 0;
    b.channel1OnPort0 = 0;
    b.lastStatus = 0;
  }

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
  void Forget() {
    Sim().ClearLog();
    pauses.Clear();
  }
  boardsim::SimBoard& Sim() { return sim->board(); }
};

}  // namespace vantor::testsupport
