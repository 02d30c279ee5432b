// Bathtub, vertical, full-sweep, parallel and histogram captures: reply conversions, the stored
// curves and flags, result files, failed exchanges and rejected input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "measurement/result_files.h"
#include "measurement_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

namespace fs = std::filesystem;
using boardsim::CaptureKind;
using boardsim::CaptureReply;

constexpr std::uint8_t kCapture = static_cast<std::uint8_t>(transport::BlockOp::kCapture);
constexpr std::uint8_t kSweep = static_cast<std::uint8_t>(transport::BlockOp::kSweepCapture);
constexpr std::uint8_t kVertical = static_cast<std::uint8_t>(transport::BlockOp::kVerticalCapture);
constexpr std::uint8_t kSingle = transport::block::kSingleCapture;
// The lowest value these captures produce is the histogram's first x of -5, so -7 cannot be
// mistaken for a result.
constexpr double kUntouched = -7.0;

// Little-endian, with the offset given in bytes and not in points: 500 is 0x01F4 and is stored as
// F4 01.
void PutU16(CaptureReply& r, int at, std::uint32_t v) {
  r[at] = v & 0xFF;
  r[at + 1] = (v >> 8) & 0xFF;
}
// Least significant byte first: 2000 is 0x000007D0 and is stored as D0 07 00 00. Callers pass 4 *
// i to address point i.
void PutU32(CaptureReply& r, int at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) r[at + k] = (v >> (8 * k)) & 0xFF;
}

// A file that cannot be opened gives an empty list, so the line counts the tests expect also prove
// that the file exists.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CaptureTest : public MeasurementTest {
 protected:
  // Some tests call this again for each row of their case table. It therefore has to bring
  // everything back to the start: an empty folder and both arrays holding the marker.
  void SetUp() override {
    MeasurementTest::SetUp();
    folder = testsupport::TestScratchPath("_csv") + "/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::fill(std::begin(x), std::end(x), kUntouched);
    std::fill(std::begin(ber), std::end(ber), kUntouched);
  }
  void TearDown() override {
    MeasurementTest::TearDown();
    fs::remove_all(folder);
  }
  // Tests that check result files call this first. The folder ends in a slash because file names
  // are simply appended to it. A failed ASSERT leaves this helper but not the test that called it.
  void SaveFiles() {
    ASSERT_TRUE(APIConfigureApplication(kBoard, "./clk/", folder.c_str(), "", 1, 0));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no specified order, so they are sorted to make the
    // list repeatable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A plain board (no signal model) whose channels all read as locked.
  void StartLockedPlain(std::uint16_t model) {
    // The lock registers and line rates are put in place before ConnectBoard, so they are there
    // for anything the connect reads. Forget then drops the connect's own requests from the log.
    StartBoard(model);
    for (int b = 0; b < kChannels; ++b) {
      sim->board().SetRegister(b, regs::RegPatternLock, 1);
      PutEepromDouble(sim->board(), model::StatusSlotAddress(model, b, model::kStatusLineRate),
                      10.0);
    }
    ASSERT_TRUE(ConnectBoard());
    Forget();
  }
  // Covers the half-open range from..to-1 and fails when either array has changed there, so a
  // capture that writes just one of the two is noticed.
  bool Untouched(int from, int to) const {
    for (int i = from; i < to; ++i)
      if (x[i] != kUntouched || ber[i] != kUntouched) return false;
    return true;
  }

  std::string folder;
  double x[1024];
  double ber[1024];
};

// ---------------------------------------------------------------------------------------------
// Conversions

TEST_F(CaptureTest, HorizontalRepliesConvertByModelAndScale) {
  // A curve without an open middle is not usable: the converted values come back uncleaned.
  const struct Case {
    // On NRZ, 500 counts at scale 1 are divided by 25000, giving 0.02; at scale 4 the divisor is
    // 1000000, giving 0.0005. PAM4 divides by ten times the counter length: 2000 / (10 * 1000) =
    // 0.2. With length 500000000 that product is 5000000000, above the 32-bit limit, so 0.1 comes
    // out only if the multiplication is done in a wider type.
    const char* name;
    std::uint16_t model;
    std::int32_t length;
    std::uint32_t count, scale;  // scale unused on PAM4
    double expected;
  } cases[] = {
      {"NRZ, scale 1", model::kModel5283, 1000, 500, 1, 0.02},
      {"NRZ, scale 4", model::kModel5283, 1000, 500, 4, 0.0005},
      {"NRZ, scale 0 taken as 1", model::kModel5283, 1000, 500, 0, 0.02},
      {"PAM4", model::kModel5846, 1000, 2000, 0, 0.2},
      {"PAM4, 10 x length above 32 bits", model::kModel5846, 500000000, 500000000, 0, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartLockedPlain(c.model);
    ASSERT_TRUE(APISetBERCounter(kBoard, c.length));
    CaptureReply reply{};
    const bool pam4 = model::IsPam4Model(c.model);
    // The reply layouts differ: PAM4 has 64 points of one 32-bit count, NRZ has 128 points of a
    // 16-bit count followed by a 16-bit scale. Both use four bytes per point.
    for (int i = 0; i < (pam4 ? 64 : 128); ++i) {
      if (pam4) {
        PutU32(reply, 4 * i, c.count);
      } else {
        PutU16(reply, 4 * i, c.count);
        PutU16(reply, 4 * i + 2, c.scale);
      }
    }
    sim->board().ScriptCapture(kCapture, 1, kSingle, reply);
    EXPECT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1);
    const double step = Board().timeStep[1];
    // The first and last point are both checked, so a conversion loop that starts late or stops
    // early fails.
    EXPECT_DOUBLE_EQ(ber[0], c.expected);
    EXPECT_DOUBLE_EQ(ber[pam4 ? 63 : 127], c.expected);
    EXPECT_DOUBLE_EQ(x[5], 5 * step);
    EXPECT_EQ(Board().bathtubBer[1][3], c.expected) << "stored as returned";
    EXPECT_TRUE(Untouched(pam4 ? 64 : 129, 1024)) << "writes 129 (NRZ) or 64 (PAM4) entries";
    if (!pam4) {
      EXPECT_EQ(ber[128], 0.0) << "entry 128 as the row holds it after a connect";
    }
    APIDisconnect(kBoard);
  }
}

// The shape verdict the capture keeps for the fit belongs to the stored curve: once the row
// holds another curve (connecting again clears it, a full sweep or a parallel capture replaces
// it) the fit judges that one. The cleared and the unscripted curves are all zero, which is
// usable: the fit then runs (and fails on them, leaving the caller's arrays as they were),
// where the flat curve's verdict would have handed back its measured points.
TEST_F(CaptureTest, FitJudgesTheCurveNowStoredNotTheVerdictOfAnEarlierOne) {
  // Each replacement acts on channel 1, the channel whose flat curve was judged before. A verdict
  // kept past the replacement would therefore be used by the second fit.
  const struct Case {
    const char* name;
    std::function<bool()> replace;
  } cases[] = {
      {"connecting again", [this] { return ConnectBoard(); }},
      {"full sweep", [this] { return APIGetFullSweepBathTub(kBoard, 1, 1, 0, 0, x, ber) == 1; }},
      {"parallel capture",
       [this] {
         const int enabled[4] = {0, 1, 0, 0};
         return APIGetBathTubparallel(kBoard, enabled, x, ber) == 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartLockedPlain(model::kModel5846);
    CaptureReply flat{};  // no open middle: not usable
    // A count of 2000 with the counter length of 1000 set below gives 2000 / 10000 = 0.2 at every
    // point, the value expected back from the fit.
    for (int i = 0; i < 64; ++i) PutU32(flat, 4 * i, 2000);
    sim->board().ScriptCapture(kCapture, 1, kSingle, flat);
    ASSERT_TRUE(APISetBERCounter(kBoard, 1000));
    ASSERT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1);
    // Cleared between capture and fit, so that the 0.2 found afterwards must have been written by
    // the fit and not left by the capture.
    std::fill(std::begin(ber), std::end(ber), kUntouched);
    EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 0);
    EXPECT_EQ(ber[5], 0.2) << "the measured points of the unusable curve";

    // Takes the place of the scripted flat reply, which a later capture with the same operation,
    // channel and parameter would otherwise be given again.
    sim->board().ScriptCapture(kCapture, 1, kSingle, CaptureReply{});
    ASSERT_TRUE(c.replace());
    // The full sweep and the parallel capture write to these same arrays, so they are refilled
    // after the replacement. What is then checked is the fit's effect alone.
    std::fill(std::begin(x), std::end(x), kUntouched);
    std::fill(std::begin(ber), std::end(ber), kUntouched);
    EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 0);
    EXPECT_TRUE(Untouched(0, 1024)) << "the all-zero curve is judged usable and fitted";
  }
}

TEST_F(CaptureTest, SweepVerticalAndHistogramRepliesConvert) {
  StartLockedPlain(model::kModel5283);
  CaptureReply reply{};
  for (int i = 0; i < 256; ++i) PutU32(reply, 4 * i, 1000u * i);
  sim->board().ScriptCapture(kSweep, 2, 9, reply);
  // The low 32 bits of this length are 4, which is what the two counter registers show. The
  // conversion has to use the full value: 128000 / (4294967300 * 25000) is about 1.2e-9, whereas
  // dividing by 4 * 25000 would give 1.28, which is no error rate.
  const std::uint64_t n = (std::uint64_t{1} << 32) + 4;  // the board gets the low 32 bits
  EXPECT_EQ(APIGetFullSweepBathTub(kBoard, 2, n, 9, 3, x, ber), 1);
  EXPECT_EQ(sim->board().Register(0, regs::RegBerCounterLow), 4);
  EXPECT_EQ(sim->board().Register(0, regs::RegBerCounterHigh), 0);
  EXPECT_DOUBLE_EQ(ber[128], 128000.0 / (static_cast<double>(n) * 25000));
  EXPECT_DOUBLE_EQ(x[128], 128 * Board().timeStep[2]);
  EXPECT_TRUE(Untouched(129, 1024));

  // Vertical replies on this NRZ model hold 256 counts of 16 bits, without a scale. The last is
  // 255 * 50 = 12750, and 12750 / 25000 = 0.51.
  CaptureReply vertical{};
  for (int i = 0; i < 256; ++i) PutU16(vertical, 2 * i, 50u * i);
  sim->board().ScriptCapture(kVertical, 1, 33, vertical);
  EXPECT_EQ(APIGetVBathTub(kBoard, 1, 33, x, ber), 1);
  EXPECT_DOUBLE_EQ(ber[255], 255 * 50 / 25000.0);
  EXPECT_DOUBLE_EQ(x[100], 100 * 1.5) << "the default eye vertical scale, mV per code";
  EXPECT_EQ(Board().vBathtubX[1][100], 150.0);

  CaptureReply histogram{};
  // Read as a signed 32-bit number this count would become -1, so it tells the two readings apart.
  PutU32(histogram, 0, 0xFFFFFFFFu);
  PutU32(histogram, 4 * 80, 12);
  sim->board().ScriptCapture(kCapture, 3, kSingle, histogram);
  std::fill(std::begin(x), std::end(x), kUntouched);
  std::fill(std::begin(ber), std::end(ber), kUntouched);
  EXPECT_EQ(APIGetPam4Histogram(kBoard, 3, x, ber), 1);
  EXPECT_EQ(ber[0], 4294967295.0) << "counts are unsigned";
  // The x value of bin i is (i - 80) / 16: bin 0 is at -5, bin 80 at 0 and bin 159 at 79 / 16 =
  // 4.9375. There are 160 bins, so entries from 160 on stay as they were.
  EXPECT_EQ(x[0], -5.0);
  EXPECT_EQ(x[80], 0.0);
  EXPECT_EQ(ber[80], 12.0);
  EXPECT_EQ(x[159], 4.9375);
  EXPECT_TRUE(Untouched(160, 1024));
}

TEST_F(CaptureTest, Pam4VerticalConvertsPer10000AndLeavesACounterLengthOf1000) {
  StartLockedPlain(model::kModel5846);
  CaptureReply vertical{};
  // PAM4 vertical counts take 32 bits each, and 100007 would not fit in 16. Dividing by 10000
  // gives 10.0007, so the test also shows that results above 1 are passed through without being
  // limited.
  for (int i = 0; i < 256; ++i) PutU32(vertical, 4 * i, 100000u + i);
  sim->board().ScriptCapture(kVertical, 2, 0, vertical);
  EXPECT_EQ(APIGetVBathTub(kBoard, 2, 0, x, ber), 1);
  EXPECT_DOUBLE_EQ(ber[7], 100007 / 10000.0);
  EXPECT_EQ(Board().berCounterLength, 1000);
  EXPECT_EQ(sim->board().Register(4, regs::RegBerCounterLow), 1000);
  const double step =
      Board().calibration.MillivoltsPerStep(model::kModel5846, 2, 0, Board().channelLineRate[2]);
  EXPECT_DOUBLE_EQ(x[10], 10 * step);
}

TEST_F(CaptureTest, SignalToNoiseRatioIsTenthsOfTheRegister) {
  StartLockedPlain(model::kModel5846);
  sim->board().SetRegister(3, regs::RegPam4Snr, 235);
  double snr = 0;
  EXPECT_EQ(APIGetPam4SignalToNoiseRatio(kBoard, 3, &snr), 1);
  EXPECT_DOUBLE_EQ(snr, 23.5);
  // Drops the request of the successful read, so the count below belongs to the rejected channel
  // 16 alone.
  Forget();
  EXPECT_EQ(APIGetPam4SignalToNoiseRatio(kBoard, 16, &snr), 0);
  EXPECT_EQ(Requests(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Against the signal model

TEST_F(CaptureTest, NrzBathtubIsCleanedStoredAndFiledAsTheModelPredicts) {
  StartModelled(model::kModel5283);
  SaveFiles();
  // Set by hand, because no fit has run; without it the expected 0 after the capture would prove
  // nothing.
  Board().fitValid[1] = 1;
  ASSERT_TRUE(APISetBERCounter(kBoard, 1000));
  EXPECT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1);
  const double step = Board().timeStep[1];
  // The rates move up one place from entry 64 on, but the x values do not: entry 64 holds the rate
  // of point 65 and stands at 64 * step. Entry 126 holds point 127, the last one measured.
  for (int i = 0; i < 127; ++i) {
    // Cleaning drops the middle point and closes up the right half on the regular grid.
    const int point = i < 64 ? i : i + 1;
    const double predicted = Model().HorizontalBer(1, point * step);
    EXPECT_NEAR(ber[i], predicted, 0.01 * predicted + 1e-9) << "entry " << i;
    EXPECT_DOUBLE_EQ(x[i], i * step);
  }
  EXPECT_EQ(ber[128], 0.0);
  EXPECT_EQ(Board().fitValid[1], 0) << "a new curve makes the fit out of date";

  const auto files = Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      files[0], std::regex(R"(BathTub_1_Date-\d{4}-\d\d-\d\d-Time-\d\d-\d\d-\d\d-\d{1,3}\.csv)")))
      << files[0];
  const auto lines = Lines(folder + files[0]);
  // The file has 128 lines, one more than the 127 cleaned entries compared above, because the
  // whole NRZ row length is written.
  ASSERT_EQ(lines.size(), 128u);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.6f,%.6f", x[5], ber[5]);
  EXPECT_EQ(lines[5], expected);
  EXPECT_EQ(lines[0].substr(0, 9), "0.000000,");
}

TEST_F(CaptureTest, Pam4BathtubReturns64PointsFromTheCounterLength) {
  StartModelled(model::kModel5846);
  ASSERT_TRUE(APISetBERCounter(kBoard, 10000000));
  EXPECT_EQ(APIGetBathTub(kBoard, 2, x, ber), 1);
  for (int i = 0; i < 32; ++i) {
    // The 64 points are 1.5625 apart, which spans 100. The fixed part of the tolerance is one
    // count: the divisor is 10 * 10000000, so a single count is worth 1e-8.
    const double predicted = Model().HorizontalBer(2, i * 1.5625);
    EXPECT_NEAR(ber[i], predicted, 0.01 * predicted + 1e-8) << "entry " << i;
  }
  EXPECT_TRUE(Untouched(64, 1024));
}

TEST_F(CaptureTest, CurveOfChannelOneOnPortZeroIsStoredWhereTheFitReadsIt) {
  StartModelled(model::kModel5984);
  Board().channel1OnPort0 = 1;
  SaveFiles();
  ASSERT_TRUE(APISetBERCounter(kBoard, 10000000));
  // Row 1 is emptied first, so a zero found there afterwards shows that the capture of channel 1
  // did not write to it.
  std::memset(Board().bathtubBer[1], 0, sizeof Board().bathtubBer[1]);
  EXPECT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1);
  EXPECT_NE(Board().bathtubBer[0][0], 0.0) << "stored under port 0";
  EXPECT_EQ(Board().bathtubBer[1][0], 0.0);
  // The fit is called with channel 1 as well and succeeds although row 1 is all zero, so it must
  // apply the same port mapping as the capture and read row 0.
  EXPECT_EQ(APICalculateBathtubDualDirac(kBoard, 1, x, ber), 1);
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_EQ(Files()[0].rfind("BathTub_0_", 0), 0u) << "named after the port captured";
}

TEST_F(CaptureTest, VerticalCaptureStoresItsCurveAndMakesTheVerticalFitOutOfDate) {
  StartModelled(model::kModel5283);
  SaveFiles();
  Board().verticalFitValid[2] = 1;
  // The capture divides the output level by the span of eye steps: 400 / (30 - 10) = 20 mV per
  // step. An attenuation of 0 must count as 1, or the result would not be 20.
  Board().calibration.eyeStepLow[2] = 10;
  Board().calibration.eyeStepHigh[2] = 30;
  Board().calibration.attenuation[2] = 0.0;  // taken as 1.0
  PutEepromDouble(sim->board(),
                  model::StatusSlotAddress(model::kModel5283, 2, model::kStatusOutputLevel), 400.0);
  EXPECT_EQ(APIGetVBathTub(kBoard, 2, 0, x, ber), 1);
  // Every fifth point is compared. The tolerance allows half a count, 0.5 / 25000, for rounding in
  // the reply, plus half a percent of the predicted rate.
  for (int i = 0; i < 256; i += 5)
    EXPECT_NEAR(ber[i], Model().VerticalBer(2, i), 0.5 / 25000 + 0.005 * Model().VerticalBer(2, i))
        << i;
  EXPECT_EQ(Board().vBathtubBer[2][40], ber[40]);
  EXPECT_EQ(Board().verticalFitValid[2], 0);
  EXPECT_DOUBLE_EQ(Board().calibration.mvPerStep[2], 400.0 / 20);
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_EQ(Files()[0].rfind("VerticalBathTub_2_", 0), 0u);
  EXPECT_EQ(Lines(folder + Files()[0]).size(), 256u);

  // No eye step span yet: the stored value stays as it was.
  Board().calibration.eyeStepHigh[2] = 10;
  // Both ends of the span are now 10, so the divisor would be 0. The earlier result of 20 must
  // survive, and the capture itself still succeeds.
  EXPECT_EQ(APIGetVBathTub(kBoard, 2, 0, x, ber), 1);
  EXPECT_DOUBLE_EQ(Board().calibration.mvPerStep[2], 20.0);
}

// One enabled channel is asked for by its own number and its curve goes to slot 0. With two
// enabled the selector is 4 and each curve goes to the slot of its channel, so channel 2 starts at
// entry 128. With none enabled, channel 0 is captured as if it had been chosen.
TEST_F(CaptureTest, ParallelCaptureChoosesItsSelectorAndFillsTheEnabledChannels) {
  StartModelled(model::kModel5846);
  ASSERT_TRUE(APISetBERCounter(kBoard, 1000000));
  Model().ForceCaptureKind(CaptureKind::kParallelBathtub);
  const struct Case {
    const char* name;
    std::int32_t enabled[4];
    std::uint8_t selector;
    std::vector<int> filledChannels;  // by 64-entry slot
  } cases[] = {
      {"one channel", {0, 1, 0, 0}, 1, {0}},
      {"two channels", {1, 0, 1, 0}, 4, {0, 2}},
      {"none", {0, 0, 0, 0}, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(std::begin(x), std::end(x), kUntouched);
    std::fill(std::begin(ber), std::end(ber), kUntouched);
    // All four flags start at 1, so that the ones a capture clears can be told from those it
    // leaves alone.
    std::fill_n(Board().fitValid, 4, 1);
    Forget();
    EXPECT_EQ(APIGetBathTubparallel(kBoard, c.enabled, x, ber), 1);
    int captured = -1;
    // The third byte of a capture request carries the selector. The starting value of -1 matches
    // no selector, so a run that sent no capture at all fails the comparison.
    for (const auto& r : sim->board().Log())
      if (r.kind == boardsim::RequestRecord::Kind::Capture) captured = r.bytes[2];
    EXPECT_EQ(captured, c.selector);
    for (int slot = 0; slot < 4; ++slot) {
      const bool filled = std::find(c.filledChannels.begin(), c.filledChannels.end(), slot) !=
                          c.filledChannels.end();
      EXPECT_EQ(!Untouched(64 * slot, 64 * slot + 64), filled) << "slot " << slot;
    }
    const int channel = c.selector == 4 ? 2 : c.selector;
    const int at = c.selector == 4 ? 128 : 0;
    EXPECT_NEAR(ber[at + 3], Model().HorizontalBer(channel, 3 * 1.5625), 1e-3);
    EXPECT_EQ(Board().fitValid[channel], 0);
    // Selector 4 makes the fit of channel 3 out of date too, although channel 3 is not enabled and
    // its slot stays unwritten. A capture of a single channel leaves that flag set.
    EXPECT_EQ(Board().fitValid[3], c.selector == 4 ? 0 : 1);
  }
  Board().channel1OnPort0 = 0;
  APIDisconnect(kBoard);
  StartModelled(model::kModel5984);
  Board().channel1OnPort0 = 1;
  Model().ForceCaptureKind(CaptureKind::kParallelBathtub);
  // Channels 2 and 3 are enabled, which on the other model would mean selector 4 and two filled
  // slots. Here the choice is ignored and slot 0 alone is filled.
  const std::int32_t enabled[4] = {0, 0, 1, 1};
  std::fill(std::begin(x), std::end(x), kUntouched);
  std::fill(std::begin(ber), std::end(ber), kUntouched);
  EXPECT_EQ(APIGetBathTubparallel(kBoard, enabled, x, ber), 1);
  EXPECT_FALSE(Untouched(0, 64));
  EXPECT_TRUE(Untouched(64, 1024)) << "channel 0 alone, whatever is enabled";
  int captured = -1;
  for (const auto& r : sim->board().Log())
    if (r.kind == boardsim::RequestRecord::Kind::Capture) captured = r.bytes[2];
  EXPECT_EQ(captured, 0) << "model 5984 with port 1 on port 0 always uses selector 0";
}

TEST_F(CaptureTest, UnlockedChannelsEndTheCaptureBeforeItIsAskedFor) {
  StartModelled(model::kModel5283);
  for (int b = 0; b < kChannels; ++b) Model().Block(b).locked = false;
  Board().fitValid[1] = 1;
  // The return values differ by export and callers may depend on it: without lock, the horizontal
  // and parallel captures report 1, the vertical capture and the full sweep report 0. None of them
  // writes to the arrays or clears the fit flag.
  EXPECT_EQ(APIGetBathTub(kBoard, 1, x, ber), 1) << "unlocked: success with nothing written";
  EXPECT_EQ(APIGetVBathTub(kBoard, 1, 0, x, ber), 0);
  EXPECT_EQ(APIGetFullSweepBathTub(kBoard, 1, 100, 0, 0, x, ber), 0);
  const std::int32_t enabled[4] = {1, 1, 1, 1};
  EXPECT_EQ(APIGetBathTubparallel(kBoard, enabled, x, ber), 1);
  EXPECT_TRUE(Untouched(0, 1024));
  EXPECT_EQ(Board().fitValid[1], 1);
  // Copied before the simulator is stopped, so the check of capture requests at the end covers the
  // unlocked calls and not the one made to the stopped board.
  const auto log = sim->board().Log();
  // A board that is gone is no unlocked board.
  sim->Stop();
  EXPECT_EQ(APIGetBathTub(kBoard, 1, x, ber), 0);
  EXPECT_TRUE(Untouched(0, 1024));
  for (const auto& r : log)
    EXPECT_TRUE(r.kind != boardsim::RequestRecord::Kind::Capture || r.bytes[2] == 4)
        << "only the parallel capture asks before its lock tests";
}

// ---------------------------------------------------------------------------------------------
// Failures and rejections

TEST_F(CaptureTest, FailedCaptureExchangeWritesNothing) {
  const struct Case {
    const char* name;
    std::uint16_t model;
    std::function<int(double*, double*)> call;
  } cases[] = {
      {"bathtub", model::kModel5283,
       [](double* x, double* b) { return APIGetBathTub(kBoard, 1, x, b); }},
      {"vertical", model::kModel5283,
       [](double* x, double* b) { return APIGetVBathTub(kBoard, 1, 0, x, b); }},
      {"full sweep", model::kModel5283,
       [](double* x, double* b) { return APIGetFullSweepBathTub(kBoard, 1, 1000, 0, 0, x, b); }},
      {"parallel", model::kModel5846,
       [](double* x, double* b) {
         const std::int32_t enabled[4] = {1, 1, 0, 0};
         return APIGetBathTubparallel(kBoard, enabled, x, b);
       }},
      {"histogram", model::kModel5846,
       [](double* x, double* b) { return APIGetPam4Histogram(kBoard, 1, x, b); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartModelled(c.model);
    ASSERT_TRUE(APISetBERCounter(kBoard, 1000));
    SaveFiles();
    // A first run finds the request that carries the capture.
    Forget();
    ASSERT_EQ(c.call(x, ber), 1);
    // Holds the position of the last request that is neither a register nor a memory access,
    // counted from 1 so that 0 can mean none was found. A capture at index 2 of the log gives 3.
    std::size_t captureAt = 0;
    const auto log = sim->board().Log();
    for (std::size_t k = 0; k < log.size(); ++k)
      if (log[k].kind != boardsim::RequestRecord::Kind::Register &&
          log[k].kind != boardsim::RequestRecord::Kind::Memory)
        captureAt = k + 1;
    ASSERT_GT(captureAt, 0u);
    // The first run succeeded and left files, array values, stored rows and flags behind. All are
    // put back here, so anything found after the second run was done by the failing capture.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::fill(std::begin(x), std::end(x), kUntouched);
    std::fill(std::begin(ber), std::end(ber), kUntouched);
    std::memset(Board().bathtubBer, 0, sizeof Board().bathtubBer);
    std::memset(Board().vBathtubBer, 0, sizeof Board().vBathtubBer);
    // The flags are set to 1 because a capture clears them on success; they must still be 1 after
    // a failure, since the stored curve has not been replaced.
    std::fill_n(Board().fitValid, kChannels, 1);
    std::fill_n(Board().verticalFitValid, kChannels, 1);
    // The board does not answer the capture.
    testsupport::ShortReceiveTimeout shortTimeout(100);
    sim->board().SetFaults(boardsim::Faults{.noReplyFrom = static_cast<int>(captureAt)});
    EXPECT_EQ(c.call(x, ber), 0);
    EXPECT_TRUE(Untouched(0, 1024));
    // Every channel is checked, not just channel 1, so a failed capture that stores under another
    // row or clears another channel's flag is noticed as well.
    for (int ch = 0; ch < kChannels; ++ch) {
      EXPECT_EQ(Board().bathtubBer[ch][0], 0.0);
      EXPECT_EQ(Board().vBathtubBer[ch][0], 0.0);
      EXPECT_EQ(Board().fitValid[ch], 1);
      EXPECT_EQ(Board().verticalFitValid[ch], 1);
    }
    EXPECT_TRUE(Files().empty());
    APIDisconnect(kBoard);
  }
}

TEST_F(CaptureTest, ChannelsOutsideTheRangeAndNullArraysAreRejectedWithNothingSent) {
  StartModelled(model::kModel5283);
  // 65538 is 0x10002, whose low 16 bits are 2. It would look like a valid channel if the number
  // were narrowed before the range check.
  for (std::int32_t channel : {-1, 16, 65538}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(APIGetBathTub(kBoard, channel, x, ber), 0);
    EXPECT_EQ(APIGetVBathTub(kBoard, channel, 0, x, ber), 0);
    EXPECT_EQ(APIGetFullSweepBathTub(kBoard, channel, 10, 0, 0, x, ber), 0);
    EXPECT_EQ(APIGetPam4Histogram(kBoard, channel, x, ber), 0);
    EXPECT_EQ(APIBathTubVerticalOffset(kBoard, channel, 3), 0);
    EXPECT_EQ(APIBathTubVerticalOffset_mv(kBoard, channel, 3), 0);
  }
  const std::int32_t enabled[4] = {1, 0, 0, 0};
  EXPECT_EQ(APIGetBathTub(kBoard, 0, nullptr, ber), 0);
  EXPECT_EQ(APIGetVBathTub(kBoard, 0, 0, x, nullptr), 0);
  EXPECT_EQ(APIGetFullSweepBathTub(kBoard, 0, 10, 0, 0, nullptr, ber), 0);
  EXPECT_EQ(APIGetPam4Histogram(kBoard, 0, x, nullptr), 0);
  EXPECT_EQ(APIGetBathTubparallel(kBoard, nullptr, x, ber), 0);
  EXPECT_EQ(APIGetBathTubparallel(kBoard, enabled, x, nullptr), 0);
  EXPECT_EQ(APIGetPam4SignalToNoiseRatio(kBoard, 0, nullptr), 0);
  // Counted over all the calls above, so one register read made before the arguments are checked
  // is enough to fail.
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(Untouched(0, 1024));
}

TEST_F(CaptureTest, SamplerSettersWriteTheRemappedBlockAndTruncateTheCode) {
  StartModelled(model::kModel5765);
  // With this flag channel 3 is served by block 2, so its two writes are expected there, while
  // channel 1 keeps its own block. The first code is 100 / 1.5 = 66.67, cut to 66 and not rounded
  // to 67.
  Board().channel3OnPort2 = 1;
  EXPECT_EQ(APIBathTubVerticalOffset_mv(kBoard, 3, 100), 1);  // 100 mV / 1.5 mV per code
  EXPECT_EQ(APIBathTubVerticalOffset(kBoard, 1, 0x7E), 1);
  EXPECT_EQ(Board().BathTubHorizontalOffset(3, 0x55), 1);
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{Wrote(2, regs::RegVerticalOffset, 66),
                                         Wrote(1, regs::RegVerticalOffset, 0x7E),
                                         Wrote(2, regs::RegSamplePhase, 0x55)}));
  Forget();
  Board().calibration.eyeVerticalScale = std::nan("");
  EXPECT_EQ(APIBathTubVerticalOffset_mv(kBoard, 0, 100), 1);
  // 100 / 1e-300 is far beyond any integer. Held at the largest 32-bit value, 0x7FFFFFFF, its low
  // 8 bits are 0xFF, the value expected in the register.
  Board().calibration.eyeVerticalScale = 1e-300;
  EXPECT_EQ(APIBathTubVerticalOffset_mv(kBoard, 0, 100), 1);
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{Wrote(0, regs::RegVerticalOffset, 0),
                                         Wrote(0, regs::RegVerticalOffset, 0xFF)}))
      << "NaN truncates to 0; a huge code saturates before its low 8 bits are taken";
}

// ---------------------------------------------------------------------------------------------
// Result files

TEST_F(CaptureTest, CapturesWithinOneMillisecondGetFilesOfTheirOwn) {
  StartModelled(model::kModel5283);
  SaveFiles();
  // Channel 2, then 3, then 2 again: the third must not reuse the first one's name either.
  const int channels[] = {2, 2, 3, 2, 3, 2};
  for (int channel : channels)
    ASSERT_EQ(APIGetFullSweepBathTub(kBoard, channel, 1000, 0, 0, x, ber), 1);
  const auto files = Files();
  // Names carry the time to the millisecond, so captures in quick succession can ask for the same
  // one. If a name were reused, the later file would replace the earlier and fewer than six would
  // be found.
  ASSERT_EQ(files.size(), std::size(channels)) << "no file truncated another";
  for (const auto& f : files) {
    EXPECT_EQ(f.rfind("BathTub_", 0), 0u) << f;
    EXPECT_EQ(Lines(folder + f).size(), 129u);
  }
}

TEST_F(CaptureTest, FileThatCannotBeOpenedOrWrittenFailsTheCapture) {
  StartModelled(model::kModel5846);
  ASSERT_TRUE(APIConfigureApplication(kBoard, "./clk/", (folder + "missing/").c_str(), "", 1, 0));
  EXPECT_EQ(APIGetPam4Histogram(kBoard, 1, x, ber), 0);
  // The export returns 0 here although the measurement itself went well, so a caller cannot take 0
  // to mean that the arrays were left alone.
  EXPECT_EQ(x[80], 0.0) << "the arrays are filled before the file";
  const double xs[2] = {1.0, 2.0}, ys[2] = {3.0, 4.0};
  // On Linux /dev/full can be opened, but writing to it reports a full device. With buffered
  // output that may not appear until the flush or close, so the writer has to check those results
  // too.
  EXPECT_FALSE(measurement::WriteCsvLines("/dev/full", xs, ys, 2)) << "a failed write or close";
  EXPECT_TRUE(measurement::WriteCsvLines(folder + "ok.csv", xs, ys, 2));
  EXPECT_EQ(Lines(folder + "ok.csv"),
            (std::vector<std::string>{"1.000000,3.000000", "2.000000,4.000000"}));
  const double tiny[1] = {4e-7};
  ASSERT_TRUE(measurement::WriteCsvLines(folder + "tiny.csv", tiny, tiny, 1));
  EXPECT_EQ(Lines(folder + "tiny.csv")[0], "0.000000,0.000000")
      << "six decimals drop BERs below 5e-7";
}

TEST(TimestampText, DateTimeAndMillisecondsWithoutLeadingZeros) {
  // In std::tm the year counts from 1900 and the month from 0, so month 2 is March, printed as 03.
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  // The date and time take 29 characters, which fit in 32 bytes with the terminator. With "-999"
  // added the text is 33 long, so the milliseconds have to be joined on outside this buffer.
  char text[32];
  const struct {
    int ms;
    const char* expected;
  } cases[] = {{42, "Date-2024-03-05-Time-14-07-09-42"},
               {5, "Date-2024-03-05-Time-14-07-09-5"},
               {999, "Date-2024-03-05-Time-14-07-09-999"}};
  for (const auto& c : cases)
    EXPECT_EQ(measurement::FormatTimestamp(&t, c.ms, text, sizeof text), c.expected);
  // A date too long for the buffer is left out, never left undefined.
  t.tm_year = 1000000000;
  // The year now has ten digits, which makes the date text 35 characters, too long for the 32
  // bytes. A null time gives the same form: a dash and the milliseconds.
  EXPECT_EQ(measurement::FormatTimestamp(&t, 42, text, sizeof text), "-42");
  EXPECT_EQ(measurement::FormatTimestamp(nullptr, 7, text, sizeof text), "-7");

  // The current time cannot be compared with a fixed text, so just its form is matched, with one
  // to three digits for the unpadded milliseconds.
  const std::string now = api::BoardAt(6)->MakeTimestampText();
  EXPECT_TRUE(
      std::regex_match(now, std::regex(R"(Date-\d{4}-\d\d-\d\d-Time-\d\d-\d\d-\d\d-\d{1,3})")))
      << now;
}

}  // namespace
}  // namespace vantor::board
