// Example step: captures the eye of the example's channel, reports its opening at a BER of 1e-3,
// tests a mask inside that opening and says where the sampler was centred. Through the C interface
// only.
#include "eye_step.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "vantor_api.h"

namespace {

constexpr int kEyeEntries = 256 * 128;  // the largest eye a capture writes
constexpr double kThreshold = 1e-3;
constexpr double kNoLimit = 1e9;       // outer mask limits (mV) that no point passes
constexpr uint8_t kLineRateIndex = 1;  // settings-cache slot of the line rate, Gb/s

}  // namespace

int RunEyeStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const int32_t channel = options.channel;
  // The library measures an eye in phase steps of the line rate it read back on connect.
  double rate = 0;
  if (APIMonitor(board, channel, kLineRateIndex, &rate) != 1 || !std::isfinite(rate) || rate <= 0) {
    std::printf(
        "eye of channel %d: no line rate cached for it, so no eye can be measured "
        "(set a line rate and connect again)\n",
        channel);
    return 1;
  }
  std::vector<double> x(kEyeEntries), y(kEyeEntries), ber(kEyeEntries);
  APIGetEye(board, channel, x.data(), y.data(), ber.data());

  double left = 0, right = 0, low = 0, high = 0;
  if (APIGetEyeMeasurements(board, channel, kThreshold, &left, &right, &low, &high) != 1) {
    std::printf("eye of channel %d: none captured (no open eye, or the board did not answer)\n",
                channel);
    return 1;
  }
  const double width = right - left, height = high - low;
  std::printf(
      "eye of channel %d at a BER of %g: width %.1f ps (%.1f to %.1f ps), height %.1f mV "
      "(%.1f to %.1f mV)\n",
      channel, kThreshold, width, left, right, height, low, high);
  if (width <= 0 || height <= 0) {
    std::printf("the eye is closed at that ratio: no mask test\n");
    return 1;
  }

  // The mask is a single-eye mask; a PAM4 board's eye holds three eyes, one above the other.
  if (IsPam4Model(APIReadBoardID(board))) {
    std::printf("mask test: not run on a PAM4 board (the example's mask is for a single eye)\n");
    return 0;
  }
  // A diamond with a central box, half the opening's width and height, in its middle.
  const double cx = (left + right) / 2, cy = (low + high) / 2;
  const double hw = width / 4, hh = height / 4;
  const int hits = APICalculateMaskMeasurements(
      board, channel, cx - hw, cx - hw / 3, cx + hw / 3, cx + hw, cx - 2 * hw / 3, cx + 2 * hw / 3,
      cy, cy - hh, cy + hh, -kNoLimit, kNoLimit, cy - hh / 2, cy + hh / 2);
  if (hits < 0) {
    std::printf("mask test: the mask was refused\n");
    return 1;
  }
  std::printf("mask test (half the opening, centred): %d hits, %s\n", hits,
              hits == 0 ? "pass" : "fail");
  std::printf("sampler centred at vertical step %.1f\n", APIGetPhaseShiftValue(board, channel));
  return hits == 0 ? 0 : 1;
}
