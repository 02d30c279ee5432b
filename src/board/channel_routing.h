// Channel routing: how each per-channel operation turns the channel a host names into the
// register block it addresses and the settings-cache block it keeps its value in. The forms,
// the port rules each operation follows and its cache block are stated once, in the table of
// channel_routing.cpp; the operations look their row up through Route().
#pragma once

#include <cstdint>
#include <span>

namespace vantor::board {

class Vantor_API;

// From channel to register block.
enum class Addressing : std::uint8_t {
  kMapped,          // the channel's channelMap entry, then the port rules on that port
  kRuleThenMapped,  // the port rules on the channel number, then its channelMap entry
  kRemappedOnly,    // the channel number after the port rules, without the map
  kIndexed,         // the channel number itself (no map, no rules)
  kModuleSet,       // the port itself; model 5984 keeps its one set of module registers at 0
};

// The port rules an operation follows; each applies only on its model with its flag set:
// model 5765 sends port 3 to port 2 while channel3OnPort2 is 1, model 5984 port 1 to port 0
// while channel1OnPort0 is 1.
enum class PortRules : std::uint8_t {
  kNone,
  k3On2,  // model 5765's rule
  k1On0,  // model 5984's rule
  kBoth,
};

// The settings-cache block of an operation.
enum class CacheBlock : std::uint8_t {
  kNone,           // the operation keeps nothing in the cache
  kMapEntry,       // the channelMap entry, before the port rules
  kRegisterBlock,  // the register block, after the port rules
  kChannel,        // the logical channel as the host named it
  kBlock0,         // always block 0, whatever the channel
};

// The per-channel operations, in the order of the table's rows. Where several methods share
// one row, the row's comment in the table names them.
enum class Operation : std::uint8_t {
  // Session: the settings cache
  kMonitor,
  // Signal path
  kSetPRBSPattern,
  kSetTxUserPattern,
  kGetTxUserPattern,
  kSetTxUserPattern12B,
  kSetTxUserPatternPAM,
  kCML_OutputDriver,
  kOutputLevel,
  kOutputLevelAlt,
  kErrorInserationMode,
  kInnerEyeLevel,
  kPreEmphasis,
  kPostEmphasis,
  kPhaseSkew,
  kRXEnable,
  kTXEnable,
  kDFEEnable,
  kDFESetValue,
  kSfpRegister,
  kSfpPortRegister,
  // Measurement
  kPRBSVerfication,
  kChangeBERPhase,
  kBathTubHorizontalOffset,
  kBathTubVerticalOffset,
  kBathTubVerticalOffset_mv,
  kGetBathTub,
  kGetFullSweepBathTub,
  kGetVBathTub,
  kGetPam4Histogram,
  kGetPam4SignalToNoiseRatio,
  kJitterFromBathtubs,
  kGetEye,
  kStoredEye,
  kFastDiamond,
  kEyeScale,
  // Calibration and stress
  kPMEnable,
  kEnableSJRJBUJ,
  kPMRJEnable,
  kAMEnable,
  kSetPMFrequency,
  kJitterAmplitude,
  kJitterAmplitudeOtherHeader,
  kAMRJAmplitude,
  kEnableBUJ,
  kSetBUJfreq,
  kBujAmplitude,
  kBujAmplitudeCode,
  kBujAmplitudeOtherHeader,
  kSaveCalibrationValues,
  kSkewCalibration,
  kCount
};

struct RoutingRow {
  Operation operation;
  Addressing form;
  PortRules rules;
  CacheBlock cache;
  bool repeatsOnChannel0;  // model 5984 with port 1 on port 0 repeats a port-1 setting on 0
};

// Every row, one per operation, in the order of Operation.
std::span<const RoutingRow> RoutingTable();
const RoutingRow& RoutingOf(Operation operation);

// Where one call of an operation goes. Every block is -1 for a channel outside 0-15 or one
// whose map entry is.
struct ChannelRoute {
  int block = -1;       // register block, after the port rules
  int port = -1;        // the same before the port rules (the map entry or the channel)
  int cacheBlock = -1;  // settings-cache block; -1 where the operation keeps nothing there
  bool repeatOnChannel0 = false;  // the call is to be repeated for logical channel 0
  bool Valid() const { return block >= 0; }
};

ChannelRoute Route(const Vantor_API& b, Operation operation, int channel);

// Whether a port rule is in force on the board: its model has it and the flag is 1.
bool PortRuleActive(const Vantor_API& b, PortRules rule);

}  // namespace vantor::board
