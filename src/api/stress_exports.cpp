// Exports of stress injection: PM, SJ, RJ and AM stress with their calibration tables, BUJ and
// the dynamic stressors, and the skew and equaliser-amplitude conversions. Each selects its
// board and calls one method; a NULL array is refused before the board is touched.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Phase, random and amplitude stress

VANTOR_EXPORT uint8_t VANTOR_CALL APIPMEnable(uint8_t board, uint32_t channel, int32_t on) {
  // The result is the status of the last register write, 1 or 0. A channel of 16 or more also
  // gives 0, so 0 alone does not tell a bad channel from a failed write.
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) { return b.PMEnable(channel, on); });
}

// One switch for a channel's SJ, RJ and BUJ together; APIPMRJEnable and APIEnableBUJ are separate
// calls with their own methods.
VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableSJRJBUJ(uint8_t board, uint32_t channel, int32_t on) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.EnableSJRJBUJ(channel, on); });
}

// The frequency is in MHz and is passed on as given; no range is tested at this level, so a 0
// result is the caller's one sign of trouble.
VANTOR_EXPORT uint8_t VANTOR_CALL APISetPMFrequency(uint8_t board, uint32_t channel,
                                                    double frequencyMhz) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.SetPMFrequency(channel, frequencyMhz); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIPMSJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude) {
  // The amplitude goes to the board unscaled and unclamped. Any limit or conversion belongs in the
  // method, where internal callers get it too.
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.PMSJAmplitude(channel, amplitude); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIPMRJEnable(uint8_t board, uint32_t channel, int32_t on) {
  // The on argument stays a full int32_t down to the method, so how values other than 0 and 1 are
  // treated is decided there.
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) { return b.PMRJEnable(channel, on); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIPMRJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.PMRJAmplitude(channel, amplitude); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIAMEnable(uint8_t board, uint32_t channel, int32_t on) {
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) { return b.AMEnable(channel, on); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIAMRJAmplitude(uint8_t board, uint32_t channel,
                                                   double amplitude) {
  // Takes the same argument types as PMRJAmplitude and differs in the method called, so a mix-up
  // between the two would compile.
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.AMRJAmplitude(channel, amplitude); });
}

// Loads the channel's SJ table from the EEPROM and returns its header truncated to an integer, for
// example 12 for 12.7. A rejected header gives -1, and a failed read gives 0 with nothing changed.
VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedSJ(uint8_t board, uint32_t channel,
                                                 double* bandValues) {
  // The pointer carries no length: bandValues must have room for 20 doubles, entries 0 to 19. Null
  // gives 0, the same value as a failed EEPROM read.
  if (bandValues == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.OptimizedSJ(channel, bandValues); });
}

// Counterpart of APIOptimizedSJ for the same channel. It fills no array, so it needs no pointer
// test.
VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedSJ(uint8_t board, uint32_t channel) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.UnOptimizedSJ(channel); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedPMRJ(uint8_t board, uint32_t channel,
                                                   double* bandValues) {
  // As for SJ, the caller provides 20 doubles; the PM RJ table has its own loaded flag per
  // channel, so the two tables are handled independently.
  if (bandValues == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.OptimizedPMRJ(channel, bandValues); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedPMRJ(uint8_t board, uint32_t channel) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.UnOptimizedPMRJ(channel); });
}

// --- Bounded uncorrelated jitter and dynamic stressors

VANTOR_EXPORT uint32_t VANTOR_CALL APILoadDynamicStressers(uint8_t board, const int32_t* values) {
  // The array must hold 36 entries, 3 blocks of 12. Its length cannot be tested here, and a
  // shorter one would be read past its end.
  if (values == nullptr) return 0;
  return Forward(board, 0u, [&](Vantor_API& b) { return b.LoadDynamicStressers(values); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableDynamicStressers(uint8_t board, uint16_t paramA,
                                                            uint16_t paramB, uint16_t paramC,
                                                            uint32_t mode) {
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) {
    // The first three arguments share the type uint16_t, so the compiler cannot notice a changed
    // order.
    return b.EnableDynamicStressers(paramA, paramB, paramC, mode);
  });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIEnableBUJ(uint8_t board, uint32_t channel, int32_t on) {
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) { return b.EnableBUJ(channel, on); });
}

// Takes a ready frequency word, not a value in MHz as APISetPMFrequency does. The result is 1 only
// when both the register write and the cache write succeeded, so 0 does not prove that the
// register kept its old value.
VANTOR_EXPORT uint8_t VANTOR_CALL APISetBUJfreq(uint8_t board, uint32_t channel,
                                                uint32_t frequencyWord) {
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.SetBUJfreq(channel, frequencyWord); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APISetBUJamplitude(uint8_t board, uint32_t channel,
                                                     int32_t amplitude, uint32_t band) {
  // Amplitude is signed and comes before the unsigned band; swapped, they would convert silently
  // into each other's type.
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.SetBUJamplitude(channel, amplitude, band); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIOptimizedBUJ(uint8_t board, uint32_t channel,
                                                  double* bandValues) {
  // BUJ fills 10 doubles, entries 0 to 9, where SJ fills 20. The returned header, -1 and 0 mean
  // the same as for APIOptimizedSJ.
  if (bandValues == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.OptimizedBUJ(channel, bandValues); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIUnOptimizedBUJ(uint8_t board, uint32_t channel) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.UnOptimizedBUJ(channel); });
}

// The table is 35 doubles, five bands of seven, row by row: band 2, column 3 is entry 2 * 7 + 3 =
// 17. A result of 1 means that every write succeeded; after 0, part of the table may already be
// stored.
VANTOR_EXPORT uint32_t VANTOR_CALL APISaveBUJCalibrationValues(uint8_t board, uint32_t channel,
                                                               double header, const double* table) {
  if (table == nullptr) return 0;
  return Forward(board, 0u,
                 [&](Vantor_API& b) { return b.SaveBUJCalibrationValues(channel, header, table); });
}

// --- Skew and equaliser-amplitude calibration

VANTOR_EXPORT double VANTOR_CALL APISkewCalibration(uint8_t board, uint32_t channel,
                                                    uint32_t direction, double value) {
  // A nonzero direction converts unit intervals to a skew code, and 0 converts a code back to unit
  // intervals. The value's unit therefore depends on direction, and the result carries no separate
  // status.
  return Forward(board, 0.0,
                 [&](Vantor_API& b) { return b.SkewCalibration(channel, direction, value); });
}

VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeCalibration_Step_T0_MV(uint8_t board,
                                                                              uint32_t channel,
                                                                              int32_t step,
                                                                              double t0) {
  return Forward(board, 0.0, [&](Vantor_API& b) {
    // Takes a step at the given T0. The method covers channels 0 to 3 and a T0 from 1.0 up to
    // 30.5; neither is tested here.
    return b.TQ5412BEQLAmplitudeCalibration_Step_T0_MV(channel, step, t0);
  });
}

VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeCalibration_MV_T0_Step(uint8_t board,
                                                                              uint32_t channel,
                                                                              int32_t mv,
                                                                              double t0) {
  return Forward(board, 0.0, [&](Vantor_API& b) {
    // The reverse lookup, given millivolts instead of a step. Both are int32_t, so passing one for
    // the other goes unnoticed.
    return b.TQ5412BEQLAmplitudeCalibration_MV_T0_Step(channel, mv, t0);
  });
}

VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(uint8_t board,
                                                                                uint32_t channel,
                                                                                int32_t step,
                                                                                double t0) {
  return Forward(board, 0.0, [&](Vantor_API& b) {
    // The HV pair repeats the two signatures above with its own methods; the caller picks the
    // pair, as nothing here looks at the board's revision.
    return b.TQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(channel, step, t0);
  });
}

VANTOR_EXPORT double VANTOR_CALL APITQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(uint8_t board,
                                                                                uint32_t channel,
                                                                                int32_t mv,
                                                                                double t0) {
  return Forward(board, 0.0, [&](Vantor_API& b) {
    // Millivolts arrive as a whole number while T0 and the result are doubles, so a fractional
    // amplitude is already lost before this call.
    return b.TQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(channel, mv, t0);
  });
}

}  // extern "C"
