#include "boardsim/profiles.h"

#include "boardsim/register_map.h"

namespace vantor::boardsim {
namespace {

using namespace regs;

// RegRevisionBits of a model 5984 of revision 2 with port 3 present.
constexpr std::uint16_t kRevision2Port3 = 2 | (1u << kRevisionBitsPort3);

// A check word whose fifth differs from serial word 3: the board has a short serial number.
constexpr std::uint16_t kShortSerialCheck = 5;

// A plain board of a model: firmware 2.3, the short serial number 0x0001'0000 + model.
BoardProfile Plain(std::uint16_t model, std::vector<PresetRegister> presets = {}) {
  return BoardProfile{model, 23, {model, 0x0001, 0, 0}, kShortSerialCheck, std::move(presets)};
}

}  // namespace

const std::vector<BoardProfile>& Profiles() {
  // Columns: model, then the revision markers the board shows (block, address, value).
  // Markers left out read 0, the oldest revision of each check.
  static const std::vector<BoardProfile> profiles = {
      Plain(5217),
      Plain(5283),
      Plain(5306),
      Plain(5342),
      Plain(5378),
      Plain(5412),
      Plain(5467),
      Plain(5491),
      Plain(5528),
      Plain(5573),
      Plain(5619, {{0, RegOptionCode, kFmVariantCode}, {0, RegRevisionId0, kFmVariantOption}}),
      Plain(5654),
      Plain(5731),
      Plain(5765, {{0, RegRevisionId1, kNewerRevisionMarker},
                   {0, RegOptionCode, kVrqOption11},
                   {0, RegRevisionId3, kOldHardwareMarker}}),
      Plain(5797, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(5823),
      Plain(5846, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(5882, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(5917),
      Plain(5953),
      Plain(5984, {{0, RegRevisionBits, kRevision2Port3}}),
  };
  return profiles;
}

const BoardProfile* FindProfile(std::uint16_t model) {
  for (const auto& p : Profiles())
    if (p.model == model) return &p;
  return nullptr;
}

}  // namespace vantor::boardsim
