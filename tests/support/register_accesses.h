// The simulated board's request log as register accesses, (write, block, address, value) rows,
// and the views of it that the fixtures of several subsystems compare against.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "boardsim/sim_board.h"
#include "registers/session.h"
#include "support/board_registers.h"

namespace vantor::testsupport {

// Register writes and reads the board saw, as (write, block, address, value) rows.
struct RegisterAccess {
  bool write;
  std::uint16_t block, address, value;
  bool operator==(const RegisterAccess&) const = default;
};

inline std::vector<RegisterAccess> RegisterAccesses(const boardsim::SimBoard& board) {
  std::vector<RegisterAccess> out;
  for (const auto& r : board.Log())
    if (r.kind == boardsim::RequestRecord::Kind::Register)
      out.push_back({r.write, r.block, r.address, r.value});
  return out;
}

inline void PrintTo(const RegisterAccess& a, std::ostream* os) {
  *os << (a.write ? "write" : "read") << " block " << a.block << " address 0x" << std::hex
      << a.address << " value 0x" << a.value << std::dec;
}

// The register accesses to one address, in order.
inline std::vector<RegisterAccess> AccessesTo(const boardsim::SimBoard& board,
                                              std::uint16_t address) {
  std::vector<RegisterAccess> out;
  for (const auto& a : RegisterAccesses(board))
    if (a.address == address) out.push_back(a);
  return out;
}

// Register accesses other than the EEPROM byte registers (the settings cache and EEPROM data
// travel through those).
inline std::vector<RegisterAccess> DeviceAccesses(const boardsim::SimBoard& board) {
  std::vector<RegisterAccess> out;
  for (const auto& a : RegisterAccesses(board))
    if (a.address != regs::RegEepromAddress && a.address != regs::RegEepromData) out.push_back(a);
  return out;
}

// Expected rows. In a namespace of their own: the request events have factories of these
// names too.
namespace accesses {
inline RegisterAccess Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
  return {true, block, address, value};
}
inline RegisterAccess Read(std::uint16_t block, std::uint16_t address) {
  return {false, block, address, 0};
}
}  // namespace accesses

}  // namespace vantor::testsupport
