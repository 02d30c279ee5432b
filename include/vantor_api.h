/*
 * Vantor BERT board control library: the exported C interface.
 *
 * Every function (but APIGetAPIRev) takes the index of a board, 0 to 31, as its first argument.
 * Results are nonzero for success unless a function says otherwise.
 */
#ifndef VANTOR_API_H
#define VANTOR_API_H

#include <stdbool.h>
#include <stdint.h>

/* Calling convention of the exports: stdcall on 32-bit Windows, the platform's own elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define VANTOR_CALL __stdcall
#else
#define VANTOR_CALL
#endif

/* Marks the exported functions; everything else in the library stays hidden. */
#if defined(_WIN32)
#if defined(VANTOR_BUILDING_LIBRARY)
#define VANTOR_EXPORT __declspec(dllexport)
#else
#define VANTOR_EXPORT __declspec(dllimport)
#endif
#else
#define VANTOR_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Conventions: the board index is the first argument (an unsigned byte: only its low byte
 * counts; APIMonitor takes a 32-bit index). An index of 32 or more, or a required pointer
 * that is NULL, is rejected with the function's failure value (0, false or 0.0).
 */

/* --- Session and application settings ------------------------------------------------ */

/* The library revision number; needs no board. */
VANTOR_EXPORT double VANTOR_CALL APIGetAPIRev(void);
/* Opens the board at an IPv4 dotted-decimal address (port 6653) and sets it up: calibration,
   model and channels, revision fields and cached line rates. 1 when the connection opened. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIConnect(uint8_t board, const char* address);
/* Closes the connection; 1 when a socket was closed without error. */
VANTOR_EXPORT int32_t VANTOR_CALL APIDisconnect(uint8_t board);
/* Folders are prefixes of file names (pass them with a trailing separator). */
VANTOR_EXPORT bool VANTOR_CALL APIConfigureApplication(uint8_t board, const char* clockFolder,
                                                       const char* csvFolder,
                                                       const char* eyeFolder, int32_t saveCsv,
                                                       int32_t saveEye);

/* --- Identity ------------------------------------------------------------------------- */

/* The model number, or 0 when the read failed; sets the channel count and map. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadBoardID(uint8_t board);
VANTOR_EXPORT int32_t VANTOR_CALL APIReadBoardSN(uint8_t board);
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadSerialNumber(uint8_t board, uint64_t* serial,
                                                       uint32_t* isLong);
VANTOR_EXPORT uint32_t VANTOR_CALL APIWriteBoardSN(uint8_t board, int32_t serial);
VANTOR_EXPORT double VANTOR_CALL APIReadFirmwareRevision(uint8_t board);

/* --- Hardware revision checks: true when at least one read succeeded -------------------- */

VANTOR_EXPORT bool VANTOR_CALL APICheck6BRevision(uint8_t board, uint32_t* revision,
                                                  uint32_t* port3, uint32_t* port1On0,
                                                  uint32_t* bit7);
VANTOR_EXPORT bool VANTOR_CALL APICheckEQLRevision(uint8_t board, uint32_t* value);
VANTOR_EXPORT bool VANTOR_CALL APICheck12B_EQLHVRevision(uint8_t board, uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheck12A_CleanJitRevision(uint8_t board, uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheck12Brv2_CleanJitRevision(uint8_t board,
                                                               uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheckVRQ_Revision(uint8_t board, uint32_t* revision,
                                                    uint32_t* option, uint32_t* option12,
                                                    uint32_t* markerMissing);
VANTOR_EXPORT bool VANTOR_CALL APICheck5412Jit_Revision(uint8_t board, uint32_t* variant,
                                                        uint32_t* option);
/* Returns the evaluation-board marker itself (1 on the evaluation board). */
VANTOR_EXPORT int32_t VANTOR_CALL APICheck5412EVBRev(uint8_t board, uint32_t* revision);
VANTOR_EXPORT uint32_t VANTOR_CALL APICheckBertJitisATE(uint8_t board);

/* --- Registers, EEPROM and the settings cache ---------------------------------------- */

/* One register access (write nonzero: write *value; else read into *value). Address below
   0x800, block below 16. */
VANTOR_EXPORT int32_t VANTOR_CALL APIAccessBoardRegister(uint8_t board, uint8_t write,
                                                         uint16_t block, uint16_t address,
                                                         uint16_t* value);
/* One cached setting of a channel, as the double stored in the board EEPROM. */
VANTOR_EXPORT int32_t VANTOR_CALL APIMonitor(int32_t board, uint8_t channel, uint8_t index,
                                             double* value);
/* Stores a setting in the cache slot (block = channel 0-15, index 0-95). */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteStatusToEEProm(uint8_t board, uint32_t block,
                                                         uint32_t index, double value);
/* Stores the eight bytes of the double of `value` from `address` on (not the 16-bit word). */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEEPROMAddress(uint8_t board, uint32_t address,
                                                        uint16_t value);
/* The first two EEPROM bytes at `address`, little-endian. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadEEPROMAddress(uint8_t board, uint32_t address,
                                                       uint16_t* value);

/* --- Calibration ---------------------------------------------------------------------- */

VANTOR_EXPORT uint32_t VANTOR_CALL APILoadDefaultCalibration(uint8_t board);
/* Both read 70 doubles from `table`: ten frequency bands of seven values. */
VANTOR_EXPORT bool VANTOR_CALL APISaveSJCalibrationValues(uint8_t board, uint32_t channel,
                                                          double header, const double* table);
VANTOR_EXPORT bool VANTOR_CALL APISavePMRJCalibrationValues(uint8_t board, uint32_t channel,
                                                            double header, const double* table);
/* Reads 5 doubles from `values` (a row, or a quadratic set), or 6 (a cubic set). */
VANTOR_EXPORT bool VANTOR_CALL APISaveCalibrationValues(uint8_t board, uint32_t channel,
                                                        uint32_t kind, const double* values);
/* Writes 10 doubles per channel (lower-rate row, then higher-rate row; at most 160), or on the
   models calibrated per driver setting 40 or 48 per channel (at most 320). */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadCalibrationValues(uint8_t board, double* out);
VANTOR_EXPORT uint32_t VANTOR_CALL APILoadCalibrationValue(uint8_t board);

/* --- Replay of cached settings -------------------------------------------------------- */

/* --- Line rates from clock files ------------------------------------------------------ */

/* --- Line rates of multi-rate and mode-bit models ------------------------------------- */

/* --- Planned line rates --------------------------------------------------------------- */

/* --- Line rates with divider calibration ---------------------------------------------- */

/* --- Line rate of model 5412 variant B rev 2 ------------------------------------------ */

/* --- Clock outputs -------------------------------------------------------------------- */

/* --- Divider calibration values ------------------------------------------------------- */

/* --- Generator patterns --------------------------------------------------------------- */

/* --- PAM4 user pattern ---------------------------------------------------------------- */

/* --- Output stage --------------------------------------------------------------------- */

/* Channels 0-15 (a channel of 16 or more is refused with 0, nothing sent or cached). The
   settings are cached in the settings cache by channel; results are 1 when the final register
   write succeeded. */
/* CML driver setting 0-3 (codes 50 to 200) on models 5217, 5306, 5467 and 5953; other models
   only cache it (1 when the cache was written). */
VANTOR_EXPORT int32_t VANTOR_CALL APICML_OutputDriver(uint8_t board, int32_t channel,
                                                      double value);
/* Output amplitude in mV, through the board's calibration for its model, port and line rate. */
VANTOR_EXPORT int32_t VANTOR_CALL APIOutputLevel(uint8_t board, int32_t channel, double mv);
/* Model 536b: HV amplitude in mV on port 1 with its two parameters; 1 when at least one of the
   three HV writes succeeded. */
VANTOR_EXPORT int32_t VANTOR_CALL APITQ536bHVAmpltiude(uint8_t board, double mv,
                                                       double parameterA, double parameterB);
/* Error insertion mode or rate of a channel; APIErrorInsertion is the same function. */
VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInserationMode(uint8_t board, int32_t channel,
                                                         uint16_t value);
VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInsertion(uint8_t board, int32_t channel,
                                                    uint16_t value);
/* PAM4 inner eye level (low 16 bits). */
VANTOR_EXPORT int32_t VANTOR_CALL APIInnerEyeLevel(uint8_t board, int32_t channel,
                                                   int32_t level);
/* The temperature register of a block 0-15, unscaled (the board's units); 0.0 when the read
   failed or the block is outside 0-15. */
VANTOR_EXPORT double VANTOR_CALL APITempRead(uint8_t board, int32_t block);

/* --- Signal conditioning, enables and loopbacks --------------------------------------- */

/* Pre- and post-emphasis 0-100 (0 when outside, nothing sent or cached), channel 0-15. */
VANTOR_EXPORT int32_t VANTOR_CALL APIPreEmphasis(uint8_t board, int32_t channel, int32_t value);
VANTOR_EXPORT int32_t VANTOR_CALL APIPostEmphasis(uint8_t board, int32_t channel, int32_t value);
/* Phase skew in ps (the register takes whole ps, low 16 bits; the cache the value asked). */
VANTOR_EXPORT int32_t VANTOR_CALL APIPhaseSkew(uint8_t board, int32_t channel,
                                               double picoseconds);
/* The recommended skew setting of the board (the channel is not used). */
VANTOR_EXPORT double VANTOR_CALL APIGetSkewOptimizedValue(uint8_t board, int32_t channel);
/* Receiver and transmitter enables: on only when enable is exactly 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIRXEnable(uint8_t board, int32_t channel, uint8_t enable);
VANTOR_EXPORT int32_t VANTOR_CALL APITXEnable(uint8_t board, int32_t channel, uint8_t enable);
/* Internal loopback on (enable 1) or off through the devices behind ports 0 and 1; 1 when at
   least one device access succeeded. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableInternalLoopbcak(uint8_t board, int32_t enable);
/* Deep system loopback on or off; 1 when the device data was read and written back. */
VANTOR_EXPORT int32_t VANTOR_CALL APIEnable_Deep_System_Loopback_GB2(uint8_t board);
VANTOR_EXPORT int32_t VANTOR_CALL APIDisable_Deep_System_Loopback_GB2(uint8_t board);

/* --- Equaliser register window and DFE ------------------------------------------------ */

/* Switches the DFE of a channel (0-15, through the channel map) on (1) or off (0); switching it
   off caches 15 as the channel's DFE value. 1 when the switch register took the setting. */
VANTOR_EXPORT int32_t VANTOR_CALL apiDFEEnable(uint8_t board, int32_t channel, int32_t enable);
/* Sets and caches the DFE value of a channel (0-15, through the channel map). */
VANTOR_EXPORT int32_t VANTOR_CALL APIDFESetValue(uint8_t board, int32_t channel, int32_t value);
/* Writes one equaliser register through the window of a register block (0-15, not mapped).
   1 when at least one of the two accesses succeeded. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEqualizerRegister(uint8_t board, uint16_t block,
                                                            uint16_t address, uint16_t value);
/* Reads one equaliser register of a register block (0-15, not mapped) into *value (one word).
   1 only when the register was addressed and read. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIReadEqualizerRegister(uint8_t board, uint16_t channel,
                                                           uint16_t address, uint16_t* value);

/* --- VCO and frequency modulation ----------------------------------------------------- */

/* --- Retimer tuning ------------------------------------------------------------------- */

/* --- Pattern memory and quick settings ------------------------------------------------ */

/* --- Pluggable modules: QSFP ---------------------------------------------------------- */

/* --- Pluggable modules: SFP ----------------------------------------------------------- */

/* --- Pluggable modules: XFP ----------------------------------------------------------- */

/* --- Power-supply channel and CDR bandwidth ------------------------------------------- */

/* --- Error detector and bit error ratio ----------------------------------------------- */

/* --- Bathtub and histogram captures --------------------------------------------------- */

/* --- Jitter and deep eye from bathtubs ------------------------------------------------ */

/* --- Eye capture ---------------------------------------------------------------------- */

/* --- Eye measurements and mask test --------------------------------------------------- */

/* --- Eye-centre search ---------------------------------------------------------------- */

/* --- Phase, random and amplitude stress ----------------------------------------------- */

/* Per channel 0-15 (a channel of 16 or more is refused with 0, nothing sent or cached). The
   setters cache their value in the settings cache and return 1 when the last register write
   succeeded. `on` switches on only when it is exactly 1. */
/* PM on: applies the cached SJ amplitude as a code; off: amplitude code 0. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIPMEnable(uint8_t board, uint32_t channel, int32_t on);
/* The enable of SJ, RJ and BUJ stress together. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableSJRJBUJ(uint8_t board, uint32_t channel, int32_t on);
/* PM frequency in MHz, 0 to 100 (0 to 500 on model 5619 variant 12); 0 when outside or NaN. */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetPMFrequency(uint8_t board, uint32_t channel,
                                                    double frequencyMhz);
/* SJ amplitude: through the channel's calibration table when it is loaded with header 2 (any
   amplitude; the code written is limited to 0-4095), else a code 0-4095 (0 when outside). */
VANTOR_EXPORT uint8_t VANTOR_CALL APIPMSJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude);
/* PM RJ on or off; resets the cached RJ amplitude to 0. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIPMRJEnable(uint8_t board, uint32_t channel, int32_t on);
/* PM RJ amplitude, as APIPMSJAmplitude with the PM RJ table. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIPMRJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude);
VANTOR_EXPORT uint8_t VANTOR_CALL APIAMEnable(uint8_t board, uint32_t channel, int32_t on);
/* AM RJ amplitude code 0-4095 (0 when outside). */
VANTOR_EXPORT uint8_t VANTOR_CALL APIAMRJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude);
/* Loads the channel's SJ table from the board EEPROM and writes 20 doubles to bandValues (two
   per band). Returns the stored header truncated (-1 when it is not between 0 and 10), or 0
   with nothing changed, bandValues untouched, when a read failed. */
VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedSJ(uint8_t board, uint32_t channel,
                                                 double* bandValues);
/* Stops using the channel's SJ table (it stays loaded). */
VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedSJ(uint8_t board, uint32_t channel);
/* As APIOptimizedSJ for the PM RJ table: writes 20 doubles to bandValues. */
VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedPMRJ(uint8_t board, uint32_t channel,
                                                   double* bandValues);
VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedPMRJ(uint8_t board, uint32_t channel);

/* --- Bounded uncorrelated jitter and dynamic stressors -------------------------------- */

/* Reads 36 values (12 for each of the three stressor tables); 1 when every write succeeded. */
VANTOR_EXPORT uint32_t VANTOR_CALL APILoadDynamicStressers(uint8_t board, const int32_t* values);
/* Sets the three parameters and starts the stressors with mode 0 or 1; other modes only set
   the parameters and return 0. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableDynamicStressers(uint8_t board, uint16_t paramA,
                                                            uint16_t paramB, uint16_t paramC,
                                                            uint32_t mode);
/* Channel 0-15, as the PM stress setters. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableBUJ(uint8_t board, uint32_t channel, int32_t on);
/* BUJ frequency word (low 16 bits); 1 only when the register and the cache were written. */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetBUJfreq(uint8_t board, uint32_t channel,
                                                uint32_t frequencyWord);
/* BUJ amplitude: through band 0-9 of the channel's table when it is loaded with a header of 2
   up to 3 (a band of 10 or more is refused with 0), else the amplitude's low 16 bits. */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetBUJamplitude(uint8_t board, uint32_t channel,
                                                     int32_t amplitude, uint32_t band);
/* Loads the channel's BUJ table (five bands) and writes 10 doubles to bandValues; results as
   APIOptimizedSJ. */
VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedBUJ(uint8_t board, uint32_t channel,
                                                  double* bandValues);
VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedBUJ(uint8_t board, uint32_t channel);
/* Stores the header and 35 values of table (five bands of seven, row-major) in the board
   EEPROM; 1 only when every write succeeded. */
VANTOR_EXPORT uint32_t VANTOR_CALL APISaveBUJCalibrationValues(uint8_t board, uint32_t channel,
                                                               double header,
                                                               const double* table);

/* --- Skew and equaliser-amplitude calibration ----------------------------------------- */

/* direction nonzero: a skew in unit intervals to a skew code; 0: a code to unit intervals, at
   the channel's line rate. Reads the board revision on every call; 0.0 for a channel of 16 or
   more. */
VANTOR_EXPORT double VANTOR_CALL APISkewCalibration(uint8_t board, uint32_t channel,
                                                    uint32_t direction, double value);
/* Equaliser amplitude of model 5412 variant B, channels 0-3, T0 1.0 up to 30.5 (0.0 outside):
   step to mV, mV to step (0.0-63.0), and the same for the high-voltage range. */
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeCalibration_Step_T0_MV(uint8_t board,
                                                                              uint32_t channel,
                                                                              int32_t step,
                                                                              double t0);
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeCalibration_MV_T0_Step(uint8_t board,
                                                                              uint32_t channel,
                                                                              int32_t mv,
                                                                              double t0);
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(
    uint8_t board, uint32_t channel, int32_t step, double t0);
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(
    uint8_t board, uint32_t channel, int32_t mv, double t0);

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_API_H */
