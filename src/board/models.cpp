#include "board/models.h"

#include <algorithm>
#include <array>

namespace vantor::board {
namespace {

// Columns: model, channel count, map entries set. Four models set map entries beyond their
// channel count; loops over channels stop at the count, the further entries are the identity.
constexpr std::array<ModelInfo, 21> kModels{{
    {kModel5217, 2, 8},
    {kModel5283, 4, 4},
    {kModel5306, 4, 8},
    {kModel5342, 4, 4},
    {kModel5378, 4, 4},
    {kModel5412, 4, 4},
    {kModel5467, 8, 8},
    {kModel5491, 8, 8},
    {kModel5528, 12, 12},
    {kModel5573, 4, 4},
    {kModel5619, 4, 4},
    {kModel5654, 3, 3},
    {kModel5731, 4, 4},
    {kModel5765, 4, 4},
    {kModel5797, 4, 8},
    {kModel5823, 4, 4},
    {kModel5846, 4, 4},
    {kModel5882, 4, 4},
    {kModel5917, 16, 16},
    {kModel5953, 4, 8},
    {kModel5984, 4, 4},
}};

constexpr std::array kPam4Models{kModel5846, kModel5882, kModel5984};
constexpr std::array kSingleLineRateModels{kModel5917, kModel5528, kModel5654};

template <typename List>
bool Contains(const List& list, int model) {
  return std::find(list.begin(), list.end(), model) != list.end();
}

}  // namespace

std::span<const ModelInfo> ModelTable() { return kModels; }

const ModelInfo* FindModel(int model) {
  auto it = std::find_if(kModels.begin(), kModels.end(),
                         [model](const ModelInfo& m) { return m.model == model; });
  return it == kModels.end() ? nullptr : &*it;
}

bool IsPam4Model(int model) { return Contains(kPam4Models, model); }
bool HasSingleLineRate(int model) { return Contains(kSingleLineRateModels, model); }

}  // namespace vantor::board
