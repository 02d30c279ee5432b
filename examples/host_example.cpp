// Example host program: drives one board through the library's C interface.
//
//   vantor_example [address]      (default 127.0.0.1)
//
// It connects, reads the board's identity and revision, reads and writes a register and the
// EEPROM, stores a setting in the board's settings cache and reads it back, and disconnects.
// The settings cache lives in the board EEPROM: a second run shows what the first one stored.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "vantor_api.h"

namespace {

constexpr uint8_t kBoard = 0;
constexpr uint8_t kChannel = 1;
constexpr uint8_t kOutputLevelIndex = 9;   // settings-cache slot of the output level, mV
constexpr uint16_t kScratchRegister = 0x100;
constexpr uint32_t kScratchEeprom = 0x1F000;

}  // namespace

int main(int argc, char** argv) {
  const char* address = argc > 1 ? argv[1] : "127.0.0.1";
  std::printf("library revision %.0f\n", APIGetAPIRev());
  if (APIConnect(kBoard, address) != 1) {
    std::fprintf(stderr, "cannot connect to the board at %s\n", address);
    return 1;
  }

  const uint32_t model = APIReadBoardID(kBoard);
  uint64_t serial = 0;
  uint32_t isLong = 0;
  APIReadSerialNumber(kBoard, &serial, &isLong);
  std::printf("board at %s: model %" PRIu32 ", serial %" PRIu64 " (%s), firmware %.1f\n", address,
              model, serial, isLong ? "long" : "short", APIReadFirmwareRevision(kBoard));
  uint32_t marker = 0;
  APICheckEQLRevision(kBoard, &marker);
  std::printf("revision marker 0x%04" PRIX32 ", ATE jitter board: %s\n", marker,
              APICheckBertJitisATE(kBoard) ? "yes" : "no");

  uint16_t word = 0x5A5A;
  APIAccessBoardRegister(kBoard, 1, 0, kScratchRegister, &word);
  word = 0;
  APIAccessBoardRegister(kBoard, 0, 0, kScratchRegister, &word);
  std::printf("register 0x%03X reads back 0x%04X\n", kScratchRegister, word);

  uint16_t eeprom = 0;
  APIWriteEEPROMAddress(kBoard, kScratchEeprom, 3);
  APIReadEEPROMAddress(kBoard, kScratchEeprom, &eeprom);
  std::printf("EEPROM 0x%05X: first word 0x%04X (the bytes of the double 3.0)\n", kScratchEeprom,
              eeprom);

  double previous = 0;
  APIMonitor(kBoard, kChannel, kOutputLevelIndex, &previous);
  // A slot never written holds erased EEPROM bytes, which read as not-a-number.
  if (std::isnan(previous))
    std::printf("cached output level of channel %u before: none (slot never written)\n", kChannel);
  else
    std::printf("cached output level of channel %u before: %g mV\n", kChannel, previous);
  const double level = previous >= 300 && previous < 800 ? previous + 50 : 300;
  APIWriteStatusToEEProm(kBoard, kChannel, kOutputLevelIndex, level);
  double cached = 0;
  const int ok = APIMonitor(kBoard, kChannel, kOutputLevelIndex, &cached);
  std::printf("cached output level of channel %u now: %g mV (%s)\n", kChannel, cached,
              ok ? "read back" : "read failed");

  std::printf("disconnect: %s\n", APIDisconnect(kBoard) == 1 ? "closed" : "failed");
  return ok ? 0 : 1;
}
