#include "calibration/output_level_forms.h"

#include <array>

#include "model/models.h"
#include "registers/session.h"

namespace vantor::calibration {
namespace {

using model::kModel5306;
using model::kModel5797;
using model::kModel5882;
using model::kModel5953;
using model::kModel5984;

using model::InList;

}  // namespace

bool HasOutputLevelSets(std::int32_t model) {
  return model::ModelFacts(model).outputLevelLayout == model::OutputLevelLayout::kSets;
}

bool UsesCubicOutputLevelSets(std::int32_t model, std::int32_t hardwareVariant) {
  constexpr std::array kModels{model::kModel5306, model::kModel5953};
  return model::InList(kModels, model) && hardwareVariant == registers::kCubicSetsVariant;
}

int OutputLevelSetsValues(std::int32_t model, std::int32_t hardwareVariant) {
  return UsesCubicOutputLevelSets(model, hardwareVariant) ? kCubicSetsValues : kQuadraticSetsValues;
}

bool UsesQuadraticOutputRows(std::int32_t model, std::int32_t revision12Brv2) {
  constexpr std::array kQuadratic5882Revisions{0, 2, 3};
  if (model == model::kModel5984) return true;
  return model == model::kModel5882 && model::InList(kQuadratic5882Revisions, revision12Brv2);
}

std::uint32_t FirstOutputLevelRow(std::int32_t model, std::int32_t boardRevision) {
  constexpr std::int32_t kUpperRowsRevision = 1;
  constexpr std::uint32_t kUpperRows = 4;
  return model == model::kModel5797 && boardRevision == kUpperRowsRevision ? kUpperRows : 0;
}

}  // namespace vantor::calibration
