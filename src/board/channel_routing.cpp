#include "board/channel_routing.h"

#include <array>

#include "board/board.h"
#include "board/board_access.h"
#include "model/models.h"

namespace vantor::board {
namespace {

using enum Operation;
constexpr auto kMapped = Addressing::kMapped;
constexpr auto kRuleThenMapped = Addressing::kRuleThenMapped;
constexpr auto kRemappedOnly = Addressing::kRemappedOnly;
constexpr auto kIndexed = Addressing::kIndexed;
constexpr auto kModuleSet = Addressing::kModuleSet;
constexpr auto kNoRule = PortRules::kNone;
constexpr auto k3On2 = PortRules::k3On2;
constexpr auto k1On0 = PortRules::k1On0;
constexpr auto kBoth = PortRules::kBoth;
constexpr auto kNoCache = CacheBlock::kNone;
constexpr auto kMapEntry = CacheBlock::kMapEntry;
constexpr auto kRegisterBlock = CacheBlock::kRegisterBlock;
constexpr auto kChannel = CacheBlock::kChannel;
constexpr auto kBlock0 = CacheBlock::kBlock0;
constexpr bool kRepeats = true;  // a port-1 setting is repeated on channel 0
constexpr bool kOnce = false;

// Columns: operation, addressing form, port rules, settings-cache block, repeat on channel 0.
constexpr std::array<RoutingRow, static_cast<std::size_t>(kCount)> kRouting{{
    // Monitor; the single-line-rate models' block 0 for the rate stays Monitor's own rule.
    {kMonitor, kRemappedOnly, k3On2, kRegisterBlock, kOnce},
    {kSetPRBSPattern, kRuleThenMapped, k3On2, kRegisterBlock, kRepeats},
    {kSetTxUserPattern, kRuleThenMapped, k3On2, kRegisterBlock, kRepeats},
    {kGetTxUserPattern, kRuleThenMapped, k3On2, kNoCache, kOnce},
    {kSetTxUserPattern12B, kMapped, kNoRule, kRegisterBlock, kOnce},
    {kSetTxUserPatternPAM, kMapped, kNoRule, kNoCache, kOnce},
    {kCML_OutputDriver, kMapped, kNoRule, kChannel, kOnce},
    // OutputLevel: the evaluator, AMEnable, RegOutputLevel and the equaliser window.
    {kOutputLevel, kMapped, kNoRule, kChannel, kRepeats},
    // OutputLevel's RegOutputLevelAlt.
    {kOutputLevelAlt, kMapped, k3On2, kNoCache, kOnce},
    {kErrorInserationMode, kRemappedOnly, k3On2, kRegisterBlock, kOnce},
    {kInnerEyeLevel, kIndexed, kNoRule, kChannel, kOnce},
    {kPreEmphasis, kMapped, k3On2, kMapEntry, kOnce},
    {kPostEmphasis, kMapped, k3On2, kMapEntry, kOnce},
    {kPhaseSkew, kMapped, k3On2, kMapEntry, kOnce},
    {kRXEnable, kRemappedOnly, k1On0, kRegisterBlock, kOnce},
    {kTXEnable, kRemappedOnly, k3On2, kRegisterBlock, kOnce},
    {kDFEEnable, kMapped, kBoth, kMapEntry, kOnce},
    {kDFESetValue, kMapped, k1On0, kMapEntry, kOnce},
    // The SFP registers of a port; the rate-select read-backs and the current monitor below.
    {kSfpRegister, kModuleSet, kNoRule, kNoCache, kOnce},
    {kSfpPortRegister, kIndexed, kNoRule, kNoCache, kOnce},
    // PRBSVerfication and SyncPresent_noLOSync.
    {kPRBSVerfication, kMapped, kBoth, kNoCache, kOnce},
    {kChangeBERPhase, kRemappedOnly, kBoth, kRegisterBlock, kOnce},
    {kBathTubHorizontalOffset, kRemappedOnly, kBoth, kNoCache, kOnce},
    {kBathTubVerticalOffset, kRemappedOnly, kBoth, kNoCache, kOnce},
    {kBathTubVerticalOffset_mv, kRemappedOnly, kBoth, kRegisterBlock, kOnce},
    {kGetBathTub, kMapped, kBoth, kNoCache, kOnce},
    {kGetFullSweepBathTub, kRemappedOnly, k1On0, kNoCache, kOnce},
    {kGetVBathTub, kRemappedOnly, k1On0, kRegisterBlock, kOnce},
    {kGetPam4Histogram, kMapped, kNoRule, kNoCache, kOnce},
    {kGetPam4SignalToNoiseRatio, kIndexed, kNoRule, kNoCache, kOnce},
    // Dual-Dirac fits, jitter, deep eye and the sampling point in ps and mV, from the stored
    // curves; the vertical ones read the cached level.
    {kJitterFromBathtubs, kRemappedOnly, k1On0, kRegisterBlock, kOnce},
    {kGetEye, kMapped, k1On0, kRegisterBlock, kOnce},
    // GetEyeMeasurements, CalculateMaskMeasurements, GetPhaseShiftValue: the eye GetEye keeps.
    {kStoredEye, kMapped, k1On0, kRegisterBlock, kOnce},
    {kFastDiamond, kRemappedOnly, k1On0, kNoCache, kOnce},
    // GetEyeScale, SetAttenuator, EyeVerticalScale and the line rate of the eye centring.
    {kEyeScale, kRemappedOnly, k1On0, kNoCache, kOnce},
    {kPMEnable, kMapped, k3On2, kRegisterBlock, kOnce},
    {kEnableSJRJBUJ, kMapped, kNoRule, kNoCache, kOnce},
    {kPMRJEnable, kMapped, k3On2, kMapEntry, kOnce},
    {kAMEnable, kRuleThenMapped, k3On2, kNoCache, kOnce},
    {kSetPMFrequency, kMapped, k3On2, kMapEntry, kOnce},
    // PMSJAmplitude, PMRJAmplitude: calibrated (table with header 2.0) or without a table.
    {kJitterAmplitude, kMapped, k3On2, kMapEntry, kOnce},
    // The same with a table loaded for another header.
    {kJitterAmplitudeOtherHeader, kRemappedOnly, k3On2, kMapEntry, kOnce},
    {kAMRJAmplitude, kMapped, k3On2, kMapEntry, kOnce},
    {kEnableBUJ, kMapped, k3On2, kNoCache, kOnce},
    {kSetBUJfreq, kMapped, kNoRule, kBlock0, kOnce},
    // SetBUJamplitude: calibrated; without a table; with a table loaded for another header.
    {kBujAmplitude, kMapped, kNoRule, kMapEntry, kOnce},
    {kBujAmplitudeCode, kMapped, kNoRule, kBlock0, kOnce},
    {kBujAmplitudeOtherHeader, kIndexed, kNoRule, kBlock0, kOnce},
    // SaveCalibrationValues: the output-level calibration record of the port.
    {kSaveCalibrationValues, kMapped, kNoRule, kNoCache, kOnce},
    {kSkewCalibration, kRemappedOnly, k3On2, kNoCache, kOnce},
}};

// Each row sits at the place of its operation, so that a lookup is an index.
constexpr bool RowsInOperationOrder() {
  for (std::size_t k = 0; k < kRouting.size(); ++k)
    if (static_cast<std::size_t>(kRouting[k].operation) != k) return false;
  return true;
}
static_assert(RowsInOperationOrder(), "one row per operation, in the order of Operation");

// The rules the model of the board has in force.
bool Has3On2(const Vantor_API& b) {
  return model::ModelFacts(b.boardModel).portRule == model::PortRule::kPort3OnPort2 &&
         b.channel3OnPort2 == 1;
}
bool Has1On0(const Vantor_API& b) {
  return model::ModelFacts(b.boardModel).portRule == model::PortRule::kPort1OnPort0 &&
         b.channel1OnPort0 == 1;
}

constexpr bool Includes(PortRules rules, PortRules rule) {
  return rules == rule || rules == PortRules::kBoth;
}
constexpr int kRule3From = 3, kRule3To = 2;  // model 5765: port 3 to port 2
constexpr int kRule1From = 1, kRule1To = 0;  // model 5984: port 1 to port 0
constexpr int kModuleSetBlock = 0;           // model 5984's module registers

int Apply(const Vantor_API& b, PortRules rules, int port) {
  if (Includes(rules, PortRules::k3On2) && port == kRule3From && Has3On2(b)) return kRule3To;
  if (Includes(rules, PortRules::k1On0) && port == kRule1From && Has1On0(b)) return kRule1To;
  return port;
}

// The map entry of a channel, -1 for one outside the blocks.
int MapEntry(const Vantor_API& b, int channel) {
  const int entry = b.channelMap[channel];
  return IsHostChannel(entry) ? entry : -1;
}

}  // namespace

std::span<const RoutingRow> RoutingTable() { return kRouting; }

const RoutingRow& RoutingOf(Operation operation) {
  return kRouting[static_cast<std::size_t>(operation)];
}

bool PortRuleActive(const Vantor_API& b, PortRules rule) {
  return (Includes(rule, PortRules::k3On2) && Has3On2(b)) ||
         (Includes(rule, PortRules::k1On0) && Has1On0(b));
}

ChannelRoute Route(const Vantor_API& b, Operation operation, int channel) {
  ChannelRoute r;
  if (!IsHostChannel(channel)) return r;
  const RoutingRow& row = RoutingOf(operation);
  const int entry = MapEntry(b, channel);
  switch (row.form) {
    case Addressing::kMapped:
      r.port = entry;
      r.block = entry < 0 ? -1 : Apply(b, row.rules, entry);
      break;
    case Addressing::kRuleThenMapped:
      r.port = r.block = MapEntry(b, Apply(b, row.rules, channel));
      break;
    case Addressing::kRemappedOnly:
      r.port = channel;
      r.block = Apply(b, row.rules, channel);
      break;
    case Addressing::kIndexed: r.port = r.block = channel; break;
    case Addressing::kModuleSet:
      r.port = channel;
      r.block = b.boardModel == model::kModel5984 ? kModuleSetBlock : channel;
      break;
  }
  if (!r.Valid()) return ChannelRoute{};
  switch (row.cache) {
    case CacheBlock::kNone: r.cacheBlock = -1; break;
    case CacheBlock::kMapEntry: r.cacheBlock = entry; break;
    case CacheBlock::kRegisterBlock: r.cacheBlock = r.block; break;
    case CacheBlock::kChannel: r.cacheBlock = channel; break;
    case CacheBlock::kBlock0: r.cacheBlock = 0; break;
  }
  r.repeatOnChannel0 = row.repeatsOnChannel0 && Has1On0(b) && r.port == kRule1From && channel != 0;
  return r;
}

}  // namespace vantor::board
