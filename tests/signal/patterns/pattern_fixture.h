// A connected board of the board table on a simulated board, with the board model switched
// per case, and views of the register writes and cached settings that the pattern, device and
// clock-output methods leave behind.
#pragma once

#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "model/eeprom_map.h"
#include "model/models.h"

namespace vantor::testsupport {

class SignalTest : public BoardTest {
 protected:
  void SetUp() override { Start(model::kModel5283); }
  // The board object behaves as a board of `model` (channel count and map included).
  void UseModel(int model) {
    Board().boardModel = model;
    Board().ConfigureChannels(model);
    Board().channel3OnPort2 = 0;
    Board().channel1OnPort0 = 0;
    Board().oddChannelInvert = 0;
  }
  // Register writes other than the EEPROM byte registers of the settings cache.
  std::vector<RegisterAccess> Writes() const {
    std::vector<RegisterAccess> out;
    for (const auto& a : DeviceAccesses(sim->board()))
      if (a.write) out.push_back(a);
    return out;
  }
  std::vector<RegisterAccess> WritesTo(std::uint16_t address) const {
    std::vector<RegisterAccess> out;
    for (const auto& a : Writes())
      if (a.address == address) out.push_back(a);
    return out;
  }
  // The cached setting of a block, as the EEPROM holds it.
  double Cached(std::uint32_t block, std::uint32_t index) const {
    return GetEepromDouble(
        sim->board(), model::StatusSlotAddress(api::BoardAt(kBoard)->boardModel, block, index));
  }
  // Index in the request log of the first register access to `address`, or -1.
  int FirstAccessTo(std::uint16_t address) const {
    const auto all = RegisterAccesses(sim->board());
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].address == address) return static_cast<int>(k);
    return -1;
  }
  int LastAccessTo(std::uint16_t address) const {
    const auto all = RegisterAccesses(sim->board());
    for (std::size_t k = all.size(); k-- > 0;)
      if (all[k].address == address) return static_cast<int>(k);
    return -1;
  }
};

}  // namespace vantor::testsupport
