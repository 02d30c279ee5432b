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
 * A board that does not answer within the receive time-out (100 s), or closes the connection,
 * leaves its connection broken: every later call on that board fails at once, sending nothing,
 * until the next APIConnect.
 *
 * Conventions: the board index is the first argument (an unsigned byte: only its low byte
 * counts; APIMonitor takes a 32-bit index). An index of 32 or more, or a required pointer
 * that is NULL, is rejected with the function's failure value (0, false or 0.0). A function
 * that fills or reads a caller's array says how many elements it touches at most; a pointer
 * to a single value receives one value.
 */

/* --- Session and application settings ------------------------------------------------ */

/* The library revision number; needs no board. */
VANTOR_EXPORT double VANTOR_CALL APIGetAPIRev(void);
/* Opens the board at an IPv4 dotted-decimal address (port 6653) and sets it up: calibration,
   model and channels, revision fields and cached line rates. 1 when the connection opened and
   the peer answered the model read; 0 (socket closed, board unchanged) when nobody listens or
   the peer closes or stays silent for the receive time-out. Once the board has answered, later
   reads that fail do not make it 0. */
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
/* The long (64-bit) or short (32-bit, sign-extended) serial number into *serial, and into
   *isLong 1 or 0 for which it is. 1 only when every register read succeeded. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadSerialNumber(uint8_t board, uint64_t* serial,
                                                       uint32_t* isLong);
/* Writes the 32-bit serial number (two 16-bit words); 1 only when both writes succeeded. */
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
/* Store a channel's (0-15) SJ or PM RJ calibration table in the EEPROM: reads 70 doubles
   from `table` (10 rows of 7). */
VANTOR_EXPORT bool VANTOR_CALL APISaveSJCalibrationValues(uint8_t board, uint32_t channel,
                                                          double header, const double* table);
VANTOR_EXPORT bool VANTOR_CALL APISavePMRJCalibrationValues(uint8_t board, uint32_t channel,
                                                            double header, const double* table);
/* Store one output-level polynomial of a channel in the EEPROM: reads 5 doubles from
   `values`, 6 on models 5306 and 5953 with cubic calibration sets (at most 6). */
VANTOR_EXPORT bool VANTOR_CALL APISaveCalibrationValues(uint8_t board, uint32_t channel,
                                                        uint32_t kind, const double* values);
/* The output-level calibration of every channel into `out`: writes at most 320 doubles.
   10 per channel (two polynomials of 5) on most models, up to 160 on the 16-channel model
   5917; 40 per channel on models 5217, 5306, 5467 and 5953 (48 on 5306 and 5953 with cubic
   sets), so 320 on the 8-channel model 5467. Pass an array of 320. */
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
