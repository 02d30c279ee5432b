// CalibrationTable: the per-board calibration coefficients that turn physical units into
// register codes and back (output amplitude, skew, equaliser amplitude, jitter and FM
// amplitude, mV per vertical eye step), with the built-in default set and the evaluators.
//
// A plain structure of fixed arrays: it lives inside the board object in zero-filled static
// storage, so every field starts at zero; construction and destruction do nothing. Board
// methods read and write the arrays directly; the evaluators only read them.
#pragma once

#include <cstdint>
#include <type_traits>

namespace vantor::calibration {

// --- Shapes
inline constexpr int kTableChannels = 16;           // per-channel rows, indexed by physical channel
inline constexpr int kQuarticTerms = 5;             // x^4, x^3, x^2, x, 1
inline constexpr int kJitterBands = 10;             // frequency bands of the jitter code tables
inline constexpr int kJitterRowValues = 7;          // quartic (x^4 first), then two host values
inline constexpr int kOutputLevelRangeValues = 48;  // eight sets: 8 x 5 quadratic or 8 x 6 cubic
inline constexpr int kStepMvTerms = 9;              // rate^0 .. rate^8
inline constexpr int kSkewRows = 12;                // three groups of four
inline constexpr int kQuinticTerms = 6;             // x^5 first
inline constexpr int kEqlChannels = 4;
inline constexpr int kEqlBuckets = 30;  // T0 buckets
inline constexpr int kCubicTerms = 4;   // x^3 first
inline constexpr int kFmBands = 7;
inline constexpr int kFmRowValues = 7;  // quartic (x^4 first), lower and upper limit

// mV per vertical eye step as a polynomial of the line rate in Gb/s, constant term first: the
// built-in stepMvPolynomial and the board's eye-scale polynomial both start as this one.
inline constexpr double kEyeScalePolynomial[kStepMvTerms]{
    6.495886904, 4.609947052,  -3.130113801, 0.777132962,  -0.095490271,
    0.006382248, -0.000235087, 4.47347e-06,  -3.42852e-08,
};

// x^n by square-and-multiply on doubles; x^0 is 1.
double IntegerPower(double x, unsigned n);

// A double toward zero as a 32-bit signed code. A value beyond the range saturates to the
// nearer end; a NaN (an erased EEPROM loads NaN coefficients) gives 0.
std::int32_t TruncateToCode(double value);

class CalibrationTable {
 public:
  // --- Built-in defaults, written on every connect
  void LoadDefaults();

  // --- Output level: amplitude in mV to a level code
  // channel is the physical channel, driverCode the CML driver code (50, 100, 150, 200),
  // hardwareVariant the word of the hardware-variant register (or 0).
  std::int32_t OutputLevelCodeLowRate(std::int32_t model, std::int32_t boardRevision,
                                      std::int32_t revision12Brv2, std::int32_t driverCode,
                                      std::uint32_t channel, double amplitudeMv,
                                      std::int32_t hardwareVariant) const;
  // modeWord 1 selects the lower-rate sets of the by-range models.
  std::int32_t OutputLevelCodeHighRate(std::int32_t model, std::int32_t boardRevision,
                                       std::int32_t revision12Brv2, std::int32_t modeWord,
                                       std::int32_t driverCode, std::uint32_t channel,
                                       double amplitudeMv, std::int32_t hardwareVariant) const;
  std::int32_t EvaluateQuarticA(std::uint32_t row, double x) const;
  double EvaluateQuarticB(std::uint32_t row, double x) const;  // an integral value

  // --- Vertical eye scale: mV per step at a line rate (Gb/s); outputLevelMv is not used
  double MillivoltsPerStep(std::int32_t model, std::uint32_t channel, double outputLevelMv,
                           double lineRateGbps) const;

  // --- Skew: direction nonzero converts unit intervals to a code, 0 a code to unit intervals
  double ConvertSkew(std::int32_t model, std::uint8_t variant, double lineRateGbps,
                     std::uint32_t direction, double value) const;

  // --- Equaliser amplitude of model 5412 variant B, at a T0 of 1.0 up to 30.5
  double EQLStepToMv(std::uint32_t channel, double step, double t0) const;
  double EQLMvToStep(std::uint32_t channel, double mv, double t0) const;  // 0.0 - 63.0
  double EQLHVStepToMv(std::uint32_t channel, double step, double t0) const;
  double EQLHVMvToStep(std::uint32_t channel, double mv, double t0) const;  // 0.0 - 63.0

  // --- Jitter and FM amplitude codes
  std::int32_t PMSJAmplitudeCode(std::uint32_t row, std::uint32_t band, double x) const;
  std::int32_t PMRJAmplitudeCode(std::uint32_t row, std::uint32_t band, double x) const;
  std::int32_t BUJAmplitudeCode(std::uint32_t row, std::uint32_t band, double x) const;
  std::int32_t FMAmplitudeCode(std::uint32_t band, double x) const;

  // ------------------------------------------------------------------------------------------
  // Fields, in this order. Rows of per-channel arrays are physical channels. Polynomials are
  // highest power first unless stated.
  double quarticRowsA[kTableChannels][kQuarticTerms];
  double quarticRowsB[kTableChannels][kQuarticTerms];
  // Lower-rate output level: a quartic of mV, or (element 2 above 30.0) five ascending
  // breakpoints in mV for the codes 0, 25, 50, 75, 100. Rows 4-7: upper rows of model 5797.
  double outputLevelRows[kTableChannels][kQuarticTerms];
  double outputLevelRowsHigh[kTableChannels][kQuarticTerms];  // the same, higher-rate set
  double pmsjCoefficients[kTableChannels][kJitterBands][kJitterRowValues];
  double pmrjCoefficients[kTableChannels][kJitterBands][kJitterRowValues];
  double bujCoefficients[kTableChannels][kJitterBands][kJitterRowValues];
  double pmsjHeader[kTableChannels];  // stored header scalar, -1.0 when not accepted
  double pmrjHeader[kTableChannels];
  double bujHeader[kTableChannels];
  // Models 5217, 5306, 5467, 5953: eight sets k = 2 x driver setting + (1 for higher rate),
  // quadratic sets at 5k (three used of five) or cubic sets at 6k (four used of six).
  double outputLevelRowsByRange[kTableChannels][kOutputLevelRangeValues];
  double stepMvPolynomial[kStepMvTerms];  // element k: coefficient of rate^k (lowest first)
  double skewPolynomials[kSkewRows][kQuinticTerms];
  double eqlStepToMv[kEqlChannels][kEqlBuckets][kCubicTerms];
  double eqlMvToStep[kEqlChannels][kEqlBuckets][kCubicTerms];
  double eqlHVStepToMv[kEqlChannels][kEqlBuckets][kCubicTerms];
  double eqlHVMvToStep[kEqlChannels][kEqlBuckets][kCubicTerms];
  double mvPerStep[kTableChannels];    // mV per vertical eye step
  double attenuation[kTableChannels];  // attenuation factor
  std::int32_t eyeStepLow[kTableChannels];
  std::int32_t eyeStepHigh[kTableChannels];
  double fmCoefficients[kFmBands][kFmRowValues];
  double eyeVerticalScale;  // vertical eye scale factor
  std::uint8_t rxConnected[kTableChannels];
};

// The table must stay trivially constructible: the board objects rely on zero-filled storage.
static_assert(std::is_trivially_default_constructible_v<CalibrationTable>);
static_assert(std::is_trivially_destructible_v<CalibrationTable>);

}  // namespace vantor::calibration
