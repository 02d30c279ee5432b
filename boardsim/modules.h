// Pluggable modules of the simulated board: the two-wire management memory of each module,
// reached one byte at a time through the data register of its family, at the memory address
// (and, for SFP, the slave address) held in the family's plain address registers.
//
//   QSFP     block = cage      address 0x022, data 0x023 (a cage fitted with a QSFP module)
//   SFP      block = port      slave 0x021, address 0x022, data 0x023 (a cage fitted with SFP)
//   SFP 5984 block 0           slave 0x01F, address 0x020, data 0x021 (model 5984 only)
//   XFP      block 0           address 0x03C, data 0x03D
//
// Every memory starts with a module's identity and monitor bytes. Pins and supply monitors of
// the cages are plain board registers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vantor::boardsim {

inline constexpr int kModuleCages = 16;
inline constexpr int kModuleMemorySize = 256;  // one page of two-wire memory

enum class ModuleFamily { Qsfp, Sfp, Sfp5984, Xfp };

// One module memory: the family, the cage or port (QSFP, SFP) and the slave address (SFP).
struct ModuleSlot {
  ModuleFamily family;
  std::uint8_t cage = 0;
  std::uint8_t slave = 0;
  auto operator<=>(const ModuleSlot&) const = default;
};

class ModuleMemories {
 public:
  using Memory = std::array<std::uint8_t, kModuleMemorySize>;
  // Reads a plain register of the board: (block, address) -> value.
  using RegisterReader = std::function<std::uint16_t(int, int)>;

  // Cages hold QSFP modules unless fitted with SFP.
  void FitSfp(int cage, bool sfp);

  std::uint8_t Byte(const ModuleSlot& slot, std::uint8_t address) const;
  void SetByte(const ModuleSlot& slot, std::uint8_t address, std::uint8_t value);

  // A register access of the board: the byte of module memory when (block, address) is the
  // data register of a module of the board `model`, else nothing (a plain register).
  std::optional<std::uint16_t> Access(int model, int block, int address, bool write,
                                      std::uint16_t value, const RegisterReader& read);

 private:
  Memory& MemoryOf(const ModuleSlot& slot);
  std::map<ModuleSlot, Memory> memories_;
  std::array<bool, kModuleCages> sfpCage_{};
};

// The identity and monitor bytes a fresh module of the slot shows.
ModuleMemories::Memory PresetModuleMemory(const ModuleSlot& slot);

}  // namespace vantor::boardsim
