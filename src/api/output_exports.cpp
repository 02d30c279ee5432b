// Exports of the output stage and of the signal conditioning, enables and loopbacks. Each
// selects its board and calls one method.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Output stage

VANTOR_EXPORT int32_t VANTOR_CALL APICML_OutputDriver(uint8_t board, int32_t channel,
                                                      double value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.CML_OutputDriver(channel, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIOutputLevel(uint8_t board, int32_t channel, double mv) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.OutputLevel(channel, mv); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APITQ536bHVAmpltiude(uint8_t board, double mv, double parameterA,
                                                       double parameterB) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.TQ536bHVAmpltiude(mv, parameterA, parameterB); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInserationMode(uint8_t board, int32_t channel,
                                                         uint16_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ErrorInserationMode(channel, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInsertion(uint8_t board, int32_t channel,
                                                    uint16_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ErrorInserationMode(channel, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIInnerEyeLevel(uint8_t board, int32_t channel, int32_t level) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.InnerEyeLevel(channel, level); });
}

VANTOR_EXPORT double VANTOR_CALL APITempRead(uint8_t board, int32_t block) {
  return Forward(board, 0.0, [&](Vantor_API& b) { return b.TempRead(block); });
}

// --- Signal conditioning, enables and loopbacks

VANTOR_EXPORT int32_t VANTOR_CALL APIPreEmphasis(uint8_t board, int32_t channel, int32_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.PreEmphasis(channel, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIPostEmphasis(uint8_t board, int32_t channel, int32_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.PostEmphasis(channel, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIPhaseSkew(uint8_t board, int32_t channel, double picoseconds) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.PhaseSkew(channel, picoseconds); });
}

VANTOR_EXPORT double VANTOR_CALL APIGetSkewOptimizedValue(uint8_t board, int32_t channel) {
  return Forward(board, 0.0, [&](Vantor_API& b) { return b.GetSkewOptimizedValue(channel); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIRXEnable(uint8_t board, int32_t channel, uint8_t enable) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.RXEnable(channel, enable); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APITXEnable(uint8_t board, int32_t channel, uint8_t enable) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.TXEnable(channel, enable); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableInternalLoopbcak(uint8_t board, int32_t enable) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.EnableInternalLoopbcak(enable); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIEnable_Deep_System_Loopback_GB2(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.Enable_Deep_System_Loopback_GB2(); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIDisable_Deep_System_Loopback_GB2(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.Disable_Deep_System_Loopback_GB2(); });
}

}  // extern "C"
