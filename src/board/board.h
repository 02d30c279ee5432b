// Vantor_API: one board. It owns the board's connection, every setting the library keeps for
// it, the per-board analysis objects and the captured data. The 32 objects of the board table
// are the only instances; they live in zero-filled static storage, so every member the
// constructor leaves alone starts at zero, and the large arrays cost nothing until touched.
//
// The virtual operations are declared in the order of their slots; each subsystem's methods
// are defined in that subsystem's folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "analysis/dual_dirac.h"
#include "analysis/eye_mask.h"
#include "analysis/eye_region_map.h"
#include "calibration/calibration_table.h"
#include "clockplan/clock_source_552_12b.h"
#include "clockplan/si5346_api.h"
#include "platform/clock.h"
#include "transport/hw_layer.h"

namespace vantor::board {

inline constexpr int kChannels = 16;
inline constexpr int kBathtubPoints = 129;          // horizontal bathtub, per channel
inline constexpr int kVerticalBathtubPoints = 258;  // vertical bathtub, 256 used
inline constexpr int kEyeScaleCoefficients = 9;
inline constexpr int kEyeRows = 256;  // eye grid of one channel: rows x columns
inline constexpr int kEyeColumns = 128;
inline constexpr int kMaskPoints = 32768;
inline constexpr int kEyeCaptureChannels = 4;       // column-wise captures keep channels 0-3
inline constexpr int kEyeCaptureWords = 262144;     // 256 chunks of 1024 bytes
inline constexpr int kNrzEyeCaptureWords = 524288;  // column-wise NRZ capture
inline constexpr int kPam4EyeCounts = 16384;
inline constexpr int kNrzEyeCounts = 32768;

class Vantor_API {
 public:
  Vantor_API();
  // Not virtual: boards are never destroyed through another type. Closes nothing: an open
  // socket stays open until the host disconnects.
  ~Vantor_API();
  Vantor_API(const Vantor_API&) = delete;
  Vantor_API& operator=(const Vantor_API&) = delete;

  // --- Session and application settings: GetAPIRev to Disconnect
  virtual double GetAPIRev();
  virtual std::uint32_t Connect(std::string address);
  virtual int Disconnect();

  // --- Board identity, models and channel map: ReadBoardID to ReadFirmwareRevision
  virtual std::uint32_t ReadBoardID();
  virtual int ReadBoardSN();
  virtual std::uint32_t ReadSerialNumber(std::uint64_t* serial, std::uint32_t* isLong);
  virtual std::uint32_t WriteBoardSN(int serial);
  virtual double ReadFirmwareRevision();

  // --- Session and application settings: ConfigureApplication
  virtual int ConfigureApplication(std::string clockFolder, std::string csvFolder,
                                   std::string eyeFolder, int saveCsv, int saveEye);

  // --- Register access, EEPROM bytes and the settings cache: AccessBoardRegister
  virtual int AccessBoardRegister(std::uint8_t write, std::uint16_t block, std::uint16_t address,
                                  std::uint16_t* value);

  // --- Replay of cached settings: RestoreAllConfig
  // Replays the settings cache through the setters (line rate, clock output, then per channel
  // group pattern, user pattern, output level, DFE, emphasis or skew and stress); 1, or 0 when
  // the board answered none of its accesses.
  virtual std::uint32_t RestoreAllConfig();

  // --- Clock outputs: ClockOut to TXClockOut_RateOverEight
  virtual std::int32_t ClockOut(int group, int divider);
  virtual std::int32_t ClockOut6b(int first, int selection);
  virtual std::int32_t ClockOut12B(int selection);
  virtual std::int32_t ClockOut5882(int selection, int mode);
  virtual std::int32_t ClockOut12A(int selection, int a, int b);
  virtual std::int32_t ClockOut5491(int selection, int settingBlock, int a, int b);
  virtual std::int32_t ClockOut5917(int selection);
  virtual std::int32_t ClockOut5528(int selection, int modeBlock, int mode);
  virtual std::int32_t ClockOutVRQrevB(int sourceBlock, int outBlock, int code);
  virtual std::int32_t TXClockOut_RateOverEight();

  // --- Divider calibration values: ReadAvagoDividerCalibration
  // The divider for a port at a rate in Gb/s: the board's answer, or on model 5882 at
  // 10.3125 and 25.78125 Gb/s the value stored in the EEPROM; 0 when the exchange failed.
  virtual std::int32_t ReadAvagoDividerCalibration(std::uint16_t port, double rateGbps);

  // --- Line-rate configuration from clock files: LineRateConfiguration
  // Rates in Gb/s; clock sources 0-15. Each returns 0 when its clock file is missing, else the
  // result of its last rate-register write.
  virtual int LineRateConfiguration(double rate, int clockSource);

  // --- Planned line rates: LineRateConfigurationPPM to LineRateConfiguration_5528
  // Every channel at a rate in Gb/s, the synthesiser planned for it and pulled by a signed
  // offset in Hz; 0 when the rate has no plan (nothing is then written).
  virtual int LineRateConfigurationPPM(double rateGbps, std::int64_t offsetHz);
  virtual bool LineRateConfiguration_5528(double rateGbps);

  // --- Line-rate configuration of multi-rate and mode-bit models: LineRateConfiguration12EVB
  virtual int LineRateConfiguration12EVB(double rate, int clockSource);

  // --- Line-rate configuration from clock files:
  //     SaveLineRatetoFW to LineRateConfiguration_VCOCalibration
  // The whole Gb/s of the rate in the channel's two saved-rate registers (channel 0-15).
  virtual bool SaveLineRatetoFW(std::uint16_t channel, double rate);
  virtual int LineRateConfiguration_VCOCalibration(double rate, std::uint16_t block);

  // --- Line rates with divider calibration:
  //     LineRateConfigurationBert6B to VRQLineRateConfigurationBert6B
  // Model 5984: every port at one rate, the synthesiser from the rate's clock file; each port's
  // divider calibrated or by band, each write probed and repeated at most twice.
  virtual std::int32_t LineRateConfigurationBert6B(double rateGbps, std::int32_t source);
  // The same with the clock file planned, written and programmed (WriteClkFile); the four
  // frequencies in MHz go to the planner and come back from it.
  virtual std::int32_t VRQLineRateConfigurationBert6B(double rateGbps, std::int32_t source,
                                                      double* finA, double* foutA, double* finB,
                                                      double* foutB);

  // --- Line-rate configuration of multi-rate and mode-bit models:
  //     LineRateConfiguration_17 to LineRateConfigurationBert12B
  virtual int LineRateConfiguration_17(double rate, int a, int b, int c, int d, int clockSource,
                                       int e, int f, int g);
  // Group 0 is channels 0 and 1, group 1 channels 2 and 3; any other group configures nothing.
  virtual int LineRateConfigurationBert12B(int group, double rateA, double rateB, int clockSource,
                                           std::uint16_t codeA, std::uint16_t codeB);

  // --- Line-rate configuration from clock files:
  //     LineRateConfiguration_5491 to LineRateConfiguration_5917
  virtual int LineRateConfiguration_5491(double rateA, double rateB);
  virtual int LineRateConfiguration_5917(double rate);

  // --- Line rate of model 5412 variant B rev 2: LineRateConfigurationBert12Brv2
  // Source 0 or 1: the pair `group` at two rates from a two-rate clock file; source 2: the
  // divider of candidate `index` of the clock-source planner on all four ports.
  virtual std::int32_t LineRateConfigurationBert12Brv2(std::int32_t group, double rateA,
                                                       double rateB, std::int32_t source,
                                                       std::uint32_t index);

  // --- Generator patterns: SetPRBSPattern to SetTxUserPatternPAM
  virtual std::int32_t SetPRBSPattern(int channel, int pattern, int optionA, int invert,
                                      int optionB);
  virtual std::int32_t TXReset(int group);
  virtual std::int32_t SetTxUserPattern(int channel, std::uint64_t pattern);
  virtual std::int32_t GetTxUserPattern(int channel, std::uint64_t* pattern);
  virtual std::int32_t SetTxUserPattern12B(int channel, std::uint64_t firstWord,
                                           std::uint64_t secondWord);
  virtual std::int32_t SetTxUserPatternPAM(int channel, std::uint64_t firstWord,
                                           std::uint64_t secondWord, std::uint64_t thirdWord);

  // --- Output stage: CML_OutputDriver to ErrorInserationMode
  // Channel 0-15 (else 0, nothing sent or cached); the settings are cached by channel.
  virtual int CML_OutputDriver(int channel, double value);
  virtual int OutputLevel(int channel, double mv);
  // Model 536b: the HV amplitude on port 1; 1 when at least one of its three writes succeeded.
  virtual int TQ536bHVAmpltiude(double mv, double parameterA, double parameterB);
  virtual int ErrorInserationMode(int channel, std::uint16_t value);

  // --- Register access, EEPROM bytes and the settings cache: Monitor
  virtual int Monitor(int channel, std::uint8_t index, double* value);

  // --- Output stage: InnerEyeLevel to TempRead
  virtual int InnerEyeLevel(int channel, int level);
  // The temperature register of a block (0-15) as read, unscaled; 0.0 when the read failed.
  virtual double TempRead(int block);

  // --- Error detector and bit error ratio: PRBSVerfication to SyncPresent_noLOSync
  // The lock register of the channel's error detector; 0 when unlocked or when the read failed.
  virtual int PRBSVerfication(int channel);
  virtual int SyncPresent_noLOSync(int channel);

  // --- Eye measurements and mask test: SignalPresent_noLOS
  // Height of the board's fast eye in mV, truncated; 0 when it cannot be read.
  virtual int SignalPresent_noLOS(int channel);

  // --- Error detector and bit error ratio: SetBERCounter to ReadRealTimeBER_FEC
  virtual bool SetBERCounter(int n);
  // Sampling point: phase 0-127 steps, offset a vertical code; cached as set.
  virtual int ChangeBERPhase(int channel, std::uint8_t phase, std::uint8_t offset);
  // Instant ratios of channels 0 to channelCount - 1; 1 only when every access succeeded.
  virtual int DoInstantBERDetailed(double* ber, std::uint32_t* count);
  virtual int DoInstantBER(double* ber);
  virtual std::uint8_t BERClearErrorCounters(int n);
  virtual std::uint8_t RealTimeBEREnable(int on);
  virtual std::uint8_t RealTimeBEREnableByChannel(std::uint16_t n, std::uint16_t on);
  virtual std::uint8_t RealTimeBEREnableByQSFP(std::uint16_t selector, std::uint16_t on);
  // Real-time read-outs, one entry per channel (the FEC reader: per group, at most 4).
  virtual int ReadRealTimeBERDetailed(std::uint64_t* errors, std::uint32_t* seconds,
                                      std::uint64_t* bits, std::uint64_t* goodBits, double* ber);
  virtual int ReadRealTimeBER(std::uint64_t* errors, std::uint32_t* elapsedMs);
  virtual int ReadRealTimeBER_FEC(std::uint64_t* countsA, std::uint64_t* countsB,
                                  std::uint32_t* elapsedMs);

  // --- Bathtub and histogram capture with result files:
  //     BathTubHorizontalOffset to GetBathTubparallel
  virtual int BathTubHorizontalOffset(int channel, std::uint8_t phase);
  virtual int BathTubVerticalOffset(int channel, std::uint8_t code);
  virtual int BathTubVerticalOffset_mv(int channel, std::uint8_t millivolts);
  // Vertical bathtub: 256 points (mV, BER).
  virtual int GetVBathTub(int channel, std::uint8_t parameter, double* x, double* ber);
  // Horizontal bathtub: 129 points (ps, BER) on NRZ models, 64 on PAM4 models.
  virtual int GetBathTub(int channel, double* x, double* ber);
  // PAM4 histogram: 160 bins.
  virtual int GetPam4Histogram(int channel, double* x, double* y);
  virtual int GetPam4SignalToNoiseRatio(std::uint16_t channel, double* snr);
  // Full sweep with a counter length of n: 129 points.
  virtual int GetFullSweepBathTub(int channel, std::uint64_t n, std::uint8_t a, std::uint8_t b,
                                  double* x, double* ber);
  virtual int ReturnZeroStub(int a, int b, int c, int d, int e, int f, int g);
  // Channels 0-3 at once: 64 points per enabled channel, channel k from entry 64 k.
  virtual int GetBathTubparallel(const int* enabled, double* x, double* ber);

  // --- Jitter and deep eye from bathtubs: CalculateBathtubDualDirac to CalculateJitter
  // Fits on the caller's arrays (1024 entries each, in and out).
  virtual std::uint8_t CalculateBathtubDualDirac(int channel, double* x, double* ber);
  virtual std::uint8_t CalculateVerticalBathtubDualDirac(int channel, double* x, double* ber);
  virtual void ReadRJDJ(int channel, double* dj, double* rj);
  virtual void ReadVerticalRJDJ(int channel, double* dj, double* rj);
  // Total jitter (ps) at a BER.
  virtual int CalculateJitter(int channel, double ber, double* tj);

  // --- Eye capture: GetEye to SetAttenuator
  // Eye of one channel into the caller's arrays (x ps, y mV or steps, BER): 32768 entries on
  // NRZ models, 16384 (rows of 64, the first entry of each row unwritten) on PAM4 models; kept
  // as the channel's eye grid, then the sampler is moved to the eye centre.
  virtual void GetEye(int channel, double* x, double* y, double* ber);
  // One capture column of channels 0-3 (enabled[k] == 1): 16384 (PAM4) or 32768 (NRZ) entries
  // per channel, channel k's block from k times that. 1, or 0 when nothing was captured.
  virtual int GetEyeparallel(const int* enabled, int column, double* x, double* y, double* ber);
  // PAM4 models: the channel's mV per vertical step of its last eye.
  virtual void GetEyeScale(int channel, double* scale);
  // Attenuation (dB) in front of the receiver, for the PAM4 vertical scale.
  virtual void SetAttenuator(int channel, double dB);

  // --- Eye measurements and mask test: GetEyeMeasurements to CalculateMaskMeasurements
  // Edges of the last eye at a BER: horizontal in ps (first, second), vertical in mV (third,
  // fourth). 0 and all four -1.0 when the channel holds no eye.
  virtual int GetEyeMeasurements(int channel, double threshold, double* first, double* second,
                                 double* third, double* fourth);
  // The board's fast eye: width ps, height mV. 0, outputs untouched, when an access failed.
  virtual int FastDiamond(int channel, double* width, double* height);
  // Points of the last eye that violate the mask p1..p13; -1 for a mask out of order.
  virtual int CalculateMaskMeasurements(int channel, double p1, double p2, double p3, double p4,
                                        double p5, double p6, double p7, double p8, double p9,
                                        double p10, double p11, double p12, double p13);

  // --- Signal conditioning, enables and loopbacks: PreEmphasis to PostEmphasis
  // Channel 0-15, value 0-100 (else 0, nothing sent or cached).
  virtual int PreEmphasis(int channel, int value);
  virtual int PostEmphasis(int channel, int value);

  // --- Equaliser register window and DFE: DFEEnable to DFESetValue
  // Channel 0-15 through its channelMap entry; the cache (index 17) is kept by that port.
  virtual int DFEEnable(int channel, int enable);
  virtual int DFESetValue(int channel, int value);

  // --- Signal conditioning, enables and loopbacks: PhaseSkew to GetSkewOptimizedValue
  virtual int PhaseSkew(int channel, double picoseconds);
  // The recommended skew setting of the board; the channel is not used.
  virtual double GetSkewOptimizedValue(int channel);

  // --- Phase, random and amplitude stress: PMEnable to UnOptimizedPMRJ
  // Status of the last register write (1/0) unless stated; a channel of 16 or more is 0.
  virtual std::uint8_t PMEnable(std::uint32_t channel, std::int32_t on);
  virtual std::uint8_t EnableSJRJBUJ(std::uint32_t channel, std::int32_t on);
  virtual std::uint8_t SetPMFrequency(std::uint32_t channel, double frequencyMhz);
  virtual std::uint8_t PMSJAmplitude(std::uint32_t channel, double amplitude);
  virtual std::uint8_t PMRJEnable(std::uint32_t channel, std::int32_t on);
  virtual std::uint8_t PMRJAmplitude(std::uint32_t channel, double amplitude);
  virtual std::uint8_t AMEnable(std::uint32_t channel, std::int32_t on);
  virtual std::uint8_t AMRJAmplitude(std::uint32_t channel, double amplitude);
  // Load the channel's table from the EEPROM, fill bandValues[0..19], return the header
  // truncated (-1 for a rejected header); 0 and nothing changed when a read failed.
  virtual std::int32_t OptimizedSJ(std::uint32_t channel, double* bandValues);
  virtual std::uint32_t UnOptimizedSJ(std::uint32_t channel);
  virtual std::int32_t OptimizedPMRJ(std::uint32_t channel, double* bandValues);
  virtual std::uint32_t UnOptimizedPMRJ(std::uint32_t channel);

  // --- Calibration table and built-in defaults: LoadDefaultCalibration
  virtual std::uint32_t LoadDefaultCalibration();

  // --- Signal conditioning, enables and loopbacks: RXEnable to TXEnable
  // On only when enable is exactly 1.
  virtual int RXEnable(int channel, std::uint8_t enable);
  virtual int TXEnable(int channel, std::uint8_t enable);

  // --- Bounded uncorrelated jitter and dynamic stressors:
  //     LoadDynamicStressers to EnableDynamicStressers
  // values: 36 entries, 12 per block 0, 1, 2.
  virtual std::uint32_t LoadDynamicStressers(const std::int32_t* values);
  virtual std::uint8_t EnableDynamicStressers(std::uint16_t paramA, std::uint16_t paramB,
                                              std::uint16_t paramC, std::uint32_t mode);

  // --- Hardware revision checks and device probe: Check6BRevision to Check5412EVBRev
  virtual bool Check6BRevision(std::uint32_t* revision, std::uint32_t* port3,
                               std::uint32_t* port1On0, std::uint32_t* bit7);
  virtual bool CheckEQLRevision(std::uint32_t* value);
  virtual bool Check12B_EQLHVRevision(std::uint32_t* revision);
  virtual bool Check12A_CleanJitRevision(std::uint32_t* revision);
  virtual bool Check12Brv2_CleanJitRevision(std::uint32_t* revision);
  virtual bool CheckVRQ_Revision(std::uint32_t* revision, std::uint32_t* option,
                                 std::uint32_t* option12, std::uint32_t* markerMissing);
  virtual bool Check5412Jit_Revision(std::uint32_t* variant, std::uint32_t* option);
  virtual int Check5412EVBRev(std::uint32_t* revision);

  // --- Signal conditioning, enables and loopbacks: EnableInternalLoopbcak
  // 1 when at least one device access succeeded.
  virtual std::uint8_t EnableInternalLoopbcak(int enable);

  // --- Equaliser register window and DFE: WriteEqualizerRegister to ReadEqualizerRegister
  // The block (0-15) is used as given, without the channel map.
  virtual std::uint8_t WriteEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                              std::uint16_t value);
  virtual std::uint8_t ReadEqualizerRegister(std::uint16_t block, std::uint16_t address,
                                             std::uint16_t* value);

  // --- Skew and equaliser-amplitude calibration:
  //     SkewCalibration to TQ5412BEQLAmplitudeHVCalibration_MV_T0_Step
  // direction nonzero: unit intervals to a skew code; 0: a code to unit intervals.
  virtual double SkewCalibration(std::uint32_t channel, std::uint32_t direction, double value);
  // Equaliser amplitude of model 5412 variant B at a T0 of 1.0 up to 30.5, channels 0-3.
  virtual double TQ5412BEQLAmplitudeCalibration_Step_T0_MV(std::uint32_t channel, std::int32_t step,
                                                           double t0);
  virtual double TQ5412BEQLAmplitudeCalibration_MV_T0_Step(std::uint32_t channel, std::int32_t mv,
                                                           double t0);
  virtual double TQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(std::uint32_t channel,
                                                             std::int32_t step, double t0);
  virtual double TQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(std::uint32_t channel, std::int32_t mv,
                                                             double t0);

  // --- Jitter and deep eye from bathtubs: ChangeBERPhaseAndOffset_pS_mV
  virtual int ChangeBERPhaseAndOffset_pS_mV(int channel, int ps, int mV);

  // --- Hardware revision checks and device probe: CheckBertJitisATE
  virtual std::uint32_t CheckBertJitisATE();

  // --- Jitter and deep eye from bathtubs: CalculateDeep_EyeWidth to CalculateDeep_eyeHeight
  virtual int CalculateDeep_EyeWidth(int channel, double ber, double* width);    // ps
  virtual int CalculateDeep_eyeHeight(int channel, double ber, double* height);  // mV

  // --- Register access, EEPROM bytes and the settings cache:
  //     WriteStatusToEEProm to ReadEEPROMAddress
  virtual std::uint8_t WriteStatusToEEProm(std::uint32_t block, std::uint32_t index, double value);
  virtual std::uint8_t WriteEEPROMAddress(std::uint32_t address, double value);
  virtual int ReadEEPROMAddress(std::uint32_t address, std::uint16_t* value);

  // --- Calibration storage in the EEPROM: SaveSJCalibrationValues to ReadCalibrationValues
  virtual std::uint32_t SaveSJCalibrationValues(std::uint32_t channel, double header,
                                                const double* table);
  virtual std::uint32_t SavePMRJCalibrationValues(std::uint32_t channel, double header,
                                                  const double* table);
  virtual std::int32_t SaveCalibrationValues(std::uint32_t channel, std::uint32_t kind,
                                             const double* values);
  virtual std::uint32_t ReadCalibrationValues(double* out);

  // --- Register access, EEPROM bytes and the settings cache: ReadStatusFromEEProm
  virtual std::uint8_t ReadStatusFromEEProm(std::uint32_t block, std::uint32_t index,
                                            double* value);

  // --- Calibration storage in the EEPROM: LoadCalibrationValue
  virtual std::uint32_t LoadCalibrationValue();

  // --- Hardware revision checks and device probe: CheckDeviceId
  virtual bool CheckDeviceId(std::uint16_t port);

  // --- Pluggable modules: QSFP_SetRegister to XFP_GetVolt_sens
  // QSFP cages (block = cage, 0-15). Monitors are value / 256; transferOk carries the result.
  virtual bool QSFP_SetRegister(std::uint16_t cage, std::uint16_t address, std::uint16_t value);
  virtual bool QSFP_GetRegister(std::uint16_t cage, std::uint16_t address, std::uint16_t* value);
  virtual bool QSFP_P3V3_Current_Monitor(std::uint16_t cage, double* value);
  virtual bool QSFP_MODPRS(std::uint16_t cage, std::uint8_t* present);
  virtual bool QSFP_LPMODE(std::uint16_t cage, std::uint8_t on);
  virtual bool QSFP_RESET(std::uint16_t cage, std::uint8_t on);
  virtual bool QSFP_MODSEL(std::uint16_t cage, std::uint8_t on);
  virtual bool QSFP_IntL(std::uint16_t cage, std::uint8_t* state);
  virtual bool QSFP_GetVCC(std::uint16_t cage, double* value);
  virtual bool QSFP_Get_VCCTX(std::uint16_t cage, double* value);
  virtual bool QSFP_Get_VCCRX(std::uint16_t cage, double* value);
  virtual bool QSFP_Get_temperature(std::uint16_t cage, double* value);  // degrees Celsius
  virtual bool QSFP_Get_TX_Current(std::uint16_t cage, double* value);
  virtual bool QSFP_Get_RX_Current(std::uint16_t cage, double* value);
  virtual bool QSFP_SetPower(std::uint16_t cage, std::uint16_t value);
  // Module memory blocks of at most 119 bytes.
  virtual bool QSFP_Block_Write(std::uint8_t firstSelector, std::uint8_t count,
                                std::uint8_t secondSelector, const std::uint8_t* data);
  virtual bool QSFP_Block_Read(std::uint8_t firstSelector, std::uint8_t count,
                               std::uint8_t secondSelector, std::uint8_t* destination);
  // SFP ports (0-15). Model 5984 has its own register set on block 0.
  virtual bool SFP_Read_SlaveAddress(std::uint32_t* value, std::uint16_t port);
  virtual bool SFP_Set_SlaveAddress(std::uint16_t value, std::uint16_t port);
  virtual bool SFP_Set_Register(std::uint16_t port, std::uint16_t address,
                                std::uint16_t slaveAddress, std::uint16_t value);
  virtual bool SFP_Get_Register(std::uint16_t port, std::uint16_t address,
                                std::uint16_t slaveAddress, std::uint16_t* value);
  virtual bool SFP_TX_FaultStatus(std::uint16_t port);  // the pin: true on a fault
  virtual bool SFP_RX_LOSStatus(std::uint16_t port);    // the pin: true on loss of signal
  virtual bool SFP_TX_Disable(std::uint16_t value, std::uint16_t port);
  virtual bool SFP_Module_Present(std::uint16_t port);  // true when the pin reads other than 1
  virtual bool SFP_RS0_RateSelect(std::uint16_t value, std::uint16_t port);
  virtual bool SFP_RS1_RateSelect(std::uint16_t value, std::uint16_t port);
  virtual bool SFP_Get_Temperature(std::uint32_t port, double* value);  // model 5984 only
  virtual bool SFP_Get_Volt_sens(double* value, std::uint32_t port);    // model 5984 only
  virtual bool SFP_Get_Current_sens(double* value, std::uint16_t port);
  // XFP port (block 0).
  virtual bool XFP_SetRegister(std::uint16_t address, std::uint16_t value);
  virtual bool XFP_GetRegister(std::uint16_t address, std::uint16_t* value);
  virtual bool XFP_Interrupt(std::uint16_t value);
  virtual std::uint32_t XFP_RXLOSStatus();    // the pin word
  virtual std::uint32_t XFP_TXFaultStatus();  // the pin word
  virtual std::uint32_t XFP_ModulePresent();  // the pin word
  virtual bool XFP_TXDisable(std::uint16_t value);
  virtual std::uint32_t XFP_ModuleSelection(std::uint16_t value);     // 1 written, 0 failed
  virtual std::uint32_t XFP_PowerDown(std::uint16_t value);           // 1 written, 0 failed
  virtual bool XFP_GetVolt_sens(std::uint16_t port, double* supply);  // supply 1.8 or 5.0 V

  // --- VCO and frequency modulation: SetVCOFrequency to DisableFMFrequencyCalibration
  virtual std::int32_t SetVCOFrequency(double frequency);
  virtual std::int32_t Enable_DisableFM(int enable);
  virtual std::int32_t SetFMFrequency(double frequency);
  virtual std::int32_t SetFMAmplitude(int amplitude);
  virtual std::int32_t ClockSource_LoadDefaultCalibration();
  // header, then 49 values (7 bands of 7), row by row.
  virtual std::int32_t SaveFMCalibrationValues(double header, const double* table);
  // Writes 14 limits (lower, upper per band); returns the accepted header or -1.
  virtual std::int32_t EnableFMFrequencyCalibration(double* limits);
  virtual std::int32_t DisableFMFrequencyCalibration();

  // --- Divider calibration values:
  //     SaveAvagoCalibrationSpecificRates to ReadAvagoCalibrationSpecificRates
  // Stores a divider in the EEPROM slot of port 0-3 at 10.3125 or 25.78125 Gb/s; 1 when every
  // transfer succeeded.
  virtual std::int32_t SaveAvagoCalibrationSpecificRates(std::uint16_t port, double rateGbps,
                                                         std::int32_t value);
  // Reads a stored divider back (10 ms per byte); 1 when every transfer succeeded.
  virtual std::uint8_t ReadAvagoCalibrationSpecificRates(std::uint16_t port, double rateGbps,
                                                         std::int32_t* value);

  // --- Eye-centre search: GetPhaseShiftValue
  // The vertical centre (steps) the last eye capture of the channel moved the sampler to.
  virtual double GetPhaseShiftValue(int channel);

  // --- Bounded uncorrelated jitter and dynamic stressors: EnableBUJ to SetBUJamplitude
  virtual std::uint8_t EnableBUJ(std::uint32_t channel, std::int32_t on);
  // 1 only when the register write and the cache write both succeeded.
  virtual std::uint8_t SetBUJfreq(std::uint32_t channel, std::uint32_t frequencyWord);
  virtual std::uint8_t SetBUJamplitude(std::uint32_t channel, std::int32_t amplitude,
                                       std::uint32_t band);

  // --- VCO and frequency modulation: ReadVCOLock
  virtual std::int32_t ReadVCOLock();

  // --- Bounded uncorrelated jitter and dynamic stressors: OptimizedBUJ to SaveBUJCalibrationValues
  // Fills bandValues[0..9]; otherwise as OptimizedSJ.
  virtual std::int32_t OptimizedBUJ(std::uint32_t channel, double* bandValues);
  virtual std::uint32_t UnOptimizedBUJ(std::uint32_t channel);
  // table: 35 values, five bands of seven, row-major. 1 only when every write succeeded.
  virtual std::uint32_t SaveBUJCalibrationValues(std::uint32_t channel, double header,
                                                 const double* table);

  // --- Retimer tuning: SetAvagoRxConnectionStatus to ContinuousTuning
  virtual void SetAvagoRxConnectionStatus(int channel, std::uint8_t connected);
  virtual std::int32_t SetAvagoCTLEvalue(int block, double ctleValue);
  virtual std::int32_t CoarseTuning(int block);
  virtual std::int32_t HaltTuning(int block);
  virtual std::int32_t FineTuning(int block);
  virtual std::int32_t ContinuousTuning(int block);

  // --- Pattern memory and quick settings: FPGA_Write_PatternLength to FPGA_Clk_Output_Divider
  virtual std::int32_t FPGA_Write_PatternLength(int block, std::uint16_t length);
  virtual std::int32_t FPGA_Read_PatternLength(int block, std::uint16_t* length);
  virtual std::int32_t FPGA_Pattern_Data(int block, int write, std::uint64_t* data);
  virtual std::int32_t FPGA_Clk_Output_Divider(int block, int write, std::uint16_t* value);

  // --- Signal conditioning, enables and loopbacks:
  //     Enable_Deep_System_Loopback_GB2 to Disable_Deep_System_Loopback_GB2
  // The result of the write-back of the device data.
  virtual int Enable_Deep_System_Loopback_GB2();
  virtual int Disable_Deep_System_Loopback_GB2();

  // --- Device registers and PAM4 user pattern: SetPAM4UserDefinedPattern
  virtual std::uint8_t SetPAM4UserDefinedPattern(int channel, std::string text, int format);

  // --- VCO and frequency modulation: SetVCOFrequencyIn
  virtual std::uint8_t SetVCOFrequencyIn(double value);

  // --- Pattern memory and quick settings: QuickSettings
  virtual std::int32_t QuickSettings(std::uint8_t value1, std::uint8_t value2, std::uint8_t value3,
                                     std::uint8_t value4, std::uint8_t value5, std::uint8_t value6,
                                     std::uint8_t value7, std::uint8_t value8, std::uint8_t value9,
                                     std::uint8_t value10, std::uint16_t value11,
                                     std::uint8_t value12, std::uint8_t value13,
                                     std::uint8_t value14, std::uint8_t value15);

  // --- Power-supply channel and CDR bandwidth: Power_SetSource to Power_GetEnabled
  // Supply channel g serves channels 4g to 4g+3. Results are transferOk.
  virtual bool Power_SetSource(std::uint8_t source);  // 0: every supply on, else off
  virtual bool Power_SetVoltage(std::uint16_t channel, double volts);  // 3.1 V to 3.6 V
  virtual bool Power_ReadCurrent(std::uint32_t channel, double* current);
  virtual bool Power_ReadVoltage(std::uint32_t channel, double* voltage, double* vccTx,
                                 double* vccRx);
  virtual bool Power_SetNoiseFrequency_Amplitude(double frequency, std::uint8_t amplitude);
  virtual bool Power_EnableNoiseFilteringCapacitor(std::uint8_t on);
  virtual bool Power_SetEnabled(std::uint16_t channel, std::uint8_t enable);
  virtual bool Power_GetEnabled(std::uint16_t channel, std::uint8_t* enabled);

  // --- Pluggable modules: SetQsfpI2cControlExternal
  virtual bool SetQsfpI2cControlExternal(std::uint8_t external);

  // --- Power-supply channel and CDR bandwidth: CDR_SetLBW to CDR_GetLBW
  virtual bool CDR_SetLBW(std::uint32_t group, std::uint16_t bandwidth);  // groups 0-3, 0-31
  virtual bool CDR_GetLBW(std::uint32_t group, std::uint16_t* bandwidth);

  // --- Bathtub and histogram capture with result files: MakeTimestampText
  // "Date-%Y-%m-%d-Time-%H-%M-%S-" and the milliseconds, local time.
  virtual std::string MakeTimestampText();

  // --- Device registers and PAM4 user pattern: WriteDeviceRegister to ParseBinaryWord
  virtual std::int32_t WriteDeviceRegister(std::uint16_t port, std::uint16_t page,
                                           std::uint16_t address, std::uint16_t value);
  virtual std::uint16_t ReadDeviceRegister(std::uint16_t port, std::uint16_t page,
                                           std::uint16_t address);
  virtual bool ParsePam4Word(const char* text, std::uint16_t* word);
  virtual bool ParseHexWord(const char* text, std::uint16_t* word);
  virtual bool ParseBinaryWord(const char* text, std::uint16_t* word);

  // --- Board identity, models and channel map: ConfigureChannels
  virtual int ConfigureChannels(int model);

  // --- Clock-register files: LoadClkFileDualRate to LoadClkFileCounted
  // Each streams the file's (address, value) pairs to the synthesiser and pauses 20 ms: 1, or 0
  // when the file cannot be opened or is not a whole register set (nothing is then written).
  virtual int LoadClkFileDualRate(std::string folder, double rateA, double rateB);
  virtual int LoadClkFileWithInputSelect(std::string folder, double rate);
  virtual int LoadClkFileCounted(std::string folder, double rate);

  // --- Clock-register file writer: WriteClkFile
  // Plans the synthesiser for a rate, saves the register set as the rate's clock file in the
  // folder (created when missing, one level) and programs it; 0 when nothing was programmed.
  virtual int WriteClkFile(std::string folder, double rateGbps, double* finA, double* foutA,
                           double* finB, double* foutB);

  // --- Clock-register files: LoadClkFileCounted2 to LoadClkFileDualRateOnBlock
  virtual int LoadClkFileCounted2(std::string folder, double rate);
  virtual int LoadSmallClkFile(std::string folder, double rate);
  virtual int LoadSmallClkFileDualRate(std::string folder, std::uint16_t block, double rateA,
                                       double rateB);
  virtual int LoadClkFileDualRateOnBlock(std::string folder, std::uint16_t block, double rateA,
                                         double rateB);

  // --- Jitter and deep eye from bathtubs: SolveLineAtLevel
  // x where the line through (x1, y1) and (x2, y2) reaches y = level.
  virtual double SolveLineAtLevel(double x1, double y1, double x2, double y2, double level);

  // --- Eye capture: StoreEyeBlockPam4 to StoreEyeBlockNrz
  // Copy chunk `block` (512 words at block * 512) of source into the same place of the
  // column-wise raw buffer of channel 0-3; 0.
  virtual int StoreEyeBlockPam4(int channel, int block, const std::uint16_t* source);
  virtual int StoreEyeBlockNrz(int channel, int block, const std::uint16_t* source);

  // --- Board object helpers: HasAllBits
  virtual bool HasAllBits(int value, std::uint8_t mask);

  // --- Pluggable modules: ReadQsfp3V3Current
  virtual bool ReadQsfp3V3Current(std::uint16_t cage, double* value);

  // --- Line rates with divider calibration: ReapplyBlockGroupRate to ApplyRateUpdate
  // Re-applies a rate to ports 4 x group to 4 x group + 3 (group 0-3) with the rate-update
  // handshake, keeping each port's other rate words.
  virtual void ReapplyBlockGroupRate(double rateGbps, std::int32_t group);
  virtual void HoldRateUpdate(std::uint16_t port);
  virtual void ReleaseRateUpdate(std::uint16_t port);
  virtual void ApplyRateUpdate(std::uint16_t port);  // then 100 ms to settle

  // --- Eye capture: CenterSamplerOnEye
  // Moves the sampler to the centre of the eye in the arrays of GetEye; the centre in steps.
  virtual double CenterSamplerOnEye(int channel, double* x, double* y, double* ber);

  // --- Eye-centre search: EyeVerticalScale
  // mV per vertical step of a PAM4 eye at a line rate (Gb/s).
  virtual double EyeVerticalScale(int channel, double lineRate);

  // --- Clock outputs: ConfigureClockOut to ReturnTrueStub
  // 1 when the divider of the selection's rate was programmed (0 when the rate has none).
  virtual std::int32_t ConfigureClockOut(int selection, int mode);
  virtual bool ReturnTrueStub(int first, int second);

  // --- Pluggable modules: SFP pin read-backs (ordinary methods; transferOk untouched)
  bool SFP_TX_DisableStatus(std::uint16_t port);  // true when the pin reads other than 1
  bool SFP_RS0_RateStatus(std::uint16_t port);    // true when the pin reads nonzero
  bool SFP_RS1_RateStatus(std::uint16_t port);

  // --- Bathtub shape of the stored curves (ordinary methods)
  // 1 when the channel's stored curve of n points looks like a bathtub, else 0.
  int IsBathtubUsable(bool vertical, int channel, int n);
  // Removes the points of a usable horizontal curve that break the steady fall of its walls.
  void CleanBathtub(int channel, int n);

  // --- Jitter from the vertical bathtub (ordinary method)
  // Vertical total jitter (mV) at a BER.
  int CalculateVerticalJitter(int channel, double ber, double* vj);

  // ------------------------------------------------------------------------------------------
  // Members, in declaration order.
  transport::HwLayer hwLayer;
  clockplan::SI5346_API clockSynth;
  std::string ipAddress;
  calibration::CalibrationTable calibration;
  analysis::EyeMask eyeMask;
  // Constructed and left untouched: the centring searches in a map of the calling thread.
  analysis::EyeRegionMap eyeRegions;
  clockplan::ClockSource_552_12B clockSource;

  std::int32_t boardModel;    // from RegBoardId, written only by ReadBoardID
  std::int32_t channelCount;  // 2 to 16
  std::int32_t evbMode;       // evaluation-board revision of model 5412
  std::int32_t lastStatus;    // result of the latest register or cache access

  // Register value cells: each carries one value into or out of one register access.
  std::uint16_t auxWord;
  std::uint16_t regWord;
  std::uint16_t eepromWord;
  std::uint16_t wordLow;
  std::uint16_t wordMid;
  std::uint16_t wordHigh;
  std::uint16_t valueWord;
  std::uint16_t splitWord;
  std::uint32_t value32;
  double eyeMeasureScratch;

  analysis::DualDirac horizontalFit[kChannels];  // one horizontal dual-Dirac fit per channel
  analysis::DualDirac verticalFit[kChannels];    // one vertical fit per channel

  std::int32_t channelMap[kChannels];  // register block of each logical channel
  std::uint8_t eepromBytes[8];         // one double on its way to or from the EEPROM
  std::uint8_t blockBuffer[128];       // single 128-byte EEPROM block reads
  std::uint8_t rowBuffer[128];         // 128-byte reads of table rows

  std::string clockFolder;  // prefix of clock-register file names
  std::string csvFolder;    // prefix of bathtub and histogram CSV file names
  std::string eyeFolder;    // prefix of eye CSV file names
  bool saveEyeFiles;
  bool saveCsvFiles;

  std::uint8_t fitValid[kChannels];          // the horizontal fit of the channel is current
  std::uint8_t verticalFitValid[kChannels];  // the vertical fit of the channel is current
  double channelLineRate[kChannels];         // Gb/s
  std::int32_t refClockSelect[kChannels];    // clock-source argument of the last rate call
  std::int32_t highRateFlag;                 // rate-range bit of the current line-rate call
  std::int32_t rateOption[kChannels];        // first option of the multi-rate call
  std::int32_t cmlDriverCode[kChannels];     // per port

  // Generator pattern settings, per port.
  std::int32_t patternCode[kChannels];
  std::int32_t patternOptionA[kChannels];
  std::int32_t patternCodeCopy[kChannels];
  std::int32_t patternInvert[kChannels];  // as asked, before any per-model inversion
  std::int32_t patternOptionB[kChannels];

  double phaseShift[kChannels];  // vertical eye centre found by the centring, in steps
  std::int32_t berCounterLength;
  std::uint64_t errorCountScratch;
  std::uint32_t elapsedScratch;

  // Raw eye captures and counts; untouched (and so not resident) until an eye is captured.
  // eyeCapture keeps its place but stays untouched: the whole-eye captures stage their chunks
  // in one area per capturing thread (eye_capture.cpp), not per board.
  std::uint16_t eyeCapture[kEyeCaptureWords];
  std::uint16_t pam4EyeRaw[kEyeCaptureChannels][kEyeCaptureWords];
  std::uint16_t pam4EyeChunk[kEyeCaptureWords];
  std::uint32_t pam4EyeCounts[kEyeCaptureChannels][kPam4EyeCounts];
  std::uint16_t nrzEyeRaw[kEyeCaptureChannels][kNrzEyeCaptureWords];
  std::uint16_t nrzEyeChunk[kNrzEyeCaptureWords];
  std::uint32_t nrzEyeCounts[kEyeCaptureChannels][kNrzEyeCounts];

  std::uint8_t sjOptimized[kChannels];    // the SJ calibration table of the channel is loaded
  std::uint8_t pmrjOptimized[kChannels];  // the PM RJ table is loaded
  std::uint8_t bujOptimized[kChannels];   // the BUJ table is loaded
  double eyeScalePoly[kEyeScaleCoefficients];
  double timeStep[kChannels];  // ps per sampling-phase step
  double bathtubBer[kChannels][kBathtubPoints];
  double bathtubX[kChannels][kBathtubPoints];  // ps
  // Shape verdict on the stored horizontal curve (analysis::BathtubVerdict): set where a
  // capture judges the curve it stores, back to "not judged" wherever the row changes.
  std::uint8_t bathtubVerdict[kChannels];
  double vBathtubBer[kChannels][kVerticalBathtubPoints];
  double vBathtubX[kChannels][kVerticalBathtubPoints];  // mV
  std::uint8_t eyeValid[kChannels];
  double eyeGrid[kChannels][kEyeRows][kEyeColumns];  // bit error ratio of the last eye
  double maskPointX[kMaskPoints];                    // ps
  double maskPointY[kMaskPoints];                    // mV

  // Hardware revision fields, filled by the check of the connected model; never reset.
  std::int32_t revision12B;
  std::int32_t revision12Brv2;
  std::int32_t boardRevision;
  std::int32_t channel3OnPort2;
  std::int32_t vrqOptionFlag;
  std::int32_t vrqMarkerMissing;
  std::int32_t revision6B;
  std::int32_t port3Enabled;
  std::int32_t channel1OnPort0;
  std::int32_t revision6BBit7;
  std::int32_t jitVariant;
  std::int32_t jitOption;
  std::int32_t oddChannelInvert;  // model 5217 inverts its odd ports

  std::uint8_t transferOk;  // result flag of module, power, CDR and some EEPROM operations
  std::uint8_t berCounterSet;
  std::int32_t fmCalibrationValue;
  std::uint8_t fmCalibrationEnabled;

  // Timestamp of result-file names.
  std::time_t clockSeconds;
  std::tm* localTimeParts;
  char timestampText[32];
  platform::LocalTime systemTime;

  // ------------------------------------------------------------------------------------------
  // Helpers of the methods, by subsystem. Most helpers of one file are functions of that file
  // taking the board; the ones here are public so that those functions can call them.

  // --- Hardware revision checks and device probe (helper; the session runs it at connect)
  // Runs the revision check of the connected model and stores its fields.
  void RunRevisionCheckOfModel();

  // --- Register access, EEPROM bytes and the settings cache (helper)
  // One EEPROM byte through the address and data registers of `block`; no pause.
  bool ReadEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t* byte);

  // --- Line rates and clock-register files (helpers)
  // Streams synthesiser registers on `block`: each address to RegClockSynthAddress, then its
  // value to RegClockSynthData. Unchecked, no pause: the caller settles the synthesiser.
  void StreamSynthRegisters(std::uint16_t block, std::span<const std::uint16_t> addresses,
                            std::span<const std::uint16_t> values);
  // One rate register write; lastStatus = its result.
  bool WriteRateRegister(std::uint16_t block, std::uint16_t address, std::uint16_t value);
  // Caches a channel's line rate (Gb/s) and clock-source code, block = the channel itself.
  void CacheLineRate(int channel, double rate, double clockSourceCode);
  // timeStep of channels first to last: one unit interval of the channel's rate in steps.
  void SetTimeSteps(int first, int last, double stepsPerUnitInterval);

  // --- Line rates with divider calibration (helper; the clock outputs use it too)
  // The port's divider with its probes and two rewrites; false, with nothing written, when the
  // port has no divider.
  bool ProgramPortDivider(std::uint16_t port, std::optional<std::int32_t> divider);

  // --- Measurement helpers
  // Writes folder + prefix + channel + "_" + timestamp + ".csv"; false when the file cannot be
  // opened, written or closed.
  bool SaveResultFile(const std::string& folder, const char* prefix, int channel, const double* x,
                      const double* y, int lines);
  std::string lastResultTimestamp;  // of the last result file: one file per millisecond

  // --- Eye helpers
  // mV per vertical step of a PAM4 eye row: the calibration's, with the cached output level;
  // `cacheRead` (when given) tells whether that read arrived.
  double Pam4RowScale(int row, bool* cacheRead = nullptr);
};

}  // namespace vantor::board
