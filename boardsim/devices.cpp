/*
 * Each port remembers the register number given to Select, and every later Access to that port
 * uses it until the next Select. Writes go through Store, which keeps the word and, at a lane's
 * strobe register, copies the lane's staged words into a row of its pattern memory. Pam4Memory
 * returns a snapshot of that memory, while Register and SetRegister reach the stored words without
 * touching the selection or the log.
 */
#include "boardsim/devices.h"

namespace vantor::boardsim {

using namespace regs::dev;

namespace {

constexpr int kSymbolsPerWord = 8;  // two bits per PAM4 symbol
constexpr int kBitsPerWord = 16;
constexpr int kSymbolMask = 0x3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Decoded pattern memory

std::vector<int> Pam4LaneMemory::Symbols(int count) const {
  std::vector<int> out;
  for (int r = 0; r < count; ++r) {
    auto it = rows.find(r);
    // Later rows close the gap: with only rows 0 and 2 latched, row 2 starts at symbol 40, not 80.
    if (it == rows.end()) continue;
    // The word 0x00E4 yields 0, 1, 2, 3 and then four zeros.
    for (std::uint16_t word : it->second)
      for (int s = 0; s < kSymbolsPerWord; ++s) out.push_back((word >> (2 * s)) & kSymbolMask);
  }
  return out;
}

std::vector<int> Pam4LaneMemory::Bits(int count) const {
  std::vector<int> out;
  for (int r = 0; r < count; ++r) {
    auto it = rows.find(r);
    if (it == rows.end()) continue;
    for (std::uint16_t word : it->second)
      for (int b = 0; b < kBitsPerWord; ++b) out.push_back((word >> b) & 1);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Set-up

PortDevices::PortDevices() = default;

void PortDevices::SetLogLimit(std::size_t limit) {
  logLimit_ = limit;
  while (log_.size() > logLimit_) log_.pop_front();
}

int PortDevices::PortIndex(int port) {
  // The remainder of a negative number is negative, hence the second step: -1 becomes 15, and 17
  // becomes 1.
  return ((port % kDevicePorts) + kDevicePorts) % kDevicePorts;
}

void PortDevices::SetPresent(int port, bool present) {
  devices_[PortIndex(port)].present = present;
}

void PortDevices::SetIdentity(int port, DeviceIdentity mode) {
  Device& d = devices_[PortIndex(port)];
  d.identity = mode;
  // This overwrites any word stored there before.
  if (mode == DeviceIdentity::kWritable) d.registers[DevIdentity] = kDeviceIdentity;
}

void PortDevices::FailNextProbes(int port, int count) {
  devices_[PortIndex(port)].failingProbes = count;
}

// ---------------------------------------------------------------------------------------------
// Access

void PortDevices::Select(int port, std::uint16_t reg) { devices_[PortIndex(port)].selected = reg; }

std::uint16_t PortDevices::Access(int port, bool write, std::uint16_t value) {
  Device& d = devices_[PortIndex(port)];
  const std::uint16_t reg = d.selected;
  std::uint16_t answer = 0;
  if (write) {
    // Presence is not checked, so an absent device still keeps what is written. The answer echoes
    // the value even when Store drops it.
    Store(d, reg, value);
    answer = value;
  } else if (reg == DevIdentity) {
    answer = ReadIdentity(d);
  } else {
    answer = d.present ? Stored(d, reg) : 0;
  }
  // With a limit of 0 the log is empty, and pop_front on it would be undefined.
  if (logLimit_ > 0) {
    if (log_.size() >= logLimit_) log_.pop_front();
    log_.push_back({PortIndex(port), write, reg, write ? value : answer});
  }
  return answer;
}

std::uint16_t PortDevices::ReadIdentity(Device& d) {
  // Failing probes are used up first, even while the device is absent.
  if (d.failingProbes > 0) {
    --d.failingProbes;
    return 0;
  }
  if (!d.present) return 0;
  switch (d.identity) {
    case DeviceIdentity::kReadOnly: return kDeviceIdentity;
    case DeviceIdentity::kAbsent: return 0;
    case DeviceIdentity::kWritable: return Stored(d, DevIdentity);
  }
  return 0;
}

std::uint16_t PortDevices::Stored(const Device& d, std::uint16_t reg) const {
  auto it = d.registers.find(reg);
  return it == d.registers.end() ? 0 : it->second;
}

void PortDevices::Store(Device& d, std::uint16_t reg, std::uint16_t value) {
  // The identity register takes writes only where it is an ordinary register.
  if (reg == DevIdentity && d.identity != DeviceIdentity::kWritable) return;
  d.registers[reg] = value;
  for (int lane = 0; lane < kPatternLanes; ++lane) {
    const PatternLane& at = kPatternLane[lane];
    if (reg != at.strobe) continue;
    Pam4LaneMemory& memory = d.lanes[lane];
    ++memory.strobes;
    // Every strobe write counts, but only this value latches, so the row words and row number must
    // be written before it. Latching the same row again replaces it.
    if (value != kPatternStrobeSequence[0]) continue;
    Pam4Row row{};
    for (int k = 0; k < kPatternRowWords; ++k)
      row[k] = Stored(d, static_cast<std::uint16_t>(at.word0 + k));
    memory.rows[Stored(d, at.row)] = row;
  }
}

// ---------------------------------------------------------------------------------------------
// State

std::uint16_t PortDevices::Register(int port, std::uint16_t reg) const {
  const Device& d = devices_[PortIndex(port)];
  // Absence and pending failed probes are ignored here, and no probe is used up.
  if (reg == DevIdentity && d.identity == DeviceIdentity::kReadOnly) return kDeviceIdentity;
  return Stored(d, reg);
}

void PortDevices::SetRegister(int port, std::uint16_t reg, std::uint16_t value) {
  Device& d = devices_[PortIndex(port)];
  // Bypassing Store means that a strobe register set here latches and counts nothing.
  d.registers[reg] = value;
}

Pam4LaneMemory PortDevices::Pam4Memory(int port, int lane) const {
  const Device& d = devices_[PortIndex(port)];
  const int l = lane & 1;
  // The copy's length, control and setup come from the registers at the time of this call.
  Pam4LaneMemory memory = d.lanes[l];
  memory.length = Stored(d, kPatternLane[l].length);
  memory.control = Stored(d, kPatternLane[l].control);
  memory.setup = Stored(d, DevPatternSetup);
  return memory;
}

}  // namespace vantor::boardsim
