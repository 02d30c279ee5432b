// Exports of the line rates and the equaliser window. Each selects its board and calls one
// method; the method checks channels, blocks and clock sources.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Equaliser register window and DFE

VANTOR_EXPORT int32_t VANTOR_CALL apiDFEEnable(uint8_t board, int32_t channel, int32_t enable) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.DFEEnable(channel, enable); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIDFESetValue(uint8_t board, int32_t channel, int32_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.DFESetValue(channel, value); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEqualizerRegister(uint8_t board, uint16_t block,
                                                            uint16_t address, uint16_t value) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.WriteEqualizerRegister(block, address, value); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIReadEqualizerRegister(uint8_t board, uint16_t channel,
                                                           uint16_t address, uint16_t* value) {
  if (value == nullptr) return 0;
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.ReadEqualizerRegister(channel, address, value); });
}

}  // extern "C"
