// The simulated board's register map, as the board's firmware decodes it: every board register
// address once, with its name and the block it takes, grouped by subsystem; the devices behind
// the ports and the clock synthesiser have their own maps below. The addresses are written out
// here, not taken from the library, so that a test notices an address the library gets wrong.
//
// A register word carries an address (0x000-0x7FF) and a block (0-15); what the block means is
// the register's own rule, stated per group or per line ("port", "channel", "cage", ...).
//
// Addresses with more than one meaning (the block, the model or the method decides which):
//   0x01F  RegRevisionId1 (block 0) | RegSfpSlaveAddress5984 (model 5984, block 0)
//   0x020  RegRevisionId2 (block 0) | RegSfpI2cAddress5984 (model 5984, block 0)
//   0x021  RegOptionCode (block 0) | RegSfpI2cData5984 (model 5984, block 0) |
//          RegSfpSlaveAddress (other models, block = port)
//   0x022  RegQsfpI2cAddress (block = cage) | RegSfpI2cAddress (block = port) |
//          RegSfpTxFault5984 (model 5984, block 0)
//   0x023  RegQsfpI2cData (block = cage) | RegSfpI2cData (block = port) |
//          RegSfpRxLos5984 (model 5984, block 0)
//   0x024  RegVcoFrequencyLow (block 0) | RegQsfp3v3Current (block = cage) |
//          RegSfpCurrent (block = port) | RegSfpTxDisable5984 (model 5984, block 0)
//   0x025  RegVcoFrequencyHigh (block 0) | RegQsfpTxCurrent (cage) | RegSfpPresent5984
//   0x026  RegRevisionId3 (block 0) | RegQsfpRxCurrent (cage) | RegSfpRs05984
//   0x027  RegVcoInputHigh (block 0) | RegQsfpVcc (cage) | RegSfpRs15984
//   0x028  RegVcoInputLow (block 0) | RegQsfpVccTx (cage) | RegSfpTemperature5984
//   0x029  RegQsfpVccRx (cage) | RegSfpVoltage5984
//   0x02A  RegSfpCurrent5984 (model 5984, block 0)
//   0x02B-0x02D  QSFP pins (cage) | SFP present, RS0, RS1 (port)
//   0x02E  RegQsfpIntL (cage) | RegSfpTxDisable (port)
//   0x02F  RegQsfpLpMode (cage) | RegSfpRxLos (port)
//   0x030  RegQsfpPower (cage) | RegSfpTxFault (port)
//   0x036, 0x037  RegHvParameterA/B (block 0, model 536b) | RegPowerCurrent, RegPowerVoltageRead
//          (block = supply channel)
//   0x039  RegRevisionBits (model 5984, block 0) | RegNoiseAmplitude (block 0, supply noise)
//   0x03C  RegXfpI2cAddress (XFP) | RegNoiseFilterCap (supply noise), both block 0
//   0x03E  RegXfpInterrupt (XFP, block 0) | RegPowerEnabled (block = supply channel)
//   0x03F  RegXfpRxLos (XFP, block 0) | RegQsfpI2cExternal (QSFP bus, block 0)
//   0x220  RegEqualizerData (block = port) | RegTxReset (block = reset group)
//   0x228  RegCmlDriver (output stage) | RegDividerCalRate and RegRateApplyHold (line rate),
//          block = port in all three
//   0x302  RegBerControl: error-counter commands, and the start word of the dynamic stressors
#pragma once

#include <array>
#include <cstdint>

namespace vantor::boardsim::regs {

// --- Board control (block 0)
inline constexpr std::uint16_t RegBoardControl = 0x002;
inline constexpr std::uint16_t kBoardControlInputLatch = 1u << 1;

// --- Identity (block 0)
inline constexpr std::uint16_t RegFirmwareRevision = 0x009;  // tenths: 23 means 2.3
inline constexpr std::uint16_t RegBoardId = 0x014;           // model number
inline constexpr std::uint16_t RegSerialWord0 = 0x015;       // serial bits 0-15
inline constexpr std::uint16_t RegSerialWord1 = 0x016;       // bits 16-31
inline constexpr std::uint16_t RegSerialWord2 = 0x017;       // long serial bits 32-47
inline constexpr std::uint16_t RegSerialWord3 = 0x018;       // long serial bits 48-63
inline constexpr std::uint16_t RegSerialCheck = 0x019;       // long when value / 5 == word 3
inline constexpr int kSerialWords = 4;

// --- Hardware revision markers (block 0)
inline constexpr std::uint16_t RegHardwareVariant = 0x00E;  // output-level calibration form
inline constexpr std::uint16_t RegJitterHwMarker = 0x01D;   // channel block: SJ hardware marker
inline constexpr std::uint16_t RegRevisionId0 = 0x01E;
inline constexpr std::uint16_t RegRevisionId1 = 0x01F;
inline constexpr std::uint16_t RegRevisionId2 = 0x020;
inline constexpr std::uint16_t RegOptionCode = 0x021;
inline constexpr std::uint16_t RegRevisionId3 = 0x026;
inline constexpr std::uint16_t RegRevisionBits = 0x039;  // model 5984
inline constexpr std::uint16_t kNewerRevisionMarker = 0xAA;
inline constexpr std::uint16_t kOldHardwareMarker = 0xBADA;
inline constexpr std::uint16_t kVrqOption11 = 11;     // RegOptionCode of a model 5765
inline constexpr std::uint16_t kFmVariantCode = 12;   // RegOptionCode of a model 5619 FM variant
inline constexpr std::uint16_t kFmVariantOption = 1;  // its RegRevisionId0
inline constexpr int kRevisionBitsPort3 = 2;          // RegRevisionBits: port 3 present

// --- EEPROM byte access: block 0 below 0x10000, block 1 from 0x10000
inline constexpr std::uint16_t RegEepromAddress = 0x00A;  // low 16 bits of the byte address
inline constexpr std::uint16_t RegEepromData = 0x00B;     // data byte in bits 0-7

// --- Device behind a port (block = port; the device's own map is below)
inline constexpr std::uint16_t RegDeviceAddress = 0x200;
inline constexpr std::uint16_t RegDeviceData = 0x201;
inline constexpr std::uint16_t RegDaughterBoardFlag = 0x22D;

// --- Clock source, rate mode and rate code (block 0 unless stated)
inline constexpr std::uint16_t RegClockSourceSelect = 0x100;  // block = clock-source code
inline constexpr std::uint16_t RegClockAuxControl = 0x101;
inline constexpr std::uint16_t RegClockOutSelect = 0x103;  // block 1 or 3: clock input
inline constexpr std::uint16_t RegClockSourceMode = 0x104;
inline constexpr std::uint16_t RegRateMode = 0x105;  // bit 6: rate range
inline constexpr std::uint16_t RegClockOutSettingA = 0x109;
inline constexpr std::uint16_t RegClockOutSettingB = 0x10A;
inline constexpr std::uint16_t RegRateCode = 0x205;       // block per method
inline constexpr std::uint16_t RegSavedRateLow = 0x207;   // block = channel
inline constexpr std::uint16_t RegSavedRateHigh = 0x208;  // block = channel
inline constexpr std::uint16_t RegClockOutRate = 0x30D;   // block = group

// --- Clock synthesiser stream (block = synthesiser block): address latched, then data
inline constexpr std::uint16_t RegClockSynthAddress = 0x106;
inline constexpr std::uint16_t RegClockSynthData = 0x107;

// --- Divider calibration and rate update (block = port)
inline constexpr std::uint16_t RegDividerCalRate = 0x228;             // rate in Mb/s, low 16 bits
inline constexpr std::uint16_t RegRateApplyHold = RegDividerCalRate;  // 1 hold, 0 release
inline constexpr std::uint16_t RegRateAux1 = 0x229;
inline constexpr std::uint16_t RegRateAux2 = 0x22A;
inline constexpr std::uint16_t RegDividerCalResult = 0x22B;  // divider for that rate
inline constexpr std::uint16_t RegRateApply = 0x22C;

// --- Receiver equaliser (block = port)
inline constexpr std::uint16_t RegDfeEnable = 0x21D;
inline constexpr std::uint16_t RegDfeValue = 0x21E;
inline constexpr std::uint16_t RegEqualizerAddress = 0x21F;
inline constexpr std::uint16_t RegEqualizerData = 0x220;

// --- Output stage (block as stated)
inline constexpr std::uint16_t RegTemperature = 0x010;     // block as asked
inline constexpr std::uint16_t RegHvParameterA = 0x036;    // block 0, model 536b
inline constexpr std::uint16_t RegHvParameterB = 0x037;    // block 0, model 536b
inline constexpr std::uint16_t RegHvAmplitude = 0x038;     // block 0
inline constexpr std::uint16_t RegInnerEyeLevel = 0x202;   // channel
inline constexpr std::uint16_t RegErrorInsertion = 0x20B;  // channel
inline constexpr std::uint16_t RegOutputLevel = 0x20E;     // port
inline constexpr std::uint16_t RegCmlDriver = 0x228;       // port
inline constexpr std::uint16_t RegOutputLevelAlt = 0x400;  // port, 0-4095

// --- Signal conditioning and enables
inline constexpr std::uint16_t RegPreEmphasis = 0x20C;
inline constexpr std::uint16_t RegPostEmphasis = 0x20D;
inline constexpr std::uint16_t RegTxEnable = 0x21A;  // channel
inline constexpr std::uint16_t RegRxEnable = 0x21B;  // channel; also read before the lock
inline constexpr std::uint16_t RegPhaseSkew = 0x405;

// --- Pattern generator (block = port)
inline constexpr std::uint16_t RegPrbsPattern = 0x20F;
inline constexpr std::uint16_t RegPrbsOptionA = 0x210;
inline constexpr std::uint16_t RegUserPattern0 = 0x211;
inline constexpr std::uint16_t RegUserPattern1 = 0x212;
inline constexpr std::uint16_t RegUserPattern2 = 0x213;
inline constexpr std::uint16_t RegPrbsPolarity = 0x218;  // generator invert flag
inline constexpr std::uint16_t RegPrbsOptionB = 0x219;
inline constexpr std::uint16_t RegTxReset = 0x220;  // block = reset group

// --- FPGA pattern memory (block = the caller's block)
inline constexpr std::uint16_t RegPatternLength = 0x047;
inline constexpr std::uint16_t RegPatternData0 = 0x048;  // bits 0-15; 0x049-0x04B follow
inline constexpr std::uint16_t RegClockOutputDivider = 0x04C;

// --- VCO and frequency modulation (block 0)
inline constexpr std::uint16_t RegVcoFrequencyLow = 0x024;
inline constexpr std::uint16_t RegVcoFrequencyHigh = 0x025;
inline constexpr std::uint16_t RegVcoInputHigh = 0x027;
inline constexpr std::uint16_t RegVcoInputLow = 0x028;
inline constexpr std::uint16_t RegFmEnable = 0x40D;
inline constexpr std::uint16_t RegFmFrequencyHigh = 0x40E;
inline constexpr std::uint16_t RegFmFrequencyLow = 0x40F;
inline constexpr std::uint16_t RegFmEnableAlt = 0x411;  // FM switch of the FM variant
inline constexpr std::uint16_t RegFmAmplitude = 0x412;
inline constexpr std::uint16_t RegVcoLock = 0x417;

// --- QSFP cages (block = cage; RegQsfpI2cExternal block 0)
inline constexpr std::uint16_t RegQsfpI2cAddress = 0x022;
inline constexpr std::uint16_t RegQsfpI2cData = 0x023;
inline constexpr std::uint16_t RegQsfp3v3Current = 0x024;
inline constexpr std::uint16_t RegQsfpTxCurrent = 0x025;
inline constexpr std::uint16_t RegQsfpRxCurrent = 0x026;
inline constexpr std::uint16_t RegQsfpVcc = 0x027;
inline constexpr std::uint16_t RegQsfpVccTx = 0x028;
inline constexpr std::uint16_t RegQsfpVccRx = 0x029;
inline constexpr std::uint16_t RegQsfpModPrs = 0x02B;
inline constexpr std::uint16_t RegQsfpReset = 0x02C;
inline constexpr std::uint16_t RegQsfpModSel = 0x02D;
inline constexpr std::uint16_t RegQsfpIntL = 0x02E;
inline constexpr std::uint16_t RegQsfpLpMode = 0x02F;
inline constexpr std::uint16_t RegQsfpPower = 0x030;
inline constexpr std::uint16_t RegQsfpI2cExternal = 0x03F;

// --- SFP ports: model 5984 has its own set on block 0, every other model uses block = port
struct SfpRegisterSet {
  std::uint16_t slaveAddress, i2cAddress, i2cData, txFault, rxLos, txDisable, present, rs0, rs1;
  std::uint16_t temperature, voltage;  // model 5984 only (kNoSfpRegister elsewhere)
  std::uint16_t current;
};
inline constexpr std::uint16_t kNoSfpRegister = 0xFFFF;
// Laid out by hand: one register set in a few lines.
// clang-format off
inline constexpr SfpRegisterSet kSfp5984{
    .slaveAddress = 0x01F, .i2cAddress = 0x020, .i2cData = 0x021, .txFault = 0x022,
    .rxLos = 0x023, .txDisable = 0x024, .present = 0x025, .rs0 = 0x026, .rs1 = 0x027,
    .temperature = 0x028, .voltage = 0x029, .current = 0x02A};
inline constexpr SfpRegisterSet kSfpPerPort{
    .slaveAddress = 0x021, .i2cAddress = 0x022, .i2cData = 0x023, .txFault = 0x030,
    .rxLos = 0x02F, .txDisable = 0x02E, .present = 0x02B, .rs0 = 0x02C, .rs1 = 0x02D,
    .temperature = kNoSfpRegister, .voltage = kNoSfpRegister, .current = 0x024};
// clang-format on
inline constexpr int kModelWithSfpOnBlock0 = 5984;

// --- XFP port (block 0)
inline constexpr std::uint16_t RegXfpI2cAddress = 0x03C;
inline constexpr std::uint16_t RegXfpI2cData = 0x03D;
inline constexpr std::uint16_t RegXfpInterrupt = 0x03E;
inline constexpr std::uint16_t RegXfpRxLos = 0x03F;
inline constexpr std::uint16_t RegXfpTxFault = 0x040;
inline constexpr std::uint16_t RegXfpPresent = 0x041;
inline constexpr std::uint16_t RegXfpTxDisable = 0x042;
inline constexpr std::uint16_t RegXfpModuleSelect = 0x043;
inline constexpr std::uint16_t RegXfpPowerDown = 0x044;
inline constexpr std::uint16_t RegXfpSense18 = 0x045;
inline constexpr std::uint16_t RegXfpSense50 = 0x046;

// --- Module supplies (block = supply channel) and supply noise (block 0)
inline constexpr std::uint16_t RegPowerEnable = 0x034;  // 0 on, 1 off
inline constexpr std::uint16_t RegPowerVoltage = 0x035;
inline constexpr std::uint16_t RegPowerCurrent = 0x036;
inline constexpr std::uint16_t RegPowerVoltageRead = 0x037;
inline constexpr std::uint16_t RegNoiseAmplitude = 0x039;
inline constexpr std::uint16_t RegNoiseFrequencyHigh = 0x03A;
inline constexpr std::uint16_t RegNoiseFrequencyLow = 0x03B;
inline constexpr std::uint16_t RegNoiseFilterCap = 0x03C;
inline constexpr std::uint16_t RegPowerEnabled = 0x03E;  // read: 0 on

// --- CDR loop bandwidth (block = 4 x group + lane; block 0 for the dynamic stressors)
inline constexpr std::uint16_t RegCdrBandwidth = 0x221;

// --- Error detector: pattern lock and counters
inline constexpr std::uint16_t RegPatternLock = 0x21C;     // physical channel; nonzero: locked
inline constexpr std::uint16_t RegBerCounterLow = 0x300;   // blocks 0 and 4: length bits 0-15
inline constexpr std::uint16_t RegBerCounterHigh = 0x301;  // bits 16-31
inline constexpr std::uint16_t RegBerControl = 0x302;      // block: a command or a group
inline constexpr std::uint16_t RegBerCountA0 = 0x303;      // channel: counter A bits 0-15
inline constexpr std::uint16_t RegBerCountA1 = 0x304;
inline constexpr std::uint16_t RegBerCountA2 = 0x305;
inline constexpr std::uint16_t RegBerCountB0 = 0x306;  // counter B bits 0-15
inline constexpr std::uint16_t RegBerCountB1 = 0x307;  // bits 16-31 (real time: elapsed ms)
// RegBerControl: the block carries a command code or a channel group, the value a code or a
// channel selector.
inline constexpr std::uint16_t kBerControlInstantStart = 0;
inline constexpr std::uint16_t kBerControlClearBlock = 3;
inline constexpr std::uint16_t kRealTimeStart = 1;
inline constexpr std::uint16_t kRealTimeStop = 2;
inline constexpr std::uint16_t kSelectorFirstChannel = 4;
inline constexpr std::uint16_t kSelectorAllChannels = 20;
inline constexpr int kRealTimeGroupChannels = 4;

// --- Sampler and fast eye (block = channel)
inline constexpr std::uint16_t RegSamplePhase = 0x30A;  // offset in bits 8-15, phase in 0-6
inline constexpr std::uint16_t RegVerticalOffset = 0x30B;
inline constexpr std::uint16_t RegFastEye = 0x30C;  // height bits 8-15, width bits 0-7
inline constexpr std::uint16_t RegPam4Snr = 0x30E;
inline constexpr int kSampleOffsetShift = 8;
inline constexpr std::uint16_t kSamplePhaseMask = 0x7F;
inline constexpr int kFastEyeHeightShift = 8;

// --- Stress generators (channel block)
inline constexpr std::uint16_t RegStressEnable = 0x401;
inline constexpr std::uint16_t RegPmFrequencyHigh = 0x402;
inline constexpr std::uint16_t RegPmFrequencyLow = 0x403;
inline constexpr std::uint16_t RegPmSjAmplitude = 0x404;
inline constexpr std::uint16_t RegPmRjEnable = 0x406;
inline constexpr std::uint16_t RegPmRjAmplitude = 0x407;
inline constexpr std::uint16_t RegAmEnable = 0x408;
inline constexpr std::uint16_t RegAmRjAmplitude = 0x40C;
inline constexpr std::uint16_t RegBujEnable = 0x419;
inline constexpr std::uint16_t RegBujFrequency = 0x41A;
inline constexpr std::uint16_t RegBujAmplitude = 0x41B;

// --- Dynamic stressors (table on blocks 0-2, parameters on block 0)
inline constexpr std::uint16_t RegDynStressIndex = 0x222;
inline constexpr std::uint16_t RegDynStressValue = 0x223;
inline constexpr std::uint16_t RegDynStressParamA = 0x224;
inline constexpr std::uint16_t RegDynStressParamC = 0x225;

// =============================================================================================
// Device registers behind a port (full 16-bit numbers, through RegDeviceAddress / RegDeviceData)
namespace dev {

inline constexpr std::uint16_t DevIdentity = 0;         // read-only identity
inline constexpr std::uint16_t kDeviceIdentity = 5686;  // what it answers
inline constexpr std::uint16_t DevLoopbackControl = 0;  // on port 1 (the loopback device)
inline constexpr std::uint16_t DevTuningMode = 10;      // retimer adaptation mode
inline constexpr std::uint16_t DevCtleCommand = 0x26;   // retimer CTLE command words
inline constexpr std::uint16_t DevClockOutControl = 0x2D;
inline constexpr std::uint16_t DevClockOutSetup = 0x3C;

// PAM4 pattern memory: two lanes per device; the setup word is shared by both.
inline constexpr std::uint16_t DevPatternSetup = 0x05DD;
struct PatternLane {
  std::uint16_t control;  // bit 0: pattern running
  std::uint16_t length;   // pattern length in PAM4 symbols
  std::uint16_t row;      // number of the row being written
  std::uint16_t word0;    // row bits 0-15; the other four words follow
  std::uint16_t strobe;   // latches the row on the first value of kPatternStrobeSequence
};
inline constexpr int kPatternLanes = 2;
inline constexpr int kPatternRowWords = 5;
inline constexpr std::array<PatternLane, kPatternLanes> kPatternLane{{
    {.control = 0x45A5, .length = 0x45AA, .row = 0x45B1, .word0 = 0x45B2, .strobe = 0x45BC},
    {.control = 0x45AB, .length = 0x45B0, .row = 0x45BD, .word0 = 0x45BE, .strobe = 0x45C8},
}};
inline constexpr std::array<std::uint16_t, 3> kPatternStrobeSequence{3, 0, 3};
inline constexpr std::uint16_t kPatternControlRunBit = 1u << 0;

}  // namespace dev

// =============================================================================================
// Registers of the Si5346 clock synthesiser that a frequency plan fills in (page in the high
// byte), reached through the synthesiser stream above.
namespace si5346 {

inline constexpr std::uint16_t RegOofReference = 0x0040;
inline constexpr std::uint16_t RegOut0Config = 0x0112;
inline constexpr std::uint16_t RegOut2Config = 0x0126;
inline constexpr std::uint16_t RegOut3Config = 0x012B;
inline constexpr std::uint16_t RegP0Numerator = 0x0208;
inline constexpr std::uint16_t RegP2Numerator = 0x021C;
inline constexpr std::uint16_t RegP3Numerator = 0x0226;
inline constexpr std::uint16_t RegR0Field = 0x0250;
inline constexpr std::uint16_t RegR1Field = 0x0253;
inline constexpr std::uint16_t RegR2Field = 0x025C;
inline constexpr std::uint16_t RegR3Field = 0x025F;
inline constexpr std::uint16_t RegN0Numerator = 0x0302;
inline constexpr std::uint16_t RegN0Denominator = 0x0308;
inline constexpr std::uint16_t RegN1Numerator = 0x030D;
inline constexpr std::uint16_t RegN1Denominator = 0x0313;
inline constexpr std::uint16_t RegMANumerator = 0x0415;
inline constexpr std::uint16_t RegMADenominator = 0x041C;
inline constexpr std::uint16_t RegMBNumerator = 0x0515;
inline constexpr std::uint16_t RegMBDenominator = 0x051C;

}  // namespace si5346

}  // namespace vantor::boardsim::regs
