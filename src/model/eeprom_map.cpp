#include "model/eeprom_map.h"

#include "model/models.h"

namespace vantor::model {

std::uint32_t StatusSlotAddress(int model, std::uint32_t block, std::uint32_t index) {
  return ModelFacts(model).statusAreaBase + kStatusBlockStride * block + kStatusSlotBytes * index;
}

OutputLevelCalArea OutputLevelCalArea::Of(std::int32_t model) {
  const ModelInfo& facts = ModelFacts(model);
  const bool sets = facts.outputLevelLayout == OutputLevelLayout::kSets;
  return {sets ? Layout::Sets : Layout::Rows, facts.outputLevelBase};
}

}  // namespace vantor::model
