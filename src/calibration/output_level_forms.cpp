#include "calibration/output_level_forms.h"

#include <array>

#include "board/models.h"
#include "calibration/registers.h"

namespace vantor::calibration {
namespace {

using board::kModel5306;
using board::kModel5797;
using board::kModel5882;
using board::kModel5953;
using board::kModel5984;

using board::InList;

}  // namespace

bool HasOutputLevelSets(std::int32_t model) {
  return board::ModelFacts(model).outputLevelLayout == board::OutputLevelLayout::kSets;
}

bool UsesCubicOutputLevelSets(std::int32_t model, std::int32_t hardwareVariant) {
  constexpr std::array kModels{kModel5306, kModel5953};
  return InList(kModels, model) && hardwareVariant == kCubicSetsVariant;
}

int OutputLevelSetsValues(std::int32_t model, std::int32_t hardwareVariant) {
  return UsesCubicOutputLevelSets(model, hardwareVariant) ? kCubicSetsValues
                                                          : kQuadraticSetsValues;
}

bool UsesQuadraticOutputRows(std::int32_t model, std::int32_t revision12Brv2) {
  constexpr std::array kQuadratic5882Revisions{0, 2, 3};
  if (model == kModel5984) return true;
  return model == kModel5882 && InList(kQuadratic5882Revisions, revision12Brv2);
}

std::uint32_t FirstOutputLevelRow(std::int32_t model, std::int32_t boardRevision) {
  constexpr std::int32_t kUpperRowsRevision = 1;
  constexpr std::uint32_t kUpperRows = 4;
  return model == kModel5797 && boardRevision == kUpperRowsRevision ? kUpperRows : 0;
}

}  // namespace vantor::calibration
