// Board models: the number a board reports in RegBoardId and the one table of the facts that
// several subsystems ask of a model (channels and map, modulation, line rates, settings-cache
// base, port rule, output-level calibration layout). Rules that only one subsystem has stay
// in that subsystem, keyed by the model constants below.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

namespace vantor::model {

inline constexpr int kMaxChannels = 16;
inline constexpr int kDefaultChannelCount = 4;  // models not in the table

// Model numbers that the session code names.
enum ModelNumber : int {
  kModel5217 = 5217,
  kModel5283 = 5283,
  kModel5306 = 5306,
  kModel5342 = 5342,
  kModel5378 = 5378,
  kModel5412 = 5412,
  kModel5467 = 5467,
  kModel5491 = 5491,
  kModel5528 = 5528,
  kModel5573 = 5573,
  kModel5619 = 5619,
  kModel5654 = 5654,
  kModel5731 = 5731,
  kModel5765 = 5765,
  kModel5797 = 5797,
  kModel5823 = 5823,
  kModel5846 = 5846,
  kModel5882 = 5882,
  kModel5917 = 5917,
  kModel5953 = 5953,
  kModel5984 = 5984,
};

// PAM4 pattern generators and error detectors, or NRZ.
enum class Modulation : std::uint8_t { kNrz, kPam4 };

// The remap a model applies to a port on top of its channel map, while the flag its revision
// check set is 1.
enum class PortRule : std::uint8_t {
  kNone,
  kPort3OnPort2,  // model 5765, flag channel3OnPort2
  kPort1OnPort0,  // model 5984, flag channel1OnPort0
};

// How the output-level calibration is kept in the EEPROM: rows per channel (a lower-rate and a
// higher-rate polynomial), or eight sets per channel, one per CML driver setting and rate.
enum class OutputLevelLayout : std::uint8_t { kRows, kSets };

struct ModelInfo {
  int model;
  int channelCount;
  int mapEntries;  // channelMap entries 0..mapEntries-1 are set to the identity
  Modulation modulation;
  bool singleLineRate;           // one line rate for all channels, cached in block 0
  std::uint32_t statusAreaBase;  // EEPROM base of the settings cache
  PortRule portRule;
  OutputLevelLayout outputLevelLayout;
  std::uint32_t outputLevelBase;  // EEPROM base of the output-level calibration area
};

// Every known model; a model not listed keeps 4 channels and its previous map.
std::span<const ModelInfo> ModelTable();
const ModelInfo* FindModel(int model);
// The facts of a model; a model not in the table gets those of an unknown model (4 channels,
// no map entries, NRZ, the first settings-cache base, no port rule, rows at 0x300).
const ModelInfo& ModelFacts(int model);

// PAM4 pattern generators and error detectors; all other models are NRZ.
bool IsPam4Model(int model);
// Models that keep one line rate for all channels, cached in block 0.
bool HasSingleLineRate(int model);

// Whether a subsystem's list of model numbers (or revisions) holds `value`.
template <typename List>
constexpr bool InList(const List& list, int value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace vantor::model
