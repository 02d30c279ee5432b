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

/* Line rates are in Gb/s; clock sources 0 to 15 (else 0, nothing sent). Each method loads its
   clock-register file from the clock folder (APIConfigureApplication) and streams it to the
   synthesiser, then writes the rate registers and caches the rate. Result: 0 when the file is
   missing or not a whole register set, else the result of the last rate-register write. */

/* Every model: one rate for all channels; caches channels 0-7, restores the DFE value cached
   for the rate's range (below or from 15 Gb/s). */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration(uint8_t board, double rate,
                                                           int32_t clockSource);
/* The whole Gb/s of the rate in a channel's (0-15) saved-rate registers. */
VANTOR_EXPORT bool VANTOR_CALL APISaveLineRatetoFW(uint8_t board, uint16_t channel, double rate);
/* A rate change while the VCO is calibrated; the rate code goes to `block` (0-15). */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_VCOCalibration(uint8_t board,
                                                                          double rate,
                                                                          uint16_t block);
/* Model 5491: channels 0-3 at rateA, 4-7 at rateB, from the file "rateA_rateB.clk". */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_5491(uint8_t board, double rateA,
                                                                double rateB);
/* Model 5917: from a counted clock file (a first line, then up to 500 pairs). */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_5917(uint8_t board, double rate);

/* --- Line rates of multi-rate and mode-bit models ------------------------------------- */

/* Model 5412: on the evaluation board one of its ten rates from its clock file (0 for any
   other rate, after the file is programmed); on other boards the rate's position in the list of
   ten rates as the rate code, without a file. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration12EVB(uint8_t board, double rate,
                                                                int32_t clockSource);
/* A counted clock file and eight option bits (a to g, each 0 or 1) in the rate-mode word. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_17(uint8_t board, double rate,
                                                              int32_t a, int32_t b, int32_t c,
                                                              int32_t d, int32_t clockSource,
                                                              int32_t e, int32_t f, int32_t g);
/* One channel pair (group 0: channels 0 and 1, group 1: 2 and 3; any other group: 0) with its
   own rates and rate codes, from the file "rateA_rateB.clk" on the group's block. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert12B(uint8_t board, int32_t group,
                                                                  double rateA, double rateB,
                                                                  int32_t clockSource,
                                                                  uint16_t codeA,
                                                                  uint16_t codeB);

/* --- Planned line rates --------------------------------------------------------------- */

/* --- Line rates with divider calibration ---------------------------------------------- */

/* --- Line rate of model 5412 variant B rev 2 ------------------------------------------ */

/* --- Clock outputs -------------------------------------------------------------------- */

/* --- Divider calibration values ------------------------------------------------------- */

/* --- Generator patterns --------------------------------------------------------------- */

/* --- PAM4 user pattern ---------------------------------------------------------------- */

/* --- Output stage --------------------------------------------------------------------- */

/* --- Signal conditioning, enables and loopbacks --------------------------------------- */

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

/* --- Bounded uncorrelated jitter and dynamic stressors -------------------------------- */

/* --- Skew and equaliser-amplitude calibration ----------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_API_H */
