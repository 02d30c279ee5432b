// Example step of the measurement subsystem, through the C interface only.
#include "measurement_step.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vantor_api.h"

namespace {

constexpr uint8_t kLineRateIndex = 1;  // settings-cache slot of the line rate, Gb/s
// Counter lengths, in units of 25000 bits per instant count: a PAM4 bathtub needs the longer
// count for its tails.
constexpr int32_t kNrzCounterLength = 1000;
constexpr int32_t kPam4CounterLength = 10000000;
constexpr double kBitsPerCounterUnit = 25000;
constexpr double kTargetBer = 1e-12;
constexpr int kChannels = 16;
constexpr int kCurveEntries = 1024;  // the fit's arrays
constexpr const char* kResultFolder = "./measurement-results/";

// The jitter the simulated board's signal model plants, and how closely a fit gives it back
// (NRZ: RJ within 5 %, DJ within 1 ps, TJ within 5 %; PAM4: RJ within 6 %, DJ within 3 ps).
constexpr double kPlantedRjPs = 1.5;
constexpr double kPlantedDjPs = 12;
constexpr double kDualDiracK1e12 = 14.069;  // 2 Q^-1(1e-12)
struct FitTolerance {
  double rjShare, djPs, tjShare;  // tjShare 0: TJ not compared
};
constexpr FitTolerance kNrzTolerance{0.05, 1.0, 0.05};
constexpr FitTolerance kPam4Tolerance{0.06, 3.0, 0};

// True when the fit gives back the planted jitter; prints the comparison.
bool AgreesWithPlantedJitter(uint32_t model, double rj, double dj, double tj) {
  const FitTolerance& tolerance = IsPam4Model(model) ? kPam4Tolerance : kNrzTolerance;
  const double plantedTj = kPlantedDjPs + kDualDiracK1e12 * kPlantedRjPs;
  const bool agrees =
      std::fabs(rj - kPlantedRjPs) <= tolerance.rjShare * kPlantedRjPs &&
      std::fabs(dj - kPlantedDjPs) <= tolerance.djPs &&
      (tolerance.tjShare == 0 || std::fabs(tj - plantedTj) <= tolerance.tjShare * plantedTj);
  std::printf(
      "planted by the simulated board: RJ %.3f ps, DJ %.3f ps, TJ at 1e-12 %.2f ps; the fit %s "
      "(RJ within %.0f %%, DJ within %.1f ps",
      kPlantedRjPs, kPlantedDjPs, plantedTj, agrees ? "agrees" : "DOES NOT agree",
      tolerance.rjShare * 100, tolerance.djPs);
  if (tolerance.tjShare == 0)
    std::printf("; TJ not compared on PAM4)\n");
  else
    std::printf(", TJ within %.0f %%)\n", tolerance.tjShare * 100);
  return agrees;
}

// The newest bathtub file of the channel in the result folder, or "".
std::string NewestBathtubFile(int32_t channel) {
  namespace fs = std::filesystem;
  const std::string prefix = "BathTub_" + std::to_string(channel) + "_";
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

int RunMeasurementStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const int32_t channel = options.channel;
  double rate = 0;
  if (APIMonitor(board, channel, kLineRateIndex, &rate) != 1 || !(rate > 0)) {
    std::printf("line rate of channel %d: not cached, so no bathtub can be scaled\n", channel);
    return 1;
  }
  std::printf("line rate of channel %d: %g Gb/s (unit interval %.2f ps)\n", channel, rate,
              1000.0 / rate);

  const int32_t lock = APIPRBSVerfication(board, channel);
  std::printf("pattern lock of channel %d: %s\n", channel, lock != 0 ? "locked" : "not locked");
  if (lock == 0) return 1;

  const int32_t counterLength =
      IsPam4Model(APIReadBoardID(board)) ? kPam4CounterLength : kNrzCounterLength;
  // Sample in the middle of the eye, then count.
  const int32_t middlePs = static_cast<int32_t>(500.0 / rate);
  if (!APISetBERCounter(board, counterLength) ||
      APIChangeBERPhaseAndOffset_pS_mV(board, channel, middlePs, 0) != 1) {
    std::printf("error detector of channel %d: set-up failed\n", channel);
    return 1;
  }
  double ber[kChannels] = {};
  if (APIDoInstantBER(board, ber) != 1) {
    std::printf("bit error ratio: the counters could not be read\n");
    return 1;
  }
  // The ratio, not the counter: on models 5217, 5306, 5467 and 5953 the board's counter A counts
  // bits, not errors (their ratio is counter B over 64 x counter A).
  const double bits = counterLength * kBitsPerCounterUnit;
  if (ber[channel] == 0.0)
    std::printf("bit error ratio of channel %d at %d ps: no errors in %.3g bits (below %.1e)\n",
                channel, middlePs, bits, 1.0 / bits);
  else
    std::printf("bit error ratio of channel %d at %d ps: %.3e over %.3g bits\n", channel, middlePs,
                ber[channel], bits);

  std::error_code error;
  std::filesystem::create_directories(kResultFolder, error);
  if (!APIConfigureApplication(board, "./clk/", kResultFolder, "", 1, 0)) return 1;
  static double x[kCurveEntries], curve[kCurveEntries];
  const bool captured = APIGetBathTub(board, channel, x, curve) == 1;
  const bool fitted = captured && APICalculateBathtubDualDirac(board, channel, x, curve) == 1;
  double dj = 0, rj = 0, tj = 0;
  const bool jitter = fitted && APIReadRJDJ(board, channel, &dj, &rj) == 1 &&
                      APICalculateJitter(board, channel, kTargetBer, &tj) == 1;
  APIConfigureApplication(board, "./clk/", "", "", 0, 0);  // result files off again
  if (!jitter) {
    std::printf("bathtub of channel %d: %s\n", channel,
                !captured ? "capture failed" : "the curve could not be fitted");
    return 1;
  }
  std::printf("bathtub of channel %d: RJ %.3f ps, DJ %.3f ps, TJ at %.0e %.2f ps\n", channel, rj,
              dj, kTargetBer, tj);
  if (options.simulatedBoard && !AgreesWithPlantedJitter(APIReadBoardID(board), rj, dj, tj))
    return 1;

  const std::string file = NewestBathtubFile(channel);
  if (file.empty()) {
    std::printf("bathtub file: none written in %s\n", kResultFolder);
    return 1;
  }
  std::printf("bathtub file: %s (%d lines of phase in ps and BER)\n", file.c_str(),
              CountLines(file));
  return 0;
}
