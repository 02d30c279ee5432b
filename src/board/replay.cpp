// Replay of cached settings: after a power cycle the board has lost its registers but kept its
// EEPROM, so the settings cache is read back with Monitor and handed to the ordinary setters
// again, in a fixed order. Each setter programs its registers and writes its slot again, as
// when the host set it.
#include <array>
#include <cstdint>
#include <limits>

#include "board/board.h"
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "model/models.h"

namespace vantor::board {
namespace {

using calibration::TruncateToCode;

// Channel groups replayed per model (channels 0 to groups - 1). Columns: model, groups.
struct ReplayGroups {
  int model;
  int groups;
};
constexpr std::array<ReplayGroups, 4> kReplayGroups{{
    {model::kModel5378, 4},
    {model::kModel5412, 4},
    {model::kModel5619, 4},
    {model::kModel5846, 4},
}};
constexpr int kReplayGroupsOtherModels = 1;  // channel 0 only

// Signal conditioning: models numbered below this one, and those listed, replay their pre- and
// post-emphasis; every other model replays skew and the PM, SJ, RJ and AM stress instead.
constexpr int kFirstModelWithoutEmphasis = 5550;
constexpr std::array kEmphasisModelsAbove{model::kModel5765};

// The pattern code of the user pattern, as cached.
constexpr double kUserPatternCode = 5.0;
// Models whose user pattern is the two-word form; the others take the 40-bit one.
constexpr std::array kTwoWordUserPatternModels{model::kModel5846};

// Block of the settings every channel shares: line rate, clock source and clock output.
constexpr int kSharedSettingsBlock = 0;

int ReplayedGroups(int model) {
  for (const auto& row : kReplayGroups)
    if (row.model == model) return row.groups;
  return kReplayGroupsOtherModels;
}

bool ReplaysEmphasis(int model) {
  return model < kFirstModelWithoutEmphasis || model::InList(kEmphasisModelsAbove, model);
}

// A cached double as a 64-bit pattern, truncated toward zero: NaN and negatives give 0, values
// past the range the largest pattern.
std::uint64_t TruncateToPattern(double value) {
  constexpr double kPastRange = 18446744073709551616.0;  // 2^64
  if (!(value > 0.0)) return 0;
  if (value >= kPastRange) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

}  // namespace

std::uint32_t Vantor_API::RestoreAllConfig() {
  // The setters' results are not examined: a setting the board refuses does not stop the
  // others. Only a board that answered nothing at all is reported.
  bool reached = false;
  const auto note = [&reached](auto result) { reached = reached || result != 0; };
  // Each value is read just before its setter runs, so that it sees what the setters before it
  // left in the cache (the line rate's DFE restore rewrites the DFE slot, for one).
  const auto cached = [&](int block, model::StatusIndex index) {
    double value = 0.0;
    note(Monitor(block, static_cast<std::uint8_t>(index), &value));
    return value;
  };
  const auto code = [&](int block, model::StatusIndex index) {
    return TruncateToCode(cached(block, index));
  };

  const double rate = cached(kSharedSettingsBlock, model::kStatusLineRate);
  note(LineRateConfiguration(rate, code(kSharedSettingsBlock, model::kStatusClockSource)));

  // The cache holds 4 x group + divider code.
  const double clockOut = cached(kSharedSettingsBlock, model::kStatusClockOut);
  note(ClockOut(TruncateToCode(clockOut / model::kClockOutCodesPerGroup),
                TruncateToCode(clockOut) % model::kClockOutCodesPerGroup));

  const int groups = ReplayedGroups(boardModel);
  for (int g = 0; g < groups; ++g) {
    const double pattern = cached(g, model::kStatusPatternCode);
    const int optionA = code(g, model::kStatusPatternOptionA);
    const int invert = code(g, model::kStatusPatternInvert);
    const int optionB = code(g, model::kStatusPatternOptionB);
    note(SetPRBSPattern(g, TruncateToCode(pattern), optionA, invert, optionB));

    if (pattern == kUserPatternCode) {
      if (model::InList(kTwoWordUserPatternModels, boardModel)) {
        const std::uint64_t first = TruncateToPattern(cached(g, model::kStatusUserPattern12BFirst));
        const std::uint64_t second = TruncateToPattern(cached(g, model::kStatusUserPattern));
        note(SetTxUserPattern12B(g, first, second));
      } else {
        note(SetTxUserPattern(g, TruncateToPattern(cached(g, model::kStatusUserPattern))));
      }
    }

    note(OutputLevel(g, cached(g, model::kStatusOutputLevel)));
    note(DFESetValue(g, code(g, model::kStatusDfeValue)));

    if (ReplaysEmphasis(boardModel)) {
      note(PreEmphasis(g, code(g, model::kStatusPreEmphasis)));
      note(PostEmphasis(g, code(g, model::kStatusPostEmphasis)));
    } else {
      const auto channel = static_cast<std::uint32_t>(g);
      note(PhaseSkew(g, cached(g, model::kStatusPhaseSkew)));
      note(SetPMFrequency(channel, cached(g, model::kStatusPmFrequency)));
      note(PMSJAmplitude(channel, cached(g, model::kStatusPmSjAmplitude)));
      note(PMRJAmplitude(channel, cached(g, model::kStatusPmRjAmplitude)));
      note(AMRJAmplitude(channel, cached(g, model::kStatusAmRjAmplitude)));
    }
  }
  return reached ? 1 : 0;
}

}  // namespace vantor::board
