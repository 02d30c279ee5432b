// Exports of the periphery: the VCO and frequency modulation, retimer tuning, the FPGA
// pattern memory and quick settings, the module supplies and the CDR loop bandwidth. Each
// selects its board and calls one method.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::BoardAt;
using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- VCO and frequency modulation

VANTOR_EXPORT int32_t VANTOR_CALL APISetVCOFrequency(uint8_t board, double frequency) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SetVCOFrequency(frequency); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIEnable_DisableFM(uint8_t board, int32_t enable) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.Enable_DisableFM(enable); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetFMFrequency(uint8_t board, double frequency) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SetFMFrequency(frequency); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetFMAmplitude(uint8_t board, int32_t amplitude) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SetFMAmplitude(amplitude); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockSource_LoadDefaultCalibration(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.ClockSource_LoadDefaultCalibration(); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISaveFMCalibrationValues(uint8_t board, double header,
                                                             const double* table) {
  if (table == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.SaveFMCalibrationValues(header, table); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIEnableFMFrequencyCalibration(uint8_t board, double* limits) {
  // -1, as for a header that was not accepted.
  if (limits == nullptr) return -1;
  return Forward(board, -1, [&](Vantor_API& b) { return b.EnableFMFrequencyCalibration(limits); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIDisableFMFrequencyCalibration(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.DisableFMFrequencyCalibration(); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadVCOLock(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.ReadVCOLock(); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APISetVCOFrequencyIn(uint8_t board, double value) {
  return Forward(board, uint8_t{0}, [&](Vantor_API& b) { return b.SetVCOFrequencyIn(value); });
}

// --- Retimer tuning

VANTOR_EXPORT void VANTOR_CALL APISetAvagoRxConnectionStatus(uint8_t board, int32_t channel,
                                                             uint8_t connected) {
  if (Vantor_API* b = BoardAt(board)) b->SetAvagoRxConnectionStatus(channel, connected);
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetAvagoCTLEvalue(uint8_t board, int32_t block,
                                                       double ctleValue) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SetAvagoCTLEvalue(block, ctleValue); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICoarseTuning(uint8_t board, int32_t block) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.CoarseTuning(block); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIHaltTuning(uint8_t board, int32_t block) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.HaltTuning(block); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIFineTuning(uint8_t board, int32_t block) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.FineTuning(block); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIContinuousTuning(uint8_t board, int32_t block) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ContinuousTuning(block); });
}

// --- Pattern memory and quick settings

VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Write_PatternLength(uint8_t board, int32_t block,
                                                              uint16_t length) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.FPGA_Write_PatternLength(block, length); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Read_PatternLength(uint8_t board, int32_t block,
                                                             uint16_t* length) {
  if (length == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.FPGA_Read_PatternLength(block, length); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Pattern_Data(uint8_t board, int32_t block, int32_t write,
                                                       uint64_t* data) {
  if (data == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.FPGA_Pattern_Data(block, write, data); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Clk_Output_Divider(uint8_t board, int32_t block,
                                                             int32_t write, uint16_t* value) {
  if (value == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.FPGA_Clk_Output_Divider(block, write, value); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIQuickSettings(
    int32_t board, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, uint8_t value5,
    uint8_t value6, uint8_t value7, uint8_t value8, uint8_t value9, uint8_t value10,
    uint16_t value11, uint8_t value12, uint8_t value13, uint8_t value14, uint8_t value15) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.QuickSettings(value1, value2, value3, value4, value5, value6, value7, value8, value9,
                           value10, value11, value12, value13, value14, value15);
  });
}

// --- Module supplies and CDR loop bandwidth

VANTOR_EXPORT bool VANTOR_CALL apiPower_SetSource(uint8_t board, uint8_t source) {
  return Forward(board, false, [&](Vantor_API& b) { return b.Power_SetSource(source); });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_SetVoltage(uint8_t board, uint16_t channel, double volts) {
  return Forward(board, false, [&](Vantor_API& b) { return b.Power_SetVoltage(channel, volts); });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_ReadCurrent(uint8_t board, uint32_t channel,
                                                    double* current) {
  if (current == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Power_ReadCurrent(channel, current); });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_ReadVoltage(uint8_t board, uint32_t channel,
                                                    double* voltage, double* vccTx, double* vccRx) {
  if (voltage == nullptr || vccTx == nullptr || vccRx == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.Power_ReadVoltage(channel, voltage, vccTx, vccRx);
  });
}

VANTOR_EXPORT uint32_t VANTOR_CALL apiPower_SetNoiseFrequency_Amplitude(uint8_t board,
                                                                        double frequency,
                                                                        uint8_t amplitude) {
  return Forward(board, 0u, [&](Vantor_API& b) {
    return b.Power_SetNoiseFrequency_Amplitude(frequency, amplitude) ? 1u : 0u;
  });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_EnableNoiseFilteringCapacitor(uint8_t board, uint8_t on) {
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Power_EnableNoiseFilteringCapacitor(on); });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_SetEnabled(uint8_t board, uint16_t channel,
                                                   uint8_t enable) {
  return Forward(board, false, [&](Vantor_API& b) { return b.Power_SetEnabled(channel, enable); });
}

VANTOR_EXPORT bool VANTOR_CALL apiPower_GetEnabled(uint8_t board, uint16_t channel,
                                                   uint8_t* enabled) {
  if (enabled == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.Power_GetEnabled(channel, enabled); });
}

VANTOR_EXPORT bool VANTOR_CALL apiCDR_SetLBW(uint8_t board, uint32_t group, uint16_t bandwidth) {
  return Forward(board, false, [&](Vantor_API& b) { return b.CDR_SetLBW(group, bandwidth); });
}

VANTOR_EXPORT bool VANTOR_CALL apiCDR_GetLBW(uint8_t board, uint32_t group, uint16_t* bandwidth) {
  if (bandwidth == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.CDR_GetLBW(group, bandwidth); });
}

}  // extern "C"
