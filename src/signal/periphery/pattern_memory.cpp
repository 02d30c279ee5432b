// Raw access to the pattern memory of the board's FPGA (the pattern length, a 64-bit pattern
// word, the divider of the FPGA clock output) and the quick-settings request. The values are
// the firmware's business and pass through unchanged; the block is the caller's, checked to
// lie within 0-15 so that it cannot run into the write bit of the request.
#include <cstdint>

#include "board/board.h"
#include "board/board_access.h"
#include "registers/periphery.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr int kPieceBits = 16;
constexpr std::uint64_t kPieceMask = 0xFFFF;

// Any nonzero write argument selects writing; the flag is passed as 0 or 1 so that a wide
// argument (256) cannot turn into a read on its way to the one-byte flag.
std::uint8_t Direction(int write) { return write != 0 ? transport::kWrite : transport::kRead; }

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::FPGA_Write_PatternLength(int block, std::uint16_t length) {
  if (!IsHostChannel(block)) return 0;
  return AccessBoardRegister(transport::kWrite, static_cast<std::uint16_t>(block),
                             registers::RegPatternLength, &length);
}

std::int32_t board::Vantor_API::FPGA_Read_PatternLength(int block, std::uint16_t* length) {
  if (!IsHostChannel(block)) return 0;
  *length = 0;
  return AccessBoardRegister(transport::kRead, static_cast<std::uint16_t>(block),
                             registers::RegPatternLength, length);
}

std::int32_t board::Vantor_API::FPGA_Pattern_Data(int block, int write, std::uint64_t* data) {
  if (!IsHostChannel(block)) return 0;
  const std::uint8_t direction = Direction(write);
  std::uint16_t pieces[registers::kPatternDataRegisters];
  for (int k = 0; k < registers::kPatternDataRegisters; ++k)
    pieces[k] = static_cast<std::uint16_t>((*data >> (kPieceBits * k)) & kPieceMask);
  // The word is written and read in four pieces: either needs every piece.
  bool all = true;
  for (int k = 0; k < registers::kPatternDataRegisters; ++k) {
    const bool ok = AccessBoardRegister(direction, static_cast<std::uint16_t>(block),
                                        static_cast<std::uint16_t>(registers::RegPatternData0 + k),
                                        &pieces[k]) != 0;
    all = all && ok;
  }
  std::uint64_t word = 0;
  for (int k = 0; k < registers::kPatternDataRegisters; ++k)
    word |= static_cast<std::uint64_t>(pieces[k]) << (kPieceBits * k);
  *data = word;
  return all ? 1 : 0;
}

std::int32_t board::Vantor_API::FPGA_Clk_Output_Divider(int block, int write,
                                                        std::uint16_t* value) {
  if (!IsHostChannel(block)) return 0;
  return AccessBoardRegister(Direction(write), static_cast<std::uint16_t>(block),
                             registers::RegClockOutputDivider, value);
}

std::int32_t board::Vantor_API::QuickSettings(
    std::uint8_t value1, std::uint8_t value2, std::uint8_t value3, std::uint8_t value4,
    std::uint8_t value5, std::uint8_t value6, std::uint8_t value7, std::uint8_t value8,
    std::uint8_t value9, std::uint8_t value10, std::uint16_t value11, std::uint8_t value12,
    std::uint8_t value13, std::uint8_t value14, std::uint8_t value15) {
  return hwLayer.SendQuickSettings(value1, value2, value3, value4, value5, value6, value7, value8,
                                   value9, value10, value11, value12, value13, value14, value15)
             ? 1
             : 0;
}

}  // namespace vantor
