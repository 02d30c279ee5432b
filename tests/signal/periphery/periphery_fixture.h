// A connected board of the board table against a simulated board, with the board's log
// cleared after the connect, for the periphery's register sequences.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/board_fixture.h"

namespace vantor::testsupport {

class PeripheryTest : public BoardTest {
 protected:
  std::vector<RegisterAccess> Accesses() const { return RegisterAccesses(sim->board()); }
  // The board goes away: every later access of the call fails.
  void CloseConnection() { APIDisconnect(kBoard); }
};

inline RegisterAccess Wr(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
  return {true, block, address, value};
}
inline RegisterAccess Rd(std::uint16_t block, std::uint16_t address) {
  return {false, block, address, 0};
}

// A case of a table that calls one export and says what it should have returned.
struct ExportCall {
  std::string name;
  std::function<bool()> call;  // true when the export returned its failure value
};

}  // namespace vantor::testsupport
