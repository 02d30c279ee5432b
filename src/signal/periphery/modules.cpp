// Pluggable modules: the QSFP cages, the SFP ports and the XFP port. The board exposes each
// module's two-wire management memory one byte at a time through an address and a data
// register, its pins as plain registers, and its supply monitors as words of 1/256 units.
//
// transferOk is the result flag of this family. Where several accesses make one result they
// are all made, in order, into locals first; a read that hands back data succeeds only when
// every one of its accesses did. A cage or port outside 0-15 would run into the write bit of
// the request: such a call fails before anything is sent and leaves transferOk alone. A read
// that failed hands back the failure value (0, false, 0.0), whatever the pin's polarity, never
// the bytes of an earlier reply.
#include <cstdint>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "model/models.h"
#include "registers/periphery.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr double kSupply18Volts = 1.8;
constexpr double kSupply50Volts = 5.0;

std::uint16_t PinLevel(std::uint8_t on) { return on == 1 ? 1 : 0; }

// What a read hands back: its value when it succeeded, else the failure value.
template <typename T>
T ValueRead(bool ok, T value) {
  return ok ? value : T{};
}

// The SFP register set of the connected model.
const registers::SfpRegisters& SfpRegistersOf(const Vantor_API& b) {
  return b.boardModel == model::kModel5984 ? registers::kSfpRegisters5984
                                           : registers::kSfpRegistersPerPort;
}

}  // namespace
}  // namespace signal

// ---------------------------------------------------------------------------------------------
// QSFP

bool board::Vantor_API::QSFP_SetRegister(std::uint16_t cage, std::uint16_t address,
                                         std::uint16_t value) {
  if (!IsHostChannel(cage)) return false;
  regWord = address;
  const bool addressed =
      hwLayer.AccessRegister(transport::kWrite, cage, registers::RegQsfpI2cAddress, &regWord);
  const bool stored = WriteBoardRegister(*this, cage, registers::RegQsfpI2cData, value);
  transferOk = addressed && stored;
  return transferOk != 0;
}

bool board::Vantor_API::QSFP_GetRegister(std::uint16_t cage, std::uint16_t address,
                                         std::uint16_t* value) {
  if (!IsHostChannel(cage)) return false;
  regWord = address;
  const bool addressed =
      hwLayer.AccessRegister(transport::kWrite, cage, registers::RegQsfpI2cAddress, &regWord);
  const bool loaded =
      hwLayer.AccessRegister(transport::kRead, cage, registers::RegQsfpI2cData, &valueWord);
  transferOk = addressed && loaded;
  *value = ValueRead(transferOk != 0, valueWord);
  return transferOk != 0;
}

bool board::Vantor_API::ReadQsfp3V3Current(std::uint16_t cage, double* value) {
  if (!IsHostChannel(cage)) return false;
  regWord = 0;
  transferOk =
      hwLayer.AccessRegister(transport::kRead, cage, registers::RegQsfp3v3Current, &regWord);
  *value = ValueRead(transferOk != 0, regWord / registers::kMonitorScale);
  return transferOk != 0;
}

bool board::Vantor_API::QSFP_P3V3_Current_Monitor(std::uint16_t cage, double* value) {
  return ReadQsfp3V3Current(cage, value);
}

namespace signal {
namespace {

// A pin of a QSFP cage read as a flag: nonzero is set.
bool ReadQsfpPin(Vantor_API& b, std::uint16_t cage, std::uint16_t pin, std::uint8_t* state) {
  if (!IsHostChannel(cage)) return false;
  b.transferOk = 0;
  b.regWord = 0;
  b.transferOk = b.hwLayer.AccessRegister(transport::kRead, cage, pin, &b.regWord);
  *state = ValueRead(b.transferOk != 0, b.regWord != 0) ? 1 : 0;
  return b.transferOk != 0;
}

// A monitor word of a QSFP cage, in its units (value / 256).
bool ReadQsfpMonitor(Vantor_API& b, std::uint16_t cage, std::uint16_t monitor, double* value) {
  if (!IsHostChannel(cage)) return false;
  b.transferOk = b.hwLayer.AccessRegister(transport::kRead, cage, monitor, &b.regWord);
  *value = ValueRead(b.transferOk != 0, b.regWord / registers::kMonitorScale);
  return b.transferOk != 0;
}

bool WriteQsfpPin(Vantor_API& b, std::uint16_t cage, std::uint16_t pin, std::uint16_t level) {
  if (!IsHostChannel(cage)) return false;
  b.regWord = level;
  return b.hwLayer.AccessRegister(transport::kWrite, cage, pin, &b.regWord);
}

}  // namespace
}  // namespace signal

bool board::Vantor_API::QSFP_MODPRS(std::uint16_t cage, std::uint8_t* present) {
  return ReadQsfpPin(*this, cage, registers::RegQsfpModPrs, present);
}

bool board::Vantor_API::QSFP_LPMODE(std::uint16_t cage, std::uint8_t on) {
  return WriteQsfpPin(*this, cage, registers::RegQsfpLpMode, PinLevel(on));
}

bool board::Vantor_API::QSFP_RESET(std::uint16_t cage, std::uint8_t on) {
  return WriteQsfpPin(*this, cage, registers::RegQsfpReset, PinLevel(on));
}

bool board::Vantor_API::QSFP_MODSEL(std::uint16_t cage, std::uint8_t on) {
  if (!IsHostChannel(cage)) return false;
  transferOk = 0;
  return WriteQsfpPin(*this, cage, registers::RegQsfpModSel, PinLevel(on));
}

bool board::Vantor_API::QSFP_IntL(std::uint16_t cage, std::uint8_t* state) {
  return ReadQsfpPin(*this, cage, registers::RegQsfpIntL, state);
}

bool board::Vantor_API::QSFP_GetVCC(std::uint16_t cage, double* value) {
  return ReadQsfpMonitor(*this, cage, registers::RegQsfpVcc, value);
}

bool board::Vantor_API::QSFP_Get_VCCTX(std::uint16_t cage, double* value) {
  return ReadQsfpMonitor(*this, cage, registers::RegQsfpVccTx, value);
}

bool board::Vantor_API::QSFP_Get_VCCRX(std::uint16_t cage, double* value) {
  return ReadQsfpMonitor(*this, cage, registers::RegQsfpVccRx, value);
}

bool board::Vantor_API::QSFP_Get_temperature(std::uint16_t cage, double* value) {
  if (!IsHostChannel(cage)) return false;
  transferOk = 0;
  regWord = 0;
  std::uint16_t high = 0;
  std::uint16_t low = 0;
  // Each read sets transferOk; the temperature is good only when both bytes arrived.
  const bool highOk = QSFP_GetRegister(cage, registers::kQsfpTemperatureMsb, &high);
  const bool lowOk = QSFP_GetRegister(cage, registers::kQsfpTemperatureLsb, &low);
  // An unsigned 16-bit word like the other monitor words.
  const auto word = static_cast<std::uint16_t>(high * 256u + low);
  transferOk = highOk && lowOk;
  *value = ValueRead(transferOk != 0, word / registers::kMonitorScale);
  return transferOk != 0;
}

bool board::Vantor_API::QSFP_Get_TX_Current(std::uint16_t cage, double* value) {
  regWord = 0;
  return ReadQsfpMonitor(*this, cage, registers::RegQsfpTxCurrent, value);
}

bool board::Vantor_API::QSFP_Get_RX_Current(std::uint16_t cage, double* value) {
  regWord = 0;
  return ReadQsfpMonitor(*this, cage, registers::RegQsfpRxCurrent, value);
}

bool board::Vantor_API::QSFP_SetPower(std::uint16_t cage, std::uint16_t value) {
  return WriteQsfpPin(*this, cage, registers::RegQsfpPower, value);
}

bool board::Vantor_API::QSFP_Block_Write(std::uint8_t firstSelector, std::uint8_t count,
                                         std::uint8_t secondSelector, const std::uint8_t* data) {
  // More bytes than fit one request are refused by the transport before anything is sent.
  return hwLayer.WriteModuleBlock(firstSelector, count, secondSelector, data);
}

bool board::Vantor_API::QSFP_Block_Read(std::uint8_t firstSelector, std::uint8_t count,
                                        std::uint8_t secondSelector, std::uint8_t* destination) {
  return hwLayer.ReadModuleBlock(firstSelector, count, secondSelector, destination);
}

bool board::Vantor_API::SetQsfpI2cControlExternal(std::uint8_t external) {
  regWord = external != 0 ? 1 : 0;
  return AccessBoardRegister(transport::kWrite, 0, registers::RegQsfpI2cExternal, &regWord) != 0;
}

// ---------------------------------------------------------------------------------------------
// SFP

namespace signal {
namespace {

using SfpRegister = std::uint16_t registers::SfpRegisters::*;
// The rate-select read-backs and the current monitor use the port as block on model 5984 too.
enum class SfpBlock { OfModel, Port };

// One register of the port's SFP set, on the block of the model's set or on the port's own
// block, read into regWord or written from it.
bool AccessSfp(Vantor_API& b, std::uint16_t write, std::uint16_t port, SfpRegister reg,
               SfpBlock where = SfpBlock::OfModel) {
  const Operation operation =
      where == SfpBlock::Port ? Operation::kSfpPortRegister : Operation::kSfpRegister;
  const auto block = static_cast<std::uint16_t>(Route(b, operation, port).block);
  return b.hwLayer.AccessRegister(write, block, SfpRegistersOf(b).*reg, &b.regWord);
}

bool ReadSfp(Vantor_API& b, std::uint16_t port, SfpRegister reg,
             SfpBlock where = SfpBlock::OfModel) {
  return AccessSfp(b, transport::kRead, port, reg, where);
}

bool WriteSfp(Vantor_API& b, std::uint16_t port, SfpRegister reg, std::uint16_t value) {
  b.regWord = value;
  return AccessSfp(b, transport::kWrite, port, reg);
}

// Slave address, then memory address; the data access follows.
bool AddressSfpMemory(Vantor_API& b, std::uint16_t port, std::uint16_t address,
                      std::uint16_t slaveAddress) {
  const bool slave = WriteSfp(b, port, &registers::SfpRegisters::slaveAddress, slaveAddress);
  const bool addressed = WriteSfp(b, port, &registers::SfpRegisters::i2cAddress, address);
  return slave && addressed;
}

}  // namespace
}  // namespace signal

bool board::Vantor_API::SFP_Read_SlaveAddress(std::uint32_t* value, std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  transferOk = ReadSfp(*this, port, &registers::SfpRegisters::slaveAddress);
  *value = ValueRead(transferOk != 0, std::uint32_t{regWord});
  return transferOk != 0;
}

bool board::Vantor_API::SFP_Set_SlaveAddress(std::uint16_t value, std::uint16_t port) {
  return IsHostChannel(port) &&
         WriteSfp(*this, port, &registers::SfpRegisters::slaveAddress, value);
}

bool board::Vantor_API::SFP_Set_Register(std::uint16_t port, std::uint16_t address,
                                         std::uint16_t slaveAddress, std::uint16_t value) {
  if (!IsHostChannel(port)) return false;
  const bool addressed = AddressSfpMemory(*this, port, address, slaveAddress);
  const bool stored = WriteSfp(*this, port, &registers::SfpRegisters::i2cData, value);
  transferOk = addressed && stored;
  return transferOk != 0;
}

bool board::Vantor_API::SFP_Get_Register(std::uint16_t port, std::uint16_t address,
                                         std::uint16_t slaveAddress, std::uint16_t* value) {
  if (!IsHostChannel(port)) return false;
  const bool addressed = AddressSfpMemory(*this, port, address, slaveAddress);
  const bool loaded = ReadSfp(*this, port, &registers::SfpRegisters::i2cData);
  transferOk = addressed && loaded;
  *value = ValueRead(transferOk != 0, regWord);
  return transferOk != 0;
}

// The pin readers return the pin's state (false when the pin was not read, also for the
// active-low pins); the read's success goes to transferOk.
bool board::Vantor_API::SFP_TX_FaultStatus(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  transferOk = ReadSfp(*this, port, &registers::SfpRegisters::txFault);
  return ValueRead(transferOk != 0, regWord != 0);
}

bool board::Vantor_API::SFP_RX_LOSStatus(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  transferOk = ReadSfp(*this, port, &registers::SfpRegisters::rxLos);
  return ValueRead(transferOk != 0, regWord != 0);
}

bool board::Vantor_API::SFP_TX_Disable(std::uint16_t value, std::uint16_t port) {
  return IsHostChannel(port) && WriteSfp(*this, port, &registers::SfpRegisters::txDisable, value);
}

bool board::Vantor_API::SFP_TX_DisableStatus(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  const bool read = ReadSfp(*this, port, &registers::SfpRegisters::txDisable);
  return ValueRead(read, regWord != 1);
}

bool board::Vantor_API::SFP_Module_Present(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  transferOk = ReadSfp(*this, port, &registers::SfpRegisters::present);
  return ValueRead(transferOk != 0, regWord != 1);  // the present pin is active low
}

bool board::Vantor_API::SFP_RS0_RateSelect(std::uint16_t value, std::uint16_t port) {
  return IsHostChannel(port) && WriteSfp(*this, port, &registers::SfpRegisters::rs0, value);
}

bool board::Vantor_API::SFP_RS1_RateSelect(std::uint16_t value, std::uint16_t port) {
  return IsHostChannel(port) && WriteSfp(*this, port, &registers::SfpRegisters::rs1, value);
}

bool board::Vantor_API::SFP_RS0_RateStatus(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  const bool read = ReadSfp(*this, port, &registers::SfpRegisters::rs0, SfpBlock::Port);
  return ValueRead(read, regWord != 0);
}

bool board::Vantor_API::SFP_RS1_RateStatus(std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  const bool read = ReadSfp(*this, port, &registers::SfpRegisters::rs1, SfpBlock::Port);
  return ValueRead(read, regWord != 0);
}

// One monitor per board: the port is not used, but a port outside 0-15 is refused all the same.
bool board::Vantor_API::SFP_Get_Temperature(std::uint32_t port, double* value) {
  if (!IsHostChannel(port)) return false;
  if (boardModel != model::kModel5984) {
    transferOk = 0;
    return false;
  }
  transferOk = ReadSfp(*this, 0, &registers::SfpRegisters::temperature);
  *value = ValueRead(transferOk != 0, regWord / registers::kMonitorScale);
  return transferOk != 0;
}

bool board::Vantor_API::SFP_Get_Volt_sens(double* value, std::uint32_t port) {
  if (!IsHostChannel(port) || boardModel != model::kModel5984) return false;
  transferOk = ReadSfp(*this, 0, &registers::SfpRegisters::voltage);
  // The monitor's high byte, a whole number.
  *value = ValueRead(transferOk != 0, static_cast<double>(regWord >> 8));
  return transferOk != 0;
}

bool board::Vantor_API::SFP_Get_Current_sens(double* value, std::uint16_t port) {
  if (!IsHostChannel(port)) return false;
  transferOk = ReadSfp(*this, port, &registers::SfpRegisters::current, SfpBlock::Port);
  *value = ValueRead(transferOk != 0, static_cast<double>(regWord >> 8));
  return transferOk != 0;
}

// ---------------------------------------------------------------------------------------------
// XFP

bool board::Vantor_API::XFP_SetRegister(std::uint16_t address, std::uint16_t value) {
  regWord = address;
  const bool addressed =
      hwLayer.AccessRegister(transport::kWrite, 0, registers::RegXfpI2cAddress, &regWord);
  const bool stored = WriteBoardRegister(*this, 0, registers::RegXfpI2cData, value);
  transferOk = addressed && stored;
  return transferOk != 0;
}

bool board::Vantor_API::XFP_GetRegister(std::uint16_t address, std::uint16_t* value) {
  regWord = address;
  const bool addressed =
      hwLayer.AccessRegister(transport::kWrite, 0, registers::RegXfpI2cAddress, &regWord);
  const bool loaded =
      hwLayer.AccessRegister(transport::kRead, 0, registers::RegXfpI2cData, &valueWord);
  transferOk = addressed && loaded;
  *value = ValueRead(transferOk != 0, valueWord);
  return transferOk != 0;
}

bool board::Vantor_API::XFP_Interrupt(std::uint16_t value) {
  // The pin's level stays in the cell; only the read's success is reported.
  auxWord = value;
  return hwLayer.AccessRegister(transport::kRead, 0, registers::RegXfpInterrupt, &auxWord);
}

namespace signal {
namespace {

std::uint32_t ReadXfpPin(Vantor_API& b, std::uint16_t pin) {
  b.transferOk = b.hwLayer.AccessRegister(transport::kRead, 0, pin, &b.regWord);
  return ValueRead(b.transferOk != 0, std::uint32_t{b.regWord});
}

bool WriteXfpPin(Vantor_API& b, std::uint16_t pin, std::uint16_t value) {
  b.regWord = value;
  return b.hwLayer.AccessRegister(transport::kWrite, 0, pin, &b.regWord);
}

}  // namespace
}  // namespace signal

std::uint32_t board::Vantor_API::XFP_RXLOSStatus() {
  return ReadXfpPin(*this, registers::RegXfpRxLos);
}

std::uint32_t board::Vantor_API::XFP_TXFaultStatus() {
  return ReadXfpPin(*this, registers::RegXfpTxFault);
}

std::uint32_t board::Vantor_API::XFP_ModulePresent() {
  return ReadXfpPin(*this, registers::RegXfpPresent);
}

bool board::Vantor_API::XFP_TXDisable(std::uint16_t value) {
  return WriteXfpPin(*this, registers::RegXfpTxDisable, value);
}

std::uint32_t board::Vantor_API::XFP_ModuleSelection(std::uint16_t value) {
  return WriteXfpPin(*this, registers::RegXfpModuleSelect, value) ? 1 : 0;
}

std::uint32_t board::Vantor_API::XFP_PowerDown(std::uint16_t value) {
  return WriteXfpPin(*this, registers::RegXfpPowerDown, value) ? 1 : 0;
}

bool board::Vantor_API::XFP_GetVolt_sens(std::uint16_t port, double* supply) {
  // The port goes to the sense register as its value; one outside 0-15 is refused, nothing sent.
  if (!IsHostChannel(port)) return false;
  // Only the 1.8 V and the 5.0 V supplies have a sense register; any other supply selects
  // nothing: false, nothing written, and the flag of the previous operation stays.
  if (*supply == kSupply18Volts) {
    transferOk = WriteXfpPin(*this, registers::RegXfpSense18, port);
  } else if (*supply == kSupply50Volts) {
    transferOk = WriteXfpPin(*this, registers::RegXfpSense50, port);
  } else {
    return false;
  }
  return transferOk != 0;
}

}  // namespace vantor
