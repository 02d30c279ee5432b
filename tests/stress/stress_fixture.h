// A board of the board table connected through the exported interface to a simulated board,
// for the stress-injection tests: what the board saw (register accesses without the EEPROM
// byte traffic), and the settings cache as the board's EEPROM holds it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "board/models.h"
#include "board/status_cache.h"
#include "calibration/calibration_table.h"

namespace vantor::stresstest {

using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Register accesses other than the EEPROM byte registers (the settings cache and EEPROM data
// travel through those).
inline std::vector<RegisterAccess> DeviceAccesses(const boardsim::SimBoard& board) {
  std::vector<RegisterAccess> out;
  for (const auto& a : testsupport::RegisterAccesses(board))
    if (a.address != board::RegEepromAddress && a.address != board::RegEepromData) out.push_back(a);
  return out;
}

inline std::vector<std::uint32_t> BlockReads(const boardsim::SimBoard& board) {
  std::vector<std::uint32_t> out;
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Memory && !r.write) out.push_back(r.memoryAddress);
  return out;
}

inline RegisterAccess Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
  return {true, block, address, value};
}
inline RegisterAccess Read(std::uint16_t block, std::uint16_t address) {
  return {false, block, address, 0};
}

class StressTest : public testsupport::BoardTest {
 protected:
  // A connected board of `model` whose connect traffic is forgotten.
  void Start(std::uint16_t model, std::string eepromFile = "") {
    StartBoard(model, std::move(eepromFile));
    ASSERT_TRUE(ConnectBoard());
    Forget();
  }
  void Forget() {
    Sim().ClearLog();
    pauses.Clear();
  }
  boardsim::SimBoard& Sim() { return sim->board(); }

  std::uint32_t Slot(std::uint32_t block, std::uint32_t index) {
    return board::StatusSlotAddress(Board().boardModel, block, index);
  }
  double Cached(std::uint32_t block, std::uint32_t index) {
    return GetEepromDouble(Sim(), Slot(block, index));
  }
  void PresetCache(std::uint32_t block, std::uint32_t index, double value) {
    PutEepromDouble(Sim(), Slot(block, index), value);
  }
  bool Uncached(std::uint32_t block, std::uint32_t index) {
    for (std::uint8_t byte : Sim().EepromBytes(Slot(block, index), 8))
      if (byte != 0xFF) return false;
    return true;
  }
  // No request of any kind reached the board.
  bool Untouched() { return Sim().Log().empty(); }

  // The board closes the connection after answering `requests` more requests.
  void CloseAfter(int requests) {
    boardsim::Faults f;
    f.closeAfter = requests;
    Sim().SetFaults(f);
  }

  calibration::CalibrationTable& Table() { return Board().calibration; }
};

}  // namespace vantor::stresstest
