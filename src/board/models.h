// Board models: the number a board reports in RegBoardId, its channel count and channel map,
// and the groups of models that share a behaviour.
#pragma once

#include <cstdint>
#include <span>

namespace vantor::board {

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

struct ModelInfo {
  int model;
  int channelCount;
  int mapEntries;  // channelMap entries 0..mapEntries-1 are set to the identity
};

// Every known model; a model not listed keeps 4 channels and its previous map.
std::span<const ModelInfo> ModelTable();
const ModelInfo* FindModel(int model);

// PAM4 pattern generators and error detectors; all other models are NRZ.
bool IsPam4Model(int model);
// Models that keep one line rate for all channels, cached in block 0.
bool HasSingleLineRate(int model);

}  // namespace vantor::board
