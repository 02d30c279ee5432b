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

/* Sets every channel to a rate in Gb/s with the clock synthesiser planned for it at run time
   and pulled from its nominal frequency by offsetHz (signed, Hz). Returns 1 when the rate
   registers were written, 0 when they were not or when the rate has no synthesiser plan (a
   rate of 0 or less, or not a number; for example 11.715 and 29.2875 Gb/s, whose synthesiser
   frequency is exactly 355 MHz, and rates from 58.575 Gb/s): nothing is then written or
   cached. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationPPM(uint8_t board, double rateGbps,
                                                              int64_t offsetHz);
/* APILineRateConfigurationPPM without an offset; true when it returned 1. */
VANTOR_EXPORT bool VANTOR_CALL APILineRateConfiguration_5528(uint8_t board, double rateGbps);

/* --- Line rates with divider calibration ---------------------------------------------- */

/* --- Line rate of model 5412 variant B rev 2 ------------------------------------------ */

/* --- Clock outputs -------------------------------------------------------------------- */
/* Each method caches its clock-out setting (settings-cache index 2, block 0 unless said)
   before it writes registers. Arguments that name register blocks must be 0 to 15, and
   selections of the 12B and 5882 forms 0 to 3; otherwise the result is 0 and nothing is sent
   or cached. Methods documented as returning 1 return 0 when no access reached the board. */

/* Generic clock output: divider < 1 switches the output off, 1 gives line rate / 8 and 2 or
   more line rate / 16 in block `group` (0-15). Caches divider + 4 x group in blocks 0-3. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut(uint8_t board, int32_t group, int32_t divider);
/* Selection 0 routes the clock directly; 1-4 load a clock pattern of runs of 1, 2, 4 or 8 bits
   on channel 2. `first` has no effect. Returns the status of the last register write. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut6b(uint8_t board, int32_t first, int32_t selection);
/* Selection 0-3; the status of the write. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut12B(uint8_t board, int32_t selection);
/* Selection 0-3. Mode 0 routes the clock (status of the write); any other mode programs the
   rate divider of block 5 + selection for that channel's line rate (calibrated value, else the
   rate band's default; probed and rewritten at most twice) and loads the mode's clock pattern
   (modes 1-4: runs of 40, 20, 10, 5 bits). 0 when the rate (32 Gb/s or above) has no divider:
   the pattern is still loaded. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5882(uint8_t board, int32_t selection, int32_t mode);
/* Selection code with two 3-bit settings (used by selection 2); selection 3 switches the
   clock-output device on. Returns 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut12A(uint8_t board, int32_t selection, int32_t a,
                                                 int32_t b);
/* `settingBlock` and `a` are blocks 0-15. Selection 0 or 1: the status of the last write; any
   other: 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5491(uint8_t board, int32_t selection,
                                                  int32_t settingBlock, int32_t a, int32_t b);
/* Writes selection + 4; caches nothing. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5917(uint8_t board, int32_t selection);
/* Clock-source mode in block `modeBlock` (0-15); on model 5528 also the output of selection
   0-3 (the status of that write); otherwise 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5528(uint8_t board, int32_t selection,
                                                  int32_t modeBlock, int32_t mode);
/* Clock source of block `sourceBlock`, output code in block `outBlock` (both 0-15). */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOutVRQrevB(uint8_t board, int32_t sourceBlock,
                                                     int32_t outBlock, int32_t code);
/* Clock output at line rate / 8 through the clock-output device of block 0. Returns 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APITXClockOut_RateOverEight(uint8_t board);

/* --- Divider calibration values ------------------------------------------------------- */

/* The divider of a port (0-15) at a rate in Gb/s: what the board reports for that rate, or, on
   model 5882 at exactly 10.3125 or 25.78125 Gb/s, the value stored with
   APISaveAvagoCalibrationSpecificRates (an erased slot gives 0). 0 when an exchange failed. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadAvagoDividerCalibration(uint8_t board, uint16_t port,
                                                                 double rateGbps);
/* The same as APIReadAvagoDividerCalibration, under its older name. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadAvogoDividerCalibration(uint8_t board, uint16_t port,
                                                                 double rateGbps);
/* Stores a divider for port 0-3 at exactly 10.3125 or 25.78125 Gb/s in the board EEPROM. 1 when
   every transfer succeeded; 0 for another port or rate, with nothing sent. */
VANTOR_EXPORT int32_t VANTOR_CALL APISaveAvagoCalibrationSpecificRates(uint8_t board,
                                                                       uint16_t port,
                                                                       double rateGbps,
                                                                       int32_t value);

/* --- Generator patterns --------------------------------------------------------------- */
/* Channels are logical channels 0 to 15 (another channel: 0, nothing sent). Setters return the
   status of their last register write and cache their settings before writing registers. */

/* Selects the generator pattern of a channel with its two options and the invert flag; the
   polarity written follows the board model. Takes at least 320 ms (four cached values). */
VANTOR_EXPORT int32_t VANTOR_CALL APISetPRBSPattern(uint8_t board, int32_t channel,
                                                    int32_t pattern, int32_t optionA,
                                                    int32_t invert, int32_t optionB);
/* Holds the transmitters of blocks 4*group to 4*group+3 in reset for 100 ms; group 0 to 3.
   1 when the board took at least one of the writes. */
VANTOR_EXPORT int32_t VANTOR_CALL APITXReset(uint8_t board, int32_t group);
/* The 40-bit user pattern (bits 0-39) of a channel, after the model's polarity rule. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPattern(uint8_t board, int32_t channel,
                                                      uint64_t pattern);
/* Reads the channel's user-pattern registers back into *pattern (one value; bits 0-47, the
   registers' content). 1 when all three reads succeeded; a failed read contributes 0. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetTxUserPattern(uint8_t board, int32_t channel,
                                                      uint64_t* pattern);
/* The 80-bit user pattern: bits 0-39 of each word. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPattern12B(uint8_t board, int32_t channel,
                                                         uint64_t firstWord, uint64_t secondWord);
/* The 160-bit PAM4 user pattern: all 64 bits of the first two words, bits 0-31 of the third. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPatternPAM(uint8_t board, int32_t channel,
                                                         uint64_t firstWord, uint64_t secondWord,
                                                         uint64_t thirdWord);

/* --- PAM4 user pattern ---------------------------------------------------------------- */

/* Loads a PAM4 user pattern given as text into the pattern memory of channel 0 to 15 (the
   device of port channel / 2, lane channel mod 2). format 1: PAM4 symbols '0'-'3'; 2:
   hexadecimal digits; any other: binary digits. The text must hold 80 to 33,120 bits; it is
   repeated to fill the last row. 1 when loaded; 0 for a NULL, empty, short, long or bad text
   (a bad character stops the load after the rows already written). */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetPAM4UserDefinedPattern(uint8_t board, int32_t channel,
                                                               const char* pattern,
                                                               int32_t format);

/* --- Output stage --------------------------------------------------------------------- */

/* --- Signal conditioning, enables and loopbacks --------------------------------------- */

/* --- Equaliser register window and DFE ------------------------------------------------ */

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
