// Example step: writes a small clock-register file into a temporary clock folder, points the
// library at that folder, sets the board to the file's line rate and reads back what the board
// received: synthesiser registers, the rate registers and the cached rate. The library's
// default folders and flags are set again at the end.
#include "line_rate_step.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "vantor_api.h"

namespace {

constexpr double kRateGbps = 10.3125;
constexpr const char* kRateText = "10.3125";  // the file is named after the rate
constexpr int32_t kClockSource = 0;
constexpr uint16_t kRegClockSynthAddress = 0x106;
constexpr uint16_t kRegClockSynthData = 0x107;
constexpr uint16_t kRegRateMode = 0x105;
constexpr uint16_t kRegRateCode = 0x205;
constexpr uint8_t kLineRateIndex = 1;  // settings-cache slot of the line rate, Gb/s
// Models whose clock file starts with an input-select line and holds 379 (5765: 381) pairs;
// every other model takes the 45-pair file for this call.
constexpr uint32_t kInputSelectModels[] = {5765, 5797, 5823};
constexpr int kSmallFilePairs = 45;
constexpr int kInputSelectPairs = 379;
constexpr int kInputSelectPairs5765 = 381;
constexpr uint16_t kFirstSynthRegister = 0x0B00;  // made-up register set: address k, value k mod 256

bool UsesInputSelect(uint32_t model) {
  for (uint32_t m : kInputSelectModels)
    if (m == model) return true;
  return false;
}

bool WriteClockFile(const std::filesystem::path& file, uint32_t model) {
  std::ofstream out(file);
  int pairs = kSmallFilePairs;
  if (UsesInputSelect(model)) {
    out << "1\n";  // input select 1
    pairs = model == 5765 ? kInputSelectPairs5765 : kInputSelectPairs;
  }
  for (int k = 0; k < pairs; ++k) out << kFirstSynthRegister + k << "," << k % 256 << "\n";
  return static_cast<bool>(out);
}

bool ReadRegister(uint8_t board, uint16_t block, uint16_t address, uint16_t* value) {
  return APIAccessBoardRegister(board, 0, block, address, value) == 1;
}

int Fail(const char* what) {
  std::printf("line rate: %s\n", what);
  return 1;
}

}  // namespace

int RunLineRateStep(uint8_t board) {
  const uint32_t model = APIReadBoardID(board);
  if (model == 0) return Fail("cannot read the board model");

  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(error) / ("vantor_example_clk_" + std::to_string(board));
  std::filesystem::create_directories(folder, error);
  if (error || !WriteClockFile(folder / (std::string(kRateText) + ".clk"), model))
    return Fail("cannot write the clock file");
  const std::string prefix = folder.string() + "/";  // the folder is a prefix of file names
  if (!APIConfigureApplication(board, prefix.c_str(), "", "", 0, 0))
    return Fail("cannot set the clock folder");

  int result = 0;
  if (APILineRateConfiguration(board, kRateGbps, kClockSource) != 1) {
    result = Fail("the board did not take the line rate");
  } else {
    std::printf("line rate %s Gb/s set from %s%s.clk\n", kRateText, prefix.c_str(), kRateText);
    // The synthesiser answers the register last addressed.
    for (uint16_t k : {uint16_t{0}, uint16_t{kSmallFilePairs - 1}}) {
      uint16_t address = static_cast<uint16_t>(kFirstSynthRegister + k), value = 0;
      if (APIAccessBoardRegister(board, 1, 0, kRegClockSynthAddress, &address) != 1 ||
          !ReadRegister(board, 0, kRegClockSynthData, &value)) {
        result = Fail("cannot read a synthesiser register back");
        break;
      }
      std::printf("synthesiser register 0x%04X holds %u\n", address, value);
    }
    uint16_t mode = 0, code = 0;
    if (ReadRegister(board, 0, kRegRateMode, &mode) && ReadRegister(board, 0, kRegRateCode, &code))
      std::printf("rate mode word 0x%04X, rate code %u\n", mode, code);
    else
      result = Fail("cannot read the rate registers");
    double cached = 0;
    if (APIMonitor(board, 0, kLineRateIndex, &cached) == 1)
      std::printf("cached line rate of channel 0: %g Gb/s\n", cached);
    else
      result = Fail("cannot read the cached line rate");
  }

  APIConfigureApplication(board, "./clk/", "", "", 0, 0);  // the library's defaults again
  std::filesystem::remove_all(folder, error);
  return result;
}
