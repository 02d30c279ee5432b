// Exports of the line rates and the equaliser window. Each selects its board and calls one
// method; the method checks channels, blocks and clock sources.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Line rates from clock files

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration(uint8_t board, double rate,
                                                           int32_t clockSource) {
  // The rate goes through as it came, with no conversion or range check at this level.
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.LineRateConfiguration(rate, clockSource); });
}

VANTOR_EXPORT bool VANTOR_CALL APISaveLineRatetoFW(uint8_t board, uint16_t channel, double rate) {
  // The false fixes Forward's Result as bool, so its cast turns a nonzero result into true and
  // zero into false.
  return Forward(board, false, [&](Vantor_API& b) { return b.SaveLineRatetoFW(channel, rate); });
}

// Takes a block where APILineRateConfiguration takes a clock source. The block is unsigned and 16
// bits wide, so a caller's -1 has become 65535 by the time the method sees it.
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_VCOCalibration(uint8_t board,
                                                                          double rate,
                                                                          uint16_t block) {
  return Forward(
      board, 0, [&](Vantor_API& b) { return b.LineRateConfiguration_VCOCalibration(rate, block); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_5491(uint8_t board, double rateA,
                                                                double rateB) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.LineRateConfiguration_5491(rateA, rateB); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_5917(uint8_t board, double rate) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.LineRateConfiguration_5917(rate); });
}

// --- Line rates of multi-rate and mode-bit models

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration12EVB(uint8_t board, double rate,
                                                                int32_t clockSource) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.LineRateConfiguration12EVB(rate, clockSource); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_17(uint8_t board, double rate, int32_t a,
                                                              int32_t b, int32_t c, int32_t d,
                                                              int32_t clockSource, int32_t e,
                                                              int32_t f, int32_t g) {
  return Forward(board, 0, [&](Vantor_API& v) {
    // The object is named v because b is one of the settings. Eight integers of one type follow
    // the rate, with clockSource fifth among them, so an argument moved by one place would still
    // compile and reach the wrong setting.
    return v.LineRateConfiguration_17(rate, a, b, c, d, clockSource, e, f, g);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert12B(uint8_t board, int32_t group,
                                                                  double rateA, double rateB,
                                                                  int32_t clockSource,
                                                                  uint16_t codeA, uint16_t codeB) {
  return Forward(board, 0, [&](Vantor_API& b) {
    // The clock source stands between the two rates and the two codes. The codes are 16 bits wide,
    // so 65537 from a caller arrives as 1.
    return b.LineRateConfigurationBert12B(group, rateA, rateB, clockSource, codeA, codeB);
  });
}

// --- Equaliser register window and DFE

VANTOR_EXPORT int32_t VANTOR_CALL apiDFEEnable(uint8_t board, int32_t channel, int32_t enable) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.DFEEnable(channel, enable); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIDFESetValue(uint8_t board, int32_t channel, int32_t value) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.DFESetValue(channel, value); });
}

// The first number after the board is a block here but a channel in APIReadEqualizerRegister. Both
// are uint16_t, so the compiler does not notice when one is passed for the other.
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEqualizerRegister(uint8_t board, uint16_t block,
                                                            uint16_t address, uint16_t value) {
  // The zero is typed so that Forward's Result is the 8-bit type of the export; a plain 0 would
  // make it int and leave the narrowing to the return statement.
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.WriteEqualizerRegister(block, address, value); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIReadEqualizerRegister(uint8_t board, uint16_t channel,
                                                           uint16_t address, uint16_t* value) {
  // The register value comes back through the pointer and the return value carries the outcome, so
  // a null pointer is answered with the same 0 as a missing board.
  if (value == nullptr) return 0;
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.ReadEqualizerRegister(channel, address, value); });
}

}  // extern "C"
