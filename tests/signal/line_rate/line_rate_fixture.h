// A board of the board table connected to a simulated board, with a clock folder of its own
// (a fresh temporary folder per test, set through ConfigureApplication) and helpers that write
// clock-register files into it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/line_rate.h"
#include "signal/line_rate/clock_files.h"
#include "support/request_events.h"

namespace vantor::signal {

using testsupport::BoardEvent;

// Lines of `n` distinct pairs: synthesiser address first + k, value 100 + k.
inline std::vector<std::string> PairLines(int n, int first = 1) {
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k)
    lines.push_back(std::to_string(first + k) + "," + std::to_string(100 + k));
  return lines;
}

inline std::vector<boardsim::SynthWrite> PairWrites(int n, int first = 1) {
  std::vector<boardsim::SynthWrite> writes;
  for (int k = 0; k < n; ++k)
    writes.push_back({static_cast<std::uint16_t>(first + k), static_cast<std::uint16_t>(100 + k)});
  return writes;
}

class LineRateTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    folder = testsupport::TestScratchPath("_clk/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    BoardTest::TearDown();
    std::filesystem::remove_all(folder);
  }

  // Starts a board of `model`, connects it, points its clock folder here and forgets what the
  // connect sent.
  void Connect(std::uint16_t model, std::string eepromFile = "") {
    // Each case of a table starts from the board object as the library loads it.
    testsupport::ResetBoardObject(Board());
    StartBoard(model, std::move(eepromFile));
    ASSERT_TRUE(ConnectBoard());
    ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
    Forget();
  }
  // The synthesiser streams are forgotten with the requests and pauses.
  void Forget() {
    BoardTest::Forget();
    Sim().ClearSynthStreams();
  }

  // Writes `name` in the clock folder, one line per entry, each ended by `ending`.
  void WriteClockFile(const std::string& name, const std::vector<std::string>& lines,
                      const std::string& ending = "\n") {
    std::ofstream out(folder + name, std::ios::binary);
    for (const auto& l : lines) out << l << ending;
  }
  // A file of `dataLines` pairs, after `firstLine` when it is not empty.
  void WritePairFile(const std::string& name, int dataLines, const std::string& firstLine = "",
                     int first = 1) {
    std::vector<std::string> lines;
    if (!firstLine.empty()) lines.push_back(firstLine);
    for (auto& l : PairLines(dataLines, first)) lines.push_back(l);
    WriteClockFile(name, lines);
  }

  std::vector<BoardEvent> Events() { return testsupport::Events(Sim()); }
  // A settings-cache slot write of this board's model.
  BoardEvent Cached(std::uint32_t block, std::uint32_t index, double value) {
    return testsupport::CacheWrite(model::StatusSlotAddress(Board().boardModel, block, index),
                                   value);
  }
  BoardEvent CacheReadOf(std::uint32_t block, std::uint32_t index) {
    return testsupport::CacheRead(model::StatusSlotAddress(Board().boardModel, block, index));
  }
  void PutCache(std::uint32_t block, std::uint32_t index, double value) {
    testsupport::PutEepromDouble(Sim(), model::StatusSlotAddress(Board().boardModel, block, index),
                                 value);
  }
  double CacheValue(std::uint32_t block, std::uint32_t index) {
    return testsupport::GetEepromDouble(Sim(),
                                        model::StatusSlotAddress(Board().boardModel, block, index));
  }

  std::string folder;  // ends with a separator: it is a prefix of the file names
};

}  // namespace vantor::signal
