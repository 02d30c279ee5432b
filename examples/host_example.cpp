// Example host program: drives one board through the library's C interface.
//
//   vantor_example [--simulated-board] [--write-board] [address]      (default 127.0.0.1)
//
// A full session on one channel: it connects, reads the board's identity and revision, reads
// and writes a register and the EEPROM, stores a setting in the board's settings cache and
// reads it back, sets a line rate from a clock file with the board's own line-rate method, a
// pattern and an output level, counts bit errors, takes a bathtub with its jitter and an eye
// with its width, height and mask result, reads a pluggable module and sets a supply, replays
// the cached settings, and disconnects. The settings cache lives in the board EEPROM: a second
// run shows what the first one stored.
//
// --simulated-board says that the peer is vantor-boardsim started with --signal-model
// (scripts/run-example.sh passes it): the fit is then checked against the jitter the signal
// model plants, readings it does not model are labelled, and the steps that write made-up
// values run. On a real board (with a loopback for the measurement and eye steps) those steps
// (the clock file's register set, the scratch register, the EEPROM bytes, the module supply)
// are skipped unless --write-board asks for them.
// Every result is checked; a line starting "FAILED" says which call did not succeed, and the
// program then exits with status 1.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "example_options.h"
#include "eye_step.h"
#include "line_rate_step.h"
#include "measurement_step.h"
#include "output_step.h"
#include "pattern_step.h"
#include "periphery_step.h"
#include "vantor_api.h"

namespace {

constexpr uint8_t kOutputLevelIndex = 9;  // settings-cache slot of the output level, mV
constexpr uint16_t kScratchRegister = 0x100;
constexpr uint16_t kScratchPattern = 0x5A5A;
constexpr uint32_t kScratchEeprom = 0x1F000;
constexpr uint16_t kScratchEepromValue = 3;
// The first two bytes of the double 3.0 (0x4008000000000000), least significant first.
constexpr uint16_t kFirstWordOfThree = 0x0000;
// The example's output level: 300 mV, then 50 mV more on each run, back to 300 above 800.
constexpr double kFirstLevelMv = 300;
constexpr double kLevelStepMv = 50;
constexpr double kHighestLevelMv = 800;

int failures = 0;

// Prints a failure line and counts it; returns `ok`.
bool Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
  return ok;
}

// Says why a step that writes made-up values into the board was left out.
void SkippedOnRealBoard(const char* what) {
  std::printf("%s: skipped on a real board (it writes made-up values; --write-board runs it)\n",
              what);
}

}  // namespace

int main(int argc, char** argv) {
  ExampleOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--simulated-board") == 0)
      options.simulatedBoard = true;
    else if (std::strcmp(argv[i], "--write-board") == 0)
      options.writeBoard = true;
    else if (argv[i][0] == '-') {
      std::printf("usage: %s [--simulated-board] [--write-board] [address]\n", argv[0]);
      return 2;
    } else
      options.address = argv[i];
  }
  const char* address = options.address;
  options.writeBoard = options.writeBoard || options.simulatedBoard;
  const uint8_t kBoard = options.board;
  const uint8_t kChannel = options.channel;
  std::printf("library revision: %.0f\n", APIGetAPIRev());
  if (APIConnect(kBoard, address) != 1) {
    std::printf("FAILED: no board answered at %s, port 6653\n", address);
    return 1;
  }
  std::printf("connected to the board at %s\n", address);

  const uint32_t model = APIReadBoardID(kBoard);
  if (Check(model != 0, "reading the model number"))
    std::printf("model number: %" PRIu32 "\n", model);
  uint64_t serial = 0;
  uint32_t isLong = 0;
  if (Check(APIReadSerialNumber(kBoard, &serial, &isLong) == 1, "reading the serial number"))
    std::printf("serial number: %" PRIu64 " (%s form)\n", serial,
                isLong ? "long, 64-bit" : "short, 32-bit");
  std::printf("firmware revision: %.1f\n", APIReadFirmwareRevision(kBoard));
  uint32_t marker = 0;
  if (Check(APICheckEQLRevision(kBoard, &marker), "reading the revision marker"))
    std::printf("revision marker register: 0x%04" PRIX32 "\n", marker);
  std::printf("jitter board for automatic test equipment: %s\n",
              APICheckBertJitisATE(kBoard) ? "yes" : "no");

  if (!options.writeBoard) SkippedOnRealBoard("the scratch register");
  uint16_t word = kScratchPattern;
  const bool written = options.writeBoard &&
                       Check(APIAccessBoardRegister(kBoard, 1, 0, kScratchRegister, &word) == 1,
                             "writing the scratch register");
  word = 0;
  if (written && Check(APIAccessBoardRegister(kBoard, 0, 0, kScratchRegister, &word) == 1,
                       "reading the scratch register back")) {
    Check(word == kScratchPattern, "the scratch register kept what was written");
    std::printf("register 0x%03X: wrote 0x%04X, read back 0x%04X\n", kScratchRegister,
                kScratchPattern, word);
  }

  uint16_t eeprom = 0xFFFF;
  if (!options.writeBoard) SkippedOnRealBoard("the EEPROM bytes");
  if (options.writeBoard &&
      Check(APIWriteEEPROMAddress(kBoard, kScratchEeprom, kScratchEepromValue) == 1,
            "storing the double 3.0 in the EEPROM") &&
      Check(APIReadEEPROMAddress(kBoard, kScratchEeprom, &eeprom) == 1,
            "reading the EEPROM back")) {
    Check(eeprom == kFirstWordOfThree, "the EEPROM holds the bytes of the double 3.0");
    std::printf("EEPROM 0x%05X: stored the double 3.0; its first two bytes read 0x%04X\n",
                kScratchEeprom, eeprom);
  }

  double previous = 0;
  if (Check(APIMonitor(kBoard, kChannel, kOutputLevelIndex, &previous) == 1,
            "reading the cached output level")) {
    // A slot never written holds erased EEPROM bytes, which read as not-a-number.
    if (std::isnan(previous))
      std::printf("cached output level of channel %u before this run: none (never stored)\n",
                  kChannel);
    else
      std::printf("cached output level of channel %u before this run: %g mV\n", kChannel, previous);
  }
  const double level = previous >= kFirstLevelMv && previous < kHighestLevelMv
                           ? previous + kLevelStepMv
                           : kFirstLevelMv;
  double cached = 0;
  if (Check(APIWriteStatusToEEProm(kBoard, kChannel, kOutputLevelIndex, level) == 1,
            "storing the output level in the settings cache") &&
      Check(APIMonitor(kBoard, kChannel, kOutputLevelIndex, &cached) == 1,
            "reading the stored output level back")) {
    Check(cached == level, "the settings cache kept the stored output level");
    std::printf("cached output level of channel %u now: %g mV (stored %g mV)\n", kChannel, cached,
                level);
  }

  // The subsystem steps, in the order a lab session takes them: the rate first, since the
  // error detector and the eye scale their results by it.
  // A step marked as writing made-up values runs on a real board only with --write-board.
  struct Step {
    const char* what;
    int (*run)(const ExampleOptions& options);
    bool writesMadeUpValues;
  };
  const Step steps[] = {
      {"the line rate from a clock file", RunLineRateStep, true},
      {"the generator pattern", RunPatternStep, false},
      {"the output level and temperature", RunOutputStep, false},
      {"the bit error ratio and the bathtub", RunMeasurementStep, false},
      {"the eye", RunEyeStep, false},
      {"the pluggable module and the supply", RunPeripheryStep, false},  // gates its supply
  };
  for (const Step& step : steps) {
    std::printf("--- %s\n", step.what);
    if (step.writesMadeUpValues && !options.writeBoard)
      SkippedOnRealBoard(step.what);
    else
      Check(step.run(options) == 0, step.what);
  }

  std::printf("--- replay of the cached settings\n");
  if (Check(APIRestoreAllConfig(kBoard) == 1, "replaying the cached settings"))
    std::printf("every cached setting was replayed into the board\n");

  if (Check(APIDisconnect(kBoard) == 1, "closing the connection")) std::printf("disconnected\n");
  if (failures != 0) {
    std::printf("%d step(s) failed\n", failures);
    return 1;
  }
  std::printf("all steps succeeded\n");
  return 0;
}
