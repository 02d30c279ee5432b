// Exports of the pluggable modules: QSFP cages, SFP ports (with the older names that fix the
// port at 0) and the XFP port. Each selects its board and calls one method.
#include "api/board_table.h"
#include "registers/periphery.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;
using vantor::registers::kSfpDefaultSlaveAddress;

namespace {
constexpr uint16_t kOlderSfpPort = 0;  // the older SFP names reach port 0
}  // namespace

extern "C" {

// --- QSFP

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_SetRegister(uint8_t board, uint16_t cage, uint16_t address,
                                                   uint16_t value) {
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.QSFP_SetRegister(cage, address, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_GetRegister(uint8_t board, uint16_t cage, uint16_t address,
                                                   uint16_t* value) {
  if (value == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.QSFP_GetRegister(cage, address, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_P3V3_Current_Monitor(uint8_t board, uint16_t cage,
                                                            double* value) {
  if (value == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.QSFP_P3V3_Current_Monitor(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_MODPRS(uint8_t board, uint16_t cage, uint8_t* present) {
  if (present == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_MODPRS(cage, present); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_LPMODE(uint8_t board, uint16_t cage, uint8_t on) {
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_LPMODE(cage, on); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_RESET(uint8_t board, uint16_t cage, uint8_t on) {
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_RESET(cage, on); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_MODSEL(uint8_t board, uint16_t cage, uint8_t on) {
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_MODSEL(cage, on); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_IntL(uint8_t board, uint16_t cage, uint8_t* state) {
  if (state == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_IntL(cage, state); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_GetVCC(uint8_t board, uint16_t cage, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_GetVCC(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_VCCTX(uint8_t board, uint16_t cage, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_Get_VCCTX(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_VCCRX(uint8_t board, uint16_t cage, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_Get_VCCRX(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_temperature(uint8_t board, uint16_t cage,
                                                       double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_Get_temperature(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_TX_Current(uint8_t board, uint16_t cage, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_Get_TX_Current(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_RX_Current(uint8_t board, uint16_t cage, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_Get_RX_Current(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_SetPower(uint8_t board, uint16_t cage, uint16_t value) {
  return Forward(board, false, [&](Vantor_API& b) { return b.QSFP_SetPower(cage, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Block_Write(uint8_t board, uint8_t firstSelector,
                                                   uint8_t count, uint8_t secondSelector,
                                                   const uint8_t* data) {
  if (data == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.QSFP_Block_Write(firstSelector, count, secondSelector, data);
  });
}

VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Block_Read(uint8_t board, uint8_t firstSelector,
                                                  uint8_t count, uint8_t secondSelector,
                                                  uint8_t* destination) {
  if (destination == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.QSFP_Block_Read(firstSelector, count, secondSelector, destination);
  });
}

VANTOR_EXPORT bool VANTOR_CALL apiSetQsfpI2cControlExternal(uint8_t board, uint8_t external) {
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.SetQsfpI2cControlExternal(external); });
}

// --- SFP, with the port

VANTOR_EXPORT bool VANTOR_CALL APISFP_Read_SlaveAddress(uint8_t board, uint32_t* value,
                                                        uint16_t port) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Read_SlaveAddress(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Set_SlaveAddress(uint8_t board, uint16_t value,
                                                       uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Set_SlaveAddress(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Set_Register(uint8_t board, uint16_t port, uint16_t address,
                                                   uint16_t slaveAddress, uint16_t value) {
  return Forward(board, false, [&](Vantor_API& b) {
    return b.SFP_Set_Register(port, address, slaveAddress, value);
  });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Register(uint8_t board, uint16_t port, uint16_t address,
                                                   uint16_t slaveAddress, uint16_t* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    return b.SFP_Get_Register(port, address, slaveAddress, value);
  });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_FaultStatus(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_TX_FaultStatus(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RX_LOSStatus(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_RX_LOSStatus(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_Disable(uint8_t board, uint16_t value, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_TX_Disable(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_DisableStatus(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_TX_DisableStatus(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Module_Present(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Module_Present(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0_RateSelect(uint8_t board, uint16_t value, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_RS0_RateSelect(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0_RateStatus(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_RS0_RateStatus(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1_RateSelect(uint8_t board, uint16_t value, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_RS1_RateSelect(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1_RateStatus(uint8_t board, uint16_t port) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_RS1_RateStatus(port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Temperature(uint8_t board, uint32_t port, double* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Get_Temperature(port, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Volt_sens(uint8_t board, double* value, uint32_t port) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Get_Volt_sens(value, port); });
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Current_sens(uint8_t board, double* value,
                                                       uint16_t port) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.SFP_Get_Current_sens(value, port); });
}

// --- SFP, the older names: port 0, slave address 0xA2 for the memory accesses

VANTOR_EXPORT bool VANTOR_CALL APISFP_ReadSlaveAddress(uint8_t board, uint32_t* value) {
  return APISFP_Read_SlaveAddress(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_SetSlaveAddress(uint8_t board, uint16_t value) {
  return APISFP_Set_SlaveAddress(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_SetRegister(uint8_t board, uint16_t address, uint16_t value) {
  return APISFP_Set_Register(board, kOlderSfpPort, address, kSfpDefaultSlaveAddress, value);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_GetRegister(uint8_t board, uint16_t address,
                                                  uint16_t* value) {
  return APISFP_Get_Register(board, kOlderSfpPort, address, kSfpDefaultSlaveAddress, value);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_TXFaultStatus(uint8_t board) {
  return APISFP_TX_FaultStatus(board, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RXLOSStatus(uint8_t board) {
  return APISFP_RX_LOSStatus(board, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_TXDisable(uint8_t board, uint16_t value) {
  return APISFP_TX_Disable(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_ModulePresent(uint8_t board) {
  return APISFP_Module_Present(board, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0RateSelect(uint8_t board, uint16_t value) {
  return APISFP_RS0_RateSelect(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1RateSelect(uint8_t board, uint16_t value) {
  return APISFP_RS1_RateSelect(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_GetTemperature(uint8_t board, double* value) {
  return APISFP_Get_Temperature(board, kOlderSfpPort, value);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_GetVolt_sens(uint8_t board, double* value) {
  return APISFP_Get_Volt_sens(board, value, kOlderSfpPort);
}

VANTOR_EXPORT bool VANTOR_CALL APISFP_GetCurrent_sens(uint8_t board, double* value) {
  return APISFP_Get_Current_sens(board, value, kOlderSfpPort);
}

// --- XFP

VANTOR_EXPORT bool VANTOR_CALL APIXFP_SetRegister(uint8_t board, uint16_t address, uint16_t value) {
  return Forward(board, false, [&](Vantor_API& b) { return b.XFP_SetRegister(address, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIXFP_GetRegister(uint8_t board, uint16_t address,
                                                  uint16_t* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.XFP_GetRegister(address, value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIXFP_Interrupt(uint8_t board, uint16_t value) {
  return Forward(board, false, [&](Vantor_API& b) { return b.XFP_Interrupt(value); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_RXLOSStatus(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.XFP_RXLOSStatus(); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_TXFaultStatus(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.XFP_TXFaultStatus(); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_ModulePresent(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.XFP_ModulePresent(); });
}

VANTOR_EXPORT bool VANTOR_CALL APIXFP_TXDisable(uint8_t board, uint16_t value) {
  return Forward(board, false, [&](Vantor_API& b) { return b.XFP_TXDisable(value); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_ModuleSelection(uint8_t board, uint16_t value) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.XFP_ModuleSelection(value); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_PowerDown(uint8_t board, uint16_t value) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.XFP_PowerDown(value); });
}

VANTOR_EXPORT bool VANTOR_CALL APIXFP_GetVolt_sens(uint8_t board, uint16_t port, double* supply) {
  if (supply == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.XFP_GetVolt_sens(port, supply); });
}

}  // extern "C"
