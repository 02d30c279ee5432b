// The stress setters and the skew conversion on the two boards whose wiring moves a port:
// model 5765 with channel 3 on port 2 (the stress generators follow this rule) and model 5984
// with channel 1 on port 0 (which they do not follow), each with its wiring flag set and
// clear. Every channel carries its own cached PM frequency and SJ amplitude, its own
// calibration row and line rate, so that a register value tells which channel's were read;
// the cache slots of both channels are watched, so that a setting cached in the wrong block
// shows.
#include <array>
#include <functional>

#include "model/eeprom_map.h"
#include "registers/session.h"
#include "registers/stress.h"
#include "remap_checks.h"
#include "stress/stress_codes.h"
#include "support/board_registers.h"

namespace vantor::stresstest {
namespace {

using namespace vantor::board;  // model numbers, status indexes
namespace cal = calibration;

constexpr int kWiredPorts = 4;
// Per channel: the cached PM frequency (MHz; channel k falls in band k + 1), the cached SJ
// amplitude and the line rate (Gb/s).
constexpr std::array<double, kWiredPorts> kFrequencyMhz{7.0, 12.0, 17.0, 22.0};
constexpr std::array<double, kWiredPorts> kSjAmplitude{100, 200, 300, 400};
constexpr std::array<double, kWiredPorts> kRateGbps{25.78125, 10.3125, 28.0, 14.0};
// Calibrated rows: row r, band b gives code = amplitude + 1000 r + 100 b.
constexpr double kRowStep = 1000.0;
constexpr double kBandStep = 100.0;
constexpr int kLinearTerm = 3;  // of the quartic, highest power first
constexpr int kConstantTerm = 4;
constexpr int kSkewLinearTerm = 4;  // of the quintic: the skew rows give back their argument

constexpr std::uint16_t kAmplitudeWord = 10;
constexpr double kAmplitude = kAmplitudeWord;
constexpr std::uint16_t Code(int row, int band) {
  return static_cast<std::uint16_t>(kAmplitude + kRowStep * row + kBandStep * band);
}
// 12.5 MHz is 12,500,000 Hz = 0x00BE'BC20.
constexpr double kPmMhz = 12.5;
constexpr std::uint16_t kPmHzHigh = 0x00BE, kPmHzLow = 0xBC20;
// A skew of half a unit interval in ps: the unit interval of the rate read, halved.
constexpr double kHalfUi = 0.5;
double HalfUiPs(double rateGbps) { return kHalfUi * 1000.0 / rateGbps; }

// How the channels' SJ, PM RJ and BUJ tables stand.
enum class Tables { None, Calibrated, OtherHeader };
constexpr double kCalibratedHeader = 2.0;
constexpr double kOtherHeader = 5.0;

struct RemapCase {
  const char* name;
  int model;
  std::int32_t flag;  // channel3OnPort2 on model 5765, channel1OnPort0 on model 5984
  std::function<double(std::uint8_t)> call;
  double result;
  std::vector<RegisterAccess> accesses;
  std::vector<CacheEntry> cached = {};
  std::vector<CacheSlot> untouched = {};  // the other channel's slot keeps its bytes
  Tables tables = Tables::None;
};

const std::vector<RegisterAccess> kRevisionReads{Read(0, regs::RegRevisionId0),
                                                 Read(0, regs::RegRevisionId1)};

// Laid out by hand: one case per entry.
// clang-format off
const RemapCase kRemapCases[] = {
    // The PM switch applies the cached SJ amplitude of the block after the rule.
    {"PmOn5765Wired", model::kModel5765, 1, [](auto b) { return APIPMEnable(b, 3, 1); }, 1,
     {Write(2, registers::RegPmSjAmplitude, 300)}},
    {"PmOn5765Unwired", model::kModel5765, 0, [](auto b) { return APIPMEnable(b, 3, 1); }, 1,
     {Write(3, registers::RegPmSjAmplitude, 400)}},
    {"PmOn5984WiredKeepsPort1", model::kModel5984, 1, [](auto b) { return APIPMEnable(b, 1, 1); },
     1,
     {Write(1, registers::RegPmSjAmplitude, 200)}},

    // Frequency: cached at the channel block, written after the rule.
    {"PmFrequency5765Wired", model::kModel5765, 1,
     [](auto b) { return APISetPMFrequency(b, 3, kPmMhz); }, 1,
     {Write(2, registers::RegPmFrequencyHigh, kPmHzHigh),
      Write(2, registers::RegPmFrequencyLow, kPmHzLow)},
     {{3, model::kStatusPmFrequency, kPmMhz}}, {{2, model::kStatusPmFrequency}}},
    {"PmFrequency5765Unwired", model::kModel5765, 0,
     [](auto b) { return APISetPMFrequency(b, 3, kPmMhz); }, 1,
     {Write(3, registers::RegPmFrequencyHigh, kPmHzHigh),
      Write(3, registers::RegPmFrequencyLow, kPmHzLow)},
     {{3, model::kStatusPmFrequency, kPmMhz}}, {{2, model::kStatusPmFrequency}}},
    {"PmFrequency5984WiredKeepsPort1", model::kModel5984, 1,
     [](auto b) { return APISetPMFrequency(b, 1, kPmMhz); }, 1,
     {Write(1, registers::RegPmFrequencyHigh, kPmHzHigh),
      Write(1, registers::RegPmFrequencyLow, kPmHzLow)},
     {{1, model::kStatusPmFrequency, kPmMhz}}, {{0, model::kStatusPmFrequency}}},

    // Calibrated SJ: the band comes from the cached frequency as the cache reader finds it
    // (after model 5765's rule), the code from the channel block's row, cached there; the
    // register after the rule.
    {"SjCalibrated5765Wired", model::kModel5765, 1,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Write(2, registers::RegPmSjAmplitude, Code(3, 3))},
     {{3, model::kStatusPmSjAmplitude, Code(3, 3)}},
     {{2, model::kStatusPmSjAmplitude}}, Tables::Calibrated},
    {"SjCalibrated5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Write(3, registers::RegPmSjAmplitude, Code(3, 4))},
     {{3, model::kStatusPmSjAmplitude, Code(3, 4)}},
     {{2, model::kStatusPmSjAmplitude}}, Tables::Calibrated},
    {"SjCalibrated5984WiredKeepsPort1", model::kModel5984, 1,
     [](auto b) { return APIPMSJAmplitude(b, 1, kAmplitude); }, 1,
     {Write(1, registers::RegPmSjAmplitude, Code(1, 2))},
     {{1, model::kStatusPmSjAmplitude, Code(1, 2)}},
     {{0, model::kStatusPmSjAmplitude}}, Tables::Calibrated},
    {"RjCalibrated5765Wired", model::kModel5765, 1,
     [](auto b) { return APIPMRJAmplitude(b, 3, kAmplitude); }, 1,
     {Write(2, registers::RegPmRjAmplitude, Code(3, 3))},
     {{3, model::kStatusPmRjAmplitude, Code(3, 3)}},
     {{2, model::kStatusPmRjAmplitude}}, Tables::Calibrated},
    // A table of another header: the code as given, cached at the channel block, written at
    // the channel number after the rule.
    {"SjOtherHeader5765Wired", model::kModel5765, 1,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Write(2, registers::RegStressEnable, 0),
      Write(2, registers::RegPmSjAmplitude, kAmplitudeWord)},
     {{3, model::kStatusPmSjAmplitude, kAmplitude}}, {{2, model::kStatusPmSjAmplitude}},
     Tables::OtherHeader},
    {"SjOtherHeader5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Write(3, registers::RegStressEnable, 0),
      Write(3, registers::RegPmSjAmplitude, kAmplitudeWord)},
     {{3, model::kStatusPmSjAmplitude, kAmplitude}}, {{2, model::kStatusPmSjAmplitude}},
     Tables::OtherHeader},
    // No table: the marker is read where the code goes.
    {"SjUncalibrated5765Wired", model::kModel5765, 1,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Read(2, registers::RegJitterHwMarker), Write(2, registers::RegPmSjAmplitude, kAmplitudeWord)},
     {{3, model::kStatusPmSjAmplitude, kAmplitude}}, {{2, model::kStatusPmSjAmplitude}}},
    {"SjUncalibrated5765Unwired", model::kModel5765, 0,
     [](auto b) { return APIPMSJAmplitude(b, 3, kAmplitude); }, 1,
     {Read(3, registers::RegJitterHwMarker), Write(3, registers::RegPmSjAmplitude, kAmplitudeWord)},
     {{3, model::kStatusPmSjAmplitude, kAmplitude}}, {{2, model::kStatusPmSjAmplitude}}},

    // RJ switch, AM switch and AM RJ amplitude.
    {"RjOn5765Wired", model::kModel5765, 1, [](auto b) { return APIPMRJEnable(b, 3, 1); }, 1,
     {Write(2, registers::RegPmRjEnable, 1)}, {{3, model::kStatusPmRjAmplitude, 0.0}},
     {{2, model::kStatusPmRjAmplitude}}},
    {"RjOn5765Unwired", model::kModel5765, 0, [](auto b) { return APIPMRJEnable(b, 3, 1); }, 1,
     {Write(3, registers::RegPmRjEnable, 1)}, {{3, model::kStatusPmRjAmplitude, 0.0}},
     {{2, model::kStatusPmRjAmplitude}}},
    {"AmOn5765Wired", model::kModel5765, 1, [](auto b) { return APIAMEnable(b, 3, 1); }, 1,
     {Write(2, registers::RegAmEnable, 1)}},
    {"AmOn5765Unwired", model::kModel5765, 0, [](auto b) { return APIAMEnable(b, 3, 1); }, 1,
     {Write(3, registers::RegAmEnable, 1)}},
    {"AmOn5984WiredKeepsPort1", model::kModel5984, 1, [](auto b) { return APIAMEnable(b, 1, 1); },
     1,
     {Write(1, registers::RegAmEnable, 1)}},
    {"AmRj5765Wired", model::kModel5765, 1, [](auto b) { return APIAMRJAmplitude(b, 3, 50); }, 1,
     {Write(2, registers::RegAmRjAmplitude, 50)}, {{3, model::kStatusAmRjAmplitude, 50}},
     {{2, model::kStatusAmRjAmplitude}}},
    {"AmRj5765Unwired", model::kModel5765, 0, [](auto b) { return APIAMRJAmplitude(b, 3, 50); }, 1,
     {Write(3, registers::RegAmRjAmplitude, 50)}, {{3, model::kStatusAmRjAmplitude, 50}},
     {{2, model::kStatusAmRjAmplitude}}},

    // BUJ: the switch follows the rule; the calibrated amplitude stays at the channel block,
    // its row included.
    {"BujOn5765Wired", model::kModel5765, 1, [](auto b) { return APIEnableBUJ(b, 3, 1); }, 1,
     {Write(2, registers::RegBujEnable, 1)}},
    {"BujOn5765Unwired", model::kModel5765, 0, [](auto b) { return APIEnableBUJ(b, 3, 1); }, 1,
     {Write(3, registers::RegBujEnable, 1)}},
    {"BujCalibrated5765WiredKeepsPort3", model::kModel5765, 1,
     [](auto b) { return APISetBUJamplitude(b, 3, static_cast<std::int32_t>(kAmplitude), 2); }, 1,
     {Write(3, registers::RegBujAmplitude, Code(3, 2))},
     {{3, model::kStatusBujAmplitude, Code(3, 2)}},
     {{2, model::kStatusBujAmplitude}}, Tables::Calibrated},

    // Skew: the line rate of the channel after model 5765's rule; model 5984 reads its own.
    {"Skew5765Wired", model::kModel5765, 1,
     [](auto b) { return APISkewCalibration(b, 3, 1, kHalfUi); },
     HalfUiPs(kRateGbps[2]), kRevisionReads},
    {"Skew5765Unwired", model::kModel5765, 0,
     [](auto b) { return APISkewCalibration(b, 3, 1, kHalfUi); }, HalfUiPs(kRateGbps[3]),
     kRevisionReads},
    {"Skew5984WiredKeepsPort1", model::kModel5984, 1,
     [](auto b) { return APISkewCalibration(b, 1, 1, kHalfUi); }, HalfUiPs(kRateGbps[1]),
     kRevisionReads},
};
// clang-format on

void PrintTo(const RemapCase& c, std::ostream* os) { *os << c.name; }

class RemappedStressTest : public RemapChecks<StressTest>,
                           public ::testing::WithParamInterface<RemapCase> {
 protected:
  // Each wired channel gets its own cached frequency and amplitude, rows and line rate.
  void PlantDistinctChannels(Tables tables) {
    Vantor_API& b = Board();
    cal::CalibrationTable& t = Table();
    for (int row = 0; row < cal::kTableChannels; ++row)
      for (int band = 0; band < cal::kJitterBands; ++band)
        for (auto* rows : {&t.pmsjCoefficients, &t.pmrjCoefficients, &t.bujCoefficients}) {
          double* c = (*rows)[row][band];
          std::fill(c, c + cal::kJitterRowValues, 0.0);
          c[kLinearTerm] = 1.0;
          c[kConstantTerm] = kRowStep * row + kBandStep * band;
        }
    for (auto& s : t.skewPolynomials) {
      std::fill(std::begin(s), std::end(s), 0.0);
      s[kSkewLinearTerm] = 1.0;
    }
    for (int p = 0; p < kWiredPorts; ++p) {
      const auto block = static_cast<std::uint32_t>(p);
      PresetCache(block, model::kStatusPmFrequency, kFrequencyMhz[p]);
      PresetCache(block, model::kStatusPmSjAmplitude, kSjAmplitude[p]);
      b.channelLineRate[p] = kRateGbps[p];
      const bool loaded = tables != Tables::None;
      const double header = tables == Tables::Calibrated ? kCalibratedHeader : kOtherHeader;
      b.sjOptimized[p] = b.pmrjOptimized[p] = b.bujOptimized[p] = loaded ? 1 : 0;
      t.pmsjHeader[p] = t.pmrjHeader[p] = t.bujHeader[p] = loaded ? header : -1.0;
    }
  }
};

// The cache reads travel through the EEPROM byte registers; the traffic compared is the
// stress generators' own.
TEST_P(RemappedStressTest, ReadsAndWritesTheChannelItsAddressingNames) {
  const RemapCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
  Board().channel3OnPort2 = Board().channel1OnPort0 = c.flag;
  PlantDistinctChannels(c.tables);
  EXPECT_DOUBLE_EQ(RunAndCheck(c.call, c.accesses, c.cached, c.untouched), c.result);
}

INSTANTIATE_TEST_SUITE_P(Wiring, RemappedStressTest, ::testing::ValuesIn(kRemapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::stresstest
