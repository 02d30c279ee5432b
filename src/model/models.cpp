#include "model/models.h"

#include <algorithm>
#include <array>

#include "model/eeprom_map.h"

namespace vantor::model {
namespace {

constexpr auto NRZ = Modulation::kNrz;
constexpr auto PAM4 = Modulation::kPam4;
constexpr bool kOneRate = true;  // one line rate for all channels
constexpr bool kPerChannel = false;
constexpr std::uint32_t kCacheLow = kStatusAreaBase;
constexpr std::uint32_t kCacheHigh = kStatusAreaBaseHigh;
constexpr auto kNoRule = PortRule::kNone;
constexpr auto kPort3On2 = PortRule::kPort3OnPort2;
constexpr auto kPort1On0 = PortRule::kPort1OnPort0;
constexpr auto kRows = OutputLevelLayout::kRows;
constexpr auto kSets = OutputLevelLayout::kSets;
constexpr std::uint32_t kLevelAt0300 = kOutputLevelBaseDefault;
constexpr std::uint32_t kLevelAt1000 = kOutputLevelBaseLow;
constexpr std::uint32_t kLevelAt5000 = kOutputLevelBaseHigh;

// Columns: model, channel count, map entries set, modulation, line rates, settings-cache base,
// port rule, output-level layout and its base. Four models set map entries beyond their
// channel count; loops over channels stop at the count, the further entries are the identity.
constexpr std::array<ModelInfo, 21> kModels{{
    {kModel5217, 2, 8, NRZ, kPerChannel, kCacheLow, kNoRule, kSets, kLevelAt1000},
    {kModel5283, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5306, 4, 8, NRZ, kPerChannel, kCacheLow, kNoRule, kSets, kLevelAt5000},
    {kModel5342, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5378, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5412, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5467, 8, 8, NRZ, kPerChannel, kCacheLow, kNoRule, kSets, kLevelAt5000},
    {kModel5491, 8, 8, NRZ, kPerChannel, kCacheHigh, kNoRule, kRows, kLevelAt0300},
    {kModel5528, 12, 12, NRZ, kOneRate, kCacheLow, kNoRule, kRows, kLevelAt5000},
    {kModel5573, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5619, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5654, 3, 3, NRZ, kOneRate, kCacheLow, kNoRule, kRows, kLevelAt5000},
    {kModel5731, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5765, 4, 4, NRZ, kPerChannel, kCacheLow, kPort3On2, kRows, kLevelAt0300},
    {kModel5797, 4, 8, NRZ, kPerChannel, kCacheHigh, kNoRule, kRows, kLevelAt0300},
    {kModel5823, 4, 4, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5846, 4, 4, PAM4, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5882, 4, 4, PAM4, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300},
    {kModel5917, 16, 16, NRZ, kOneRate, kCacheLow, kNoRule, kRows, kLevelAt5000},
    {kModel5953, 4, 8, NRZ, kPerChannel, kCacheLow, kNoRule, kSets, kLevelAt5000},
    {kModel5984, 4, 4, PAM4, kPerChannel, kCacheLow, kPort1On0, kRows, kLevelAt0300},
}};

// What a model the table does not list is taken for.
constexpr ModelInfo kUnknownModel{
    0, kDefaultChannelCount, 0, NRZ, kPerChannel, kCacheLow, kNoRule, kRows, kLevelAt0300};

}  // namespace

std::span<const ModelInfo> ModelTable() { return kModels; }

const ModelInfo* FindModel(int model) {
  auto it = std::find_if(kModels.begin(), kModels.end(),
                         [model](const ModelInfo& m) { return m.model == model; });
  return it == kModels.end() ? nullptr : &*it;
}

const ModelInfo& ModelFacts(int model) {
  const ModelInfo* info = FindModel(model);
  return info != nullptr ? *info : kUnknownModel;
}

bool IsPam4Model(int model) { return ModelFacts(model).modulation == Modulation::kPam4; }
bool HasSingleLineRate(int model) { return ModelFacts(model).singleLineRate; }

}  // namespace vantor::model
