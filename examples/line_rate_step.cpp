// Example step: writes a clock-register file for the board's own line-rate method into a
// temporary clock folder, points the library at that folder, sets the board to the file's line
// rate and reads back what the board received: synthesiser registers, the rate registers and the
// cached rate. The library's default folders and flags are set again at the end.
//
// The register set in the file is made up (address k, value k mod 256): it stands for a real
// synthesiser set, which the simulated board stores without judging it. host_example.cpp runs
// this step on a real board only when asked to.
#include "line_rate_step.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "vantor_api.h"

namespace {

// NRZ boards run 10.3125 Gb/s; the PAM4 boards (5846, 5882, 5984) 10 Gb/s, where 64 phase steps
// of 1.5625 ps, the step those boards' captures take, make one unit interval.
constexpr double kNrzRateGbps = 10.3125;
constexpr double kPam4RateGbps = 10;
constexpr int32_t kClockSource = 0;
constexpr int32_t kGroup = 0;  // channel pair 0 and 1 (synthesiser block 0)
constexpr uint16_t kRegClockSynthAddress = 0x106;
constexpr uint16_t kRegClockSynthData = 0x107;
constexpr uint16_t kRegRateMode = 0x105;
constexpr uint16_t kRegRateCode = 0x205;
constexpr uint8_t kLineRateIndex = 1;  // settings-cache slot of the line rate, Gb/s
constexpr uint16_t kFirstSynthRegister =
    0x0B00;  // made-up register set: address k, value k mod 256

// How each family of boards sets its line rate, and the clock file its method reads.
enum class Method {
  kGeneric,      // APILineRateConfiguration, "<rate>.clk": 45 pairs, no first line
  kInputSelect,  // APILineRateConfiguration, "<rate>.clk": input-select line, 379 pairs (5765: 381)
  kDualRate5491,  // APILineRateConfiguration_5491, "<a>_<b>.clk": ignored first line, 378 pairs
  kCounted5917,   // APILineRateConfiguration_5917, "<rate>.clk": ignored first line, counted pairs
  kPositionEvb,   // APILineRateConfiguration12EVB: rate code by position; a file only on the EVB
  kOptionBits17,  // APILineRateConfiguration_17, "<rate>.clk": ignored first line, counted pairs
  kPlanned5528,   // APILineRateConfiguration_5528: the register set planned at run time, no file
  kPair12B,       // APILineRateConfigurationBert12B, "<a>_<b>.clk": 45 pairs on the group's block
  kPairDivider12Brv2,  // APILineRateConfigurationBert12Brv2, "<a>_<b>.clk": 378 pairs, no first
                       // line
  kDivider6B,  // APILineRateConfigurationBert6B, "<rate>.clk": ignored first line, counted pairs
};

struct Family {
  uint32_t model;
  Method method;
  double rateGbps;
};
// Columns: model, its line-rate method, the example's rate. Models not listed use the generic
// method at the NRZ rate.
// Laid out by hand: one model per entry.
// clang-format off
constexpr Family kFamilies[] = {
    {5412, Method::kPositionEvb, kNrzRateGbps},
    {5491, Method::kDualRate5491, kNrzRateGbps},
    {5528, Method::kPlanned5528, kNrzRateGbps},
    {5765, Method::kInputSelect, kNrzRateGbps},
    {5797, Method::kInputSelect, kNrzRateGbps},
    {5823, Method::kInputSelect, kNrzRateGbps},
    {5846, Method::kPair12B, kPam4RateGbps},
    {5882, Method::kPairDivider12Brv2, kPam4RateGbps},
    {5917, Method::kCounted5917, kNrzRateGbps},
    {5953, Method::kOptionBits17, kNrzRateGbps},
    {5984, Method::kDivider6B, kPam4RateGbps},
};
// clang-format on
constexpr Family kGenericFamily{0, Method::kGeneric, kNrzRateGbps};

constexpr int kSmallFilePairs = 45;
constexpr int kFullFilePairs = 378;
constexpr int kInputSelectPairs = 379;
constexpr int kInputSelectPairs5765 = 381;
constexpr int kCountedPairs = 45;  // a counted file ends at its first line that is not a pair
constexpr const char* kInputSelectLine = "1";  // clock input 1
constexpr const char* kIgnoredFirstLine = "BertOnly";

const Family& FamilyOf(uint32_t model) {
  for (const Family& row : kFamilies)
    if (row.model == model) return row;
  return kGenericFamily;
}

// The rate as file names spell it: a double in an output stream with ten significant digits.
std::string RateText(double rateGbps) {
  std::ostringstream text;
  text << std::setprecision(10) << rateGbps;
  return text.str();
}

// What the method's clock file looks like: its name, its first line ("" for none) and its pairs.
struct ClockFile {
  std::string name;
  const char* firstLine;
  int pairs;
};

ClockFile FileFor(Method method, uint32_t model, const std::string& rate) {
  const std::string one = rate + ".clk";
  const std::string two = rate + "_" + rate + ".clk";
  switch (method) {
    case Method::kInputSelect:
      return {one, kInputSelectLine, model == 5765 ? kInputSelectPairs5765 : kInputSelectPairs};
    case Method::kDualRate5491: return {two, kIgnoredFirstLine, kFullFilePairs};
    case Method::kCounted5917:
    case Method::kOptionBits17:
    case Method::kDivider6B: return {one, kIgnoredFirstLine, kCountedPairs};
    case Method::kPair12B: return {two, "", kSmallFilePairs};
    case Method::kPairDivider12Brv2: return {two, "", kFullFilePairs};
    case Method::kPlanned5528: return {"", "", 0};
    case Method::kGeneric:
    case Method::kPositionEvb: break;
  }
  return {one, "", kSmallFilePairs};
}

bool WriteClockFile(const std::filesystem::path& path, const ClockFile& file) {
  std::ofstream out(path);
  if (*file.firstLine != '\0') out << file.firstLine << "\n";
  // Decimal "address,value" lines: the loaders read decimal numbers only.
  for (int k = 0; k < file.pairs; ++k) out << kFirstSynthRegister + k << "," << k % 256 << "\n";
  return static_cast<bool>(out);
}

int SetRate(uint8_t board, Method method, double rateGbps) {
  switch (method) {
    case Method::kGeneric:
    case Method::kInputSelect: return APILineRateConfiguration(board, rateGbps, kClockSource);
    case Method::kDualRate5491: return APILineRateConfiguration_5491(board, rateGbps, rateGbps);
    case Method::kCounted5917: return APILineRateConfiguration_5917(board, rateGbps);
    case Method::kPositionEvb: return APILineRateConfiguration12EVB(board, rateGbps, kClockSource);
    case Method::kOptionBits17:  // every option off
      return APILineRateConfiguration_17(board, rateGbps, 0, 0, 0, 0, kClockSource, 0, 0, 0);
    case Method::kPlanned5528: return APILineRateConfiguration_5528(board, rateGbps) ? 1 : 0;
    case Method::kPair12B: {
      const uint16_t code = static_cast<uint16_t>(rateGbps * 1000);  // the rate in Mb/s
      return APILineRateConfigurationBert12B(board, kGroup, rateGbps, rateGbps, kClockSource, code,
                                             code);
    }
    case Method::kPairDivider12Brv2:
      return APILineRateConfigurationBert12Brv2(board, kGroup, rateGbps, rateGbps, kClockSource, 0);
    case Method::kDivider6B: return APILineRateConfigurationBert6B(board, rateGbps, kClockSource);
  }
  return 0;
}

bool ReadRegister(uint8_t board, uint16_t block, uint16_t address, uint16_t* value) {
  return APIAccessBoardRegister(board, 0, block, address, value) == 1;
}

int Fail(const char* what) {
  std::printf("line rate: %s\n", what);
  return 1;
}

}  // namespace

int RunLineRateStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const uint32_t model = APIReadBoardID(board);
  if (model == 0) return Fail("cannot read the board model");
  const Family& family = FamilyOf(model);
  const Method method = family.method;
  const std::string rateText = RateText(family.rateGbps);
  const ClockFile file = FileFor(method, model, rateText);

  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(error) /
      ("vantor_example_clk_" + std::to_string(getpid()) + "_" + std::to_string(board));
  std::filesystem::create_directories(folder, error);
  if (error || (file.pairs > 0 && !WriteClockFile(folder / file.name, file)))
    return Fail("cannot write the clock file");
  const std::string prefix = folder.string() + "/";  // the folder is a prefix of file names
  if (!APIConfigureApplication(board, prefix.c_str(), "", "", 0, 0))
    return Fail("cannot set the clock folder");

  int result = 0;
  if (SetRate(board, method, family.rateGbps) != 1) {
    result = Fail("the board did not take the line rate");
  } else {
    if (file.pairs > 0)
      std::printf("line rate %s Gb/s set from %s%s (%d register pairs)\n", rateText.c_str(),
                  prefix.c_str(), file.name.c_str(), file.pairs);
    else
      std::printf("line rate %s Gb/s set with a synthesiser plan computed by the library\n",
                  rateText.c_str());
    // The synthesiser answers the register last addressed; the example's pairs went to the
    // block of channel group 0, which is block 0.
    for (int k : {0, file.pairs - 1}) {
      if (file.pairs == 0 || method == Method::kPositionEvb) break;  // no file, or maybe none
      uint16_t address = static_cast<uint16_t>(kFirstSynthRegister + k), value = 0;
      if (APIAccessBoardRegister(board, 1, 0, kRegClockSynthAddress, &address) != 1 ||
          !ReadRegister(board, 0, kRegClockSynthData, &value)) {
        result = Fail("cannot read a synthesiser register back");
        break;
      }
      std::printf("synthesiser register 0x%04X holds %u (the file wrote %d)\n", address, value,
                  k % 256);
      if (value != k % 256)
        result = Fail("the synthesiser register does not hold the file's value");
    }
    uint16_t mode = 0, code = 0;
    if (ReadRegister(board, 0, kRegRateMode, &mode) && ReadRegister(board, 0, kRegRateCode, &code))
      std::printf("rate mode word 0x%04X, rate code %u (port 0)\n", mode, code);
    else
      result = Fail("cannot read the rate registers");
    double cached = 0;
    if (APIMonitor(board, options.channel, kLineRateIndex, &cached) == 1)
      std::printf("cached line rate of channel %u: %g Gb/s\n", options.channel, cached);
    else
      result = Fail("cannot read the cached line rate");
    // The option-bit method caches the rate but leaves the sampling step of the scans as it
    // was; a new connect derives the step from the cached rate.
    if (result == 0 && method == Method::kOptionBits17) {
      APIDisconnect(board);
      if (APIConnect(board, options.address) == 1)
        std::printf("connected again: the sampling step now follows the cached rate\n");
      else
        result = Fail("cannot connect again after the option-bit line rate");
    }
  }

  APIConfigureApplication(board, "./clk/", "", "", 0, 0);  // the library's defaults again
  std::filesystem::remove_all(folder, error);
  return result;
}
