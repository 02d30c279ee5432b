// The devices behind the simulated board's ports (retimers, the PAM4 pattern generator,
// clock-output devices): 16-bit device registers with their full 16-bit numbers, reached
// through the board's RegDeviceAddress / RegDeviceData pair of each port.
//
// Device register 0 is the identity the device probe asks for; per port it is read-only (the
// normal device: writes are ignored), absent (answers 0) or an ordinary writable register.
// The PAM4 pattern memory of each port's two lanes latches a row when the lane's strobe
// register is written with the first value of the strobe sequence.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "boardsim/log_limit.h"
#include "boardsim/register_map.h"

namespace vantor::boardsim {

inline constexpr int kDevicePorts = 16;

enum class DeviceIdentity {
  kReadOnly,  // answers the identity, ignores writes
  kAbsent,    // answers 0
  kWritable,  // an ordinary register that starts with the identity
};

// One access to a device register, in the order the board saw them.
struct DeviceAccess {
  int port = 0;
  bool write = false;
  std::uint16_t reg = 0;    // device register number
  std::uint16_t value = 0;  // value written, or the value a read answered
  bool operator==(const DeviceAccess&) const = default;
};

using Pam4Row = std::array<std::uint16_t, regs::dev::kPatternRowWords>;

// The pattern memory of one lane as the device holds it.
struct Pam4LaneMemory {
  std::map<int, Pam4Row> rows;  // row number -> the five words latched by the strobe
  std::uint16_t length = 0;     // DevPatternLength: pattern length in PAM4 symbols
  std::uint16_t control = 0;    // DevPatternControl (bit 0: pattern running)
  std::uint16_t setup = 0;      // DevPatternSetup of the same port (bit 3: load enabled)
  int strobes = 0;              // strobe writes of this lane, any value

  bool running() const { return (control & regs::dev::kPatternControlRunBit) != 0; }
  // The PAM4 symbols (0 to 3) of rows 0 to count-1 in order, 40 per row: word 0 first, and
  // within a word symbol 0 in bits 0-1 up to symbol 7 in bits 14-15. A row never latched
  // contributes nothing.
  std::vector<int> Symbols(int count) const;
  // The bits of rows 0 to count-1 in order, 80 per row: word 0 first, each word from bit 0 up.
  std::vector<int> Bits(int count) const;
};

class PortDevices {
 public:
  PortDevices();

  // --- Set-up
  void SetPresent(int port, bool present);  // an absent device answers every read with 0
  void SetIdentity(int port, DeviceIdentity mode);
  // The next `count` reads of device register 0 on the port answer 0, not the identity.
  void FailNextProbes(int port, int count);

  // --- The two board registers of a port
  void Select(int port, std::uint16_t reg);                         // RegDeviceAddress written
  std::uint16_t Access(int port, bool write, std::uint16_t value);  // RegDeviceData; the answer

  // --- State, for tests
  std::uint16_t Register(int port, std::uint16_t reg) const;
  void SetRegister(int port, std::uint16_t reg, std::uint16_t value);
  // The latest accesses, at most the limit the board's request log has (see SimBoard).
  std::vector<DeviceAccess> Log() const { return {log_.begin(), log_.end()}; }
  void ClearLog() { log_.clear(); }
  void SetLogLimit(std::size_t limit);
  Pam4LaneMemory Pam4Memory(int port, int lane) const;

 private:
  struct Device {
    bool present = true;
    DeviceIdentity identity = DeviceIdentity::kReadOnly;
    int failingProbes = 0;
    std::uint16_t selected = 0;
    std::unordered_map<std::uint16_t, std::uint16_t> registers;
    std::array<Pam4LaneMemory, regs::dev::kPatternLanes> lanes;
  };
  static int PortIndex(int port);
  std::uint16_t Stored(const Device& d, std::uint16_t reg) const;
  void Store(Device& d, std::uint16_t reg, std::uint16_t value);
  std::uint16_t ReadIdentity(Device& d);

  std::array<Device, kDevicePorts> devices_;
  std::deque<DeviceAccess> log_;
  std::size_t logLimit_ = kDefaultLogLimit;
};

}  // namespace vantor::boardsim
