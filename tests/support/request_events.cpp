/*
 * Turns a raw request log into the short event list that tests compare, and prints an event when a
 * comparison fails. Condense walks the log once from front to back; at a register request it tries
 * a run of synthesiser pairs, then a complete cache write, then a complete cache read, and
 * otherwise emits one plain event. A match moves the index past the requests it covers, so no
 * request lands in two events. The factories build both the condensed events and the expected
 * ones.
 */
#include "support/request_events.h"
#include "support/board_registers.h"

#include <cstring>

#include "registers/line_rate.h"
#include "registers/session.h"

namespace vantor::testsupport {
namespace {

using boardsim::RequestRecord;
constexpr int kDoubleBytes = 8;
constexpr std::uint16_t kCacheBlock = 0;  // the settings cache always uses block 0

bool IsRegister(const RequestRecord& r, bool write, std::uint16_t block, std::uint16_t address) {
  return r.kind == RequestRecord::Kind::Register && r.write == write && r.block == block &&
         r.address == address;
}

// Pairs of a synthesiser stream starting at `i` on the block of log[i].
std::size_t StreamPairs(const std::vector<RequestRecord>& log, std::size_t i) {
  // The block of the first request binds the whole run: a pair on another block ends it and starts
  // a stream of its own. An address write without its data write is not counted.
  const std::uint16_t block = log[i].block;
  std::size_t pairs = 0;
  while (i + 1 < log.size() && IsRegister(log[i], true, block, regs::RegClockSynthAddress) &&
         IsRegister(log[i + 1], true, block, regs::RegClockSynthData)) {
    ++pairs;
    i += 2;
  }
  return pairs;
}

// Whether eight consecutive EEPROM bytes from `i` are written (or read) one after another.
bool IsCacheSlot(const std::vector<RequestRecord>& log, std::size_t i, bool write) {
  // A slot takes 16 requests, an address write and a data access per byte, so a shorter tail
  // cannot be one; its requests stay single events.
  if (i + 2 * kDoubleBytes > log.size()) return false;
  const std::uint16_t first = log[i].value;
  for (int k = 0; k < kDoubleBytes; ++k) {
    const RequestRecord& a = log[i + 2 * k];
    const RequestRecord& d = log[i + 2 * k + 1];
    // Both directions write the address register; only the data access differs. The addresses must
    // rise by one per byte, e.g. 0x0100 to 0x0107, in 16-bit arithmetic.
    if (!IsRegister(a, true, kCacheBlock, regs::RegEepromAddress) ||
        a.value != static_cast<std::uint16_t>(first + k) ||
        !IsRegister(d, write, kCacheBlock, regs::RegEepromData))
      return false;
  }
  return true;
}

}  // namespace

bool BoardEvent::operator==(const BoardEvent& o) const {
  // memcmp makes a NaN equal to the same NaN and keeps 0.0 apart from -0.0, where == would do the
  // opposite.
  return kind == o.kind && block == o.block && address == o.address && value == o.value &&
         count == o.count && eeprom == o.eeprom &&
         std::memcmp(&cached, &o.cached, sizeof cached) == 0;
}

// Fields a factory leaves out keep their defaults; equality relies on that, since it compares
// every field whatever the kind.
BoardEvent Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
  return {.kind = BoardEvent::Kind::Write, .block = block, .address = address, .value = value};
}

BoardEvent Read(std::uint16_t block, std::uint16_t address) {
  return {.kind = BoardEvent::Kind::Read, .block = block, .address = address};
}

BoardEvent SynthStream(std::uint16_t block, std::uint32_t pairs) {
  return {.kind = BoardEvent::Kind::SynthStream, .block = block, .count = pairs};
}

BoardEvent CacheWrite(std::uint32_t eepromAddress, double value) {
  return {.kind = BoardEvent::Kind::CacheWrite, .eeprom = eepromAddress, .cached = value};
}

BoardEvent CacheRead(std::uint32_t eepromAddress) {
  return {.kind = BoardEvent::Kind::CacheRead, .eeprom = eepromAddress};
}

std::vector<BoardEvent> Condense(const std::vector<RequestRecord>& log) {
  std::vector<BoardEvent> events;
  std::size_t i = 0;
  while (i < log.size()) {
    const RequestRecord& r = log[i];
    // A request that is not a register access loses its details, so a test sees only its place in
    // the sequence.
    if (r.kind != RequestRecord::Kind::Register) {
      events.push_back(BoardEvent{});
      ++i;
      continue;
    }
    if (const std::size_t pairs = StreamPairs(log, i); pairs > 0) {
      events.push_back(SynthStream(r.block, static_cast<std::uint32_t>(pairs)));
      i += 2 * pairs;
      continue;
    }
    if (IsCacheSlot(log, i, true)) {
      std::uint8_t bytes[kDoubleBytes];
      // The low bytes in address order rebuild the double: 00 00 00 00 00 00 F0 3F gives 1.0 on a
      // little-endian host.
      for (int k = 0; k < kDoubleBytes; ++k)
        bytes[k] = static_cast<std::uint8_t>(log[i + 2 * k + 1].value & 0xFF);
      double value;
      std::memcpy(&value, bytes, sizeof value);
      events.push_back(CacheWrite(r.value, value));
      i += 2 * kDoubleBytes;
      continue;
    }
    if (IsCacheSlot(log, i, false)) {
      events.push_back(CacheRead(r.value));
      i += 2 * kDoubleBytes;
      continue;
    }
    events.push_back(r.write ? Write(r.block, r.address, r.value) : Read(r.block, r.address));
    ++i;
  }
  return events;
}

void PrintTo(const BoardEvent& e, std::ostream* os) {
  switch (e.kind) {
    case BoardEvent::Kind::Write:
      *os << "write block " << e.block << " 0x" << std::hex << e.address << " = " << std::dec
          << e.value;
      break;
    case BoardEvent::Kind::Read:
      *os << "read block " << e.block << " 0x" << std::hex << e.address << std::dec;
      break;
    case BoardEvent::Kind::SynthStream:
      *os << "synthesiser stream of " << e.count << " pairs on block " << e.block;
      break;
    case BoardEvent::Kind::CacheWrite:
      *os << "cache write at 0x" << std::hex << e.eeprom << std::dec << " = " << e.cached;
      break;
    case BoardEvent::Kind::CacheRead:
      *os << "cache read at 0x" << std::hex << e.eeprom << std::dec;
      break;
    case BoardEvent::Kind::Other: *os << "other request"; break;
  }
}

}  // namespace vantor::testsupport
