// Registers of the devices behind the ports, reached through the board's RegDeviceAddress /
// RegDeviceData pair of the port; the text parsers of 16-bit pattern words; the loader of a
// PAM4 user pattern into the pattern memory of the generator device.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_access.h"
#include "model/models.h"
#include "registers/patterns.h"
#include "registers/periphery.h"
#include "registers/session.h"
#include "signal/board_members.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

// Page 8 of the wrapper methods reaches the device of another port on some models.
struct PageShift {
  int model;
  int portOffset;
};
// Columns: model, ports added on page 8. Every other model keeps the port.
constexpr std::array<PageShift, 4> kPageShifts{{
    {model::kModel5306, 2},
    {model::kModel5953, 2},
    {model::kModel5217, 1},
    {model::kModel5467, 4},
}};

// The register block of a device access, or -1 when it lies outside blocks 0 to 15.
int DeviceBlock(const Vantor_API& b, int port, int page) {
  if (page == registers::kDevicePageShifted)
    for (const auto& s : kPageShifts)
      if (s.model == b.boardModel) port += s.portOffset;
  return IsHostChannel(port) ? port : -1;
}

// --- Text parsers
constexpr int kPam4SymbolsPerWord = 8;
constexpr int kPam4SymbolBits = 2;
constexpr std::uint16_t kPam4Symbols = 4;  // '0' to '3'
constexpr int kHexDigitsPerWord = 4;
constexpr int kHexDigitBits = 4;
constexpr std::uint16_t kHexDigits = 16;
// Digit values of the hexadecimal rule: from 'a' the code less 87, from 'A' less 55.
constexpr int kLowerHexBase = 'a' - 10;
constexpr int kUpperHexBase = 'A' - 10;
constexpr int kBinaryDigitsPerWord = 16;
constexpr int kBinaryGroups = 4;
constexpr int kBinaryGroupDigits = 4;

// --- Text formats of the PAM4 loader
constexpr int kFormatPam4 = 1;
constexpr int kFormatHex = 2;
struct TextFormat {
  int bitsPerCharacter;
  int charactersPerWord;
  bool (Vantor_API::*parse)(const char*, std::uint16_t*);
};
constexpr TextFormat kPam4Text{kPam4SymbolBits, kPam4SymbolsPerWord, &Vantor_API::ParsePam4Word};
constexpr TextFormat kHexText{kHexDigitBits, kHexDigitsPerWord, &Vantor_API::ParseHexWord};
constexpr TextFormat kBinaryText{1, kBinaryDigitsPerWord, &Vantor_API::ParseBinaryWord};

const TextFormat& FormatOf(int format) {
  if (format == kFormatPam4) return kPam4Text;
  if (format == kFormatHex) return kHexText;
  return kBinaryText;  // any other value
}

// The memory holds one row more than the pattern needs, so the repeated text fills the last.
constexpr int kRowsLimit = registers::kPatternMemoryRows + 1;

// One device-register access on a block within 0-15: the register number, then the data
// written from or read into `value`. Whether the number and the data each arrived.
struct DeviceAccess {
  bool addressed;
  bool moved;
  bool complete() const { return addressed && moved; }
};
DeviceAccess AccessDevice(Vantor_API& b, std::uint8_t write, int block, std::uint16_t address,
                          std::uint16_t* value) {
  const auto on = static_cast<std::uint16_t>(block);
  b.auxWord = address;
  const bool addressed =
      b.AccessBoardRegister(kWrite, on, registers::RegDeviceAddress, &b.auxWord) != 0;
  const bool moved = b.AccessBoardRegister(write, on, registers::RegDeviceData, value) != 0;
  return {addressed, moved};
}

// Device accesses of one pattern load on one port; the load counts only when every access of
// it arrived, so that a board that stopped part-way is not taken to hold the pattern.
class PatternDevice {
 public:
  PatternDevice(Vantor_API& board, std::uint16_t port) : b_(board), port_(port) {}
  void Write(std::uint16_t page, std::uint16_t address, std::uint16_t value) {
    const int block = DeviceBlock(b_, port_, page);
    complete_ = AccessDevice(b_, kWrite, block, address, &value).complete() && complete_;
  }
  // Read-modify-write; a value that was not read is not written back changed.
  void Change(std::uint16_t page, std::uint16_t address, std::uint16_t clear, std::uint16_t set) {
    const int block = DeviceBlock(b_, port_, page);
    std::uint16_t v = 0;
    if (!AccessDevice(b_, kRead, block, address, &v).complete()) {
      complete_ = false;
      return;
    }
    Write(page, address, static_cast<std::uint16_t>((v & ~clear) | set));
  }
  bool complete() const { return complete_; }

 private:
  Vantor_API& b_;
  std::uint16_t port_;
  bool complete_ = true;
};

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::WriteDeviceRegister(std::uint16_t port, std::uint16_t page,
                                                    std::uint16_t address, std::uint16_t value) {
  const int block = DeviceBlock(*this, port, page);
  if (block < 0) return 0;
  // The result is that of the data write.
  return AccessDevice(*this, kWrite, block, address, &value).moved ? 1 : 0;
}

std::uint16_t board::Vantor_API::ReadDeviceRegister(std::uint16_t port, std::uint16_t page,
                                                    std::uint16_t address) {
  const int block = DeviceBlock(*this, port, page);
  if (block < 0) return 0;
  std::uint16_t word = 0;
  // A failed read gives 0, not the bytes of an earlier reply.
  if (!AccessDevice(*this, kRead, block, address, &word).moved) return 0;
  return word;
}

bool board::Vantor_API::ParsePam4Word(const char* text, std::uint16_t* word) {
  if (text == nullptr || word == nullptr) return false;
  std::uint16_t value = 0;
  // Characters are taken in order and the first bad one stops: the terminator never passes.
  for (int i = 0; i < kPam4SymbolsPerWord; ++i) {
    const auto symbol = static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) - '0');
    if (symbol >= kPam4Symbols) return false;
    value = static_cast<std::uint16_t>(value | symbol << (kPam4SymbolBits * i));
  }
  *word = value;
  return true;
}

bool board::Vantor_API::ParseHexWord(const char* text, std::uint16_t* word) {
  if (text == nullptr || word == nullptr) return false;
  std::uint16_t value = 0;
  for (int i = 0; i < kHexDigitsPerWord; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    const int base = c >= 'a' ? kLowerHexBase : c >= 'A' ? kUpperHexBase : '0';
    const auto digit = static_cast<std::uint16_t>(c - base);
    if (digit >= kHexDigits) return false;
    value = static_cast<std::uint16_t>(value | digit << (kHexDigitBits * i));
  }
  *word = value;
  return true;
}

bool board::Vantor_API::ParseBinaryWord(const char* text, std::uint16_t* word) {
  if (text == nullptr || word == nullptr) return false;
  *word = 0;
  // The last group is read first: a text shorter than one word is rejected before it is read
  // past its end.
  if (strnlen(text, kBinaryDigitsPerWord) < static_cast<std::size_t>(kBinaryDigitsPerWord))
    return false;
  for (int group = kBinaryGroups - 1; group >= 0; --group) {
    for (int k = 0; k < kBinaryGroupDigits; ++k) {
      const char c = text[kBinaryGroupDigits * group + k];
      if (c != '0' && c != '1') return false;  // leaves the digits taken so far
      *word = static_cast<std::uint16_t>(*word * 2 + (c - '0'));
    }
  }
  return true;
}

std::uint8_t board::Vantor_API::SetPAM4UserDefinedPattern(int channel, std::string text,
                                                          int format) {
  // Two lanes per device: the channel picks the port and the lane. A channel the port rules
  // would move outside blocks 0 to 15 is refused before anything is sent.
  if (!IsHostChannel(channel)) return 0;
  const auto port = static_cast<std::uint16_t>(channel / registers::kPatternLanes);
  const int lane = channel % registers::kPatternLanes;
  if (DeviceBlock(*this, port, registers::kDevicePageShifted) < 0 ||
      DeviceBlock(*this, port, registers::kPatternPageControl) < 0)
    return 0;

  // The text is checked whole, every word of every row parsed, before the running pattern is
  // stopped: a text that cannot be loaded leaves the generator as it was and sends nothing.
  if (text.empty()) return 0;
  const TextFormat& f = FormatOf(format);
  const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * f.bitsPerCharacter;
  if (bits < static_cast<std::uint64_t>(registers::kPatternRowBits)) return 0;
  const std::uint64_t rows =
      (bits + registers::kPatternRowBits - 1) / registers::kPatternRowBits + 1;
  if (rows >= static_cast<std::uint64_t>(kRowsLimit)) return 0;

  // The pattern repeats to fill the last rows.
  const std::string once = text;
  do {
    text += once;
  } while (text.size() < rows * registers::kPatternRowBits);

  using Row = std::array<std::uint16_t, registers::kPatternRowWords>;
  std::vector<Row> words(static_cast<std::size_t>(rows));
  const std::size_t charactersPerRow =
      static_cast<std::size_t>(f.charactersPerWord) * registers::kPatternRowWords;
  for (std::size_t r = 0; r < words.size(); ++r)
    for (int k = 0; k < registers::kPatternRowWords; ++k) {
      const char* at = text.c_str() + charactersPerRow * r + f.charactersPerWord * k;
      if (!(this->*f.parse)(at, &words[r][k])) return 0;
    }

  PatternDevice device(*this, port);
  device.Change(registers::kDevicePageShifted, registers::DevPatternSetup,
                registers::kPatternSetupLoadBit, 0);
  device.Change(registers::kPatternPageControl,
                registers::LaneAddress(registers::kLaneControl, lane),
                registers::kPatternControlRunBit, 0);
  for (int r = static_cast<int>(rows) - 1; r >= 0; --r) {
    device.Write(registers::kPatternPageRows, registers::LaneAddress(registers::kLaneRow, lane),
                 static_cast<std::uint16_t>(r));
    for (int k = 0; k < registers::kPatternRowWords; ++k)
      device.Write(registers::kPatternPageRows,
                   registers::LaneAddress(
                       static_cast<registers::LaneRegister>(registers::kLaneWord0 + k), lane),
                   words[static_cast<std::size_t>(r)][k]);
    for (std::uint16_t strobe : registers::kPatternStrobeSequence)
      device.Write(registers::kPatternPageRows,
                   registers::LaneAddress(registers::kLaneStrobe, lane), strobe);
  }
  // Length in PAM4 symbols of the text as given.
  device.Write(registers::kPatternPageControl, registers::LaneAddress(registers::kLaneLength, lane),
               static_cast<std::uint16_t>(bits / kPam4SymbolBits));
  device.Change(registers::kPatternPageControl,
                registers::LaneAddress(registers::kLaneControl, lane), 0,
                registers::kPatternControlRunBit);
  // A pattern is loaded only when the board took every access of the load: a half-loaded
  // memory, or a run bit that was not set, is no pattern.
  return device.complete() ? 1 : 0;
}

}  // namespace vantor
