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
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "model/models.h"

namespace vantor::stresstest {

using testsupport::DeviceAccesses;
using testsupport::GetEepromDouble;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;
using testsupport::accesses::Read;
using testsupport::accesses::Write;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline std::vector<std::uint32_t> BlockReads(const boardsim::SimBoard& board) {
  std::vector<std::uint32_t> out;
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Memory && !r.write) out.push_back(r.memoryAddress);
  return out;
}

class StressTest : public testsupport::BoardTest {
 protected:
  std::uint32_t Slot(std::uint32_t block, std::uint32_t index) {
    return model::StatusSlotAddress(Board().boardModel, block, index);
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
