// Phase, random and amplitude stress: the PM (sinusoidal jitter) generator, PM random jitter
// and AM random amplitude, their calibrated amplitude paths, and the loaders of the SJ and
// PM RJ code tables from the board EEPROM.
//
// Each setter caches its value in the settings cache at the channel block before it touches a
// register, so that the replay can set it again; the cache write's result does not count.
// The amplitude setters take one of three paths:
//   A. calibrated: the channel's table is loaded with header 2.0; the amplitude goes through
//      the table of the frequency band, the code is cached and written limited to 0-4095;
//   B. table loaded with another header: the amplitude is a code, written at the block of the
//      channel number itself;
//   C. no table: the amplitude is a code, written at the channel block (through the fixed
//      table on the SJ hardware that asks for it).
#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/session.h"
#include "registers/stress.h"
#include "stress/board_members.h"
#include "stress/stress_codes.h"
#include "stress/stress_common.h"

namespace vantor {
using namespace stress;  // this file's own names in the board members below
namespace stress {
namespace {

using calibration::CalibrationTable;
using calibration::kJitterBands;
using calibration::kJitterRowValues;
using calibration::TruncateToCode;
using model::JitterCalArea;
namespace cal = calibration;

constexpr double kHzPerMhz = 1e6;

// PM frequency range, MHz, both ends included.
constexpr double kMaxPmFrequencyMhz = 100.0;
constexpr double kMaxPmFrequencyMhzVariant12 = 500.0;  // model 5619 with jitter variant 12

// The header that selects the calibrated path.
constexpr double kCalibratedHeader = 2.0;

// Frequency bands of the jitter code tables: a cached PM frequency f (MHz) in (above, upTo]
// takes the band; any other f takes band 0. Columns: above, upTo, band.
struct Band {
  double above;
  double upTo;
  std::uint32_t band;
};
constexpr std::array<Band, 9> kSjBands{{
    {5, 10, 1},
    {10, 15, 2},
    {15, 20, 3},
    {20, 25, 4},
    {25, 30, 5},
    {30, 35, 6},
    {35, 40, 7},
    {40, 60, 8},
    {60, 100, 9},
}};
constexpr std::array<Band, 9> kSjBandsVariant12{{
    {0.1, 0.3, 1},
    {0.3, 0.7, 2},
    {0.7, 1.3, 3},
    {1.3, 2.7, 4},
    {2.7, 7.3, 5},
    {7.3, 12.7, 6},
    {12.7, 27.3, 7},
    {27.3, 92.7, 8},
    {92.7, 107.3, 9},
}};
constexpr std::uint32_t kDefaultBand = 0;

// The SJ hardware with the fixed-table marker takes these amplitudes as given codes, and any
// other amplitude through the straight line below. Columns: amplitude, code.
struct FixedCode {
  double amplitude;
  double code;
};
constexpr std::array<FixedCode, 6> kFixedSjCodes{{
    {3000, 1955},
    {2800, 1704},
    {2600, 1633},
    {2400, 1376},
    {2200, 1228},
    {2000, 1121},
}};
constexpr double kFixedSjSlope = 0.836428571428555;
constexpr double kFixedSjOffset = -588.238095238055;

bool IsJitterVariant12(const Vantor_API& b) {
  return b.boardModel == model::kModel5619 && b.jitVariant == registers::kFmVariantCode;
}

template <std::size_t N>
std::uint32_t BandOf(const std::array<Band, N>& bands, double frequencyMhz) {
  for (const Band& band : bands)
    if (frequencyMhz > band.above && frequencyMhz <= band.upTo) return band.band;
  return kDefaultBand;
}

double FixedSjCode(double amplitude) {
  for (const FixedCode& f : kFixedSjCodes)
    if (f.amplitude == amplitude) return f.code;
  return amplitude * kFixedSjSlope + kFixedSjOffset;
}

// An uncalibrated amplitude is a code: NaN passes (it is neither above nor below the range)
// and writes 0.
bool IsCodeAmplitude(double amplitude) {
  return !(amplitude > kMaxStressAmplitude || amplitude < 0.0);
}

// A cached setting, or `fallback` when the cache could not be read (the bytes of a failed read
// are not the setting).
double CachedSetting(Vantor_API& b, int block, model::StatusIndex index, double fallback) {
  double value = fallback;
  if (b.Monitor(block, static_cast<std::uint8_t>(index), &value) == 0) return fallback;
  return value;
}

// What distinguishes the SJ amplitude from the PM RJ amplitude.
struct JitterAmplitude {
  std::uint8_t (Vantor_API::*optimized)[kChannels];
  double (CalibrationTable::*header)[cal::kTableChannels];
  std::int32_t (CalibrationTable::*code)(std::uint32_t, std::uint32_t, double) const;
  model::StatusIndex status;
  std::uint16_t amplitudeRegister;
  bool bandsOnVariant12;  // the FM-variant hardware has its own bands; else always band 0
  bool enableOnZero;      // path B also writes RegStressEnable (1 for amplitude 0)
  bool fixedTable;        // path C reads the hardware marker for the fixed table
};

constexpr JitterAmplitude kSjAmplitude{.optimized = &Vantor_API::sjOptimized,
                                       .header = &CalibrationTable::pmsjHeader,
                                       .code = &CalibrationTable::PMSJAmplitudeCode,
                                       .status = model::kStatusPmSjAmplitude,
                                       .amplitudeRegister = registers::RegPmSjAmplitude,
                                       .bandsOnVariant12 = true,
                                       .enableOnZero = true,
                                       .fixedTable = true};
constexpr JitterAmplitude kRjAmplitude{.optimized = &Vantor_API::pmrjOptimized,
                                       .header = &CalibrationTable::pmrjHeader,
                                       .code = &CalibrationTable::PMRJAmplitudeCode,
                                       .status = model::kStatusPmRjAmplitude,
                                       .amplitudeRegister = registers::RegPmRjAmplitude,
                                       .bandsOnVariant12 = false,
                                       .enableOnZero = false,
                                       .fixedTable = false};

std::uint32_t BandOfChannel(Vantor_API& b, const JitterAmplitude& kind, int block) {
  if (IsJitterVariant12(b) && !kind.bandsOnVariant12) return kDefaultBand;
  const double f = CachedSetting(b, block, model::kStatusPmFrequency, 0.0);
  return IsJitterVariant12(b) ? BandOf(kSjBandsVariant12, f) : BandOf(kSjBands, f);
}

std::uint8_t SetJitterAmplitude(Vantor_API& b, const JitterAmplitude& kind, std::uint32_t channel,
                                double amplitude) {
  if (!IsHostChannel(channel)) return 0;
  const bool loaded = (b.*kind.optimized)[channel] == 1;
  const bool calibrated = loaded && (b.calibration.*kind.header)[channel] == kCalibratedHeader;
  // A table loaded for another header sends the code to the block of the channel number, and
  // the channel map serves only the cache.
  const ChannelRoute route = Route(b,
                                   loaded && !calibrated ? Operation::kJitterAmplitudeOtherHeader
                                                         : Operation::kJitterAmplitude,
                                   static_cast<int>(channel));
  if (!route.Valid()) return 0;
  const int block = route.cacheBlock;  // the channel block: the cache and the table's channel
  const int registerBlock = route.block;

  if (calibrated) {
    const std::uint32_t band = BandOfChannel(b, kind, block);
    const std::int32_t code =
        (b.calibration.*kind.code)(static_cast<std::uint32_t>(block), band, amplitude);
    b.WriteStatusToEEProm(static_cast<std::uint32_t>(block), kind.status, code);
    return Status(WriteBoardRegister(b, registerBlock, kind.amplitudeRegister, LimitedCode(code)));
  }

  if (loaded) {
    if (!IsCodeAmplitude(amplitude)) return 0;
    b.WriteStatusToEEProm(static_cast<std::uint32_t>(block), kind.status, amplitude);
    if (kind.enableOnZero)
      WriteBoardRegister(b, registerBlock, registers::RegStressEnable, amplitude == 0.0 ? 1 : 0);
    return Status(
        WriteBoardRegister(b, registerBlock, kind.amplitudeRegister, TruncatedWord(amplitude)));
  }

  if (!IsCodeAmplitude(amplitude)) return 0;
  b.WriteStatusToEEProm(static_cast<std::uint32_t>(block), kind.status, amplitude);
  double value = amplitude;
  if (kind.fixedTable) {
    const bool marked = b.hwLayer.AccessRegister(kRead, static_cast<std::uint16_t>(registerBlock),
                                                 registers::RegJitterHwMarker, &b.valueWord);
    // A marker that could not be read is no marker: the reply bytes are an older reply's.
    if (marked && IsJitterVariant12(b) && b.valueWord == registers::kFixedSjTableMarker)
      value = FixedSjCode(amplitude);
  }
  return Status(WriteBoardRegister(b, registerBlock, kind.amplitudeRegister, TruncatedWord(value)));
}

// What distinguishes the SJ table from the PM RJ table.
struct JitterTable {
  const model::JitterCalArea& area;
  std::uint8_t (Vantor_API::*optimized)[kChannels];
  double (CalibrationTable::*header)[cal::kTableChannels];
  double (CalibrationTable::*coefficients)[cal::kTableChannels][kJitterBands][kJitterRowValues];
};

constexpr JitterTable kSjTable{model::SjCalArea, &Vantor_API::sjOptimized,
                               &CalibrationTable::pmsjHeader, &CalibrationTable::pmsjCoefficients};
constexpr JitterTable kRjTable{model::PmRjCalArea, &Vantor_API::pmrjOptimized,
                               &CalibrationTable::pmrjHeader, &CalibrationTable::pmrjCoefficients};

std::int32_t LoadJitterTable(Vantor_API& b, const JitterTable& t, std::uint32_t channel,
                             double* bandValues) {
  if (!IsHostChannel(channel)) return 0;
  // One block holds the header scalars of all sixteen channels.
  if (!b.hwLayer.ReadBlock(0, t.area.Header(0), b.blockBuffer)) return 0;
  const double stored = DoubleAt(b.blockBuffer, channel);
  double rows[model::JitterCalArea::kRows][kJitterRowValues];
  for (std::uint32_t row = 0; row < model::JitterCalArea::kRows; ++row) {
    // Nothing is taken unless every row arrived: an older reply's bytes are no calibration.
    if (!b.hwLayer.ReadBlock(0, t.area.Value(channel, row, 0), b.rowBuffer)) return 0;
    for (int column = 0; column < kJitterRowValues; ++column)
      rows[row][column] = DoubleAt(b.rowBuffer, static_cast<std::uint32_t>(column));
  }
  return TakeJitterTable(stored, rows, (b.calibration.*t.coefficients)[channel],
                         (b.calibration.*t.header)[channel], (b.*t.optimized)[channel], bandValues);
}

std::uint32_t UnloadTable(std::uint8_t (&flags)[kChannels], std::uint32_t channel) {
  if (!IsHostChannel(channel)) return 0;
  flags[channel] = 0;  // the table itself stays loaded
  return 1;
}

}  // namespace
}  // namespace stress

// ---------------------------------------------------------------------------------------------
// Switches

std::uint8_t board::Vantor_API::PMEnable(std::uint32_t channel, std::int32_t on) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kPMEnable, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  const int block = route.block;
  std::uint16_t code = 0;
  if (on == kOn) {
    // The cached SJ amplitude is applied as a code as it stands (no calibration, no limit):
    // negative gives 0, the low 16 bits are written.
    const double cached = CachedSetting(*this, route.cacheBlock, model::kStatusPmSjAmplitude, 0.0);
    code = TruncatedWord(std::max(cached, 0.0));
  }
  return Status(WriteBoardRegister(*this, block, registers::RegPmSjAmplitude, code));
}

std::uint8_t board::Vantor_API::EnableSJRJBUJ(std::uint32_t channel, std::int32_t on) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kEnableSJRJBUJ, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  return Status(
      WriteBoardRegister(*this, route.block, registers::RegStressEnable, on == kOn ? 1 : 0));
}

std::uint8_t board::Vantor_API::PMRJEnable(std::uint32_t channel, std::int32_t on) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kPMRJEnable, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  // Switching the RJ on or off resets its cached amplitude.
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusPmRjAmplitude,
                      0.0);
  return Status(
      WriteBoardRegister(*this, route.block, registers::RegPmRjEnable, on == kOn ? 1 : 0));
}

std::uint8_t board::Vantor_API::AMEnable(std::uint32_t channel, std::int32_t on) {
  if (!IsHostChannel(channel)) return 0;
  // The port rule goes on the channel number, then the channel map.
  const ChannelRoute route = Route(*this, Operation::kAMEnable, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  return Status(WriteBoardRegister(*this, route.block, registers::RegAmEnable, on == kOn ? 1 : 0));
}

// ---------------------------------------------------------------------------------------------
// Frequency and amplitudes

std::uint8_t board::Vantor_API::SetPMFrequency(std::uint32_t channel, double frequencyMhz) {
  if (!IsHostChannel(channel)) return 0;
  const double maxMhz = IsJitterVariant12(*this) ? kMaxPmFrequencyMhzVariant12 : kMaxPmFrequencyMhz;
  // Written so that a NaN frequency is outside the range.
  if (!(frequencyMhz >= 0.0 && frequencyMhz <= maxMhz)) return 0;
  const ChannelRoute route = Route(*this, Operation::kSetPMFrequency, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusPmFrequency,
                      frequencyMhz);
  const int registerBlock = route.block;
  // At most 500 MHz: 5e8 Hz fits the 32 bits of the two registers.
  const auto hz = static_cast<std::uint32_t>(TruncateToCode(frequencyMhz * kHzPerMhz));
  wordMid = HighWord(hz);
  lastStatus |= hwLayer.AccessRegister(kWrite, static_cast<std::uint16_t>(registerBlock),
                                       registers::RegPmFrequencyHigh, &wordMid)
                    ? 1
                    : 0;
  wordLow = LowWord(hz);
  return Status(hwLayer.AccessRegister(kWrite, static_cast<std::uint16_t>(registerBlock),
                                       registers::RegPmFrequencyLow, &wordLow));
}

std::uint8_t board::Vantor_API::PMSJAmplitude(std::uint32_t channel, double amplitude) {
  return SetJitterAmplitude(*this, kSjAmplitude, channel, amplitude);
}

std::uint8_t board::Vantor_API::PMRJAmplitude(std::uint32_t channel, double amplitude) {
  return SetJitterAmplitude(*this, kRjAmplitude, channel, amplitude);
}

std::uint8_t board::Vantor_API::AMRJAmplitude(std::uint32_t channel, double amplitude) {
  if (!IsHostChannel(channel)) return 0;
  if (!IsCodeAmplitude(amplitude)) return 0;
  const ChannelRoute route = Route(*this, Operation::kAMRJAmplitude, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusAmRjAmplitude,
                      amplitude);
  // The generator takes code 1 for no amplitude.
  const std::uint16_t code = amplitude == 0.0 ? 1 : TruncatedWord(amplitude);
  return Status(WriteBoardRegister(*this, route.block, registers::RegAmRjAmplitude, code));
}

// ---------------------------------------------------------------------------------------------
// Calibration tables

std::int32_t board::Vantor_API::OptimizedSJ(std::uint32_t channel, double* bandValues) {
  return LoadJitterTable(*this, kSjTable, channel, bandValues);
}

std::uint32_t board::Vantor_API::UnOptimizedSJ(std::uint32_t channel) {
  return UnloadTable(sjOptimized, channel);
}

std::int32_t board::Vantor_API::OptimizedPMRJ(std::uint32_t channel, double* bandValues) {
  return LoadJitterTable(*this, kRjTable, channel, bandValues);
}

std::uint32_t board::Vantor_API::UnOptimizedPMRJ(std::uint32_t channel) {
  return UnloadTable(pmrjOptimized, channel);
}

}  // namespace vantor
