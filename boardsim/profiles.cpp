#include "boardsim/profiles.h"

#include "board/models.h"
#include "board/registers.h"

namespace vantor::boardsim {
namespace {

using namespace vantor::board;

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
      Plain(kModel5217),
      Plain(kModel5283),
      Plain(kModel5306),
      Plain(kModel5342),
      Plain(kModel5378),
      Plain(kModel5412),
      Plain(kModel5467),
      Plain(kModel5491),
      Plain(kModel5528),
      Plain(kModel5573),
      Plain(kModel5619,
            {{0, RegOptionCode, kFmVariantCode}, {0, RegRevisionId0, kFmVariantOption}}),
      Plain(kModel5654),
      Plain(kModel5731),
      Plain(kModel5765, {{0, RegRevisionId1, kNewerRevisionMarker},
                         {0, RegOptionCode, kVrqOption11},
                         {0, RegRevisionId3, kOldHardwareMarker}}),
      Plain(kModel5797, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(kModel5823),
      Plain(kModel5846, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(kModel5882, {{0, RegRevisionId1, kNewerRevisionMarker}}),
      Plain(kModel5917),
      Plain(kModel5953),
      Plain(kModel5984, {{0, RegRevisionBits, kRevision2Port3}}),
  };
  return profiles;
}

const BoardProfile* FindProfile(std::uint16_t model) {
  for (const auto& p : Profiles())
    if (p.model == model) return &p;
  return nullptr;
}

}  // namespace vantor::boardsim
