// Planned line rates: the synthesiser's register set is planned at run time for the rate (and
// an offset in Hz) instead of being loaded from a clock-register file, streamed to the
// synthesiser, and the board's rate registers set.
#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "clockplan/si5346_api.h"
#include "model/eeprom_map.h"
#include "platform/numbers.h"
#include "registers/line_rate.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using registers::kHighRangeFromGbps;
using registers::kRateModeHighRange;
using registers::RegRateCode;
using registers::RegRateMode;

constexpr std::uint16_t kPlannedSynthBlock = 0;
// Both DSPLLs run from the 156.25 MHz reference and are asked for the same output.
constexpr double kPlannedReferenceMHz = 156.25;
// The synthesiser runs at the rate / 33 up to 17.5 Gb/s and at the rate / 82.5 above.
constexpr double kLowBandLimitGbps = 17.5;
constexpr double kLowBandRatio = 33.0;
constexpr double kHighBandRatio = 82.5;
constexpr double kHzPerGbps = 1e9;
constexpr double kHzPerMHz = 1e6;

// RegRateMode: bit 6 is the rate range (from kHighRangeFromGbps up), bits 0-2 the planned-clock
// mode 5.
constexpr std::uint16_t kRateModePlannedClock = 5;
constexpr std::uint16_t kRateCodePlanned = 1;
constexpr double kPlannedClockSource = 1.0;  // cached as the clock source, set as refClockSelect

// The synthesiser output for a rate in Gb/s pulled by an offset in Hz, rounded to whole Hz
// (halves away from zero), in MHz.
double PlannedOutputMHz(double rateGbps, std::int64_t offsetHz) {
  const double ratio = rateGbps <= kLowBandLimitGbps ? kLowBandRatio : kHighBandRatio;
  const double hz = rateGbps * kHzPerGbps / ratio + static_cast<double>(offsetHz);
  return std::round(hz) / kHzPerMHz;
}

}  // namespace
}  // namespace signal

int board::Vantor_API::LineRateConfigurationPPM(double rateGbps, std::int64_t offsetHz) {
  const int channels = std::clamp(channelCount, 0, kChannels);
  // A rate that is not a positive number has no synthesiser setting, whatever the offset.
  if (!(rateGbps > 0.0) || !std::isfinite(rateGbps)) return 0;
  double finA = kPlannedReferenceMHz;
  double foutA = PlannedOutputMHz(rateGbps, offsetHz);
  double finB = kPlannedReferenceMHz;
  double foutB = foutA;
  clockSynth.PlanClock(&finA, &foutA, &finB, &foutB, clockplan::kPlanModeLineRate, boardModel);
  // Without a plan the synthesiser keeps its old setting: nothing is written or cached, and
  // the channels keep their rate and sampling step.
  if (clockSynth.registerAddresses.empty()) return 0;

  // Streamed without a pause: the rate registers follow at once.
  StreamSynthRegisters(kPlannedSynthBlock, clockSynth.registerAddresses, clockSynth.registerValues);
  // A stream that did not reach the board whole (never connected, closed or gone part-way: a
  // failed exchange leaves the connection broken) programmed no rate; the channels keep theirs.
  if (hwLayer.Link() != transport::HwLayer::LinkState::kOpen) {
    lastStatus = 0;
    return 0;
  }
  std::fill_n(channelLineRate, channels, rateGbps);

  highRateFlag = channelLineRate[0] >= registers::kHighRangeFromGbps ? 1 : 0;
  WriteRateRegister(0, registers::RegRateMode,
                    static_cast<std::uint16_t>(highRateFlag * registers::kRateModeHighRange +
                                               kRateModePlannedClock));
  WriteRateRegister(0, registers::RegRateCode, kRateCodePlanned);

  CacheLineRate(0, channelLineRate[0], kPlannedClockSource);
  SetTimeSteps(0, channels - 1, platform::kPhaseStepsPerUnitInterval);
  std::fill_n(refClockSelect, channels, static_cast<std::int32_t>(kPlannedClockSource));
  return lastStatus;
}

bool board::Vantor_API::LineRateConfiguration_5528(double rateGbps) {
  return LineRateConfigurationPPM(rateGbps, 0) != 0;
}

}  // namespace vantor
