// A board of the board table driven through the exported interface against a simulated board,
// for the calibration storage tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/board_table.h"
#include "board/board.h"
#include "registers/session.h"
#include "support/board_registers.h"
#include "support/board_reset.h"
#include "support/eeprom_values.h"
#include "support/pause_recorder.h"
#include "support/sim_fixture.h"
#include "vantor_api.h"

namespace vantor::calibration {

using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;

inline bool IsErased(const boardsim::SimBoard& board, std::uint32_t address, std::size_t count) {
  for (std::uint8_t b : board.EepromBytes(address, count))
    if (b != 0xFF) return false;
  return true;
}

// Addresses of the 128-byte block reads the board answered, in order.
inline std::vector<std::uint32_t> BlockReads(const boardsim::SimBoard& board) {
  std::vector<std::uint32_t> out;
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Memory && !r.write) out.push_back(r.memoryAddress);
  return out;
}

inline bool ReadsRegister(const boardsim::SimBoard& board, std::uint16_t address) {
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Register && !r.write && r.address == address)
      return true;
  return false;
}

class CalibrationBoardTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kBoard = 9;

  // Each test (and each case of a table, which calls it again) starts from the board object
  // as the library loads it.
  void SetUp() override { testsupport::ResetBoardObject(Board()); }
  void TearDown() override {
    APIDisconnect(kBoard);
    sim.reset();
    if (!eepromFile.empty()) std::remove(eepromFile.c_str());
  }

  // A board of `model`; with `persistent` its EEPROM lives in a file and survives Restart().
  void StartBoard(std::uint16_t model, bool persistent = false) {
    if (persistent) eepromFile = testsupport::TestScratchPath(".eeprom");
    sim = std::make_unique<testsupport::SimulatedBoard>(model, eepromFile);
  }
  void SetVariant(std::uint16_t variant) {
    sim->board().SetRegister(0, regs::RegHardwareVariant, variant);
  }
  // Connects and forgets what the connect exchanged.
  void Connect() {
    ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u);
    sim->board().ClearLog();
    pauses.Clear();
  }
  boardsim::SimBoard& Sim() { return sim->board(); }
  board::Vantor_API& Board() { return *api::BoardAt(kBoard); }
  CalibrationTable& Table() { return Board().calibration; }

  testsupport::PauseRecorder pauses;  // settling pauses are recorded, not slept
  std::unique_ptr<testsupport::SimulatedBoard> sim;
  std::string eepromFile;
};

}  // namespace vantor::calibration
