// Doubles in the simulated board's EEPROM, stored and read the way the library stores them:
// eight IEEE-754 bytes, least significant first.
#pragma once

#include <cstdint>
#include <cstring>

#include "boardsim/sim_board.h"

namespace vantor::testsupport {

inline void PutEepromDouble(boardsim::SimBoard& board, std::uint32_t address, double value) {
  std::uint8_t bytes[8];
  std::memcpy(bytes, &value, 8);
  for (int k = 0; k < 8; ++k) board.SetEepromByte(address + k, bytes[k]);
}

inline double GetEepromDouble(const boardsim::SimBoard& board, std::uint32_t address) {
  const auto bytes = board.EepromBytes(address, 8);
  double value;
  std::memcpy(&value, bytes.data(), 8);
  return value;
}

}  // namespace vantor::testsupport
