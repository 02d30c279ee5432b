// Example step of the output stage, through the library's C interface only.
#include "output_step.h"

#include <cstdio>

#include "vantor_api.h"

namespace {

constexpr double kLevelMv = 400.0;
constexpr uint8_t kOutputLevelIndex = 9;  // settings-cache slot of the output level, mV
constexpr int32_t kTemperatureBlock = 0;

}  // namespace

int RunOutputStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const int32_t channel = options.channel;
  if (APIOutputLevel(board, channel, kLevelMv) != 1) {
    std::printf("setting the output level of channel %d to %.1f mV failed\n", channel, kLevelMv);
    return 1;
  }
  double cached = 0;
  if (APIMonitor(board, channel, kOutputLevelIndex, &cached) != 1) {
    std::printf("output level of channel %d set to %.1f mV; reading it back failed\n", channel,
                kLevelMv);
    return 1;
  }
  std::printf("output level of channel %d set to %.1f mV (the settings cache holds %.1f mV)\n",
              channel, kLevelMv, cached);

  // The library gives 0.0 for a failed read, so a reading of 0 cannot be told from no answer.
  const double temperature = APITempRead(board, kTemperatureBlock);
  if (options.simulatedBoard)
    std::printf("temperature register: not modelled by the simulated board (it reads %.0f)\n",
                temperature);
  else if (temperature == 0.0)
    std::printf("temperature register: 0 (no reading, or the board did not answer)\n");
  else
    std::printf("temperature register: %.0f (in the board's own units)\n", temperature);
  return 0;
}
