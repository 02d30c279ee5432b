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
   of the error count). 1 only when every access succeeded. */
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
   an unlocked channel returns 1 with nothing written. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetBathTub(uint8_t board, int32_t channel, double* x,
                                                double* ber);
/* PAM4 histogram: writes 160 entries of x (bin position) and y (count). */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4Histogram(uint8_t board, int32_t channel, double* x,
                                                      double* y);
VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4SignalToNoiseRatio(uint8_t board, uint16_t channel,
                                                               double* snr);
/* Full sweep with a counter length of n: writes 129 entries of x (ps) and ber; 0 when the
   channel is not locked. */
VANTOR_EXPORT int32_t VANTOR_CALL APIGetFullSweepBathTub(uint8_t board, int32_t channel,
                                                         uint64_t n, uint8_t a, uint8_t b,
                                                         double* x, double* ber);
/* Channels 0-3 (enabled: 4 entries, 1 = on): one enabled channel writes entries 0-63 of x and
   ber; several write 64 entries from entry 64 k for each enabled channel k (at most 256). */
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
/* DJ and RJ of the last fit (ps, or mV for the vertical fit); 1 unless rejected. */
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
/* Eye width (ps) and height (mV) at a BER. */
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

/* Edges of the channel's last eye at the BER threshold: first and second the left and right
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
   A point beyond an outer limit and inside the mask counts twice; -1 for a mask out of order. */
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateMaskMeasurements(
    uint8_t board, int32_t channel, double p1, double p2, double p3, double p4, double p5,
    double p6, double p7, double p8, double p9, double p10, double p11, double p12, double p13);

/* --- Eye-centre search ---------------------------------------------------------------- */

/* Vertical centre (steps) the channel's last eye capture moved the sampler to; 0.0 before any. */
VANTOR_EXPORT double VANTOR_CALL APIGetPhaseShiftValue(uint8_t board, int32_t channel);

/* --- Phase, random and amplitude stress ----------------------------------------------- */

/* --- Bounded uncorrelated jitter and dynamic stressors -------------------------------- */

/* --- Skew and equaliser-amplitude calibration ----------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_API_H */
