// Line rates with divider calibration: the synthesiser is programmed from a clock-register file
// (loaded, or planned and written), then each port's rate register takes a divider, the
// calibrated one when it passes the method's validity test, else the default of the rate's
// band. After every divider write the device behind the port is probed, and the write is
// repeated a bounded number of times while the probe fails.
#include <algorithm>
#include <array>
#include <cmath>

#include "board/board.h"
#include "board/board_access.h"
#include "board/settle.h"
#include "clockplan/clock_source_552_12b.h"
#include "model/eeprom_map.h"
#include "platform/numbers.h"
#include "registers/line_rate.h"
#include "signal/board_members.h"
#include "signal/line_rate/clock_files.h"
#include "signal/planned_rates/rate_bands.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using registers::kMaxCalibratedDivider;
using registers::RegClockSourceSelect;
using registers::RegDividerCalResult;
using registers::RegRateApply;
using registers::RegRateApplyHold;
using registers::RegRateAux1;
using registers::RegRateAux2;
using registers::RegRateCode;
using signal::BandValue;
using signal::RateBand;

// The synthesiser and the ports settle for 100 ms after the clock file and after each apply.
constexpr std::uint32_t kSettlePauseMs = 100;
// A divider is rewritten at most twice while the port's device does not answer its probe.
constexpr int kMaxRewrites = 2;
// Sampling-phase steps per unit interval of the divider-calibrated boards.
constexpr double kPhaseStepsPerUi = 64.0;

// --- Default dividers by rate band
// Model 5984 (its revision6B decides the column).
constexpr std::array<RateBand, 3> kBert6BDividersRevision1{{
    {3.0, true, 0x10}, {5.0, true, 0x20}, {16.0, true, 0x40},  // none above 16 Gb/s
}};
constexpr std::array<RateBand, 4> kBert6BDividers{{
    {3.0, true, 0x10},
    {5.0, true, 0x20},
    {15.0, true, 0x40},
    {33.0, true, 100},  // none above 33 Gb/s
}};
// Model 5412 variant B rev 2.
constexpr std::array<RateBand, 4> kBert12Brv2Dividers{{
    {3.0, true, 0x10},
    {5.0, true, 0x20},
    {15.0, true, 0x42},
    {33.0, false, 100},  // none from 33 Gb/s
}};

std::span<const RateBand> Bert6BDividers(std::int32_t revision6B) {
  if (revision6B == 1) return kBert6BDividersRevision1;
  return kBert6BDividers;
}

// Validity of a calibrated divider: the 6B and 12Brv2 rates take 1 to 165; the planned 6B rate
// takes anything but 0 up to 165, so a negative value stored on model 5882 passes unchanged.
bool UsableDivider(std::int32_t d) { return d >= 1 && d <= registers::kMaxCalibratedDivider; }
bool UsablePlannedDivider(std::int32_t d) {
  return d != 0 && d <= registers::kMaxCalibratedDivider;
}

// The ports of model 5984 in programming order; ports 1 and 3 only where the board has them.
constexpr std::array<std::uint16_t, 4> kBert6BPorts{0, 1, 2, 3};
constexpr std::uint16_t kPortOnPort0 = 1;
constexpr std::uint16_t kOptionalPort3 = 3;
constexpr int kBert6BChannels = 4;

// Model 5412 variant B rev 2: two pairs of ports, each with a two-rate clock file.
constexpr int kPortsPerGroup = 2;
constexpr int kBert12Brv2Groups = 2;
constexpr std::int32_t kPlannerSource = 2;  // the divider comes from the clock-source planner
constexpr int kBert12Brv2Ports = 4;

// The rate-update handshake works on groups of four ports.
constexpr int kPortsPerUpdateGroup = 4;
constexpr int kUpdateGroups = 4;

}  // namespace
}  // namespace signal

// ---------------------------------------------------------------------------------------------
// Divider writes with probes

namespace signal {
namespace {

// Writes a divider to the port's RegRateCode and probes the port's device, rewriting while the
// probe fails and rewrites are left. True when the first write reached the board.
bool WriteDividerWithProbes(Vantor_API& b, std::uint16_t port, std::int32_t divider,
                            int* rewritesLeft) {
  const auto word = static_cast<std::uint16_t>(divider);  // its low 16 bits
  const bool written = b.WriteRateRegister(port, registers::RegRateCode, word);
  while (!b.CheckDeviceId(port) && *rewritesLeft > 0) {
    --*rewritesLeft;
    b.WriteRateRegister(port, registers::RegRateCode, word);
  }
  return written;
}

// Channels first to last after their dividers: cache (rate, clock source), the firmware's saved
// rate, time steps (64 per unit interval) and refClockSelect.
void RecordDividerRates(Vantor_API& b, int first, int last, std::int32_t source) {
  for (int c = first; c <= last; ++c) {
    b.CacheLineRate(c, b.channelLineRate[c], static_cast<double>(source));
    b.SaveLineRatetoFW(static_cast<std::uint16_t>(c), b.channelLineRate[c]);
  }
  b.SetTimeSteps(first, last, kPhaseStepsPerUi);
  std::fill(b.refClockSelect + first, b.refClockSelect + last + 1, source);
}

}  // namespace
}  // namespace signal

bool board::Vantor_API::ProgramPortDivider(std::uint16_t port,
                                           std::optional<std::int32_t> divider) {
  // A rate with no band and no usable calibration has no divider: the port is left alone.
  if (!divider) return false;
  int rewritesLeft = kMaxRewrites;
  WriteDividerWithProbes(*this, port, *divider, &rewritesLeft);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Model 5984: one rate on every port

namespace signal {
namespace {

// The caller's in-out synthesiser frequencies of the planned clock file, MHz.
struct PlannedFrequencies {
  double* finA;
  double* foutA;
  double* finB;
  double* foutB;
};

// Model 5984's rate, from the loaded clock file (planned == nullptr) or a planned one.
std::int32_t ConfigureBert6BRate(Vantor_API& b, double rateGbps, std::int32_t source,
                                 const PlannedFrequencies* planned) {
  // The source code is the block of the clock-source register.
  if (!IsHostChannel(source)) return 0;
  const auto sourceBlock = static_cast<std::uint16_t>(source);
  b.valueWord = 0;
  b.AccessBoardRegister(kWrite, sourceBlock, registers::RegClockSourceSelect, &b.valueWord);

  const int programmed = planned == nullptr
                             ? b.LoadClkFileCounted(b.clockFolder, rateGbps)
                             : b.WriteClkFile(b.clockFolder, rateGbps, planned->finA,
                                              planned->foutA, planned->finB, planned->foutB);
  if (programmed == 0) return 0;
  std::fill_n(b.channelLineRate, kBert6BChannels, rateGbps);
  SettleBoard(b, kSettlePauseMs);

  // One calibration read serves every port.
  const std::int32_t calibrated = b.ReadAvagoDividerCalibration(0, b.channelLineRate[0]);
  const bool usable =
      planned == nullptr ? UsableDivider(calibrated) : UsablePlannedDivider(calibrated);
  bool everyPortProgrammed = true;
  for (std::uint16_t port : kBert6BPorts) {
    if (port == kPortOnPort0 && b.channel1OnPort0 != 1) continue;
    if (port == kOptionalPort3 && b.port3Enabled != 1) continue;
    const auto divider =
        usable ? calibrated : BandValue(Bert6BDividers(b.revision6B), b.channelLineRate[port]);
    everyPortProgrammed = b.ProgramPortDivider(port, divider) && everyPortProgrammed;
  }
  // Channels 0-3 all run at channel 0's rate, whichever ports were programmed.
  RecordDividerRates(b, 0, kBert6BChannels - 1, source);
  return everyPortProgrammed ? b.lastStatus : 0;
}

}  // namespace
}  // namespace signal

int board::Vantor_API::LineRateConfigurationBert6B(double rateGbps, std::int32_t source) {
  return ConfigureBert6BRate(*this, rateGbps, source, nullptr);
}

int board::Vantor_API::VRQLineRateConfigurationBert6B(double rateGbps, std::int32_t source,
                                                      double* finA, double* foutA, double* finB,
                                                      double* foutB) {
  if (finA == nullptr || foutA == nullptr || finB == nullptr || foutB == nullptr) return 0;
  PlannedFrequencies planned{finA, foutA, finB, foutB};
  return ConfigureBert6BRate(*this, rateGbps, source, &planned);
}

// ---------------------------------------------------------------------------------------------
// Model 5412 variant B rev 2: a rate per port of a pair, or one planned divider on all ports

namespace signal {
namespace {

// Model 5412 variant B rev 2 with the divider of the clock-source planner.
std::int32_t ConfigureBert12Brv2FromPlanner(Vantor_API& b, double rateGbps, std::uint32_t index) {
  // A rate that is not a positive number has no divider: nothing is written.
  if (!(rateGbps > 0.0) || !std::isfinite(rateGbps)) return 0;
  const auto configuration = b.clockSource.GetConfiguration(rateGbps, index);
  if (!configuration) return 0;  // no candidate: nothing is written
  b.valueWord = 0;
  b.AccessBoardRegister(kWrite, 0, registers::RegClockSourceSelect, &b.valueWord);
  // The four ports share one budget of two rewrites.
  int rewritesLeft = kMaxRewrites;
  bool rateTaken = false;  // port 0's first divider write reached the board
  for (int port = 0; port < kBert12Brv2Ports; ++port) {
    const bool written = WriteDividerWithProbes(b, static_cast<std::uint16_t>(port),
                                                configuration->divider, &rewritesLeft);
    if (port == 0) rateTaken = written;
  }
  // A board that took no divider runs its old rate.
  if (rateTaken) {
    std::fill_n(b.channelLineRate, kBert12Brv2Ports, rateGbps);
    b.SetTimeSteps(0, kBert12Brv2Ports - 1, kPhaseStepsPerUi);
  }
  return b.lastStatus;
}

}  // namespace
}  // namespace signal

int board::Vantor_API::LineRateConfigurationBert12Brv2(std::int32_t group, double rateA,
                                                       double rateB, std::int32_t source,
                                                       std::uint32_t index) {
  if (source == kPlannerSource) return ConfigureBert12Brv2FromPlanner(*this, rateA, index);
  if (source != 0 && source != 1) return 0;
  // Two pairs exist: another group is refused before anything is sent.
  if (group < 0 || group >= kBert12Brv2Groups) return 0;

  valueWord = 0;
  AccessBoardRegister(kWrite, static_cast<std::uint16_t>(source), registers::RegClockSourceSelect,
                      &valueWord);
  if (LoadClkFileDualRateOnBlock(clockFolder, static_cast<std::uint16_t>(group), rateA, rateB) == 0)
    return 0;
  const std::array<std::uint16_t, kPortsPerGroup> ports{
      static_cast<std::uint16_t>(kPortsPerGroup * group),
      static_cast<std::uint16_t>(kPortsPerGroup * group + 1)};
  const std::array<double, kPortsPerGroup> rates{rateA, rateB};
  for (int k = 0; k < kPortsPerGroup; ++k) channelLineRate[ports[k]] = rates[k];
  SettleBoard(*this, kSettlePauseMs);

  bool everyPortProgrammed = true;
  for (std::uint16_t port : ports) {
    // Each port has its own calibration value.
    const std::int32_t calibrated = ReadAvagoDividerCalibration(port, channelLineRate[port]);
    const auto divider = UsableDivider(calibrated)
                             ? calibrated
                             : BandValue(kBert12Brv2Dividers, channelLineRate[port]);
    everyPortProgrammed = ProgramPortDivider(port, divider) && everyPortProgrammed;
  }
  RecordDividerRates(*this, ports.front(), ports.back(), source);
  return everyPortProgrammed ? lastStatus : 0;
}

// ---------------------------------------------------------------------------------------------
// Rate update of a group of four ports

void board::Vantor_API::ReapplyBlockGroupRate(double rateGbps, std::int32_t group) {
  // Groups 0-3 cover the sixteen ports; another group names no port.
  if (group < 0 || group >= kUpdateGroups) return;
  const int first = kPortsPerUpdateGroup * group;
  std::array<std::uint16_t, kPortsPerUpdateGroup> aux1{}, aux2{}, dividerWord{};
  for (int k = 0; k < kPortsPerUpdateGroup; ++k) {
    const auto port = static_cast<std::uint16_t>(first + k);
    HoldRateUpdate(port);
    AccessBoardRegister(kRead, port, registers::RegRateAux1, &aux1[k]);
    AccessBoardRegister(kRead, port, registers::RegRateAux2, &aux2[k]);
    AccessBoardRegister(kRead, port, registers::RegDividerCalResult, &dividerWord[k]);
    ReleaseRateUpdate(port);
  }
  const std::uint16_t mbps = TruncatedWord(rateGbps * platform::kMegabitsPerGigabit);
  for (int k = 0; k < kPortsPerUpdateGroup; ++k) {
    const auto port = static_cast<std::uint16_t>(first + k);
    HoldRateUpdate(port);
    AccessBoardRegister(kWrite, port, registers::RegRateAux1, &aux1[k]);
    wordLow = mbps;
    AccessBoardRegister(kWrite, port, registers::RegRateCode, &wordLow);
    AccessBoardRegister(kWrite, port, registers::RegRateAux2, &aux2[k]);
    AccessBoardRegister(kWrite, port, registers::RegDividerCalResult, &dividerWord[k]);
    ApplyRateUpdate(port);
    ReleaseRateUpdate(port);
  }
}

void board::Vantor_API::HoldRateUpdate(std::uint16_t port) {
  auxWord = 1;
  AccessBoardRegister(kWrite, port, registers::RegRateApplyHold, &auxWord);
}

void board::Vantor_API::ReleaseRateUpdate(std::uint16_t port) {
  auxWord = 0;
  AccessBoardRegister(kWrite, port, registers::RegRateApplyHold, &auxWord);
}

void board::Vantor_API::ApplyRateUpdate(std::uint16_t port) {
  auxWord = 1;
  AccessBoardRegister(kWrite, port, registers::RegRateApply, &auxWord);
  SettleBoard(*this, kSettlePauseMs);
}

}  // namespace vantor
