// Periphery: the VCO and frequency modulation, the FPGA pattern memory, the pluggable-module
// cages (QSFP, SFP, XFP), the module supplies and supply noise, the CDR loop bandwidth, and the
// retimer's device registers behind the indirect port. The block each register takes is stated
// per group. Several of 0x024-0x03F mean one thing on block 0 and another on a cage's or a
// supply channel's block; the second meaning is an alias of the first.
#pragma once

#include <cstdint>

#include "registers/clock_outputs.h"  // clock-output setting words
#include "registers/line_rate.h"      // clock source, rate mode and rate code
#include "registers/session.h"        // revision registers some aliases stand on

namespace vantor::registers {

// --- VCO and frequency modulation (block 0)
inline constexpr std::uint16_t RegVcoFrequencyLow = 0x024;   // VCO frequency word bits 0-15
inline constexpr std::uint16_t RegVcoFrequencyHigh = 0x025;  // bits 16-31
inline constexpr std::uint16_t RegVcoInputHigh = 0x027;      // VCO input value bits 16-31
inline constexpr std::uint16_t RegVcoInputLow = 0x028;       // bits 0-15
inline constexpr std::uint16_t RegClockAuxControl = 0x101;
inline constexpr std::uint16_t RegFmEnable = 0x40D;
inline constexpr std::uint16_t RegFmFrequencyHigh = 0x40E;  // FM frequency word bits 16-31
inline constexpr std::uint16_t RegFmFrequencyLow = 0x40F;   // bits 0-15
inline constexpr std::uint16_t RegFmEnableAlt = 0x411;      // FM switch of the FM variant
inline constexpr std::uint16_t RegFmAmplitude = 0x412;      // FM amplitude code, 0-4095
inline constexpr std::uint16_t RegVcoLock = 0x417;

// --- Retimer behind a port (device registers, reached through RegDeviceAddress/Data)
inline constexpr std::uint16_t DevTuningMode = 10;     // adaptation mode
inline constexpr std::uint16_t DevCtleCommand = 0x26;  // CTLE command words

// --- FPGA pattern memory (block = the caller's block)
inline constexpr std::uint16_t RegPatternLength = 0x047;
inline constexpr std::uint16_t RegPatternData0 = 0x048;  // pattern word bits 0-15; 1-3 follow
inline constexpr std::uint16_t RegClockOutputDivider = 0x04C;
inline constexpr int kPatternDataRegisters = 4;  // 64-bit word in four 16-bit pieces

// --- QSFP cages (block = cage). The monitors sit on the VCO and revision addresses of block 0.
inline constexpr std::uint16_t RegQsfpI2cAddress = 0x022;  // module memory address
inline constexpr std::uint16_t RegQsfpI2cData = 0x023;     // module memory byte
inline constexpr std::uint16_t RegQsfp3v3Current =
    RegVcoFrequencyLow;  // 0x024; monitors: value / 256
inline constexpr std::uint16_t RegQsfpTxCurrent = RegVcoFrequencyHigh;  // 0x025
inline constexpr std::uint16_t RegQsfpRxCurrent = RegRevisionId3;       // 0x026
inline constexpr std::uint16_t RegQsfpVcc = RegVcoInputHigh;            // 0x027
inline constexpr std::uint16_t RegQsfpVccTx = RegVcoInputLow;           // 0x028
inline constexpr std::uint16_t RegQsfpVccRx = 0x029;
inline constexpr std::uint16_t RegQsfpModPrs = 0x02B;  // pins
inline constexpr std::uint16_t RegQsfpReset = 0x02C;
inline constexpr std::uint16_t RegQsfpModSel = 0x02D;
inline constexpr std::uint16_t RegQsfpIntL = 0x02E;
inline constexpr std::uint16_t RegQsfpLpMode = 0x02F;
inline constexpr std::uint16_t RegQsfpPower = 0x030;  // cage power switch
// Module memory bytes 22 and 23: temperature, most significant first, 1/256 degree Celsius.
inline constexpr std::uint16_t kQsfpTemperatureMsb = 22;
inline constexpr std::uint16_t kQsfpTemperatureLsb = 23;

// --- SFP ports. Model 5984 has its own set on block 0 (on the revision and QSFP addresses of
// the other models); every other model uses block = port. Chosen once by model.
struct SfpRegisters {
  std::uint16_t slaveAddress;
  std::uint16_t i2cAddress;
  std::uint16_t i2cData;
  std::uint16_t txFault;
  std::uint16_t rxLos;
  std::uint16_t txDisable;
  std::uint16_t present;
  std::uint16_t rs0;
  std::uint16_t rs1;
  std::uint16_t temperature;  // model 5984 only
  std::uint16_t voltage;      // model 5984 only
  std::uint16_t current;
};
inline constexpr SfpRegisters kSfpRegisters5984{0x01F, 0x020, 0x021, 0x022, 0x023, 0x024,
                                                0x025, 0x026, 0x027, 0x028, 0x029, 0x02A};
inline constexpr std::uint16_t kNoRegister = 0xFFFF;
inline constexpr SfpRegisters kSfpRegistersPerPort{
    0x021, 0x022, 0x023, 0x030, 0x02F, 0x02E, 0x02B, 0x02C, 0x02D, kNoRegister, kNoRegister, 0x024};
inline constexpr std::uint16_t kSfpDefaultSlaveAddress = 0xA2;  // of the older exports (162)

// --- XFP port (block 0)
inline constexpr std::uint16_t RegXfpI2cAddress = 0x03C;
inline constexpr std::uint16_t RegXfpI2cData = 0x03D;
inline constexpr std::uint16_t RegXfpInterrupt = 0x03E;  // pins, read
inline constexpr std::uint16_t RegXfpRxLos = 0x03F;
inline constexpr std::uint16_t RegXfpTxFault = 0x040;
inline constexpr std::uint16_t RegXfpPresent = 0x041;
inline constexpr std::uint16_t RegXfpTxDisable = 0x042;  // pins, written
inline constexpr std::uint16_t RegXfpModuleSelect = 0x043;
inline constexpr std::uint16_t RegXfpPowerDown = 0x044;
inline constexpr std::uint16_t RegXfpSense18 = 0x045;  // port of the 1.8 V supply sense
inline constexpr std::uint16_t RegXfpSense50 = 0x046;  // port of the 5.0 V supply sense
// Block 0, QSFP cages: 1 = the module's bus is driven from outside the board.
inline constexpr std::uint16_t RegQsfpI2cExternal = RegXfpRxLos;  // 0x03F

// --- Module supplies (block = supply channel; one per four channels) and supply noise (block 0)
inline constexpr std::uint16_t RegPowerEnable = 0x034;       // written inverted: 0 on, 1 off
inline constexpr std::uint16_t RegPowerVoltage = 0x035;      // setpoint, 10 mV steps
inline constexpr std::uint16_t RegPowerCurrent = 0x036;      // value / 256; RegHvParameterA on 536b
inline constexpr std::uint16_t RegPowerVoltageRead = 0x037;  // value / 256; RegHvParameterB on 536b
inline constexpr std::uint16_t RegNoiseAmplitude = RegRevisionBits;  // 0x039; 5984: revision bits
inline constexpr std::uint16_t RegNoiseFrequencyHigh = 0x03A;        // bits 16-31
inline constexpr std::uint16_t RegNoiseFrequencyLow = 0x03B;         // bits 0-15
// Written inverted: 0 in, 1 out.
inline constexpr std::uint16_t RegNoiseFilterCap = RegXfpI2cAddress;  // 0x03C
inline constexpr std::uint16_t RegPowerEnabled = RegXfpInterrupt;     // 0x03E; read: 0 = on
inline constexpr int kChannelsPerSupply = 4;

// --- CDR loop bandwidth (block = 4 x group + lane)
inline constexpr std::uint16_t RegCdrBandwidth = 0x221;
inline constexpr int kCdrLanes = 4;
inline constexpr std::uint32_t kCdrGroups = 4;  // blocks 0-15
inline constexpr std::uint16_t kCdrBandwidthMax = 31;

// --- Monitor words: value / 256
inline constexpr double kMonitorScale = 256.0;

}  // namespace vantor::registers
