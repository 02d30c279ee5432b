// Board identity: model number, serial numbers, firmware revision, channel count and map.
#include "board/board.h"
#include "board/board_access.h"
#include "model/models.h"
#include "registers/session.h"

namespace vantor::board {
namespace {

using transport::kRead;
using transport::kWrite;
constexpr int kSerialCheckDivisor = 5;  // long serial when check / 5 == word 3
// The register counts in tenths: 23 becomes revision 2.3.
constexpr double kFirmwareTenths = 10.0;

// The two short serial words into wordLow and wordHigh, the 32-bit number into value32; true
// when both reads succeeded. A half that did not arrive makes no serial number: value32 is 0.
bool ReadShortSerial(Vantor_API& b) {
  const bool low = b.hwLayer.AccessRegister(kRead, 0, registers::RegSerialWord0, &b.wordLow);
  const bool high = b.hwLayer.AccessRegister(kRead, 0, registers::RegSerialWord1, &b.wordHigh);
  b.value32 = low && high ? JoinedWords(b.wordHigh, b.wordLow) : 0;
  return low && high;
}

}  // namespace

std::uint32_t Vantor_API::ReadBoardID() {
  regWord = 0;
  // A failed read is no model: the board keeps the model, channel count and map it had, rather
  // than taking the bytes of an earlier reply for a model.
  if (!hwLayer.AccessRegister(kRead, 0, registers::RegBoardId, &regWord)) return 0;
  ConfigureChannels(regWord);
  boardModel = regWord;
  return regWord;
}

int Vantor_API::ReadBoardSN() {
  ReadShortSerial(*this);
  return static_cast<int>(value32);
}

std::uint32_t Vantor_API::ReadSerialNumber(std::uint64_t* serial, std::uint32_t* isLong) {
  *serial = 0;
  std::uint16_t words[4] = {};
  std::uint16_t check = 0;
  // Success only when every read the serial number was made of succeeded.
  bool ok = true;
  for (int k = 0; k < 4; ++k)
    ok = hwLayer.AccessRegister(kRead, 0, static_cast<std::uint16_t>(registers::RegSerialWord0 + k),
                                &words[k]) &&
         ok;
  ok = hwLayer.AccessRegister(kRead, 0, registers::RegSerialCheck, &check) && ok;

  if (check / kSerialCheckDivisor == words[3]) {
    *isLong = 1;
    *serial = (static_cast<std::uint64_t>(words[3]) << 48) |
              (static_cast<std::uint64_t>(words[2]) << 32) |
              (static_cast<std::uint64_t>(words[1]) << 16) | words[0];
  } else {
    *isLong = 0;
    // The short number is read again, and sign-extended as the signed 32-bit value it is.
    ok = ReadShortSerial(*this) && ok;
    *serial = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<int>(value32)));
  }
  // Words that did not arrive make no serial number.
  if (!ok) {
    *serial = 0;
    *isLong = 0;
  }
  return ok ? 1 : 0;
}

std::uint32_t Vantor_API::WriteBoardSN(int serial) {
  const auto bits = static_cast<std::uint32_t>(serial);
  wordLow = LowWord(bits);
  const bool low = hwLayer.AccessRegister(kWrite, 0, registers::RegSerialWord0, &wordLow);
  wordHigh = HighWord(bits);
  const bool high = hwLayer.AccessRegister(kWrite, 0, registers::RegSerialWord1, &wordHigh);
  // Half a serial number written is no serial number written.
  return low && high ? 1 : 0;
}

double Vantor_API::ReadFirmwareRevision() {
  if (!hwLayer.AccessRegister(kRead, 0, registers::RegFirmwareRevision, &regWord)) return 0.0;
  return regWord / kFirmwareTenths;
}

int Vantor_API::ConfigureChannels(int model) {
  channelCount = model::kDefaultChannelCount;
  if (const model::ModelInfo* info = model::FindModel(model)) {
    channelCount = info->channelCount;
    for (int k = 0; k < info->mapEntries; ++k) channelMap[k] = k;
  }
  return 1;
}

// Mask 6 accepts 7 but not 5, and mask 0 accepts any value.
bool Vantor_API::HasAllBits(int value, std::uint8_t mask) { return (mask & value) == mask; }

}  // namespace vantor::board
