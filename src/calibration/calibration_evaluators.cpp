// The evaluators of the calibration table: each picks one polynomial (or one set of
// breakpoints) and evaluates it for a physical value. They read the table only.
//
// A row, band or channel outside its array gives the evaluator's zero result: the callers
// keep inside the table, but a host value must never index past it.
#include <array>
#include <cmath>
#include <limits>

#include "calibration/calibration_table.h"
#include "calibration/output_level_forms.h"
#include "model/models.h"
#include "platform/numbers.h"

namespace vantor::calibration {
namespace {

using model::kModel5846;
using model::kModel5882;
using model::kModel5984;

// --- Output level
// A row whose element 2 lies above this holds five breakpoints (mV) instead of a quartic:
// no quartic of a few hundred mV has an x^2 coefficient anywhere near it.
constexpr double kBreakpointRowMarker = 30.0;
constexpr int kBreakpointMarkerTerm = 2;
constexpr int kBreakpoints = 5;
constexpr std::array<std::int32_t, kBreakpoints> kBreakpointCodes{0, 25, 50, 75, 100};
// The CML driver codes; a code's position is its driver setting.
constexpr std::array<std::int32_t, 4> kCmlDriverCodes{50, 100, 150, 200};
constexpr int kSetsPerDriverSetting = 2;        // lower-rate set, then higher-rate set
constexpr std::int32_t kLowerRateSetsMode = 1;  // rate option that keeps the lower-rate sets

// --- Skew
constexpr double kSkewRateSplitGbps = 18.0;
// Row groups: every model but 5846, then 5846 with variant 0, then 5846 with variant 1.
constexpr int kSkewGroupOtherModels = 0;
constexpr int kSkewGroup5846Variant0 = 4;
constexpr int kSkewGroup5846Variant1 = 8;
// Within a group: code to time below / from the split, then time to code below / from it.
constexpr int kSkewTimeToCodeRows = 2;
constexpr int kSkewFromSplitRow = 1;

// --- Equaliser amplitude
// Bucket 0 holds T0 from 1.0 up to 1.5, bucket b from b + 0.5 up to b + 1.5.
constexpr double kEqlFirstT0 = 1.0;
constexpr double kEqlEndT0 = kEqlBuckets + 0.5;
constexpr double kEqlBucketShift = 0.5;
constexpr double kEqlMvPerCubicUnit = 2.0;  // the cubics work in half millivolts
constexpr double kEqlMaxStep = 63.0;

// --- Step to mV
constexpr std::array kFixedStepModels{model::kModel5882,
                                      model::kModel5984};  // keep a stored mV per step

// c[0] x^(n-1) + c[1] x^(n-2) + ... + c[n-1], summed from the highest power.
double HighestFirst(const double* c, int terms, double x) {
  double sum = 0.0;
  for (int i = 0; i < terms; ++i)
    sum += c[i] * IntegerPower(x, static_cast<unsigned>(terms - 1 - i));
  return sum;
}

// The code of the breakpoint nearest to the amplitude: the midpoints between neighbours split
// the codes, and an amplitude on a midpoint takes the higher code.
std::int32_t BreakpointCode(const double* b, double amplitudeMv) {
  double m[kBreakpoints - 1];
  for (int i = 0; i < kBreakpoints - 1; ++i) m[i] = b[i] + (b[i + 1] - b[i]) / 2;
  // A NaN amplitude or breakpoint (an erased EEPROM) matches no interval; it gives the lowest
  // code rather than full output.
  if (std::isnan(amplitudeMv)) return kBreakpointCodes[0];
  for (double mid : m)
    if (std::isnan(mid)) return kBreakpointCodes[0];
  if (amplitudeMv < m[0]) return kBreakpointCodes[0];
  for (int i = 0; i + 1 < kBreakpoints - 1; ++i)
    if (m[i] <= amplitudeMv && amplitudeMv < m[i + 1]) return kBreakpointCodes[i + 1];
  return kBreakpointCodes[kBreakpoints - 1];
}

int SetIndex(std::int32_t driverCode, bool higherRateSet) {
  for (std::size_t setting = 0; setting < kCmlDriverCodes.size(); ++setting)
    if (kCmlDriverCodes[setting] == driverCode)
      return static_cast<int>(setting) * kSetsPerDriverSetting + (higherRateSet ? 1 : 0);
  return 0;  // an unknown driver code uses the first set
}

std::int32_t SetCode(const double* sets, int k, bool cubic, double x) {
  if (cubic) return TruncateToCode(HighestFirst(sets + kCubicSetStride * k, kCubicTerms, x));
  return TruncateToCode(HighestFirst(sets + kQuadraticSetStride * k, kQuadraticTerms, x));
}

using Rows = double[kTableChannels][kQuarticTerms];

std::int32_t LevelCode(const CalibrationTable& table, const Rows& rows, int setIndex,
                       std::int32_t model, std::int32_t boardRevision, std::int32_t revision12Brv2,
                       std::uint32_t channel, double x, std::int32_t hardwareVariant) {
  if (channel >= kTableChannels) return 0;
  if (HasOutputLevelSets(model))
    return SetCode(table.outputLevelRowsByRange[channel], setIndex,
                   UsesCubicOutputLevelSets(model, hardwareVariant), x);
  const double* r = rows[channel];
  if (model == model::kModel5882 || model == model::kModel5984)
    return TruncateToCode(HighestFirst(
        r, UsesQuadraticOutputRows(model, revision12Brv2) ? kQuadraticTerms : kQuarticTerms, x));
  // Written as "not above" so that a NaN marker (an erased row) takes the quartic, whose NaN
  // result truncates to 0.
  if (!(r[kBreakpointMarkerTerm] > kBreakpointRowMarker))
    return TruncateToCode(HighestFirst(r, kQuarticTerms, x));
  // Model 5797 from revision 1 takes its breakpoints from the upper rows; the marker test
  // above stays on the channel's own row.
  const std::uint32_t breakpointRow = channel + FirstOutputLevelRow(model, boardRevision);
  if (breakpointRow >= kTableChannels) return 0;
  return BreakpointCode(rows[breakpointRow], x);
}

bool EqlBucket(double t0, int* bucket) {
  if (!(t0 >= kEqlFirstT0 && t0 < kEqlEndT0)) return false;  // also a NaN
  // t0 - 0.5 is exact for t0 from 1.0 on, so the bucket edges fall exactly on b + 0.5.
  *bucket = TruncateToCode(t0 - kEqlBucketShift);
  return true;
}

double EqlCubic(const double (&table)[kEqlChannels][kEqlBuckets][kCubicTerms],
                std::uint32_t channel, double x, double t0, bool* found) {
  int bucket = 0;
  *found = channel < kEqlChannels && EqlBucket(t0, &bucket);
  return *found ? HighestFirst(table[channel][bucket], kCubicTerms, x) : 0.0;
}

double EqlStep(double step) {
  if (std::isnan(step)) return 0.0;  // no step at all is the lowest step
  if (step > kEqlMaxStep) return kEqlMaxStep;
  if (step < 0.0) return 0.0;
  return step;
}

double EqlToMv(const double (&table)[kEqlChannels][kEqlBuckets][kCubicTerms], std::uint32_t channel,
               double step, double t0) {
  bool found = false;
  const double c = EqlCubic(table, channel, step, t0, &found);
  return found ? kEqlMvPerCubicUnit * c : 0.0;
}

double EqlToStep(const double (&table)[kEqlChannels][kEqlBuckets][kCubicTerms],
                 std::uint32_t channel, double mv, double t0) {
  bool found = false;
  return EqlStep(EqlCubic(table, channel, mv / kEqlMvPerCubicUnit, t0, &found));
}

using JitterTable = double[kTableChannels][kJitterBands][kJitterRowValues];

// The jitter code tables were fitted with x^4 truncated to a whole number first.
std::int32_t JitterCode(const JitterTable& table, std::uint32_t row, std::uint32_t band, double x) {
  if (row >= kTableChannels || band >= kJitterBands) return 0;
  const double* c = table[row][band];
  const double x4 = TruncateToCode(IntegerPower(x, 4));
  return TruncateToCode(x4 * c[0] + IntegerPower(x, 3) * c[1] + IntegerPower(x, 2) * c[2] +
                        x * c[3] + c[4]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared arithmetic

double IntegerPower(double x, unsigned n) {
  double result = 1.0;
  double square = x;
  while (n != 0) {
    if ((n & 1u) != 0) result *= square;
    n >>= 1;
    if (n != 0) square *= square;
  }
  return result;
}

std::int32_t TruncateToCode(double value) {
  if (std::isnan(value)) return 0;
  if (value >= platform::kInt32AboveMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= platform::kInt32BelowMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// ---------------------------------------------------------------------------------------------
// Output level

std::int32_t CalibrationTable::OutputLevelCodeLowRate(std::int32_t model,
                                                      std::int32_t boardRevision,
                                                      std::int32_t revision12Brv2,
                                                      std::int32_t driverCode,
                                                      std::uint32_t channel, double amplitudeMv,
                                                      std::int32_t hardwareVariant) const {
  return LevelCode(*this, outputLevelRows, SetIndex(driverCode, false), model, boardRevision,
                   revision12Brv2, channel, amplitudeMv, hardwareVariant);
}

std::int32_t CalibrationTable::OutputLevelCodeHighRate(
    std::int32_t model, std::int32_t boardRevision, std::int32_t revision12Brv2,
    std::int32_t modeWord, std::int32_t driverCode, std::uint32_t channel, double amplitudeMv,
    std::int32_t hardwareVariant) const {
  const bool higherRateSet = modeWord != kLowerRateSetsMode;
  return LevelCode(*this, outputLevelRowsHigh, SetIndex(driverCode, higherRateSet), model,
                   boardRevision, revision12Brv2, channel, amplitudeMv, hardwareVariant);
}

std::int32_t CalibrationTable::EvaluateQuarticA(std::uint32_t row, double x) const {
  if (row >= kTableChannels) return 0;
  return TruncateToCode(HighestFirst(quarticRowsA[row], kQuarticTerms, x));
}

double CalibrationTable::EvaluateQuarticB(std::uint32_t row, double x) const {
  if (row >= kTableChannels) return 0.0;
  return TruncateToCode(HighestFirst(quarticRowsB[row], kQuarticTerms, x));
}

// ---------------------------------------------------------------------------------------------
// Vertical eye scale

double CalibrationTable::MillivoltsPerStep(std::int32_t model, std::uint32_t channel,
                                           double /*outputLevelMv*/, double lineRateGbps) const {
  if (model::InList(kFixedStepModels, model))
    return channel < kTableChannels ? mvPerStep[channel] : 0.0;
  double sum = 0.0;
  for (int k = 0; k < kStepMvTerms; ++k)
    sum += stepMvPolynomial[k] * IntegerPower(lineRateGbps, static_cast<unsigned>(k));
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Skew

double CalibrationTable::ConvertSkew(std::int32_t model, std::uint8_t variant, double lineRateGbps,
                                     std::uint32_t direction, double value) const {
  const bool below = lineRateGbps < kSkewRateSplitGbps;
  const bool fromSplit = lineRateGbps >= kSkewRateSplitGbps;
  if (!below && !fromSplit) return 0.0;  // a NaN rate
  int row = model != model::kModel5846 ? kSkewGroupOtherModels
            : variant == 0             ? kSkewGroup5846Variant0
                                       : kSkewGroup5846Variant1;
  if (direction != 0) row += kSkewTimeToCodeRows;
  if (fromSplit) row += kSkewFromSplitRow;
  const double unitInterval = platform::kPicosecondsPerUnitIntervalGbps / lineRateGbps;  // ps
  const double* s = skewPolynomials[row];
  if (direction != 0) return HighestFirst(s, kQuinticTerms, unitInterval * value);
  return HighestFirst(s, kQuinticTerms, value) / unitInterval;
}

// ---------------------------------------------------------------------------------------------
// Equaliser amplitude

double CalibrationTable::EQLStepToMv(std::uint32_t channel, double step, double t0) const {
  return EqlToMv(eqlStepToMv, channel, step, t0);
}

double CalibrationTable::EQLMvToStep(std::uint32_t channel, double mv, double t0) const {
  return EqlToStep(eqlMvToStep, channel, mv, t0);
}

double CalibrationTable::EQLHVStepToMv(std::uint32_t channel, double step, double t0) const {
  return EqlToMv(eqlHVStepToMv, channel, step, t0);
}

double CalibrationTable::EQLHVMvToStep(std::uint32_t channel, double mv, double t0) const {
  return EqlToStep(eqlHVMvToStep, channel, mv, t0);
}

// ---------------------------------------------------------------------------------------------
// Jitter and FM amplitude codes

std::int32_t CalibrationTable::PMSJAmplitudeCode(std::uint32_t row, std::uint32_t band,
                                                 double x) const {
  return JitterCode(pmsjCoefficients, row, band, x);
}

std::int32_t CalibrationTable::PMRJAmplitudeCode(std::uint32_t row, std::uint32_t band,
                                                 double x) const {
  return JitterCode(pmrjCoefficients, row, band, x);
}

std::int32_t CalibrationTable::BUJAmplitudeCode(std::uint32_t row, std::uint32_t band,
                                                double x) const {
  return JitterCode(bujCoefficients, row, band, x);
}

std::int32_t CalibrationTable::FMAmplitudeCode(std::uint32_t band, double x) const {
  if (band >= kFmBands) return 0;
  return TruncateToCode(HighestFirst(fmCoefficients[band], kQuarticTerms, x));
}

}  // namespace vantor::calibration
