// Example step of the measurement subsystem, through the C interface only.
#include "measurement_step.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vantor_api.h"

namespace {

constexpr int32_t kChannel = 1;
constexpr uint8_t kLineRateIndex = 1;     // settings-cache slot of the line rate, Gb/s
constexpr int32_t kCounterLength = 1000;  // 1000 x 25000 bits per instant count
constexpr double kBitsPerCounterUnit = 25000;
constexpr double kTargetBer = 1e-12;
constexpr int kChannels = 16;
constexpr int kCurveEntries = 1024;  // the fit's arrays
constexpr const char* kResultFolder = "./measurement-results/";

// The newest bathtub file of the channel in the result folder, or "".
std::string NewestBathtubFile() {
  namespace fs = std::filesystem;
  const std::string prefix = "BathTub_" + std::to_string(kChannel) + "_";
  std::string newest;
  fs::file_time_type newestTime{};
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kResultFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const auto time = entry.last_write_time(error);
    if (newest.empty() || time > newestTime) {
      newest = entry.path().string();
      newestTime = time;
    }
  }
  return newest;
}

int CountLines(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

}  // namespace

int RunMeasurementStep(uint8_t board) {
  double rate = 0;
  if (APIMonitor(board, kChannel, kLineRateIndex, &rate) != 1 || !(rate > 0)) {
    std::printf("line rate of channel %d: not cached, so no bathtub can be scaled\n", kChannel);
    return 1;
  }
  std::printf("line rate of channel %d: %g Gb/s (unit interval %.2f ps)\n", kChannel, rate,
              1000.0 / rate);

  const int32_t lock = APIPRBSVerfication(board, kChannel);
  std::printf("pattern lock of channel %d: %s\n", kChannel, lock != 0 ? "locked" : "not locked");
  if (lock == 0) return 1;

  // Sample in the middle of the eye, then count.
  const int32_t middlePs = static_cast<int32_t>(500.0 / rate);
  if (!APISetBERCounter(board, kCounterLength) ||
      APIChangeBERPhaseAndOffset_pS_mV(board, kChannel, middlePs, 0) != 1) {
    std::printf("error detector of channel %d: set-up failed\n", kChannel);
    return 1;
  }
  double ber[kChannels] = {};
  uint32_t errors[kChannels] = {};
  if (apiDoInstantBERDetailed(board, ber, errors) != 1) {
    std::printf("bit error ratio: the counters could not be read\n");
    return 1;
  }
  const double bits = kCounterLength * kBitsPerCounterUnit;
  if (errors[kChannel] == 0)
    std::printf("bit error ratio of channel %d at %d ps: no errors in %.3g bits (below %.1e)\n",
                kChannel, middlePs, bits, 1.0 / bits);
  else
    std::printf("bit error ratio of channel %d at %d ps: %.3e (%u errors in %.3g bits)\n", kChannel,
                middlePs, ber[kChannel], errors[kChannel], bits);

  std::error_code error;
  std::filesystem::create_directories(kResultFolder, error);
  if (!APIConfigureApplication(board, "./clk/", kResultFolder, "", 1, 0)) return 1;
  static double x[kCurveEntries], curve[kCurveEntries];
  const bool captured = APIGetBathTub(board, kChannel, x, curve) == 1;
  const bool fitted = captured && APICalculateBathtubDualDirac(board, kChannel, x, curve) == 1;
  double dj = 0, rj = 0, tj = 0;
  const bool jitter = fitted && APIReadRJDJ(board, kChannel, &dj, &rj) == 1 &&
                      APICalculateJitter(board, kChannel, kTargetBer, &tj) == 1;
  APIConfigureApplication(board, "./clk/", "", "", 0, 0);  // result files off again
  if (!jitter) {
    std::printf("bathtub of channel %d: %s\n", kChannel,
                !captured ? "capture failed" : "the curve could not be fitted");
    return 1;
  }
  std::printf("bathtub of channel %d: RJ %.3f ps, DJ %.3f ps, TJ at %.0e %.2f ps\n", kChannel, rj,
              dj, kTargetBer, tj);

  const std::string file = NewestBathtubFile();
  if (file.empty()) {
    std::printf("bathtub file: none written in %s\n", kResultFolder);
    return 1;
  }
  std::printf("bathtub file: %s (%d lines of phase in ps and BER)\n", file.c_str(),
              CountLines(file));
  return 0;
}
