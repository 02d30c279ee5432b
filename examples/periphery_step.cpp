// Example step of the periphery: reads whether a module sits in QSFP cage 0 and its
// temperature, sets the module supply of channels 0-3 to 3.3 V (when writes are allowed) and
// reads it back. The simulated board keeps module memory and supply registers but models no
// module pins, monitors or supply, so those readings are labelled and not checked there.
#include "periphery_step.h"

#include <cstdio>

#include "vantor_api.h"

namespace {

constexpr uint16_t kCage = 0;
constexpr uint16_t kSupplyChannel = 0;  // serves channels 0-3
constexpr double kSupplyVolts = 3.3;

}  // namespace

int RunPeripheryStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const char* unmodelled = options.simulatedBoard ? " (not modelled by the simulated board)" : "";
  uint8_t present = 0;
  if (!APIQSFP_MODPRS(board, kCage, &present)) {
    std::fprintf(stderr, "cannot read the module-present pin of QSFP cage %u\n", kCage);
    return 1;
  }
  std::printf("QSFP cage %u: module-present pin %s%s\n", kCage, present ? "set" : "clear",
              unmodelled);

  double celsius = 0;
  if (!APIQSFP_Get_temperature(board, kCage, &celsius)) {
    std::fprintf(stderr, "cannot read the module temperature of QSFP cage %u\n", kCage);
    return 1;
  }
  if (options.simulatedBoard)
    std::printf(
        "QSFP cage %u: module temperature not modelled by the simulated board (its module "
        "memory reads %.2f degrees Celsius)\n",
        kCage, celsius);
  else
    std::printf("QSFP cage %u: module temperature %.2f degrees Celsius\n", kCage, celsius);

  if (!options.writeBoard) {
    std::printf("module supply %u: not set (a real board; --write-board sets it to %.2f V)\n",
                kSupplyChannel, kSupplyVolts);
    return 0;
  }

  if (!apiPower_SetVoltage(board, kSupplyChannel, kSupplyVolts)) {
    std::fprintf(stderr, "cannot set module supply %u to %.2f V\n", kSupplyChannel, kSupplyVolts);
    return 1;
  }
  std::printf("module supply %u (channels 0-3) set to %.2f V\n", kSupplyChannel, kSupplyVolts);

  double volts = 0, vccTx = 0, vccRx = 0;
  if (!apiPower_ReadVoltage(board, kSupplyChannel, &volts, &vccTx, &vccRx)) {
    std::fprintf(stderr, "cannot read module supply %u back\n", kSupplyChannel);
    return 1;
  }
  if (options.simulatedBoard)
    std::printf(
        "module supply %u read-back: not modelled by the simulated board (it reads %.3f V; "
        "cage VCC TX %.3f V, VCC RX %.3f V)\n",
        kSupplyChannel, volts, vccTx, vccRx);
  else
    std::printf("module supply %u reads %.3f V; cage VCC TX %.3f V, VCC RX %.3f V\n",
                kSupplyChannel, volts, vccTx, vccRx);
  return 0;
}
