#include "boardsim/modules.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "boardsim/register_map.h"

namespace vantor::boardsim {
namespace {

using namespace regs;

constexpr int kMemoryAddressMask = kModuleMemorySize - 1;

// Identifier bytes of the module management standards (byte 0 of the lower memory).
constexpr std::uint8_t kIdentifierSfp = 0x03;
constexpr std::uint8_t kIdentifierXfp = 0x06;
constexpr std::uint8_t kIdentifierQsfp28 = 0x11;
constexpr std::uint8_t kSfpIdSlave = 0xA0;  // SFP identity page; 0xA2 holds the monitors
constexpr std::string_view kVendorName = "VANTOR SIM      ";  // 16 characters

// Monitor words, most significant byte first: temperature 25.5 degrees Celsius (1/256 degree),
// supply 3.3 V (100 uV), bias 6 mA (2 uA), optical powers 0.5 mW and 0.4 mW (0.1 uW).
constexpr std::uint16_t kTemperatureWord = 0x1980;
constexpr std::uint16_t kSupplyWord = 33000;
constexpr std::uint16_t kBiasWord = 3000;
constexpr std::uint16_t kTxPowerWord = 5000;
constexpr std::uint16_t kRxPowerWord = 4000;

// Where each family keeps its identity and monitors. Columns: identifier, vendor name,
// temperature, supply, bias, transmit power, receive power (byte offsets; QSFP has one
// supply and four lanes of bias and power, of which lane 1 is filled).
struct MemoryMap {
  std::uint8_t identifier;
  int vendorName;
  int temperature;
  int supply;
  int bias;
  int txPower;
  int rxPower;
};
constexpr MemoryMap kQsfpMap{kIdentifierQsfp28, 148, 22, 26, 42, 50, 34};
constexpr MemoryMap kSfpMonitorMap{0, -1, 96, 98, 100, 102, 104};  // slave 0xA2
constexpr MemoryMap kXfpMap{kIdentifierXfp, 148, 96, -1, 100, 102, 104};

void PutWord(ModuleMemories::Memory& m, int at, std::uint16_t word) {
  if (at < 0) return;
  m[at] = static_cast<std::uint8_t>(word >> 8);
  m[at + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

void Fill(ModuleMemories::Memory& m, const MemoryMap& map) {
  if (map.identifier != 0) m[0] = map.identifier;
  if (map.vendorName >= 0) std::copy(kVendorName.begin(), kVendorName.end(), &m[map.vendorName]);
  PutWord(m, map.temperature, kTemperatureWord);
  PutWord(m, map.supply, kSupplyWord);
  PutWord(m, map.bias, kBiasWord);
  PutWord(m, map.txPower, kTxPowerWord);
  PutWord(m, map.rxPower, kRxPowerWord);
}

}  // namespace

ModuleMemories::Memory PresetModuleMemory(const ModuleSlot& slot) {
  ModuleMemories::Memory m{};
  switch (slot.family) {
    case ModuleFamily::Qsfp:
      Fill(m, kQsfpMap);
      m[128] = kIdentifierQsfp28;  // upper page 0 repeats the identifier
      break;
    case ModuleFamily::Sfp:
    case ModuleFamily::Sfp5984:
      if (slot.slave == kSfpIdSlave) {
        m[0] = kIdentifierSfp;
        std::copy(kVendorName.begin(), kVendorName.end(), &m[20]);
      } else {
        Fill(m, kSfpMonitorMap);
      }
      break;
    case ModuleFamily::Xfp:
      Fill(m, kXfpMap);
      m[128] = kIdentifierXfp;
      break;
  }
  return m;
}

void ModuleMemories::FitSfp(int cage, bool sfp) {
  if (cage >= 0 && cage < kModuleCages) sfpCage_[cage] = sfp;
}

ModuleMemories::Memory& ModuleMemories::MemoryOf(const ModuleSlot& slot) {
  auto it = memories_.find(slot);
  if (it == memories_.end()) it = memories_.emplace(slot, PresetModuleMemory(slot)).first;
  return it->second;
}

std::uint8_t ModuleMemories::Byte(const ModuleSlot& slot, std::uint8_t address) const {
  auto it = memories_.find(slot);
  return it == memories_.end() ? PresetModuleMemory(slot)[address] : it->second[address];
}

void ModuleMemories::SetByte(const ModuleSlot& slot, std::uint8_t address, std::uint8_t value) {
  MemoryOf(slot)[address] = value;
}

std::optional<std::uint16_t> ModuleMemories::Access(int model, int block, int address, bool write,
                                                    std::uint16_t value,
                                                    const RegisterReader& read) {
  ModuleSlot slot{ModuleFamily::Qsfp};
  int memoryAddress = 0;
  if (model == kModelWithSfpOnBlock0 && block == 0 && address == kSfp5984.i2cData) {
    slot = {ModuleFamily::Sfp5984, 0, static_cast<std::uint8_t>(read(0, kSfp5984.slaveAddress))};
    memoryAddress = read(0, kSfp5984.i2cAddress);
  } else if (block == 0 && address == RegXfpI2cData) {
    slot = {ModuleFamily::Xfp};
    memoryAddress = read(0, RegXfpI2cAddress);
  } else if (address == RegQsfpI2cData && !(model == kModelWithSfpOnBlock0 && block == 0)) {
    // QSFP and the SFP of the other models share the address and data registers.
    if (sfpCage_[block]) {
      slot = {ModuleFamily::Sfp, static_cast<std::uint8_t>(block),
              static_cast<std::uint8_t>(read(block, kSfpPerPort.slaveAddress))};
      memoryAddress = read(block, kSfpPerPort.i2cAddress);
    } else {
      slot = {ModuleFamily::Qsfp, static_cast<std::uint8_t>(block)};
      memoryAddress = read(block, RegQsfpI2cAddress);
    }
  } else {
    return std::nullopt;
  }
  std::uint8_t& byte = MemoryOf(slot)[memoryAddress & kMemoryAddressMask];
  if (write) byte = static_cast<std::uint8_t>(value & 0xFF);
  return byte;
}

}  // namespace vantor::boardsim
