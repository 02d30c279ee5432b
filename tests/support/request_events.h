// The simulated board's request log condensed into events, so that a test states an exact
// sequence briefly: a run of synthesiser pairs (RegClockSynthAddress then RegClockSynthData on
// one block) becomes one stream event, and the eight byte accesses of one EEPROM double
// through the byte registers (a settings-cache slot) become one cache event. Everything else
// stays one event per request.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "boardsim/sim_board.h"

namespace vantor::testsupport {

struct BoardEvent {
  enum class Kind { Write, Read, SynthStream, CacheWrite, CacheRead, Other };
  Kind kind = Kind::Other;
  std::uint16_t block = 0;
  std::uint16_t address = 0;  // register address
  std::uint16_t value = 0;    // value written
  std::uint32_t count = 0;    // pairs of a stream
  std::uint32_t eeprom = 0;   // first EEPROM byte address of a cache slot
  double cached = 0.0;        // the double a cache write stored (compared bit for bit)
  bool operator==(const BoardEvent& other) const;
};

// Factories for expected sequences.
BoardEvent Write(std::uint16_t block, std::uint16_t address, std::uint16_t value);
BoardEvent Read(std::uint16_t block, std::uint16_t address);
BoardEvent SynthStream(std::uint16_t block, std::uint32_t pairs);
BoardEvent CacheWrite(std::uint32_t eepromAddress, double value);
BoardEvent CacheRead(std::uint32_t eepromAddress);

std::vector<BoardEvent> Condense(const std::vector<boardsim::RequestRecord>& log);
inline std::vector<BoardEvent> Events(const boardsim::SimBoard& board) {
  return Condense(board.Log());
}

void PrintTo(const BoardEvent& event, std::ostream* os);

}  // namespace vantor::testsupport
