// Raw register access, EEPROM bytes through the two byte registers, and the settings cache.
#include <cstring>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "board/settle.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/session.h"
#include "transport/packets.h"

namespace vantor::board {
namespace {

using transport::kRead;
using transport::kWrite;
constexpr int kDoubleBytes = 8;
constexpr std::uint16_t kByteMask = 0xFF;

// The settings cache gives the EEPROM 10 ms after every byte; other byte accesses do not wait.
constexpr std::uint32_t kStatusBytePauseMs = 10;

bool IsStatusSlot(std::uint32_t block, std::uint32_t index) {
  return block < model::kStatusBlocks && index < model::kStatusSlotsPerBlock;
}

// The addresses of the host's EEPROM doubles, for writing and reading alike. The block register
// is chosen once, by the start address, and the address register holds 16 bits: eight bytes
// that run past the end of a 64 KiB block, or past the second block, would land at other
// addresses than asked.
bool IsEepromDoubleAddress(std::uint32_t address) {
  const std::uint32_t last = address + (kDoubleBytes - 1);
  return last >= address && last < model::kEepromSize &&
         address / model::kEepromBlockSpan == last / model::kEepromBlockSpan;
}

// One EEPROM byte through the address and data registers of `block`; no pause.
bool WriteEepromByte(Vantor_API& b, std::uint16_t block, std::uint16_t address, std::uint8_t byte) {
  b.valueWord = address;
  const bool addressed =
      b.hwLayer.AccessRegister(kWrite, block, registers::RegEepromAddress, &b.valueWord);
  b.eepromWord = byte;
  const bool stored =
      b.hwLayer.AccessRegister(kWrite, block, registers::RegEepromData, &b.eepromWord);
  return addressed && stored;
}

}  // namespace

int Vantor_API::AccessBoardRegister(std::uint8_t write, std::uint16_t block, std::uint16_t address,
                                    std::uint16_t* value) {
  return hwLayer.AccessRegister(write, block, address, value) ? 1 : 0;
}

bool Vantor_API::ReadEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t* byte) {
  valueWord = address;
  const bool addressed =
      hwLayer.AccessRegister(kWrite, block, registers::RegEepromAddress, &valueWord);
  const bool loaded = hwLayer.AccessRegister(kRead, block, registers::RegEepromData, &eepromWord);
  *byte = static_cast<std::uint8_t>(eepromWord & kByteMask);
  return addressed && loaded;
}

std::uint8_t Vantor_API::WriteEEPROMAddress(std::uint32_t address, double value) {
  if (!IsEepromDoubleAddress(address)) return 0;
  std::memcpy(eepromBytes, &value, kDoubleBytes);
  const auto block = static_cast<std::uint16_t>(address / model::kEepromBlockSpan);
  bool ok = true;
  for (int k = 0; k < kDoubleBytes; ++k) {
    const auto at = LowWord(address + k);
    ok = WriteEepromByte(*this, block, at, eepromBytes[k]) && ok;
  }
  return ok ? 1 : 0;
}

int Vantor_API::ReadEEPROMAddress(std::uint32_t address, std::uint16_t* value) {
  // The same addresses as the write: what can be stored can be read back, and nothing else is
  // asked of the board.
  if (!IsEepromDoubleAddress(address)) return 0;
  std::uint8_t block[transport::block::kMemoryBlockBytes] = {};
  lastStatus = hwLayer.ReadBlock(0, address, block) ? 1 : 0;
  // A block that did not arrive gives 0, never the bytes of an earlier reply.
  *value = lastStatus != 0 ? static_cast<std::uint16_t>(block[0] | (block[1] << 8)) : 0;
  return lastStatus;
}

std::uint8_t Vantor_API::WriteStatusToEEProm(std::uint32_t block, std::uint32_t index,
                                             double value) {
  // A slot outside the 16 x 96 cache would overwrite the calibration areas beside it.
  if (!IsStatusSlot(block, index)) return 0;
  const std::uint32_t a = model::StatusSlotAddress(boardModel, block, index);
  std::memcpy(eepromBytes, &value, kDoubleBytes);
  bool ok = true;
  for (int k = 0; k < kDoubleBytes; ++k) {
    ok = WriteEepromByte(*this, 0, static_cast<std::uint16_t>(a + k), eepromBytes[k]) && ok;
    SettleBoard(*this, kStatusBytePauseMs);
  }
  return ok ? 1 : 0;
}

std::uint8_t Vantor_API::ReadStatusFromEEProm(std::uint32_t block, std::uint32_t index,
                                              double* value) {
  if (!IsStatusSlot(block, index)) return 0;
  auxWord = static_cast<std::uint16_t>(model::StatusSlotAddress(boardModel, block, index));
  bool ok = true;
  for (int k = 0; k < kDoubleBytes; ++k) {
    ok = ReadEepromByte(0, static_cast<std::uint16_t>(auxWord + k), &eepromBytes[k]) && ok;
    SettleBoard(*this, kStatusBytePauseMs);
  }
  // A value some of whose bytes did not arrive is no value: it reads as 0.0.
  if (ok) {
    std::memcpy(value, eepromBytes, kDoubleBytes);
  } else {
    *value = 0.0;
  }
  return ok ? 1 : 0;
}

int Vantor_API::Monitor(int channel, std::uint8_t index, double* value) {
  // The cache follows the port rule of model 5765 only; model 5984 reads its port 1 as asked.
  // A channel outside the cache has no block (-1), and no slot is read for it.
  channel = Route(*this, Operation::kMonitor, channel).cacheBlock;
  // These models keep one line rate, in block 0.
  if (index == model::kStatusLineRate && model::HasSingleLineRate(boardModel)) channel = 0;
  lastStatus = ReadStatusFromEEProm(static_cast<std::uint32_t>(channel), index, value);
  return lastStatus;
}

}  // namespace vantor::board
