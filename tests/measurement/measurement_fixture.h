// A board of the board table connected through the exported interface to a simulated board
// whose error detector sees the signal of its signal model, for the measurement tests.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "board/board_fixture.h"
#include "boardsim/signal_model.h"
#include "measurement/capture_layouts.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/error_detector.h"

namespace vantor::board {

using namespace measurement;  // the capture and eye layouts
using testsupport::AccessesTo;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;
using testsupport::RegisterAccesses;
using testsupport::accesses::Read;

inline constexpr double kNrzRateGbps = 10.3125;
inline constexpr double kPam4RateGbps = 10.0;

class MeasurementTest : public testsupport::BoardTest {
 protected:
  // Board objects are process-wide: start from the measurement state a loaded library has.
  void SetUp() override {
    Vantor_API& b = Board();
    b.berCounterSet = 0;
    b.berCounterLength = 0;
    b.saveCsvFiles = false;
    b.csvFolder.clear();
    b.channel1OnPort0 = 0;
    std::memset(b.fitValid, 0, sizeof b.fitValid);
    std::memset(b.verticalFitValid, 0, sizeof b.verticalFitValid);
    std::memset(b.bathtubBer, 0, sizeof b.bathtubBer);
    std::memset(b.vBathtubBer, 0, sizeof b.vBathtubBer);
  }

  // A board of `model` with the signal model on, every channel's line rate cached, connected;
  // the log and the pauses of the connect forgotten.
  void StartModelled(std::uint16_t model, double rateGbps = 0,
                     const boardsim::SignalModelSettings& settings = {}) {
    StartBoard(model);
    if (rateGbps == 0) rateGbps = model::IsPam4Model(model) ? kPam4RateGbps : kNrzRateGbps;
    for (std::uint32_t ch = 0; ch < kChannels; ++ch)
      PutEepromDouble(sim->board(), model::StatusSlotAddress(model, ch, model::kStatusLineRate),
                      rateGbps);
    sim->EnableSignalModel(settings);
    ASSERT_TRUE(ConnectBoard());
    Forget();
  }
  boardsim::SignalModel& Model() { return sim->Model(); }
};

// A register write the board saw, as a row for comparisons (the measurement tests' word for
// the shared row factory).
inline RegisterAccess Wrote(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
  return testsupport::accesses::Write(block, address, value);
}

}  // namespace vantor::board
