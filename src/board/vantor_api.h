// Vantor_API: one board. It owns the board's connection, every setting the library keeps for
// it, the per-board analysis objects and the captured data. The 32 objects of the board table
// are the only instances; they live in zero-filled static storage, so every member the
// constructor leaves alone starts at zero, and the large arrays cost nothing until touched.
//
// The virtual operations are declared in the order of their slots; each subsystem's methods
// are defined in that subsystem's folder.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/dual_dirac.h"
#include "analysis/eye_mask.h"
#include "analysis/eye_region_map.h"
#include "calibration/calibration_table.h"
#include "clockplan/clock_source_552_12b.h"
#include "clockplan/si5346_api.h"
#include "transport/hw_layer.h"

namespace vantor::board {

inline constexpr int kChannels = 16;
inline constexpr int kBathtubPoints = 129;          // horizontal bathtub, per channel
inline constexpr int kVerticalBathtubPoints = 258;  // vertical bathtub, 256 used
inline constexpr int kEyeScaleCoefficients = 9;

class Vantor_API {
 public:
  Vantor_API();
  // Not virtual: boards are never destroyed through another type. Closes nothing: an open
  // socket stays open until the host disconnects.
  ~Vantor_API();
  Vantor_API(const Vantor_API&) = delete;
  Vantor_API& operator=(const Vantor_API&) = delete;

  // --- Session
  virtual double GetAPIRev();
  virtual std::uint32_t Connect(std::string address);
  virtual int Disconnect();

  // --- Identity
  virtual std::uint32_t ReadBoardID();
  virtual int ReadBoardSN();
  virtual std::uint32_t ReadSerialNumber(std::uint64_t* serial, std::uint32_t* isLong);
  virtual std::uint32_t WriteBoardSN(int serial);
  virtual double ReadFirmwareRevision();

  // --- Application settings and raw registers
  virtual int ConfigureApplication(std::string clockFolder, std::string csvFolder,
                                   std::string eyeFolder, int saveCsv, int saveEye);
  virtual int AccessBoardRegister(std::uint8_t write, std::uint16_t block, std::uint16_t address,
                                  std::uint16_t* value);

  // --- Settings cache, read side
  virtual int Monitor(int channel, std::uint8_t index, double* value);

  // --- Calibration
  virtual std::uint32_t LoadDefaultCalibration();

  // --- Hardware revision checks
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
  virtual std::uint32_t CheckBertJitisATE();

  // --- EEPROM bytes, settings cache and calibration storage
  virtual std::uint8_t WriteStatusToEEProm(std::uint32_t block, std::uint32_t index, double value);
  virtual std::uint8_t WriteEEPROMAddress(std::uint32_t address, double value);
  virtual int ReadEEPROMAddress(std::uint32_t address, std::uint16_t* value);
  virtual std::uint32_t SaveSJCalibrationValues(std::uint32_t channel, double header,
                                                const double* table);
  virtual std::uint32_t SavePMRJCalibrationValues(std::uint32_t channel, double header,
                                                  const double* table);
  virtual std::int32_t SaveCalibrationValues(std::uint32_t channel, std::uint32_t kind,
                                             const double* values);
  virtual std::uint32_t ReadCalibrationValues(double* out);
  virtual std::uint8_t ReadStatusFromEEProm(std::uint32_t block, std::uint32_t index,
                                            double* value);
  virtual std::uint32_t LoadCalibrationValue();

  // --- Device probe
  virtual bool CheckDeviceId(std::uint16_t port);

  // --- Helpers of the session subsystem
  virtual int ConfigureChannels(int model);
  virtual bool HasAllBits(int value, std::uint8_t mask);

  // --- Ordinary helpers shared by the per-channel methods of every subsystem
  // The register block of a port after the model's port rules: model 5765 sends port 3 to
  // port 2 while channel3OnPort2 is set; model 5984 sends port 1 to port 0 while
  // channel1OnPort0 is set.
  int RemapPort(int port) const;
  // The register block of a logical channel: its channelMap entry, then the port rules.
  int MappedPort(int channel) const;

  // --- Bathtub shape of the stored curves (ordinary methods)
  // 1 when the channel's stored curve of n points looks like a bathtub, else 0.
  int IsBathtubUsable(bool vertical, int channel, int n);
  // Removes the points of a usable horizontal curve that break the steady fall of its walls.
  void CleanBathtub(int channel, int n);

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

  std::uint8_t fitValid[kChannels];
  std::uint8_t verticalFitValid[kChannels];
  double channelLineRate[kChannels];  // Gb/s
  double eyeScalePoly[kEyeScaleCoefficients];
  double timeStep[kChannels];  // ps per sampling-phase step
  double bathtubBer[kChannels][kBathtubPoints];
  double bathtubX[kChannels][kBathtubPoints];          // ps
  double vBathtubBer[kChannels][kVerticalBathtubPoints];
  double vBathtubX[kChannels][kVerticalBathtubPoints];  // mV
  std::uint8_t eyeValid[kChannels];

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

  std::uint8_t transferOk;  // result flag of module, power, CDR and some EEPROM operations

 private:
  void RunRevisionCheckOfModel();
  bool ReadRevisionRegister(std::uint16_t address);
  bool WriteEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t byte);
  bool ReadEepromByte(std::uint16_t block, std::uint16_t address, std::uint8_t* byte);
};

}  // namespace vantor::board
