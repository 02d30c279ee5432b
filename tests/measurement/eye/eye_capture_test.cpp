// Eye captures against the simulated board's signal model: the grids and the arrays as the
// model predicts them, the PAM4 vertical scale, the eye file, the column-wise captures, and what
// a silent board or a closed eye leaves behind.
#include <filesystem>
#include <fstream>
#include <string>

#include "eye_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

constexpr double kOutputLevelMv = 400.0;

// Rows of the first and the last open point of a PAM4 grid (columns 63 down to 1).
std::pair<int, int> OpenRows(const std::vector<double>& grid) {
  int low = -1, high = -1;
  for (int r = 0; r < kEyeRowCount; ++r)
    for (int c = 1; c < kPam4EyeStride; ++c)
      if (IsOpenEyePoint(grid[r * kPam4EyeStride + c])) {
        if (low < 0) low = r;
        high = r;
      }
  return {low, high};
}

using EyeCaptureTest = EyeTest;

TEST_F(EyeCaptureTest, NrzEyeIsTheModelsGridWithColumnsRunningAgainstX) {
  StartModelled(model::kModel5283);
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

  // The fast-eye probe first, then 256 row chunks of block 0.
  const auto probe = AccessesTo(sim->board(), regs::RegFastEye);
  EXPECT_EQ(probe, (std::vector<RegisterAccess>{Wrote(0, regs::RegFastEye, 0),
                                                Read(0, regs::RegFastEye)}));
  const auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), static_cast<std::size_t>(kNrzEyeRowChunks));
  for (int r = 0; r < kNrzEyeRowChunks; ++r) EXPECT_EQ(chunks[r].bytes[3], r) << "chunk " << r;

  const double step = Board().timeStep[0];
  const auto predicted = PredictedGrid(0);
  for (int i = 0; i < kNrzEntries; ++i) {
    const int r = i / kEyeColumns, c = i % kEyeColumns;
    ASSERT_EQ(a.ber[i], predicted[i]) << "row " << r << " column " << c;
    ASSERT_EQ(Grid(0)[i], predicted[i]) << "row " << r << " column " << c;
    ASSERT_DOUBLE_EQ(a.x[i], (kEyeColumns - c) * step) << "column " << c;
    ASSERT_DOUBLE_EQ(a.y[i], r * Board().calibration.eyeVerticalScale) << "row " << r;
  }
  EXPECT_DOUBLE_EQ(a.x[0], 128 * step);
  EXPECT_DOUBLE_EQ(a.x[127], step);
  EXPECT_EQ(Board().eyeValid[0], 1);
  // Entries past the eye are the caller's.
  EXPECT_EQ(a.ber[kNrzEntries], kUntouched);
}

TEST_F(EyeCaptureTest, NrzEyeWithoutOpeningIsAllOnesAndKeepsTheLastEye) {
  StartModelled(model::kModel5283);
  EyeArrays good;
  APIGetEye(kBoard, 0, good.x.data(), good.y.data(), good.ber.data());
  const double centre = APIGetPhaseShiftValue(kBoard, 0);
  ASSERT_EQ(Board().eyeValid[0], 1);

  Model().Block(0).locked = false;  // the fast eye reads 0
  Forget();
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());
  EXPECT_TRUE(Chunks().empty());
  EXPECT_TRUE(AccessesTo(sim->board(), regs::RegSamplePhase).empty());
  const double step = Board().timeStep[0];
  for (int i = 0; i < kNrzEntries; ++i) {
    ASSERT_EQ(a.ber[i], 1.0) << i;
    ASSERT_EQ(Grid(0)[i], 1.0) << i;
    ASSERT_DOUBLE_EQ(a.x[i], (i % kEyeColumns) * step) << i;
  }
  EXPECT_EQ(Board().eyeValid[0], 1);
  EXPECT_EQ(APIGetPhaseShiftValue(kBoard, 0), centre);
}

TEST_F(EyeCaptureTest, SilentBoardEndsTheCaptureWithNothingStored) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    int answered;  // requests answered before the board closes the connection
  } cases[] = {
      {"NRZ, no fast-eye reading", model::kModel5283, 1},
      {"NRZ, chunk 10 fails", model::kModel5283, 12},
      {"PAM4, chunk 5 fails", model::kModel5846, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    PutEepromDouble(sim->board(), model::StatusSlotAddress(c.model, 0, model::kStatusOutputLevel),
                    kOutputLevelMv);
    std::fill_n(&Board().eyeGrid[0][0][0], kNrzEntries, 0.25);
    boardsim::Faults faults;
    faults.closeAfter = c.answered;
    sim->board().SetFaults(faults);
    EyeArrays a;
    APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());
    // The first failed chunk is the last request: no time-out per remaining chunk.
    EXPECT_LE(Requests(), static_cast<std::size_t>(c.answered) + 1);
    EXPECT_TRUE(a.Untouched());
    EXPECT_EQ(Board().eyeValid[0], 0);
    EXPECT_TRUE(std::all_of(Grid(0), Grid(0) + kNrzEntries, [](double b) { return b == 0.25; }));
    EXPECT_TRUE(AccessesTo(sim->board(), regs::RegSamplePhase).empty());
    Forget();
  }
}

TEST_F(EyeCaptureTest, Pam4EyeFillsRowsOf64FromTheLastColumnAndClearsColumnZero) {
  StartModelled(model::kModel5846);
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5846, 0, model::kStatusOutputLevel),
                  kOutputLevelMv);
  // An earlier eye left open ratios everywhere; column 0 must not keep them.
  std::fill_n(&Board().eyeGrid[0][0][0], kNrzEntries, 0.01);
  EyeArrays a;
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

  const auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), static_cast<std::size_t>(kPam4EyeColumnChunks));
  EXPECT_EQ(AccessesTo(sim->board(), regs::RegBerCounterLow).front(),
            Wrote(0, regs::RegBerCounterLow, kEyeBerCounterLength));
  const auto predicted = PredictedGrid(0);
  const double rowScale =
      Board().calibration.MillivoltsPerStep(model::kModel5846, 0, kOutputLevelMv, kPam4RateGbps);
  for (int r = 0; r < kEyeRowCount; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Grid(0)[r * kPam4EyeStride], 0.0);
    EXPECT_EQ(a.ber[r * kPam4EyeStride], kUntouched);  // not the eye's: left to the caller
    for (int c = 1; c < kPam4EyeStride; ++c) {
      const int i = r * kPam4EyeStride + c;
      ASSERT_EQ(a.ber[i], predicted[i]) << "column " << c;
      ASSERT_EQ(Grid(0)[i], predicted[i]) << "column " << c;
      ASSERT_DOUBLE_EQ(a.x[i], (kPam4EyeStride - 1 - c) * Board().timeStep[0]) << "column " << c;
      ASSERT_DOUBLE_EQ(a.y[i], r * rowScale) << "column " << c;  // model 5846: mV throughout
    }
  }
  EXPECT_EQ(a.ber[kPam4Entries], kUntouched);
  EXPECT_EQ(Board().eyeValid[0], 1);
}

TEST_F(EyeCaptureTest, Pam4StepScaleIsTheLevelOverTheOpenRows) {
  const struct Case {
    const char* name;
    std::uint8_t rxConnected;
    double attenuatorDb;
    double levelFactor;  // of the cached level, after the doubling and the attenuation
  } cases[] = {
      {"retimer connected", 1, 0.0, 1.0},
      {"no retimer: level doubled", 0, 0.0, 2.0},
      {"6 dB attenuator", 1, 6.0, 1.0 / std::pow(10.0, 6.0 / 20.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(model::kModel5882);
    PutEepromDouble(sim->board(),
                    model::StatusSlotAddress(model::kModel5882, 0, model::kStatusOutputLevel),
                    kOutputLevelMv);
    Board().calibration.rxConnected[0] = c.rxConnected;
    APISetAttenuator(kBoard, 0, c.attenuatorDb);
    EyeArrays a;
    APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

    const auto [low, high] = OpenRows(PredictedGrid(0));
    ASSERT_GT(high, low);
    EXPECT_EQ(Board().calibration.eyeStepLow[0], low);
    EXPECT_EQ(Board().calibration.eyeStepHigh[0], high);
    const double mvPerStep = kOutputLevelMv * c.levelFactor / (high - low);
    EXPECT_NEAR(Board().calibration.mvPerStep[0], mvPerStep, 1e-12);
    double scale = 0;
    APIGetEyeScale(kBoard, 0, &scale);
    EXPECT_EQ(scale, Board().calibration.mvPerStep[0]);
    // Model 5882 gives its open points in mV and the others in steps.
    for (int i = 0; i < kPam4Entries; ++i) {
      if (i % kPam4EyeStride == 0) continue;
      const int r = i / kPam4EyeStride;
      ASSERT_DOUBLE_EQ(a.y[i], IsOpenEyePoint(a.ber[i]) ? r * Board().calibration.mvPerStep[0] : r)
          << i;
    }
  }
}

TEST_F(EyeCaptureTest, EyeFileHoldsOneRatioPerGridEntry) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    int lines;
  } cases[] = {{"NRZ", model::kModel5283, kNrzEntries}, {"PAM4", model::kModel5846, kPam4Entries}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    const std::string prefix = testsupport::TestScratchPath(std::string("_") + c.name + "_");
    Board().eyeFolder = prefix;
    Board().saveEyeFiles = true;
    EyeArrays a;
    APIGetEye(kBoard, 0, a.x.data(), a.y.data(), a.ber.data());

    const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
    const std::string start =
        std::filesystem::path(prefix).filename().string() + "eyeChannel_0_Date-";
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind(start, 0) == 0) found.push_back(e.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].extension(), ".csv");
    std::ifstream in(found[0]);
    std::string line;
    int n = 0;
    char expected[32];
    while (std::getline(in, line)) {
      ASSERT_LT(n, c.lines);
      std::snprintf(expected, sizeof expected, "%.6f", Grid(0)[n]);
      ASSERT_EQ(line, expected) << "line " << n;
      ++n;
    }
    EXPECT_EQ(n, c.lines);
    std::filesystem::remove(found[0]);
  }
}

// ---------------------------------------------------------------------------------------------
// Column-wise captures

TEST_F(EyeCaptureTest, ParallelColumnFillsTheEnabledChannelsBlocksOnly) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    int perChannel, stride;
    double yScale;  // mV per row before the last column (PAM4 5846: its polynomial at 10 Gb/s)
  } cases[] = {
      {"NRZ", model::kModel5283, kNrzEntries, kEyeColumns, 1.5},
      {"PAM4", model::kModel5846, kPam4Entries, kPam4EyeStride, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    const double yScale =
        c.yScale != 0.0 ? c.yScale
                        : Board().calibration.MillivoltsPerStep(c.model, 0, 0.0, kPam4RateGbps);
    const std::int32_t enabled[4] = {1, 0, 1, 0};
    EyeArrays a;
    ASSERT_EQ(APIGetEyeparallel(kBoard, enabled, 5, a.x.data(), a.y.data(), a.ber.data()), 1);

    const auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].bytes[2], 0);
    EXPECT_EQ(chunks[1].bytes[2], 2);
    for (const auto& ch : chunks) EXPECT_EQ(ch.bytes[3], 5);
    EXPECT_TRUE(AccessesTo(sim->board(), regs::RegBerCounterLow).empty());  // only column 0 sets it

    for (int i = 0; i < 4 * c.perChannel; ++i) {
      const int k = i / c.perChannel, at = i % c.perChannel;
      const int r = at / c.stride, column = at % c.stride;
      if ((k == 0 || k == 2) && column == 5) {
        ASSERT_EQ(a.ber[i], ColumnBer(k, r, 5)) << "channel " << k << " row " << r;
        ASSERT_EQ(Grid(k)[at], a.ber[i]);
        ASSERT_DOUBLE_EQ(a.x[i], 5 * Board().timeStep[k]);
        ASSERT_DOUBLE_EQ(a.y[i], r * yScale);
      } else {
        ASSERT_EQ(a.ber[i], kUntouched) << "channel " << k << " entry " << at;
        ASSERT_EQ(a.x[i], kUntouched);
      }
    }
    EXPECT_EQ(Board().eyeValid[0], 1);
    EXPECT_EQ(Board().eyeValid[1], 0);
    EXPECT_EQ(Board().eyeValid[2], 1);

    // Column 0 starts the counter first.
    Forget();
    ASSERT_EQ(APIGetEyeparallel(kBoard, enabled, 0, a.x.data(), a.y.data(), a.ber.data()), 1);
    EXPECT_EQ(AccessesTo(sim->board(), regs::RegBerCounterLow).front(),
              Wrote(0, regs::RegBerCounterLow, kEyeBerCounterLength));
  }
}

TEST_F(EyeCaptureTest, ParallelPam4LastColumnScalesTheOpenPointsWithoutDoubling) {
  StartModelled(model::kModel5882);
  for (std::uint32_t ch : {0u, 1u})
    PutEepromDouble(sim->board(),
                    model::StatusSlotAddress(model::kModel5882, ch, model::kStatusOutputLevel),
                    kOutputLevelMv);
  const std::int32_t enabled[4] = {0, 1, 0, 0};
  EyeArrays a;
  for (int column = 0; column < kPam4ParallelColumns; ++column)
    ASSERT_EQ(APIGetEyeparallel(kBoard, enabled, column, a.x.data(), a.y.data(), a.ber.data()), 1)
        << column;

  // The step range of channel 1's grid, rows 0-255 and columns 63 down to 1.
  std::vector<double> grid(Grid(1), Grid(1) + kPam4Entries);
  const auto [low, high] = OpenRows(grid);
  ASSERT_GT(high, low);
  const double mvPerStep = kOutputLevelMv / (high - low);  // rxConnected 0, still not doubled
  EXPECT_NEAR(Board().calibration.mvPerStep[1], mvPerStep, 1e-12);
  for (int at = 0; at < kPam4Entries; ++at) {
    const int i = kPam4Entries + at, r = at / kPam4EyeStride;
    ASSERT_EQ(a.ber[i], ColumnBer(1, r, at % kPam4EyeStride)) << at;
    ASSERT_DOUBLE_EQ(a.y[i], IsOpenEyePoint(a.ber[i]) ? r * mvPerStep : r) << at;
  }
}

TEST_F(EyeCaptureTest, ParallelColumnOutsideItsRangeOrFailedChunkWritesNothing) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    int column;
    bool boardGone;
  } cases[] = {
      {"NRZ column -1", model::kModel5283, -1, false},
      {"NRZ column 128", model::kModel5283, 128, false},
      {"PAM4 column 64", model::kModel5846, 64, false},
      {"column 65538", model::kModel5283, 65538, false},
      {"board gone", model::kModel5283, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModelled(c.model);
    if (c.boardGone) sim->Stop();
    const std::int32_t enabled[4] = {1, 1, 1, 1};
    EyeArrays a;
    EXPECT_EQ(APIGetEyeparallel(kBoard, enabled, c.column, a.x.data(), a.y.data(), a.ber.data()),
              0);
    if (!c.boardGone) {
      EXPECT_EQ(Requests(), 0u);
    } else {
      // Nothing enabled: the counter length of column 0 alone, and it did not arrive.
      const std::int32_t none[4] = {0, 0, 0, 0};
      EXPECT_EQ(APIGetEyeparallel(kBoard, none, 0, a.x.data(), a.y.data(), a.ber.data()), 0);
    }
    EXPECT_TRUE(a.Untouched());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Board().eyeValid[k], 0);
  }
  // NULL arrays and a board index past the table.
  StartModelled(model::kModel5283);
  const std::int32_t enabled[4] = {1, 0, 0, 0};
  EyeArrays a;
  // No channel enabled: column 0 sets the counter length and nothing else.
  const std::int32_t none[4] = {0, 0, 0, 0};
  EXPECT_EQ(APIGetEyeparallel(kBoard, none, 0, a.x.data(), a.y.data(), a.ber.data()), 1);
  EXPECT_TRUE(Chunks().empty());
  EXPECT_TRUE(a.Untouched());
  Forget();
  EXPECT_EQ(APIGetEyeparallel(kBoard, nullptr, 0, a.x.data(), a.y.data(), a.ber.data()), 0);
  EXPECT_EQ(APIGetEyeparallel(kBoard, enabled, 0, a.x.data(), nullptr, a.ber.data()), 0);
  EXPECT_EQ(APIGetEyeparallel(32, enabled, 0, a.x.data(), a.y.data(), a.ber.data()), 0);
  EXPECT_EQ(Requests(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Host input and the scale setters

TEST_F(EyeCaptureTest, ChannelsOutsideTheBoardAndNullArraysSendNothing) {
  StartModelled(model::kModel5882);
  EyeArrays a;
  for (int channel : {-1, 16, 65538}) {
    SCOPED_TRACE(channel);
    APIGetEye(kBoard, channel, a.x.data(), a.y.data(), a.ber.data());
    double scale = kUntouched;
    APIGetEyeScale(kBoard, channel, &scale);
    EXPECT_EQ(scale, kUntouched);
    APISetAttenuator(kBoard, channel, 6.0);
  }
  APIGetEye(kBoard, 0, nullptr, a.y.data(), a.ber.data());
  APIGetEye(kBoard, 0, a.x.data(), a.y.data(), nullptr);
  APIGetEye(32, 0, a.x.data(), a.y.data(), a.ber.data());
  APIGetEyeScale(kBoard, 0, nullptr);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(a.Untouched());
  for (int ch = 0; ch < kChannels; ++ch) EXPECT_EQ(Board().calibration.attenuation[ch], 0.0);
}

TEST_F(EyeCaptureTest, AttenuatorAndScaleFollowThePortRuleOfModel5984) {
  StartModelled(model::kModel5984);
  const struct Case {
    double dB;
    double factor;
  } cases[] = {{6.0, 1.9952623149688795}, {0.0, 1.0}, {-20.0, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dB);
    APISetAttenuator(kBoard, 2, c.dB);
    EXPECT_NEAR(Board().calibration.attenuation[2], c.factor, 1e-12);
  }
  // A ratio that is no number is not taken.
  APISetAttenuator(kBoard, 2, std::nan(""));
  APISetAttenuator(kBoard, 2, INFINITY);
  EXPECT_NEAR(Board().calibration.attenuation[2], 0.1, 1e-12);

  Board().channel1OnPort0 = 1;
  APISetAttenuator(kBoard, 1, 6.0);
  EXPECT_NEAR(Board().calibration.attenuation[0], 1.9952623149688795, 1e-12);
  EXPECT_EQ(Board().calibration.attenuation[1], 0.0);
  Board().calibration.mvPerStep[0] = 2.5;
  double scale = 0;
  APIGetEyeScale(kBoard, 1, &scale);
  EXPECT_EQ(scale, 2.5);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(EyeCaptureTest, EyeScaleOfAnNrzBoardLeavesTheCallersValue) {
  StartModelled(model::kModel5283);
  Board().calibration.mvPerStep[0] = 2.5;
  double scale = kUntouched;
  APIGetEyeScale(kBoard, 0, &scale);
  EXPECT_EQ(scale, kUntouched);
}

}  // namespace
}  // namespace vantor::board
