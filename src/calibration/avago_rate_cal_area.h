// AvagoRateCalArea: divider values stored in the board EEPROM by a calibration step, one slot
// per port and rate, for the two rates 10.3125 and 25.78125 Gb/s. A slot is one double in eight
// bytes, least significant first, holding an integer. The whole area lies below 0x300, under
// every other EEPROM area, and so always in block 0 of the byte registers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vantor::calibration {

struct AvagoRateCalArea {
  static constexpr double kLowRateGbps = 10.3125;    // slot at the port's base
  static constexpr double kHighRateGbps = 25.78125;  // slot at base + 8
  static constexpr std::uint32_t kHighRateOffset = 8;
  static constexpr std::uint32_t kSlotBytes = 8;
  static constexpr std::uint32_t kPorts = 4;

  // Port bases; port 0's is the long-serial-number form. Ports from 4 on read port 0's slot.
  static constexpr std::array<std::uint32_t, kPorts> kPortBase{0x110, 0x150, 0x200, 0x250};
  // Boards with a short serial number keep port 0 here; the writer keeps both copies.
  static constexpr std::uint32_t kShortSerialPort0Base = 0x100;

  // Offset of the slot of a rate within a port's pair of slots, or nothing when the rate (matched
  // exactly, with no tolerance) has no slot.
  static constexpr std::optional<std::uint32_t> RateOffset(double rateGbps) {
    if (rateGbps == kLowRateGbps) return 0;
    if (rateGbps == kHighRateGbps) return kHighRateOffset;
    return std::nullopt;
  }
  // The base of a port's slots as the writer and the long-serial reader see them.
  static constexpr std::uint32_t Base(std::uint32_t port) {
    return port < kPorts ? kPortBase[port] : kPortBase[0];
  }
  // The base the reader uses: port 0 of a short-serial board reads the short-form slots.
  static constexpr std::uint32_t ReadBase(std::uint32_t port, bool longSerial) {
    return (port == 0 && !longSerial) ? kShortSerialPort0Base : Base(port);
  }
};

}  // namespace vantor::calibration
