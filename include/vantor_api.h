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
 * Results: nonzero (mostly 1) is success unless a function says otherwise. A call that reached
 * no board never reports success; a value read that failed gives 0 (0.0, false).
 * Units: line rates in Gb/s, times and phases in ps, levels in mV, frequencies as each function
 * says (Hz or MHz), supply voltages in V; BERs are ratios (errors per bit).
 * Channels are logical channels 0 to 15 of the board (a model has 2 to 16); the library maps
 * each to its register block (port) by the model's channel map. Channel 0 exists on every model.
 *
 * Conventions: the board index is the first argument (an unsigned byte: only its low byte
 * counts; APIMonitor and APIQuickSettings take a 32-bit index). An index of 32 or more, or a
 * required pointer that is NULL, is rejected with the function's failure value (0, false or
 * 0.0). A pointer argument is one value unless its function states how many elements it
 * reads from or writes into it.
 */

/* --- Session and application settings ------------------------------------------------ */

/* The library revision number; needs no board. */
VANTOR_EXPORT double VANTOR_CALL APIGetAPIRev(void);
/* Opens the board at an IPv4 dotted-decimal address (port 6653) and sets it up: calibration,
   model and channels, revision fields and cached line rates. 1 when the connection opened, the
   peer answered the model read and the connection is still open at the end; 0 (socket closed,
   board unchanged) when nobody listens or the peer closes or stays silent for the receive
   time-out at the model read; 0 (socket closed, the board keeps what it learnt) when the peer
   closes or falls silent later in the set-up. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIConnect(uint8_t board, const char* address);
/* Closes the connection; 1 when a socket was closed without error. */
VANTOR_EXPORT int32_t VANTOR_CALL APIDisconnect(uint8_t board);
/* Folders are prefixes of file names (pass them with a trailing separator). */
VANTOR_EXPORT bool VANTOR_CALL APIConfigureApplication(uint8_t board, const char* clockFolder,
                                                       const char* csvFolder, const char* eyeFolder,
                                                       int32_t saveCsv, int32_t saveEye);

/* --- Identity ------------------------------------------------------------------------- */

/* The model number, which sets the channel count and map; 0 when the read failed (the board
   then keeps the model, channel count and map it had). */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadBoardID(uint8_t board);
/* The 32-bit serial number; 0 when either of its reads failed. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadBoardSN(uint8_t board);
/* The long (64-bit) or short (32-bit, sign-extended) serial number into *serial, and into
   *isLong 1 or 0 for which it is. 1 only when every register read succeeded; otherwise 0
   with *serial and *isLong 0. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadSerialNumber(uint8_t board, uint64_t* serial,
                                                       uint32_t* isLong);
/* Writes the 32-bit serial number (two 16-bit words); 1 only when both writes succeeded. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIWriteBoardSN(uint8_t board, int32_t serial);
/* Firmware revision (register in tenths: 23 gives 2.3); 0.0 when the read failed. */
VANTOR_EXPORT double VANTOR_CALL APIReadFirmwareRevision(uint8_t board);

/* --- Hardware revision checks: true when every read an output is built on succeeded ---- */

/* A marker read that failed counts as a register reading 0, never as an earlier reply. A check
   whose result needs a read that failed returns false with its outputs 0;
   APICheckVRQ_Revision does not count its option read (a failed one gives no option). */

VANTOR_EXPORT bool VANTOR_CALL APICheck6BRevision(uint8_t board, uint32_t* revision,
                                                  uint32_t* port3, uint32_t* port1On0,
                                                  uint32_t* bit7);
VANTOR_EXPORT bool VANTOR_CALL APICheckEQLRevision(uint8_t board, uint32_t* value);
VANTOR_EXPORT bool VANTOR_CALL APICheck12B_EQLHVRevision(uint8_t board, uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheck12A_CleanJitRevision(uint8_t board, uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheck12Brv2_CleanJitRevision(uint8_t board, uint32_t* revision);
VANTOR_EXPORT bool VANTOR_CALL APICheckVRQ_Revision(uint8_t board, uint32_t* revision,
                                                    uint32_t* option, uint32_t* option12,
                                                    uint32_t* markerMissing);
VANTOR_EXPORT bool VANTOR_CALL APICheck5412Jit_Revision(uint8_t board, uint32_t* variant,
                                                        uint32_t* option);
/* Returns the evaluation-board marker itself (1 on the evaluation board), 0 when its read
   failed; on the evaluation board *revision receives the mode register, and when that read
   fails the result is 0 with *revision left as it was. */
VANTOR_EXPORT int32_t VANTOR_CALL APICheck5412EVBRev(uint8_t board, uint32_t* revision);
VANTOR_EXPORT uint32_t VANTOR_CALL APICheckBertJitisATE(uint8_t board);

/* --- Registers, EEPROM and the settings cache ---------------------------------------- */

/* One register access (write nonzero: write *value; else read into *value). Address below
   0x800, block below 16. */
VANTOR_EXPORT int32_t VANTOR_CALL APIAccessBoardRegister(uint8_t board, uint8_t write,
                                                         uint16_t block, uint16_t address,
                                                         uint16_t* value);
/* One cached setting of a channel, as the double stored in the board EEPROM (a slot never
   written reads as not-a-number). Status indexes the library writes (others are free):
     0 clock source of the last line-rate call   1 line rate, Gb/s       2 clock-out code
     3 TX enable        4 RX enable         5 pattern code            6 user pattern
     8 pattern invert   9 output level, mV 10 / 11 pattern options     14 / 15 pre- / post-emphasis
    16 error insertion 17 DFE value        19 / 20 BER phase / offset 21 phase skew
    22 PM frequency    23 PM SJ amplitude  24 PM RJ amplitude         25 AM RJ amplitude
    28 first 12B user-pattern word         29 internal loopback       31 inner eye level
    32-35, 44, 45 options of APILineRateConfiguration_17 (c, b, d, a, f, g)
    36 CML driver      38 / 39 FM amplitude / frequency
    40 / 41 DFE value to restore below / from 15 Gb/s (written by the host only)
    42 / 43 BUJ amplitude / frequency
   1 when all eight bytes were read; 0 with *value 0.0 when any read failed. */
VANTOR_EXPORT int32_t VANTOR_CALL APIMonitor(int32_t board, uint8_t channel, uint8_t index,
                                             double* value);
/* Stores a setting in the cache slot (block = channel 0-15, index 0-95). */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteStatusToEEProm(uint8_t board, uint32_t block,
                                                         uint32_t index, double value);
/* Stores the eight bytes of the double of `value` from `address` on (not the 16-bit word).
   The eight bytes must lie within one 64 KiB half of the 128 KiB EEPROM (address up to
   0xFFF8, or 0x10000 to 0x1FFF8); other addresses: 0, nothing sent. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEEPROMAddress(uint8_t board, uint32_t address,
                                                        uint16_t value);
/* The first two EEPROM bytes at `address`, little-endian; the same addresses as
   APIWriteEEPROMAddress (others: 0, nothing sent, *value untouched). 0 with *value 0 when the
   read failed. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadEEPROMAddress(uint8_t board, uint32_t address,
                                                       uint16_t* value);

/* --- Calibration ---------------------------------------------------------------------- */

VANTOR_EXPORT uint32_t VANTOR_CALL APILoadDefaultCalibration(uint8_t board);
/* Store a channel's (0-15) SJ or PM RJ calibration table in the EEPROM. Both read 70 doubles
   from `table`: ten frequency bands of seven values. */
VANTOR_EXPORT bool VANTOR_CALL APISaveSJCalibrationValues(uint8_t board, uint32_t channel,
                                                          double header, const double* table);
VANTOR_EXPORT bool VANTOR_CALL APISavePMRJCalibrationValues(uint8_t board, uint32_t channel,
                                                            double header, const double* table);
/* Store one output-level polynomial of a channel in the EEPROM: reads 5 doubles from
   `values` (a row, or a quadratic set), or 6 (a cubic set, models 5306 and 5953). */
VANTOR_EXPORT bool VANTOR_CALL APISaveCalibrationValues(uint8_t board, uint32_t channel,
                                                        uint32_t kind, const double* values);
/* The output-level calibration of every channel into `out`: writes at most 320 doubles.
   10 per channel (lower-rate row, then higher-rate row; at most 160, on the 16-channel model
   5917), or 40 per channel on the models calibrated per driver setting, 5217, 5306, 5467 and
   5953 (48 on 5306 and 5953 with cubic sets), so 320 on the 8-channel model 5467. Pass an
   array of 320. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIReadCalibrationValues(uint8_t board, double* out);
VANTOR_EXPORT uint32_t VANTOR_CALL APILoadCalibrationValue(uint8_t board);

/* --- Replay of cached settings -------------------------------------------------------- */

/* Brings a connected board back to the settings in its cache, for example after a power
   cycle: the line rate and clock source, the clock output, then for channels 0-3 (models 5378,
   5412, 5619 and 5846; channel 0 on every other model) the pattern, the user pattern when the
   cached pattern is the user pattern, the output level, the DFE value, and pre- and
   post-emphasis (models below 5550 and model 5765) or skew and PM, SJ, RJ and AM stress.
   A setting the board refuses does not stop the others. 1, or 0 when the board answered none
   of the accesses. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIRestoreAllConfig(uint8_t board);

/* --- Line rates from clock files ------------------------------------------------------ */

/* Line rates are in Gb/s; clock sources 0 to 15 (else 0, nothing sent). Each method loads its
   clock-register file from the clock folder (APIConfigureApplication) and streams it to the
   synthesiser, then writes the rate registers and caches the rate. Result: 0 when the file is
   missing or not a whole register set, or when the stream did not reach the board whole (never
   connected, closed part-way, after APIDisconnect); else the result of the last rate-register
   write. After a 0 from the file or the stream every channel keeps its line rate and sampling
   step.

   Clock-register files: the file name is the clock folder, used as a prefix (so it ends with a
   separator), then the rate as a C++ stream writes a double with ten significant digits
   ("10.3125", "28", "1e+10"), for two rates "rateA_rateB", then ".clk". Data lines are
   "address,value" in decimal (any one character separates); a number is read as a decimal
   floating-point number and truncated, and text that is not a decimal number (hexadecimal
   "0x1A" included) reads as 0, so such a line still loads, as register 0 or value 0. Per method:
     APILineRateConfiguration: models 5765, 5797, 5823 a first line with the clock input (0, 1 or
       2), then 381 (5765) or 379 pairs; every other model 45 pairs, no first line.
     APILineRateConfiguration_VCOCalibration: as the input-select file above.
     APILineRateConfiguration_5491: "rateA_rateB.clk", a first line (ignored), 378 pairs.
     APILineRateConfiguration_5917, APILineRateConfiguration_17, APILineRateConfigurationBert6B:
       a first line (ignored), then pairs up to the first line that is not one, at most 500.
     APILineRateConfiguration12EVB (evaluation board only): 45 pairs, no first line.
     APILineRateConfigurationBert12B: "rateA_rateB.clk", 45 pairs, no first line.
     APILineRateConfigurationBert12Brv2: "rateA_rateB.clk", 378 pairs, no first line.
   The sampling step of the bathtub and eye scans is a unit interval / 129 after the methods
   with 129 below, a unit interval / 64 after Bert12B, Bert6B and Bert12Brv2 (the PAM4 models'
   own methods); APILineRateConfiguration_17 leaves it as it was. */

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
   ten rates as the rate code, without a file. 0 for a rate that is not a positive number; on
   the other boards the channels take the rate only when the board took the rate code. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration12EVB(uint8_t board, double rate,
                                                                int32_t clockSource);
/* A counted clock file and eight option bits (a to g, each 0 or 1) in the rate-mode word. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfiguration_17(uint8_t board, double rate, int32_t a,
                                                              int32_t b, int32_t c, int32_t d,
                                                              int32_t clockSource, int32_t e,
                                                              int32_t f, int32_t g);
/* One channel pair (group 0: channels 0 and 1, group 1: 2 and 3; any other group: 0) with its
   own rates and rate codes, from the file "rateA_rateB.clk" on the group's block. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert12B(uint8_t board, int32_t group,
                                                                  double rateA, double rateB,
                                                                  int32_t clockSource,
                                                                  uint16_t codeA, uint16_t codeB);

/* --- Planned line rates --------------------------------------------------------------- */

/* Sets every channel to a rate in Gb/s with the clock synthesiser planned for it at run time
   and pulled from its nominal frequency by offsetHz (signed, Hz). Returns 1 when the rate
   registers were written, 0 when they were not or when the rate has no synthesiser plan (a
   rate of 0 or less, or not a number; for example 11.715 and 29.2875 Gb/s, whose synthesiser
   frequency is exactly 355 MHz, and rates from 58.575 Gb/s): nothing is then written or
   cached. 0 also when the synthesiser stream did not reach the board whole; the channels then
   keep their rate and sampling step. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationPPM(uint8_t board, double rateGbps,
                                                              int64_t offsetHz);
/* APILineRateConfigurationPPM without an offset; true when it returned 1. */
VANTOR_EXPORT bool VANTOR_CALL APILineRateConfiguration_5528(uint8_t board, double rateGbps);

/* --- Line rates with divider calibration ---------------------------------------------- */

/* Model 5984: every port at rateGbps (Gb/s). The synthesiser is programmed from the clock file
   named after the rate in the clock folder; clock source 0-15. Each port gets the calibrated
   divider (1 to 165) or the default of the rate's band, and is probed with at most two
   rewrites. Returns the status of the last divider write; 0 when the clock file is missing, the
   source is outside 0-15, or a port had neither a usable calibrated divider nor a band (from
   16 Gb/s on revision 1 boards, from 33 Gb/s on others). */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert6B(uint8_t board, double rateGbps,
                                                                 int32_t source);
/* As APILineRateConfigurationBert6B, with the clock file planned, written to the clock folder
   and programmed: the four frequencies (MHz) go to the synthesiser planner and hold the
   planned ones afterwards (one double each). A calibrated divider is used when it is not 0 and
   at most 165. 0 also when a pointer is NULL or the planning or the folder fails. */
VANTOR_EXPORT int32_t VANTOR_CALL APIVRQLineRateConfigurationBert6B(uint8_t board, double rateGbps,
                                                                    int32_t source, double* finA,
                                                                    double* foutA, double* finB,
                                                                    double* foutB);

/* --- Line rate of model 5412 variant B rev 2 ------------------------------------------ */

/* Source 0 or 1: ports 2 x group and 2 x group + 1 (group 0 or 1) at rateA and rateB (Gb/s),
   the synthesiser block `group` from the two-rate clock file; each port its calibrated divider
   (1 to 165) or the default of its band (none from 33 Gb/s: that port is left alone and the
   result is 0). Source 2: the divider of candidate `index` of the clock-source planner for
   rateA on ports 0-3 (0 when there is no such candidate or rateA is not a positive number; the
   channels take rateA once port 0 took its divider). Every divider write is probed; at
   most two rewrites per port, in source 2 two for all ports together. Returns the status of
   the last divider write, 0 for another source or group. */
VANTOR_EXPORT int32_t VANTOR_CALL APILineRateConfigurationBert12Brv2(uint8_t board, int32_t group,
                                                                     double rateA, double rateB,
                                                                     int32_t source,
                                                                     uint32_t index);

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
VANTOR_EXPORT int32_t VANTOR_CALL APISaveAvagoCalibrationSpecificRates(uint8_t board, uint16_t port,
                                                                       double rateGbps,
                                                                       int32_t value);

/* --- Generator patterns --------------------------------------------------------------- */
/* Channels are logical channels 0 to 15 (another channel: 0, nothing sent). Setters return the
   status of their last register write and cache their settings before writing registers. */

/* Selects the generator pattern of a channel with its two options and the invert flag; the
   polarity written follows the board model. Pattern codes are the firmware's and are passed
   through unchecked; code 5 selects the user pattern (APISetTxUserPattern). Takes at least 320 ms
   (four cached values) when the board answers; on a board that is gone it pauses nothing. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetPRBSPattern(uint8_t board, int32_t channel, int32_t pattern,
                                                    int32_t optionA, int32_t invert,
                                                    int32_t optionB);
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
   repeated to fill the last row. 1 when loaded, only when the board took every access of the
   load; 0 for a NULL, empty, short, long or bad text, checked before anything is sent (the
   running pattern is then left as it was). */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetPAM4UserDefinedPattern(uint8_t board, int32_t channel,
                                                               const char* pattern, int32_t format);

/* --- Output stage --------------------------------------------------------------------- */

/* Channels 0-15 (a channel of 16 or more is refused with 0, nothing sent or cached). The
   settings are cached in the settings cache by channel; results are 1 when the final register
   write succeeded. */
/* CML driver setting 0-3 (codes 50 to 200) on models 5217, 5306, 5467 and 5953; other models
   only cache it (1 when the cache was written). */
VANTOR_EXPORT int32_t VANTOR_CALL APICML_OutputDriver(uint8_t board, int32_t channel, double value);
/* Output amplitude in mV, through the board's calibration for its model, port and line rate;
   the result of the final write (through the equaliser window on some models and revisions:
   1 only when both the window's register number and the level arrived). */
VANTOR_EXPORT int32_t VANTOR_CALL APIOutputLevel(uint8_t board, int32_t channel, double mv);
/* Model 536b: HV amplitude in mV on port 1 with its two parameters; 1 when at least one of the
   three HV writes succeeded. */
VANTOR_EXPORT int32_t VANTOR_CALL APITQ536bHVAmpltiude(uint8_t board, double mv, double parameterA,
                                                       double parameterB);
/* Error insertion mode or rate of a channel; APIErrorInsertion is the same function. */
VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInserationMode(uint8_t board, int32_t channel,
                                                         uint16_t value);
VANTOR_EXPORT int32_t VANTOR_CALL APIErrorInsertion(uint8_t board, int32_t channel, uint16_t value);
/* PAM4 inner eye level (low 16 bits). */
VANTOR_EXPORT int32_t VANTOR_CALL APIInnerEyeLevel(uint8_t board, int32_t channel, int32_t level);
/* The temperature register of a block 0-15, unscaled (the board's units); 0.0 when the read
   failed or the block is outside 0-15. */
VANTOR_EXPORT double VANTOR_CALL APITempRead(uint8_t board, int32_t block);

/* --- Signal conditioning, enables and loopbacks --------------------------------------- */

/* Pre- and post-emphasis 0-100 (0 when outside, nothing sent or cached), channel 0-15. */
VANTOR_EXPORT int32_t VANTOR_CALL APIPreEmphasis(uint8_t board, int32_t channel, int32_t value);
VANTOR_EXPORT int32_t VANTOR_CALL APIPostEmphasis(uint8_t board, int32_t channel, int32_t value);
/* Phase skew in ps (the register takes whole ps, low 16 bits; the cache the value asked). */
VANTOR_EXPORT int32_t VANTOR_CALL APIPhaseSkew(uint8_t board, int32_t channel, double picoseconds);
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
   1 only when both the address and the data write succeeded. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEqualizerRegister(uint8_t board, uint16_t block,
                                                            uint16_t address, uint16_t value);
/* Reads one equaliser register of a register block (0-15, not mapped) into *value (one word).
   1 only when the register was addressed and read. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIReadEqualizerRegister(uint8_t board, uint16_t channel,
                                                           uint16_t address, uint16_t* value);

/* --- VCO and frequency modulation ----------------------------------------------------- */

/* The FM variant is a model 5619 board of variant 12 option 1; it alone has an FM amplitude. */
/* Programs the VCO (word = frequency x 100000) and the clock path around it; 1 only when every
   access of the set-up succeeded. On the FM variant also caches the line rates of channels 0-7. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetVCOFrequency(uint8_t board, double frequency);
/* FM switch (low 16 bits of enable); the result of the write. */
VANTOR_EXPORT int32_t VANTOR_CALL APIEnable_DisableFM(uint8_t board, int32_t enable);
/* FM frequency word = frequency x 1000000 (keep it below 2^31), also cached; 1 only when
   both 16-bit halves of the word were written. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetFMFrequency(uint8_t board, double frequency);
/* FM amplitude, calibrated by the band of the last FM frequency when the calibration is on.
   Other boards than the FM variant: nothing written, 0. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetFMAmplitude(uint8_t board, int32_t amplitude);
/* Neutral FM calibration (code = amplitude, limits 0 and 4095); always 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIClockSource_LoadDefaultCalibration(uint8_t board);
/* Stores the header and 49 values (7 bands of 7, row by row) in the board EEPROM; 1 only
   when every write succeeded. Does not change the calibration in use. */
VANTOR_EXPORT int32_t VANTOR_CALL APISaveFMCalibrationValues(uint8_t board, double header,
                                                             const double* table);
/* Loads the FM calibration from the board EEPROM and writes 14 doubles into limits (lower and
   upper limit of bands 0-6). Returns the stored header as an integer when 0 < header < 10 and
   every read succeeded, else -1; a header of 1 turns the calibrated amplitude on. */
VANTOR_EXPORT int32_t VANTOR_CALL APIEnableFMFrequencyCalibration(uint8_t board, double* limits);
/* Turns the calibrated amplitude off; always 1. */
VANTOR_EXPORT int32_t VANTOR_CALL APIDisableFMFrequencyCalibration(uint8_t board);
/* Writes the board's last VCO scratch word to the VCO lock register; the write's result. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadVCOLock(uint8_t board);
/* VCO input value (truncated to 32 bits); 1 only when both of its 16-bit writes succeeded. */
VANTOR_EXPORT uint8_t VANTOR_CALL APISetVCOFrequencyIn(uint8_t board, double value);

/* --- Retimer tuning ------------------------------------------------------------------- */

/* Records whether the receiver of a channel (0-15) is connected, for the eye capture; sends
   nothing; another channel is ignored. */
VANTOR_EXPORT void VANTOR_CALL APISetAvagoRxConnectionStatus(uint8_t board, int32_t channel,
                                                             uint8_t connected);
/* Loads the retimer CTLE command script for a value (1-15, 16-26, 27-29, 30 add their words)
   on a port (block 0-15); the result of the last device write. */
VANTOR_EXPORT int32_t VANTOR_CALL APISetAvagoCTLEvalue(uint8_t board, int32_t block,
                                                       double ctleValue);
/* Adaptation mode of the retimer on a port (block 0-15); the result of the data write. */
VANTOR_EXPORT int32_t VANTOR_CALL APICoarseTuning(uint8_t board, int32_t block);
VANTOR_EXPORT int32_t VANTOR_CALL APIHaltTuning(uint8_t board, int32_t block);
VANTOR_EXPORT int32_t VANTOR_CALL APIFineTuning(uint8_t board, int32_t block);
VANTOR_EXPORT int32_t VANTOR_CALL APIContinuousTuning(uint8_t board, int32_t block);

/* --- Pattern memory and quick settings ------------------------------------------------ */

/* FPGA pattern memory of a block (0-15); values pass through unchanged. */
VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Write_PatternLength(uint8_t board, int32_t block,
                                                              uint16_t length);
/* Sets *length to 0, then reads the length into it. */
VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Read_PatternLength(uint8_t board, int32_t block,
                                                             uint16_t* length);
/* write nonzero: writes *data in four 16-bit pieces (1 only when all four were written); 0:
   reads the four pieces into *data (1 only when all four were read). */
VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Pattern_Data(uint8_t board, int32_t block, int32_t write,
                                                       uint64_t* data);
/* write nonzero: writes *value to the FPGA clock-output divider; 0: reads it into *value. */
VANTOR_EXPORT int32_t VANTOR_CALL APIFPGA_Clk_Output_Divider(uint8_t board, int32_t block,
                                                             int32_t write, uint16_t* value);
/* Sends fifteen quick settings in one request; the board index is a 32-bit integer. */
VANTOR_EXPORT int32_t VANTOR_CALL APIQuickSettings(
    int32_t board, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, uint8_t value5,
    uint8_t value6, uint8_t value7, uint8_t value8, uint8_t value9, uint8_t value10,
    uint16_t value11, uint8_t value12, uint8_t value13, uint8_t value14, uint8_t value15);

/* --- Pluggable modules: QSFP ---------------------------------------------------------- */

/* The cage (0-15) is the register block. Monitors read in their units (value / 256); true
   when every access of the call succeeded. A read that failed gives 0 (0.0, flag 0) in the
   output, never an earlier reply's bytes; this holds for every SFP, XFP and supply reader. */
/* One byte of module memory: address, then data. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_SetRegister(uint8_t board, uint16_t cage, uint16_t address,
                                                   uint16_t value);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_GetRegister(uint8_t board, uint16_t cage, uint16_t address,
                                                   uint16_t* value);
/* 3.3 V supply current monitor. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_P3V3_Current_Monitor(uint8_t board, uint16_t cage,
                                                            double* value);
/* Module-present pin: *present 1 when the pin reads nonzero. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_MODPRS(uint8_t board, uint16_t cage, uint8_t* present);
/* Pins written 1 when on is 1, else 0. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_LPMODE(uint8_t board, uint16_t cage, uint8_t on);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_RESET(uint8_t board, uint16_t cage, uint8_t on);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_MODSEL(uint8_t board, uint16_t cage, uint8_t on);
/* Interrupt pin: *state 1 when the pin reads nonzero. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_IntL(uint8_t board, uint16_t cage, uint8_t* state);
/* Supply monitors, V. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_GetVCC(uint8_t board, uint16_t cage, double* value);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_VCCTX(uint8_t board, uint16_t cage, double* value);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_VCCRX(uint8_t board, uint16_t cage, double* value);
/* Module temperature from module memory bytes 22-23, degrees Celsius, read unsigned (0 to
   255.996). */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_temperature(uint8_t board, uint16_t cage, double* value);
/* TX and RX current monitors. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_TX_Current(uint8_t board, uint16_t cage, double* value);
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Get_RX_Current(uint8_t board, uint16_t cage, double* value);
/* Cage power switch. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_SetPower(uint8_t board, uint16_t cage, uint16_t value);
/* Module memory block of count bytes (at most 119; more: false, nothing sent) from data. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Block_Write(uint8_t board, uint8_t firstSelector,
                                                   uint8_t count, uint8_t secondSelector,
                                                   const uint8_t* data);
/* Reads count bytes of module memory; writes count elements into destination. */
VANTOR_EXPORT bool VANTOR_CALL APIQSFP_Block_Read(uint8_t board, uint8_t firstSelector,
                                                  uint8_t count, uint8_t secondSelector,
                                                  uint8_t* destination);
/* external nonzero: the modules' two-wire bus is driven from outside the board. */
VANTOR_EXPORT bool VANTOR_CALL apiSetQsfpI2cControlExternal(uint8_t board, uint8_t external);

/* --- Pluggable modules: SFP ----------------------------------------------------------- */

/* Ports 0-15; model 5984 has one SFP register set of its own. Note the argument orders: the
   pin setters take the value first, the sense readers the output first. The names without
   the inner underscores reach port 0 (and the memory accesses slave address 0xA2). */
VANTOR_EXPORT bool VANTOR_CALL APISFP_Read_SlaveAddress(uint8_t board, uint32_t* value,
                                                        uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_ReadSlaveAddress(uint8_t board, uint32_t* value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_Set_SlaveAddress(uint8_t board, uint16_t value,
                                                       uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_SetSlaveAddress(uint8_t board, uint16_t value);
/* One byte of module memory: slave address, address, data; true when all three succeeded. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_Set_Register(uint8_t board, uint16_t port, uint16_t address,
                                                   uint16_t slaveAddress, uint16_t value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_SetRegister(uint8_t board, uint16_t address, uint16_t value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Register(uint8_t board, uint16_t port, uint16_t address,
                                                   uint16_t slaveAddress, uint16_t* value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_GetRegister(uint8_t board, uint16_t address, uint16_t* value);
/* Pin states (not success flags): TX fault and RX loss of signal true when the pin reads
   nonzero. Every pin state is false when the pin could not be read, whatever its polarity. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_FaultStatus(uint8_t board, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_TXFaultStatus(uint8_t board);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RX_LOSStatus(uint8_t board, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RXLOSStatus(uint8_t board);
VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_Disable(uint8_t board, uint16_t value, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_TXDisable(uint8_t board, uint16_t value);
/* true when the TX disable pin reads other than 1. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_TX_DisableStatus(uint8_t board, uint16_t port);
/* true when the (active-low) present pin reads other than 1. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_Module_Present(uint8_t board, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_ModulePresent(uint8_t board);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0_RateSelect(uint8_t board, uint16_t value, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0RateSelect(uint8_t board, uint16_t value);
/* true when the rate-select pin reads nonzero. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS0_RateStatus(uint8_t board, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1_RateSelect(uint8_t board, uint16_t value, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1RateSelect(uint8_t board, uint16_t value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_RS1_RateStatus(uint8_t board, uint16_t port);
/* Model 5984 only (false elsewhere): temperature in degrees Celsius (value / 256) and supply
   voltage (the monitor's high byte). One monitor per board: the port selects nothing, but one
   outside 0-15 is refused with false, nothing sent. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Temperature(uint8_t board, uint32_t port, double* value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_GetTemperature(uint8_t board, double* value);
VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Volt_sens(uint8_t board, double* value, uint32_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_GetVolt_sens(uint8_t board, double* value);
/* Current monitor: its high byte. */
VANTOR_EXPORT bool VANTOR_CALL APISFP_Get_Current_sens(uint8_t board, double* value, uint16_t port);
VANTOR_EXPORT bool VANTOR_CALL APISFP_GetCurrent_sens(uint8_t board, double* value);

/* --- Pluggable modules: XFP ----------------------------------------------------------- */

/* One byte of module memory: address, then data; true when both accesses succeeded. */
VANTOR_EXPORT bool VANTOR_CALL APIXFP_SetRegister(uint8_t board, uint16_t address, uint16_t value);
VANTOR_EXPORT bool VANTOR_CALL APIXFP_GetRegister(uint8_t board, uint16_t address, uint16_t* value);
/* Reads the interrupt pin; returns whether the read succeeded (the pin level is not passed
   back). */
VANTOR_EXPORT bool VANTOR_CALL APIXFP_Interrupt(uint8_t board, uint16_t value);
/* Pin words as read; 0 when the read failed. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_RXLOSStatus(uint8_t board);
VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_TXFaultStatus(uint8_t board);
VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_ModulePresent(uint8_t board);
VANTOR_EXPORT bool VANTOR_CALL APIXFP_TXDisable(uint8_t board, uint16_t value);
/* 1 when written, else 0. */
VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_ModuleSelection(uint8_t board, uint16_t value);
VANTOR_EXPORT uint32_t VANTOR_CALL APIXFP_PowerDown(uint8_t board, uint16_t value);
/* *supply 1.8 or 5.0 (V): writes port (0-15) to that supply's sense register; any other supply
   writes nothing and returns false. A port of 16 or more: false, nothing sent. */
VANTOR_EXPORT bool VANTOR_CALL APIXFP_GetVolt_sens(uint8_t board, uint16_t port, double* supply);

/* --- Power-supply channel and CDR bandwidth ------------------------------------------- */

/* Supply channel g (0-15) serves channels 4g to 4g+3; a board has channel count / 4. */
/* source 0: every supply on, else off; true when every switch succeeded (a connected board of
   fewer than four channels switches none and returns true; a board not connected: false). */
VANTOR_EXPORT bool VANTOR_CALL apiPower_SetSource(uint8_t board, uint8_t source);
/* Setpoint 3.1 V to 3.6 V in 10 mV steps (truncated); outside: false, nothing written. */
VANTOR_EXPORT bool VANTOR_CALL apiPower_SetVoltage(uint8_t board, uint16_t channel, double volts);
/* Supply current reading (value / 256). */
VANTOR_EXPORT bool VANTOR_CALL apiPower_ReadCurrent(uint8_t board, uint32_t channel,
                                                    double* current);
/* Supply voltage (V) and the VCC TX and VCC RX monitors of the cage of the same number. */
VANTOR_EXPORT bool VANTOR_CALL apiPower_ReadVoltage(uint8_t board, uint32_t channel,
                                                    double* voltage, double* vccTx, double* vccRx);
/* Supply noise: frequency truncated to 32 bits, amplitude; 1 when all three writes
   succeeded. */
VANTOR_EXPORT uint32_t VANTOR_CALL apiPower_SetNoiseFrequency_Amplitude(uint8_t board,
                                                                        double frequency,
                                                                        uint8_t amplitude);
/* on 1: the noise filtering capacitor in. */
VANTOR_EXPORT bool VANTOR_CALL apiPower_EnableNoiseFilteringCapacitor(uint8_t board, uint8_t on);
VANTOR_EXPORT bool VANTOR_CALL apiPower_SetEnabled(uint8_t board, uint16_t channel, uint8_t enable);
/* *enabled 1 when the supply is on (0 when the state could not be read). */
VANTOR_EXPORT bool VANTOR_CALL apiPower_GetEnabled(uint8_t board, uint16_t channel,
                                                   uint8_t* enabled);
/* CDR loop bandwidth (limited to 31) of the four lanes of a group (0-3). */
VANTOR_EXPORT bool VANTOR_CALL apiCDR_SetLBW(uint8_t board, uint32_t group, uint16_t bandwidth);
/* Reads lane 0 of a group (*bandwidth 0 when the read failed). */
VANTOR_EXPORT bool VANTOR_CALL apiCDR_GetLBW(uint8_t board, uint32_t group, uint16_t* bandwidth);

/* --- Error detector and bit error ratio ----------------------------------------------- */

/* Channels are logical channels 0-15 (a channel outside is rejected with 0 and nothing sent).
   Arrays "per channel" receive one entry per channel of the board: at most 16. */

/* The channel's pattern-lock register: nonzero when locked; 0 when unlocked or unreadable. */
VANTOR_EXPORT int32_t VANTOR_CALL APIPRBSVerfication(uint8_t board, int32_t channel);
VANTOR_EXPORT int32_t VANTOR_CALL apiSyncPresent_noLOSync(uint8_t board, int32_t channel);
/* Error-counter length (units of 25000 bits); true when the last of its writes succeeded. */
VANTOR_EXPORT bool VANTOR_CALL APISetBERCounter(uint8_t board, int32_t n);
/* Sampling point: phase 0-127 steps (bit 7 dropped), vertical offset code; cached as set. */
VANTOR_EXPORT int32_t VANTOR_CALL APIChangeBERPhase(uint8_t board, int32_t channel, uint8_t phase,
                                                    uint8_t offset);
/* Instant BER per channel (at most 16 entries each in ber and count; count: the low 32 bits
   of the board's counter A, the error count on most models, but on models 5217, 5306, 5467
   and 5953, whose ratio is counter B / (64 x counter A), a count of 64-bit units). 1 only when
   every access succeeded. */
VANTOR_EXPORT int32_t VANTOR_CALL apiDoInstantBERDetailed(uint8_t board, double* ber,
                                                          uint32_t* count);
VANTOR_EXPORT int32_t VANTOR_CALL APIDoInstantBER(uint8_t board, double* ber);
/* Clears the error counters of channel n (n > 16: all). */
VANTOR_EXPORT uint8_t VANTOR_CALL apiBERClearErrorCounters(uint8_t board, int32_t n);
/* Real-time counting: on 1 clears and starts, 0 stops. 1 when every write succeeded. */
VANTOR_EXPORT uint8_t VANTOR_CALL APIRealTimeBEREnable(uint8_t board, int32_t on);
VANTOR_EXPORT uint8_t VANTOR_CALL apiRealTimeBEREnableByChannel(uint8_t board, uint16_t n,
                                                                uint16_t on);
VANTOR_EXPORT uint8_t VANTOR_CALL apiRealTimeBEREnableByQSFP(uint8_t board, uint16_t selector,
                                                             uint16_t on);
/* Real-time counts per channel (at most 16 entries in each array): errors, whole seconds,
   bits, good bits and BER; bits, goodBits and ber are left alone while under a second has
   passed. 1 only when every read succeeded. */
VANTOR_EXPORT int32_t VANTOR_CALL apiReadRealTimeBERDetailed(uint8_t board, uint64_t* errors,
                                                             uint32_t* seconds, uint64_t* bits,
                                                             uint64_t* goodBits, double* ber);
/* Errors and elapsed ms per channel (at most 16 entries each). */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadRealTimeBER(uint8_t board, uint64_t* errors,
                                                     uint32_t* elapsedMs);
/* The two FEC counter sets and elapsed ms per FEC group (at most 4 entries each). */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadRealTimeBER_FEC(uint8_t board, uint64_t* countsA,
                                                         uint64_t* countsB, uint32_t* elapsedMs);

/* --- Bathtub and histogram captures --------------------------------------------------- */

/* Captures: 1 on success (also for an unlocked channel where stated); 0 when the capture
   exchange failed (nothing is then written) or a result file could not be written. Result
   files (CSV, lines "x,y") are written when APIConfigureApplication switched them on. */

/* Vertical sampler offset as a code, or in mV through the channel's vertical scale. */
VANTOR_EXPORT int32_t VANTOR_CALL APIBathTubVerticalOffset(uint8_t board, int32_t channel,
                                                           uint8_t code);
VANTOR_EXPORT int32_t VANTOR_CALL APIBathTubVerticalOffset_mv(uint8_t board, int32_t channel,
                                                              uint8_t millivolts);
/* Vertical bathtub: writes 256 entries of x (mV) and ber. 0 when the channel is not locked. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetVBathTub(uint8_t board, int32_t channel, uint8_t parameter,
                                                 double* x, double* ber);
/* Horizontal bathtub: writes 129 entries of x (ps) and ber on NRZ boards, 64 on PAM4 boards;
   an unlocked channel returns 1 with nothing written. x of entry k is k sampling steps (ps)
   from the start of the scan. 1 also for a curve the fit will find unusable: that shows only
   as 0 from APICalculateBathtubDualDirac. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetBathTub(uint8_t board, int32_t channel, double* x,
                                                double* ber);
/* PAM4 histogram: writes 160 entries of x (bin position) and y (count). */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4Histogram(uint8_t board, int32_t channel, double* x,
                                                      double* y);
VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4SignalToNoiseRatio(uint8_t board, uint16_t channel,
                                                               double* snr);
/* Full sweep with a counter length of n: writes 129 entries of x (ps) and ber; 0 when the
   channel is not locked. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetFullSweepBathTub(uint8_t board, int32_t channel, uint64_t n,
                                                         uint8_t a, uint8_t b, double* x,
                                                         double* ber);
/* Channels 0-3 (enabled: 4 entries, 1 = on): one enabled channel writes entries 0-63 of x and
   ber; several write 64 entries from entry 64 k for each enabled channel k (at most 256). With
   none enabled, and on model 5984 with port 1 on port 0, channel 0 fills entries 0-63 alone. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetBathTubparallel(uint8_t board, const int32_t* enabled,
                                                        double* x, double* ber);

/* --- Jitter and deep eye from bathtubs ------------------------------------------------ */

/* The fits take the curve the last capture returned in x and ber and write the fitted curve
   (or the measured points when the curve is not usable) back: pass 1024 entries in each.
   1 when fitted. */
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateBathtubDualDirac(uint8_t board, int32_t channel,
                                                               double* x, double* ber);
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateVerticalBathtubDualDirac(uint8_t board,
                                                                       int32_t channel, double* x,
                                                                       double* ber);
/* DJ and RJ of the last fit (ps, or mV for the vertical fit), in this order: DJ into the first
   pointer, RJ into the second; 1 unless rejected. */
VANTOR_EXPORT int32_t VANTOR_CALL APIReadRJDJ(uint8_t board, int32_t channel, double* dj,
                                              double* rj);
VANTOR_EXPORT int32_t VANTOR_CALL APIReadVerticalRJDJ(uint8_t board, int32_t channel, double* dj,
                                                      double* rj);
/* Total jitter at a BER, ps (mV vertically): from a valid fit at or below 1e-4, else from the
   measured curve; 0 (and -1.0) when the curve does not cross the BER. */
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateJitter(uint8_t board, int32_t channel, double ber,
                                                     double* tj);
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateVerticalJitter(uint8_t board, int32_t channel,
                                                             double ber, double* vj);
/* Moves the sampler to a point given in ps and mV; the result of APIChangeBERPhase. */
VANTOR_EXPORT int32_t VANTOR_CALL APIChangeBERPhaseAndOffset_pS_mV(uint8_t board, int32_t channel,
                                                                   int32_t ps, int32_t mV);
/* Eye width (ps) and height (mV) at a BER. The width comes from the last horizontal fit
   (APICalculateBathtubDualDirac that returned 1), else from the last horizontal bathtub
   capture; the height from the last vertical fit (APICalculateVerticalBathtubDualDirac that
   returned 1), else from the last APIGetVBathTub curve. So take the bathtub (and fit it) first:
   where the curve does not cross the BER, the result is 0 and the output -1.0 (no data). */
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateDeep_EyeWidth(uint8_t board, int32_t channel,
                                                            double ber, double* width);
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateDeep_eyeHeight(uint8_t board, int32_t channel,
                                                             double ber, double* height);

/* --- Eye capture ---------------------------------------------------------------------- */

/* Channels are logical channels 0-15; a channel outside is rejected before anything is sent.
   Eye arrays: x in ps, y in mV (PAM4 models 5882 and 5984: in steps but for the open points),
   ber the bit error ratio of each point. */

/* Eye of one channel, kept for the measurements below, then the sampler is moved to the eye
   centre. Writes at most 32768 entries of x, y and ber (NRZ: 256 rows of 128) or 16384 (PAM4:
   256 rows of 64, the first entry of each row left as it was). A board that does not answer
   leaves the arrays and the kept eye as they were. */
VANTOR_EXPORT void VANTOR_CALL APIGetEye(uint8_t board, int32_t channel, double* x, double* y,
                                         double* ber);
/* One capture column (0-63 PAM4, 0-127 NRZ) of channels 0-3 with enabled[k] == 1 (enabled: 4
   entries). Channel k's block starts at k x 16384 (PAM4) or k x 32768 (NRZ) entries: x, y and
   ber need 65536 or 131072 entries; one column of 256 rows per enabled channel is written (at
   the last PAM4 column also y of the channel's open points). 1; 0 for a column outside its
   range or a failed chunk (nothing written then). */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetEyeparallel(uint8_t board, const int32_t* enabled,
                                                    int32_t column, double* x, double* y,
                                                    double* ber);
/* PAM4 models: *scale = the channel's mV per vertical step of its last eye; NRZ models leave
 *scale as it was. */
VANTOR_EXPORT void VANTOR_CALL APIGetEyeScale(uint8_t board, int32_t channel, double* scale);
/* Attenuation in dB in front of the channel's receiver (PAM4 vertical scale); a dB value that
   is not finite is ignored. */
VANTOR_EXPORT void VANTOR_CALL APISetAttenuator(uint8_t board, int32_t channel, double dB);

/* --- Eye measurements and mask test --------------------------------------------------- */

/* Edges of the channel's last successful eye capture (a failed APIGetEye leaves the previous
   eye in place) at the BER threshold: first and second the left and right
   edge in ps, third and fourth the low and high edge in mV. 0 with all four -1.0 when the
   channel holds no eye since the last connect. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetEyeMeasurements(uint8_t board, int32_t channel,
                                                        double threshold, double* first,
                                                        double* second, double* third,
                                                        double* fourth);
/* The board's own fast eye: width in ps, height in mV. 0 with both left as they were when the
   board did not answer. */
VANTOR_EXPORT int32_t VANTOR_CALL APIFastDiamond(uint8_t board, int32_t channel, double* width,
                                                 double* height);
/* Height of the fast eye in mV, truncated; 0 when there is no eye or no answer. */
VANTOR_EXPORT int32_t VANTOR_CALL apiSignalPresent_noLOS(uint8_t board, int32_t channel);
/* Number of points of the channel's last eye (near its boundary) that violate the eye mask:
   x positions p1 < p5 < p2 < p3 < p6 < p4 (ps), levels p7 middle, p8 / p9 bottom / top of the
   central box, p12 / p13 lower / upper level at p5 and p6, p10 / p11 the outer limits (mV).
   A point beyond an outer limit and inside the mask counts twice; -1 for a mask out of order,
   and on the PAM4 models -1 also when the cached output level of the eye's scale could not be
   read. */
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateMaskMeasurements(
    uint8_t board, int32_t channel, double p1, double p2, double p3, double p4, double p5,
    double p6, double p7, double p8, double p9, double p10, double p11, double p12, double p13);

/* --- Eye-centre search ---------------------------------------------------------------- */

/* Vertical centre (steps) the channel's last eye capture moved the sampler to; 0.0 before any. */
VANTOR_EXPORT double VANTOR_CALL APIGetPhaseShiftValue(uint8_t board, int32_t channel);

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
                                                               double header, const double* table);

/* --- Skew and equaliser-amplitude calibration ----------------------------------------- */

/* direction nonzero: a skew in unit intervals to a skew code; 0: a code to unit intervals, at
   the channel's line rate. Reads the board revision on every call; 0.0 for a channel of 16 or
   more, and when a revision read failed. */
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
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(uint8_t board,
                                                                                uint32_t channel,
                                                                                int32_t step,
                                                                                double t0);
VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(uint8_t board,
                                                                                uint32_t channel,
                                                                                int32_t mv,
                                                                                double t0);

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_API_H */
