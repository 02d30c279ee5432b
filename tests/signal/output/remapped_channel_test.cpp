// The per-channel signal setters on the two boards whose wiring moves a port: model 5765 with
// channel 3 on port 2 and model 5984 with channel 1 on port 0, each with its wiring flag set
// and clear. Every channel carries its own line rate, invert flag and calibration row, so that
// a register value tells which channel's were read; the cache slots of both channels are
// watched, so that a setting cached in the wrong block shows.
#include <array>
#include <functional>

#include "model/eeprom_map.h"
#include "output_fixture.h"
#include "registers/line_rate.h"
#include "registers/output.h"
#include "registers/patterns.h"
#include "registers/stress.h"
#include "stress/remap_checks.h"
#include "stress/stress_codes.h"
#include "support/board_registers.h"

namespace vantor::outputtest {
namespace {

using namespace vantor::board;  // model numbers, status indexes
using stresstest::CacheEntry;
using stresstest::CacheSlot;
using stresstest::RemapChecks;

constexpr int kWiredPorts = 4;
// Per channel: the line rate (Gb/s; below and above both evaluator thresholds and the user
// pattern's full-width rate), and the invert flag of its last pattern.
constexpr std::array<double, kWiredPorts> kRateGbps{25.78125, 10.3125, 28.0, 14.0};
constexpr std::array<int, kWiredPorts> kInvert{0, 1, 1, 0};
// Calibration row r gives (r + 1) x mV below the threshold rate and 10 (r + 1) x mV above it
// (the planted calibration gives 1 x mV and 2 x mV on every row).
constexpr double kLowRateGainStep = 1.0;
constexpr double kHighRateGainStep = 10.0;
constexpr double kPlantedHighRateGain = 2.0;

constexpr double kLevelMv = 10.0;
constexpr std::uint64_t kUserPattern = 0x12'3456'789A;
constexpr std::uint16_t kPatternBits0 = 0x789A, kPatternBits16 = 0x3456, kPatternBits32 = 0x12;
constexpr std::uint16_t kInverseBits0 = 0x8765, kInverseBits16 = 0xCBA9, kInverseBits32 = 0xED;

struct RemapCase {
  const char* name;
  int model;
  std::int32_t flag;  // channel3OnPort2 on model 5765, channel1OnPort0 on model 5984
  std::function<std::int32_t(std::uint8_t)> call;
  std::vector<RegisterAccess> accesses;
  std::vector<CacheEntry> cached;
  std::vector<CacheSlot> untouched;  // the other channel's slot keeps its bytes
};

template <typename... Parts>
std::vector<RegisterAccess> Seq(Parts... parts) {
  std::vector<RegisterAccess> out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

std::vector<RegisterAccess> PatternWrites(std::uint16_t block) {
  return {Write(block, regs::RegPrbsPattern, 4), Write(block, regs::RegPrbsOptionA, 2),
          Write(block, regs::RegPrbsPolarity, 1), Write(block, regs::RegPrbsOptionB, 3)};
}
std::vector<RegisterAccess> UserWrites(std::uint16_t block, std::uint16_t w0, std::uint16_t w1,
                                       std::uint16_t w2) {
  return {Write(block, regs::RegUserPattern0, w0), Write(block, regs::RegUserPattern1, w1),
          Write(block, regs::RegUserPattern2, w2)};
}
std::vector<RegisterAccess> UserReads(std::uint16_t block) {
  return {Read(block, regs::RegUserPattern2), Read(block, regs::RegUserPattern1),
          Read(block, regs::RegUserPattern0)};
}
std::vector<RegisterAccess> LevelWrite(std::uint16_t block, double gain) {
  return {Read(0, regs::RegHardwareVariant),
          Write(block, regs::RegOutputLevel, static_cast<std::uint16_t>(gain * kLevelMv))};
}
std::vector<RegisterAccess> AltLevelWrite(std::uint16_t block, double gain) {
  return {Write(block, regs::RegAmEnable, 1),
          Write(block, regs::RegOutputLevelAlt, static_cast<std::uint16_t>(gain * kLevelMv))};
}
std::vector<RegisterAccess> DfeOff(std::uint16_t block) {
  return {Write(block, regs::RegDfeEnable, 1), Write(block, regs::RegDfeEnable, 0)};
}

std::int32_t Pattern(std::uint8_t b, int channel) {
  return APISetPRBSPattern(b, channel, 4, 2, 0, 3);
}
std::int32_t ReadBack(std::uint8_t b, int channel) {
  std::uint64_t pattern = 0;
  return APIGetTxUserPattern(b, channel, &pattern);
}

// Laid out by hand: one case per entry.
// clang-format off
const RemapCase kRemapCases[] = {
    // Patterns: model 5765 moves channel 3 to port 2 for everything (members, cache, the
    // port's invert flag and line rate); model 5984 repeats port 1 on channel 0, each with its
    // own cache block, invert flag and line rate.
    {"Pattern5765Wired", model::kModel5765, 1, [](auto b) { return Pattern(b, 3); },
     PatternWrites(2),
     {{2, model::kStatusPatternCode, 4}}, {{3, model::kStatusPatternCode}}},
    {"Pattern5765Unwired", model::kModel5765, 0, [](auto b) { return Pattern(b, 3); },
     PatternWrites(3),
     {{3, model::kStatusPatternCode, 4}}, {{2, model::kStatusPatternCode}}},
    {"Pattern5984Wired", model::kModel5984, 1, [](auto b) { return Pattern(b, 1); },
     Seq(PatternWrites(1), PatternWrites(0)),
     {{1, model::kStatusPatternCode, 4}, {0, model::kStatusPatternCode, 4}}, {}},
    {"Pattern5984Unwired", model::kModel5984, 0, [](auto b) { return Pattern(b, 1); },
     PatternWrites(1),
     {{1, model::kStatusPatternCode, 4}}, {{0, model::kStatusPatternCode}}},
    // Port 2 is inverted, port 3 is not (model 5765 writes full width at any rate).
    {"UserPattern5765Wired", model::kModel5765, 1,
     [](auto b) { return APISetTxUserPattern(b, 3, kUserPattern); },
     UserWrites(2, kInverseBits0, kInverseBits16, kInverseBits32),
     {{2, model::kStatusUserPattern, kUserPattern}}, {{3, model::kStatusUserPattern}}},
    {"UserPattern5765Unwired", model::kModel5765, 0,
     [](auto b) { return APISetTxUserPattern(b, 3, kUserPattern); },
     UserWrites(3, kPatternBits0, kPatternBits16, kPatternBits32),
     {{3, model::kStatusUserPattern, kUserPattern}}, {{2, model::kStatusUserPattern}}},
    // Port 1 is inverted and below 20 Gb/s (its low bits three times); channel 0 is neither.
    {"UserPattern5984Wired", model::kModel5984, 1,
     [](auto b) { return APISetTxUserPattern(b, 1, kUserPattern); },
     Seq(UserWrites(1, kInverseBits0, kInverseBits0, kInverseBits0),
         UserWrites(0, kPatternBits0, kPatternBits16, kPatternBits32)),
     {{1, model::kStatusUserPattern, kUserPattern}, {0, model::kStatusUserPattern, kUserPattern}},
     {}},
    {"UserPattern5984Unwired", model::kModel5984, 0,
     [](auto b) { return APISetTxUserPattern(b, 1, kUserPattern); },
     UserWrites(1, kInverseBits0, kInverseBits0, kInverseBits0),
     {{1, model::kStatusUserPattern, kUserPattern}}, {{0, model::kStatusUserPattern}}},
    {"ReadBack5765Wired", model::kModel5765, 1, [](auto b) { return ReadBack(b, 3); }, UserReads(2),
     {},
     {}},
    {"ReadBack5765Unwired", model::kModel5765, 0, [](auto b) { return ReadBack(b, 3); },
     UserReads(3),
     {}, {}},
    {"ReadBack5984WiredReadsPort1", model::kModel5984, 1, [](auto b) { return ReadBack(b, 1); },
     UserReads(1), {}, {}},

    // Output level: cached by the logical channel; the evaluator takes the port's line rate and
    // row. On model 5765 only the register write moves to port 2 (after the AM enable, which
    // moves by itself); model 5984 repeats on channel 0 with channel 0's rate and row.
    {"Level5765Wired", model::kModel5765, 1, [](auto b) { return APIOutputLevel(b, 3, kLevelMv); },
     AltLevelWrite(2, 4 * kLowRateGainStep), {{3, model::kStatusOutputLevel, kLevelMv}},
     {{2, model::kStatusOutputLevel}}},
    {"Level5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIOutputLevel(b, 3, kLevelMv); },
     AltLevelWrite(3, 4 * kLowRateGainStep), {{3, model::kStatusOutputLevel, kLevelMv}},
     {{2, model::kStatusOutputLevel}}},
    {"Level5984Wired", model::kModel5984, 1, [](auto b) { return APIOutputLevel(b, 1, kLevelMv); },
     Seq(LevelWrite(1, 2 * kLowRateGainStep), LevelWrite(0, 1 * kHighRateGainStep)),
     {{1, model::kStatusOutputLevel, kLevelMv}, {0, model::kStatusOutputLevel, kLevelMv}}, {}},
    {"Level5984Unwired", model::kModel5984, 0,
     [](auto b) { return APIOutputLevel(b, 1, kLevelMv); },
     LevelWrite(1, 2 * kLowRateGainStep), {{1, model::kStatusOutputLevel, kLevelMv}},
     {{0, model::kStatusOutputLevel}}},

    // Error insertion and the transmitter enable: the channel itself after model 5765's rule,
    // cache included; model 5984 keeps its port 1 for both.
    {"ErrorInsertion5765Wired", model::kModel5765, 1,
     [](auto b) { return APIErrorInserationMode(b, 3, 7); }, {Write(2, regs::RegErrorInsertion, 7)},
     {{2, model::kStatusErrorInsertion, 7}}, {{3, model::kStatusErrorInsertion}}},
    {"ErrorInsertion5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIErrorInserationMode(b, 3, 7); }, {Write(3, regs::RegErrorInsertion, 7)},
     {{3, model::kStatusErrorInsertion, 7}}, {{2, model::kStatusErrorInsertion}}},
    {"ErrorInsertion5984WiredKeepsPort1", model::kModel5984, 1,
     [](auto b) { return APIErrorInserationMode(b, 1, 7); }, {Write(1, regs::RegErrorInsertion, 7)},
     {{1, model::kStatusErrorInsertion, 7}}, {{0, model::kStatusErrorInsertion}}},
    {"TxEnable5765Wired", model::kModel5765, 1, [](auto b) { return APITXEnable(b, 3, 1); },
     {Write(2, regs::RegTxEnable, 1)}, {{2, model::kStatusTxEnable, 1}},
     {{3, model::kStatusTxEnable}}},
    {"TxEnable5765Unwired", model::kModel5765, 0, [](auto b) { return APITXEnable(b, 3, 1); },
     {Write(3, regs::RegTxEnable, 1)}, {{3, model::kStatusTxEnable, 1}},
     {{2, model::kStatusTxEnable}}},
    {"TxEnable5984WiredKeepsPort1", model::kModel5984, 1,
     [](auto b) { return APITXEnable(b, 1, 1); },
     {Write(1, regs::RegTxEnable, 1)}, {{1, model::kStatusTxEnable, 1}},
     {{0, model::kStatusTxEnable}}},
    // The receiver enable: the channel itself after model 5984's rule, cache included.
    {"RxEnable5984Wired", model::kModel5984, 1, [](auto b) { return APIRXEnable(b, 1, 1); },
     {Write(0, regs::RegRxEnable, 1)}, {{0, model::kStatusRxEnable, 1}},
     {{1, model::kStatusRxEnable}}},
    {"RxEnable5984Unwired", model::kModel5984, 0, [](auto b) { return APIRXEnable(b, 1, 1); },
     {Write(1, regs::RegRxEnable, 1)}, {{1, model::kStatusRxEnable, 1}},
     {{0, model::kStatusRxEnable}}},
    {"RxEnable5765WiredKeepsPort3", model::kModel5765, 1,
     [](auto b) { return APIRXEnable(b, 3, 1); },
     {Write(3, regs::RegRxEnable, 1)}, {{3, model::kStatusRxEnable, 1}},
     {{2, model::kStatusRxEnable}}},

    // Emphasis and skew: the port moves on model 5765, the cache keeps the port before.
    {"PreEmphasis5765Wired", model::kModel5765, 1, [](auto b) { return APIPreEmphasis(b, 3, 40); },
     {Write(2, regs::RegPreEmphasis, 40)}, {{3, model::kStatusPreEmphasis, 40}},
     {{2, model::kStatusPreEmphasis}}},
    {"PreEmphasis5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIPreEmphasis(b, 3, 40); },
     {Write(3, regs::RegPreEmphasis, 40)}, {{3, model::kStatusPreEmphasis, 40}},
     {{2, model::kStatusPreEmphasis}}},
    {"PhaseSkew5765Wired", model::kModel5765, 1, [](auto b) { return APIPhaseSkew(b, 3, 12.5); },
     {Write(2, regs::RegPhaseSkew, 12)}, {{3, model::kStatusPhaseSkew, 12.5}},
     {{2, model::kStatusPhaseSkew}}},
    {"PhaseSkew5765Unwired", model::kModel5765, 0, [](auto b) { return APIPhaseSkew(b, 3, 12.5); },
     {Write(3, regs::RegPhaseSkew, 12)}, {{3, model::kStatusPhaseSkew, 12.5}},
     {{2, model::kStatusPhaseSkew}}},

    // DFE: the switch follows both rules, the value only model 5984's; the cache keeps the
    // port before either.
    {"DfeOff5984Wired", model::kModel5984, 1, [](auto b) { return apiDFEEnable(b, 1, 0); },
     DfeOff(0),
     {{1, model::kStatusDfeValue, 15}}, {{0, model::kStatusDfeValue}}},
    {"DfeOff5984Unwired", model::kModel5984, 0, [](auto b) { return apiDFEEnable(b, 1, 0); },
     DfeOff(1),
     {{1, model::kStatusDfeValue, 15}}, {{0, model::kStatusDfeValue}}},
    {"DfeOff5765Wired", model::kModel5765, 1, [](auto b) { return apiDFEEnable(b, 3, 0); },
     DfeOff(2),
     {{3, model::kStatusDfeValue, 15}}, {{2, model::kStatusDfeValue}}},
    {"DfeValue5984Wired", model::kModel5984, 1, [](auto b) { return APIDFESetValue(b, 1, 9); },
     {Write(0, regs::RegDfeValue, 9)}, {{1, model::kStatusDfeValue, 9}},
     {{0, model::kStatusDfeValue}}},
    {"DfeValue5984Unwired", model::kModel5984, 0, [](auto b) { return APIDFESetValue(b, 1, 9); },
     {Write(1, regs::RegDfeValue, 9)}, {{1, model::kStatusDfeValue, 9}},
     {{0, model::kStatusDfeValue}}},
    {"DfeValue5765WiredKeepsPort3", model::kModel5765, 1,
     [](auto b) { return APIDFESetValue(b, 3, 9); },
     {Write(3, regs::RegDfeValue, 9)}, {{3, model::kStatusDfeValue, 9}},
     {{2, model::kStatusDfeValue}}},
};
// clang-format on

void PrintTo(const RemapCase& c, std::ostream* os) { *os << c.name; }

class RemappedSignalTest : public RemapChecks<OutputTest>,
                           public ::testing::WithParamInterface<RemapCase> {
 protected:
  // Each wired channel gets its own line rate, invert flag and calibration row.
  void PlantDistinctChannels() {
    PlantLevelCalibration();
    calibration::CalibrationTable& t = Table();
    for (int r = 0; r < calibration::kTableChannels; ++r) {
      for (double& v : t.outputLevelRows[r]) v *= kLowRateGainStep * (r + 1);
      for (double& v : t.outputLevelRowsHigh[r])
        v *= kHighRateGainStep / kPlantedHighRateGain * (r + 1);
    }
    for (int p = 0; p < kWiredPorts; ++p) {
      Board().channelLineRate[p] = kRateGbps[p];
      Board().patternInvert[p] = kInvert[p];
    }
  }
};

TEST_P(RemappedSignalTest, ReadsAndWritesTheChannelItsAddressingNames) {
  const RemapCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
  Board().channel3OnPort2 = Board().channel1OnPort0 = c.flag;
  PlantDistinctChannels();
  EXPECT_EQ(RunAndCheck(c.call, c.accesses, c.cached, c.untouched), 1);
}

INSTANTIATE_TEST_SUITE_P(Wiring, RemappedSignalTest, ::testing::ValuesIn(kRemapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::outputtest
