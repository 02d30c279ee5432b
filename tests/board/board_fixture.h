// A board of the board table connected through the exported interface to a simulated board.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/board_table.h"
#include "board/board.h"
#include "registers/session.h"
#include "support/board_reset.h"
#include "support/eeprom_values.h"
#include "support/pause_recorder.h"
#include "support/register_accesses.h"
#include "support/sim_fixture.h"
#include "vantor_api.h"

namespace vantor::testsupport {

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
  boardsim::SimBoard& Sim() { return sim->board(); }
  // A connected board of `model` whose connect traffic is forgotten.
  void Start(std::uint16_t model, std::string eepromFile = "") {
    StartBoard(model, std::move(eepromFile));
    ASSERT_TRUE(ConnectBoard());
    Forget();
  }
  // The requests and pauses so far are forgotten.
  void Forget() {
    sim->board().ClearLog();
    pauses.Clear();
  }
  // Requests of any kind the board saw since the last Forget().
  std::size_t Requests() const { return sim->board().Log().size(); }
  void TearDown() override {
    for (int b = 0; b < api::kBoardCount; ++b) APIDisconnect(static_cast<std::uint8_t>(b));
  }

  PauseRecorder pauses;  // every settling pause is recorded, not slept
  std::unique_ptr<SimulatedBoard> sim;
};

}  // namespace vantor::testsupport
