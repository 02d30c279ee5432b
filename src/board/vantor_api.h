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
inline constexpr int kEyeCaptureChannels = 4;        // column-wise captures keep channels 0-3
inline constexpr int kEyeCaptureWords = 262144;      // 256 chunks of 1024 bytes
inline constexpr int kNrzEyeCaptureWords = 524288;   // column-wise NRZ capture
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

  // --- Clock outputs: ClockOut to TXClockOut_RateOverEight

  // --- Divider calibration values: ReadAvagoDividerCalibration

  // --- Line-rate configuration from clock files: LineRateConfiguration

  // --- Planned line rates: LineRateConfigurationPPM to LineRateConfiguration_5528

  // --- Line-rate configuration of multi-rate and mode-bit models: LineRateConfiguration12EVB

  // --- Line-rate configuration from clock files: SaveLineRatetoFW to LineRateConfiguration_VCOCalibration

  // --- Line rates with divider calibration: LineRateConfigurationBert6B to VRQLineRateConfigurationBert6B

  // --- Line-rate configuration of multi-rate and mode-bit models: LineRateConfiguration_17 to LineRateConfigurationBert12B

  // --- Line-rate configuration from clock files: LineRateConfiguration_5491 to LineRateConfiguration_5917

  // --- Line rate of model 5412 variant B rev 2: LineRateConfigurationBert12Brv2

  // --- Generator patterns: SetPRBSPattern to SetTxUserPatternPAM

  // --- Output stage: CML_OutputDriver to ErrorInserationMode

  // --- Register access, EEPROM bytes and the settings cache: Monitor
  virtual int Monitor(int channel, std::uint8_t index, double* value);

  // --- Output stage: InnerEyeLevel to TempRead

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

  // --- Bathtub and histogram capture with result files: BathTubHorizontalOffset to GetBathTubparallel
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

  // --- Equaliser register window and DFE: DFEEnable to DFESetValue

  // --- Signal conditioning, enables and loopbacks: PhaseSkew to GetSkewOptimizedValue

  // --- Phase, random and amplitude stress: PMEnable to UnOptimizedPMRJ

  // --- Calibration table and built-in defaults: LoadDefaultCalibration
  virtual std::uint32_t LoadDefaultCalibration();

  // --- Signal conditioning, enables and loopbacks: RXEnable to TXEnable

  // --- Bounded uncorrelated jitter and dynamic stressors: LoadDynamicStressers to EnableDynamicStressers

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

  // --- Equaliser register window and DFE: WriteEqualizerRegister to ReadEqualizerRegister

  // --- Skew and equaliser-amplitude calibration: SkewCalibration to TQ5412BEQLAmplitudeHVCalibration_MV_T0_Step

  // --- Jitter and deep eye from bathtubs: ChangeBERPhaseAndOffset_pS_mV
  virtual int ChangeBERPhaseAndOffset_pS_mV(int channel, int ps, int mV);

  // --- Hardware revision checks and device probe: CheckBertJitisATE
  virtual std::uint32_t CheckBertJitisATE();

  // --- Jitter and deep eye from bathtubs: CalculateDeep_EyeWidth to CalculateDeep_eyeHeight
  virtual int CalculateDeep_EyeWidth(int channel, double ber, double* width);   // ps
  virtual int CalculateDeep_eyeHeight(int channel, double ber, double* height);  // mV

  // --- Register access, EEPROM bytes and the settings cache: WriteStatusToEEProm to ReadEEPROMAddress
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

  // --- VCO and frequency modulation: SetVCOFrequency to DisableFMFrequencyCalibration

  // --- Divider calibration values: SaveAvagoCalibrationSpecificRates to ReadAvagoCalibrationSpecificRates

  // --- Eye-centre search: GetPhaseShiftValue
  // The vertical centre (steps) the last eye capture of the channel moved the sampler to.
  virtual double GetPhaseShiftValue(int channel);

  // --- Bounded uncorrelated jitter and dynamic stressors: EnableBUJ to SetBUJamplitude

  // --- VCO and frequency modulation: ReadVCOLock

  // --- Bounded uncorrelated jitter and dynamic stressors: OptimizedBUJ to SaveBUJCalibrationValues

  // --- Retimer tuning: SetAvagoRxConnectionStatus to ContinuousTuning

  // --- Pattern memory and quick settings: FPGA_Write_PatternLength to FPGA_Clk_Output_Divider

  // --- Signal conditioning, enables and loopbacks: Enable_Deep_System_Loopback_GB2 to Disable_Deep_System_Loopback_GB2

  // --- Device registers and PAM4 user pattern: SetPAM4UserDefinedPattern

  // --- VCO and frequency modulation: SetVCOFrequencyIn

  // --- Pattern memory and quick settings: QuickSettings

  // --- Power-supply channel and CDR bandwidth: Power_SetSource to Power_GetEnabled

  // --- Pluggable modules: SetQsfpI2cControlExternal

  // --- Power-supply channel and CDR bandwidth: CDR_SetLBW to CDR_GetLBW

  // --- Bathtub and histogram capture with result files: MakeTimestampText
  // "Date-%Y-%m-%d-Time-%H-%M-%S-" and the milliseconds, local time.
  virtual std::string MakeTimestampText();

  // --- Device registers and PAM4 user pattern: WriteDeviceRegister to ParseBinaryWord

  // --- Board identity, models and channel map: ConfigureChannels
  virtual int ConfigureChannels(int model);

  // --- Clock-register files: LoadClkFileDualRate to LoadClkFileCounted

  // --- Clock-register file writer: WriteClkFile

  // --- Clock-register files: LoadClkFileCounted2 to LoadClkFileDualRateOnBlock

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

  // --- Line rates with divider calibration: ReapplyBlockGroupRate to ApplyRateUpdate

  // --- Eye capture: CenterSamplerOnEye
  // Moves the sampler to the centre of the eye in the arrays of GetEye; the centre in steps.
  virtual double CenterSamplerOnEye(int channel, double* x, double* y, double* ber);

  // --- Eye-centre search: EyeVerticalScale
  // mV per vertical step of a PAM4 eye at a line rate (Gb/s).
  virtual double EyeVerticalScale(int channel, double lineRate);

  // --- Clock outputs: ConfigureClockOut to ReturnTrueStub

  // --- Ordinary helpers shared by the per-channel methods of every subsystem
  // The register block of a port after the model's port rules: model 5765 sends port 3 to
  // port 2 while channel3OnPort2 is set; model 5984 sends port 1 to port 0 while
  // channel1OnPort0 is set.
  int RemapPort(int port) const;
  // Each port rule alone, for the methods that apply one of them only (the settings cache and
  // the stress generators follow model 5765's rule alone).
  int RemapPort3To2(int port) const;
  int RemapPort1To0(int port) const;
  // The register block of a logical channel: its channelMap entry, then the port rules.
  int MappedPort(int channel) const;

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

  std::int32_t channelMap[kChannels];   // register block of each logical channel
  std::uint8_t eepromBytes[8];          // one double on its way to or from the EEPROM
  std::uint8_t blockBuffer[128];        // single 128-byte EEPROM block reads
  std::uint8_t rowBuffer[128];          // 128-byte reads of table rows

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

  double phaseShift[kChannels];  // eye-centre phase shift, ps
  std::int32_t berCounterLength;
  std::uint64_t errorCountScratch;
  std::uint32_t elapsedScratch;

  // Raw eye captures and counts; untouched (and so not resident) until an eye is captured.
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
  double bathtubX[kChannels][kBathtubPoints];          // ps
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

 private:
  void RunRevisionCheckOfModel();
  bool ReadRevisionRegister(std::uint16_t address);
  bool WriteEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t byte);
  bool ReadEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t* byte);

  // --- Measurement helpers
  // The row of the stored curves and fits of a channel: the channel after the model 5984 port
  // rule alone; -1 outside 0-15.
  int MeasurementRow(int channel) const;
  bool ReadCounterA(std::uint16_t block, std::uint64_t* value);
  bool ReadCounterB(std::uint16_t block, std::uint32_t* value);
  // Writes folder + prefix + channel + "_" + timestamp + ".csv"; false when the file cannot be
  // opened, written or closed.
  bool SaveResultFile(const std::string& folder, const char* prefix, int channel, const double* x,
                      const double* y, int lines);
  // Crossing search of a stored curve at a BER over n steps; the opening in steps, or false.
  bool FindOpening(const double* curve, int n, double ber, double* opening);
  double VerticalStepMv(int channel, int row);
  std::string lastResultFile;  // the last result file named, so that no name is used twice

  // --- Eye helpers
  // The row of eyeGrid, eyeValid and phaseShift under which GetEye keeps a channel's eye: its
  // channelMap entry, on PAM4 models after the model 5984 port rule; -1 outside 0-15.
  int EyeRow(int channel) const;
  bool CapturePam4Eye(int row, double* x, double* y, double* ber);
  bool CaptureNrzEye(int row, double* x, double* y, double* ber);
  // Rows of the first and last open points of a PAM4 grid (rows of 64, columns 63 to 1) into
  // eyeStepLow / eyeStepHigh; then mvPerStep = level / attenuation / (high - low).
  void DerivePam4StepScale(int row, double levelMv);
  // mV per vertical step of a PAM4 eye row: the calibration's, with the cached output level.
  double Pam4RowScale(int row);
  void SaveEyeFile(int row);
};

}  // namespace vantor::board
