// A board of the board table connected through the exported interface to a simulated board.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/board_table.h"
#include "board/registers.h"
#include "board/vantor_api.h"
#include "support/board_reset.h"
#include "support/eeprom_values.h"
#include "support/pause_recorder.h"
#include "support/sim_fixture.h"
#include "vantor_api.h"

namespace vantor::testsupport {

// Register writes and reads the board saw, as (write, block, address, value) rows.
struct RegisterAccess {
  bool write;
  std::uint16_t block, address, value;
  bool operator==(const RegisterAccess&) const = default;
};

inline std::vector<RegisterAccess> RegisterAccesses(const boardsim::SimBoard& board) {
  std::vector<RegisterAccess> out;
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Register)
      out.push_back({r.write, r.block, r.address, r.value});
  return out;
}

inline void PrintTo(const RegisterAccess& a, std::ostream* os) {
  *os << (a.write ? "write" : "read") << " block " << a.block << " address 0x" << std::hex
      << a.address << " value 0x" << a.value << std::dec;
}

class BoardTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kBoard = 5;

  // The shared board starts each test as the library loads it.
  void SetUp() override { ResetBoardObject(Board()); }
  void StartBoard(std::uint16_t model, std::string eepromFile = "") {
    sim = std::make_unique<SimulatedBoard>(model, std::move(eepromFile));
  }
  bool ConnectBoard(std::uint8_t index = kBoard) {
    return APIConnect(index, sim->address().c_str()) == 1;
  }
  board::Vantor_API& Board(std::uint8_t index = kBoard) { return *api::BoardAt(index); }
  void TearDown() override {
    for (int b = 0; b < api::kBoardCount; ++b) APIDisconnect(static_cast<std::uint8_t>(b));
  }

  PauseRecorder pauses;  // every settling pause is recorded, not slept
  std::unique_ptr<SimulatedBoard> sim;
};

}  // namespace vantor::testsupport
