// What a per-channel setter leaves behind on a board whose wiring moves a port: the register
// traffic (without the EEPROM byte traffic of the settings cache), the cache entries it wrote,
// and the slots of the other channel, which keep the bytes they had.
#pragma once

#include <cstdint>
#include <vector>

#include "stress/stress_fixture.h"

namespace vantor::stresstest {

struct CacheEntry {
  std::uint32_t block, index;
  double value;
};
struct CacheSlot {
  std::uint32_t block, index;
};

template <class Base>
class RemapChecks : public Base {
 protected:
  // Runs `call` on the board with a fresh request log and checks what it left; gives the
  // call's result.
  template <class Call>
  auto RunAndCheck(Call call, const std::vector<RegisterAccess>& accesses,
                   const std::vector<CacheEntry>& cached, const std::vector<CacheSlot>& untouched) {
    std::vector<std::vector<std::uint8_t>> before;
    for (const CacheSlot& s : untouched) before.push_back(SlotBytes(s));
    this->Forget();
    const auto result = call(Base::kBoard);
    EXPECT_EQ(DeviceAccesses(this->Sim()), accesses);
    for (const CacheEntry& e : cached)
      EXPECT_EQ(this->Cached(e.block, e.index), e.value)
          << "block " << e.block << " index " << e.index;
    for (std::size_t k = 0; k < untouched.size(); ++k)
      EXPECT_EQ(SlotBytes(untouched[k]), before[k])
          << "block " << untouched[k].block << " index " << untouched[k].index;
    return result;
  }

 private:
  std::vector<std::uint8_t> SlotBytes(const CacheSlot& s) {
    return this->Sim().EepromBytes(this->Slot(s.block, s.index), 8);
  }
};

}  // namespace vantor::stresstest
