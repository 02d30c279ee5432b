// The calibration table on its own: the built-in defaults and the evaluators' arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "calibration/calibration_table.h"
#include "model/models.h"
#include "support/case_trace.h"

namespace vantor::calibration {
namespace {

// NaN compares unequal to itself, so no test can expect it as a result. It is used as an input,
// and the expected answer is a plain number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A table as the board object holds it before a connect: every field zero.
class TableTest : public ::testing::Test {
 protected:
  // make_unique value-initialises the object, which is where the zeroes come from. GoogleTest
  // builds a fresh fixture for each test, so rows written by one test cannot leak into the next.
  std::unique_ptr<CalibrationTable> owned = std::make_unique<CalibrationTable>();
  // Must stay declared after owned: members are initialised in declaration order, and this
  // reference is bound by dereferencing that pointer.
  CalibrationTable& t = *owned;
};

// Copies N doubles to the start of a row, N being deduced from the array passed in. The
// destination is a bare pointer, so its length goes unchecked: the row must have room for N
// values, and anything after them keeps its old content.
template <int N>
void SetRow(double* row, const double (&values)[N]) {
  // values is a reference to an array, not a pointer, so sizeof gives the whole array: 40 bytes
  // for five doubles.
  std::memcpy(row, values, sizeof(values));
}

// ---------------------------------------------------------------------------------------------
// Arithmetic shared by every evaluator

TEST(CalibrationArithmetic, TruncationSaturatesAndTakesNaNAsZero) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    // The pairs sit on both sides of each limit. 2147483647.9 still truncates into range, while
    // 2147483648.0 is the first value that has to saturate; likewise -2147483648.9 truncates to
    // the minimum and -2147483649.0 saturates to it. A plain cast would be undefined for the
    // out-of-range values and for NaN.
    double value;
    std::int32_t code;
  } cases[] = {
      {1.9, 1},           {-1.9, -1},           {0.0, 0},
      {-0.0, 0},          {2147483647.9, kMax}, {2147483648.0, kMax},
      {1e300, kMax},      {kInf, kMax},         {-2147483648.9, kMin},
      {-2147483649.0, kMin}, {-kInf, kMin},     {kNaN, 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(TruncateToCode(c.value), c.code) << c.value;
}

// The comparisons are exact, so they fix the order of the multiplications and not just the
// mathematical value. Multiplying by x one step at a time may round differently in the last bit
// and fail here.
TEST(CalibrationArithmetic, PowersAreSquareAndMultiply) {
  const double x = 1.1;
  const double x2 = x * x;
  EXPECT_EQ(IntegerPower(x, 0), 1.0);
  // With exponent 0 the base must not enter the result at all, or the NaN would spread into it.
  EXPECT_EQ(IntegerPower(kNaN, 0), 1.0);
  EXPECT_EQ(IntegerPower(x, 1), x);
  EXPECT_EQ(IntegerPower(x, 3), x * x2);
  EXPECT_EQ(IntegerPower(x, 4), x2 * x2);
  // 5 is binary 101, so the factors are x and x to the fourth, the latter made by squaring x2.
  EXPECT_EQ(IntegerPower(x, 5), x * (x2 * x2));
  EXPECT_EQ(IntegerPower(x, 8), (x2 * x2) * (x2 * x2));
  EXPECT_EQ(IntegerPower(-2.0, 3), -8.0);
}

// ---------------------------------------------------------------------------------------------
// Built-in defaults

TEST_F(TableTest, DefaultsHoldTheTellingValues) {
  t.LoadDefaults();
  EXPECT_EQ(t.eyeVerticalScale, 1.5);
  for (int r = 0; r < 4; ++r) {
    // Coefficients run from the highest power down to the constant, so a single 1 at index 3 is
    // the identity y = x.
    const double a[] = {0, 0, 0, 1, 0};
    const double b[] = {1.88531951723151e-13, -1.61204759347748e-09, 4.81802653572858e-06,
                        -0.00584734214407818, 2.51217268574609};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(t.quarticRowsA[r][i], a[i]);
      EXPECT_EQ(t.quarticRowsB[r][i], b[i]);
    }
  }
  const double low0[] = {-2.77487975365882e-09, 7.25478678594986e-06, -0.00637583654043463,
                         3.80105139020125, 799.176446323065};
  const double high0[] = {6.39537693032573e-09, -7.71607008583394e-06, 0.00127746254800622,
                          2.61313645902405, 807.923120812547};
  // This polynomial is stored the other way round from the rows above: index 0 is the constant and
  // index 8 belongs to the eighth power, as the Horner loop in the MillivoltsPerStep test shows.
  const double step[] = {6.495886904, 4.609947052,  -3.130113801, 0.777132962, -0.095490271,
                         0.006382248, -0.000235087, 4.47347e-06,  -3.42852e-08};
  const double skew3[] = {5.0467580315101e-07, -0.000196196085332495, 0.0295121871409737,
                          -2.12699111768629,   89.2746783266727,      41.5247886385973};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.outputLevelRows[0][i], low0[i]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.outputLevelRowsHigh[0][i], high0[i]);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.stepMvPolynomial[i], step[i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.skewPolynomials[3][i], skew3[i]);
  // Index 4 of a six-value skew row is its linear coefficient; index 5 is the constant.
  EXPECT_EQ(t.skewPolynomials[0][4], 0.011521424865735);

  // Laid out by hand: one case per entry.
  // clang-format off
  struct Telling {
    // Points at the first channel of one of the four equaliser tables. They share one type, so a
    // single loop can check them all with table[channel][bucket][term].
    const double (*table)[kEqlBuckets][kCubicTerms];
    int channel, bucket;
    double c[4];
  } telling[] = {
      {t.eqlStepToMv, 2, 0, {0.000941486, -0.117266017, 9.215382643, 1.037913454}},
      {t.eqlStepToMv, 0, 29,
       {0.000532434263151299, -0.0569209142985352, 4.43830827101657, 0.341882337009337}},
      {t.eqlMvToStep, 0, 0,
       {-8.27686374998063e-07, 0.000544952221276911, 0.0874251126971346, 0.0445022254750185}},
      {t.eqlHVStepToMv, 0, 0,
       {0.000662247225555612, -0.124790227293084, 18.6993274408067, 2.011908513}},
      {t.eqlHVMvToStep, 0, 0,
       {-2.73029044773734e-09, 2.93818120558493e-05, 0.0511734908013036, -0.0647922781385484}},
  };
  // clang-format on
  for (const auto& row : telling)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(row.table[row.channel][row.bucket][i], row.c[i])
          << "channel " << row.channel << " bucket " << row.bucket;
}

// LoadDefaults writes 2,298 doubles and 8 bytes; every other field keeps what it held.
TEST_F(TableTest, DefaultsWriteTheirFieldsAndNothingElse) {
  // Read as a double, this byte pattern is a finite negative number, not NaN. Untouched fields can
  // therefore be compared with == and EXPECT_EQ further down.
  std::memset(&t, 0xA5, sizeof t);  // a pattern no default equals
  // Left uninitialised on purpose of the next line, which overwrites all of its bytes with the
  // filled table.
  CalibrationTable before;
  std::memcpy(&before, &t, sizeof t);
  t.LoadDefaults();

  // The table is a sequence of 8-byte words (doubles, pairs of i32, the u8 flags last).
  static_assert(sizeof(CalibrationTable) % 8 == 0);
  // Comparing raw bytes catches a write to any field, including ones this test does not name.
  const auto* now = reinterpret_cast<const std::uint8_t*>(&t);
  const auto* was = reinterpret_cast<const std::uint8_t*>(&before);
  int changedWords = 0;
  for (std::size_t w = 0; w < sizeof t / 8; ++w)
    if (std::memcmp(now + 8 * w, was + 8 * w, 8) != 0) ++changedWords;
  // The eight flags are one byte each and share a single 8-byte word, so they add one to the
  // count, not eight. A default added to or dropped from LoadDefaults changes this number.
  EXPECT_EQ(changedWords, 2298 + 1) << "2,298 doubles and the word of rxConnected[0..7]";

  for (int c = 0; c < 16; ++c) {
    // Defaults cover the first 8 of 16 channels. Comparing the equality itself with this flag
    // checks both halves at once: channels 0 to 7 must hold the default, and channels 8 to 15 must
    // not.
    const bool defaulted = c < 8;
    EXPECT_EQ(t.mvPerStep[c] == 1.0, defaulted) << c;
    EXPECT_EQ(t.attenuation[c] == 0.0, defaulted) << c;
    EXPECT_EQ(t.rxConnected[c] == 1, defaulted) << c;
    EXPECT_EQ(t.eyeStepLow[c], before.eyeStepLow[c]);
    EXPECT_EQ(std::memcmp(t.outputLevelRowsByRange[c], before.outputLevelRowsByRange[c],
                          sizeof t.outputLevelRowsByRange[c]),
              0);
    for (int b = 0; b < kJitterBands; ++b)
      for (int i = 0; i < kJitterRowValues; ++i) {
        // Within a defaulted channel only the first five coefficients of the first five bands are
        // zeroed; the other bands and values keep the fill pattern.
        const bool zeroed = c < 8 && b < 5 && i < 5;
        EXPECT_EQ(t.pmsjCoefficients[c][b][i] == 0.0, zeroed) << c << " " << b << " " << i;
      }
  }
  // Four output level rows have defaults. The 40 bytes compared are the five doubles of one row.
  for (int r = 4; r < 16; ++r)
    EXPECT_EQ(std::memcmp(t.outputLevelRows[r], before.outputLevelRows[r], 40), 0) << r;
}

TEST_F(TableTest, DefaultDataKeepsItsStatedFormAndRanges) {
  t.LoadDefaults();
  for (int r = 0; r < 4; ++r) {
    for (const double* row : {t.outputLevelRows[r], t.outputLevelRowsHigh[r]}) {
      // The third value decides how a row is read. In a quartic it is the small x squared
      // coefficient, while in a breakpoint row such as 0, 100, 200, 300, 400 it is an amplitude. A
      // default of 30 or more here would risk the polynomial being taken for a list of
      // breakpoints.
      EXPECT_LT(row[2], 30.0) << "a default row must read as a quartic";
      EXPECT_GE(row[4], 774.0);
      EXPECT_LE(row[4], 1531.0);
    }
  }
  // These are the rows Model 5846 uses for direction 0, from code to time, so the linear
  // coefficient is a small fraction.
  for (int r : {4, 5, 8, 9}) {
    EXPECT_GE(t.skewPolynomials[r][4], 0.0015) << r;
    EXPECT_LE(t.skewPolynomials[r][4], 0.0052) << r;
  }
  // These rows go from time to code, so the slope is in the hundreds. The two ranges lie far
  // apart, and rows swapped between the directions would fail.
  for (int r : {6, 7, 10, 11}) {
    EXPECT_GE(t.skewPolynomials[r][4], 202.0) << r;
    EXPECT_LE(t.skewPolynomials[r][4], 227.0) << r;
  }
  for (auto table : {t.eqlStepToMv, t.eqlMvToStep, t.eqlHVStepToMv, t.eqlHVMvToStep})
    EXPECT_EQ(std::memcmp(table[3], table[2], sizeof(double) * kEqlBuckets * kCubicTerms), 0)
        << "channel 3 shares channel 2's calibration";
}

// The paired tables must describe the same hardware: a step converted to mV and back lands
// within about a step, in every bucket and channel, and the amplitude falls as T0 grows.
TEST_F(TableTest, DefaultEqualiserTablesInvertEachOther) {
  t.LoadDefaults();
  for (std::uint32_t ch = 0; ch < 4; ++ch) {
    // Starting at infinity lets the first bucket pass the strict comparison without a special
    // case.
    double lastFullScale = kInf, lastHVFullScale = kInf;
    for (int b = 0; b < kEqlBuckets; ++b) {
      // Bucket 0 begins at T0 = 1.0 and ends before 1.5, so 1.2 samples its inside. Any later
      // bucket b is centred on b + 1: bucket 4 is sampled at 5.0.
      const double t0 = b == 0 ? 1.2 : b + 1.0;
      for (double step : {5.0, 20.0, 40.0, 63.0}) {
        // 63 is also the upper limit that the mV-to-step conversions apply, so at that step the
        // round trip can only miss downwards.
        EXPECT_NEAR(t.EQLMvToStep(ch, t.EQLStepToMv(ch, step, t0), t0), step, 1.5)
            << "channel " << ch << " T0 " << t0;
        EXPECT_NEAR(t.EQLHVMvToStep(ch, t.EQLHVStepToMv(ch, step, t0), t0), step, 1.5)
            << "channel " << ch << " T0 " << t0;
      }
      const double fullScale = t.EQLStepToMv(ch, 63, t0);
      const double hvFullScale = t.EQLHVStepToMv(ch, 63, t0);
      EXPECT_LT(fullScale, lastFullScale);
      EXPECT_LT(hvFullScale, lastHVFullScale);
      EXPECT_GT(hvFullScale, fullScale) << "the high-voltage range reaches further";
      lastFullScale = fullScale;
      lastHVFullScale = hvFullScale;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Output level

// Which per-driver set a call reads: only the expected set holds a polynomial, so any other
// choice gives 0.
TEST_F(TableTest, ByRangeModelsPickTheSetOfTheDriverCodeAndVariant) {
  // One call and the set it must read. Driver codes 50, 100, 150 and 200 select a pair of sets,
  // and a high-rate call in mode 0 takes the odd one: 200 gives set 7 there but set 6 in mode 1 or
  // at the lower rate.
  struct Case {
    int model;
    int hardwareVariant;
    int driverCode;
    bool highRate;
    int modeWord;
    // The start depends on the form: sets are 6 values apart when cubic and 5 when quadratic. Set
    // 4 thus begins at element 24 or at element 20.
    int firstElement;  // of the set used
    bool cubic;
  } cases[] = {
      {model::kModel5306, 3, 150, false, 0, 24, true},   // set 4, cubic
      {model::kModel5306, 0, 150, false, 0, 20, false},  // set 4, quadratic
      {model::kModel5953, 3, 200, true, 0, 42, true},    // set 7
      {model::kModel5953, 2, 100, true, 0, 15, false},   // set 3
      {model::kModel5467, 3, 100, true, 0, 15, false},   // 5467 is never cubic
      {model::kModel5217, 3, 50, true, 0, 5, false},     // set 1
      {model::kModel5217, 0, 50, true, 1, 0, false},     // mode 1: the lower-rate sets
      {model::kModel5306, 0, 200, true, 1, 30, false},   // set 6
      {model::kModel5306, 3, 100, true, 1, 12, true},    // set 2, cubic
      {model::kModel5306, 0, 75, true, 0, 0, false},     // unknown driver code: set 0
      {model::kModel5306, 3, 75, false, 0, 0, true},
  };
  const std::uint32_t channel = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    // Clears the set planted by the previous case; otherwise a wrong choice could land on it and
    // still return a plausible code.
    std::fill(std::begin(t.outputLevelRowsByRange[channel]),
              std::end(t.outputLevelRowsByRange[channel]), 0.0);
    double* set = t.outputLevelRowsByRange[channel] + c.firstElement;
    if (c.cubic) {
      // The numbers also expose a wrong form. At 100 mV this cubic gives 1207, but its first three
      // values read as a quadratic would give 12.
      set[0] = 0.001, set[1] = 0.0, set[2] = 2.0, set[3] = 7.0;  // x^3/1000 + 2x + 7
    } else {
      // At 100 mV this gives 307; the same values read as a cubic ending in 0 would give 30700.
      set[0] = 0.01, set[1] = 2.0, set[2] = 7.0;  // x^2/100 + 2x + 7
    }
    const double mv = 100.0;
    const int expected = c.cubic ? 1000 + 200 + 7 : 100 + 200 + 7;
    const int code = c.highRate ? t.OutputLevelCodeHighRate(c.model, 0, 0, c.modeWord, c.driverCode,
                                                            channel, mv, c.hardwareVariant)
                                : t.OutputLevelCodeLowRate(c.model, 0, 0, c.driverCode, channel, mv,
                                                           c.hardwareVariant);
    EXPECT_EQ(code, expected) << "model " << c.model << " variant " << c.hardwareVariant
                              << " driver " << c.driverCode << " element " << c.firstElement;
  }
}

// Rows (1, 2, 3, 4, 5) at x = 10 read 123 as a quadratic and 12345 as a quartic.
TEST_F(TableTest, RowFormFollowsModelAndRevision) {
  // The same row is read through both entry points, so the low-rate and high-rate calls must agree
  // on the form. For model 5882 it depends on the revision: quartic at 1 and 4, quadratic at 0, 2
  // and 3.
  struct Case {
    int model;
    int revision12Brv2;
    int code;
  } cases[] = {
      {model::kModel5882, 0, 123},   {model::kModel5882, 2, 123},   {model::kModel5882, 3, 123},
      {model::kModel5882, 1, 12345}, {model::kModel5882, 4, 12345}, {model::kModel5984, 0, 123},
      {model::kModel5984, 1, 123},   {model::kModel5283, 0, 12345}, {model::kModel5797, 3, 12345},
  };
  // The third value is 3, well below the breakpoint range, so the models that look for breakpoints
  // still read this row as a polynomial.
  const double row[] = {1, 2, 3, 4, 5};
  SetRow(t.outputLevelRows[2], row);
  SetRow(t.outputLevelRowsHigh[2], row);
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_EQ(t.OutputLevelCodeLowRate(c.model, 0, c.revision12Brv2, 100, 2, 10.0, 0), c.code)
        << c.model << " rev " << c.revision12Brv2;
    EXPECT_EQ(t.OutputLevelCodeHighRate(c.model, 0, c.revision12Brv2, 0, 100, 2, 10.0, 0), c.code)
        << c.model << " rev " << c.revision12Brv2;
  }
}

TEST_F(TableTest, BreakpointRowsGiveTheNearestCodeAndTheHigherOneOnAMidpoint) {
  // The five amplitudes stand for codes 0, 25, 50, 75 and 100. There is no interpolation: 149.99
  // is nearest to 100 and gives 25, while 150 lies midway between 100 and 200 and gives the higher
  // code, 50. Values beyond either end take the end code.
  const double row[] = {0, 100, 200, 300, 400};
  SetRow(t.outputLevelRows[1], row);
  SetRow(t.outputLevelRowsHigh[1], row);
  struct Case {
    double mv;
    int code;
  } cases[] = {{-5, 0},   {49.9, 0},   {50, 25},   {149.99, 25}, {150, 50},
               {250, 75}, {349.9, 75}, {350, 100}, {1000, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 1, c.mv, 0), c.code) << c.mv;
    EXPECT_EQ(t.OutputLevelCodeHighRate(model::kModel5283, 0, 0, 0, 0, 1, c.mv, 0), c.code) << c.mv;
  }
}

TEST_F(TableTest, Model5797FromRevisionOneTakesBreakpointsFromTheUpperRow) {
  const double own[] = {0, 100, 200, 300, 400};
  // Channel 1 borrows row 5, four rows up. The third value here is only 20, which does no harm
  // because the form is decided on the channel's own row.
  const double upper[] = {0, 10, 20, 30, 40};
  SetRow(t.outputLevelRows[1], own);
  SetRow(t.outputLevelRows[5], upper);
  // 12 is nearest to 10 in the upper row, hence 25. In the channel's own row it is nearest to 0,
  // hence 0, so the result tells which row was read. Of the revisions tried, 1 takes the upper row
  // and 0 and 2 do not.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 1, 0, 0, 1, 12.0, 0), 25);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 0, 0, 0, 1, 12.0, 0), 0) << "own row";
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 2, 0, 0, 1, 12.0, 0), 0) << "own row";
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 1, 0, 0, 1, 12.0, 0), 0) << "only 5797";

  // The marker test stays on the channel's own row: a quartic row there is a quartic.
  const double quartic[] = {0, 0, 0, 3, 1};
  SetRow(t.outputLevelRows[1], quartic);
  // 3 * 12 + 1 = 37, computed from the channel's own row although the upper row still holds
  // breakpoints.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 1, 0, 0, 1, 12.0, 0), 37);
}

// An erased EEPROM loads NaN rows; a host may pass any amplitude. Nothing of it may reach a
// register as an undefined or full-scale code.
TEST_F(TableTest, NaNAndHugeValuesGiveDefinedCodes) {
  for (int i = 0; i < 5; ++i) t.outputLevelRows[0][i] = kNaN;
  for (int i = 0; i < kOutputLevelRangeValues; ++i) t.outputLevelRowsByRange[0][i] = kNaN;
  // The four calls reach NaN coefficients through different forms: the quartic row, the quadratic
  // row, and the per-driver sets read as a cubic and as a quadratic.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 0, 300.0, 0), 0);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5882, 0, 3, 0, 0, 300.0, 0), 0);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5306, 0, 0, 100, 0, 300.0, 3), 0);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5467, 0, 0, 100, 0, 300.0, 0), 0);

  const double breakpoints[] = {0, 100, 200, 300, 400};
  SetRow(t.outputLevelRows[1], breakpoints);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 1, kNaN, 0), 0);
  const double upperErased[] = {kNaN, kNaN, kNaN, kNaN, kNaN};
  SetRow(t.outputLevelRows[5], upperErased);
  // The channel's own row is intact and would give 100 for 350 mV, so the 0 shows that the erased
  // upper row was used and gave no code.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 1, 0, 0, 1, 350.0, 0), 0);

  const double steep[] = {1, 0, 0, 0, 0};
  SetRow(t.outputLevelRows[2], steep);
  // 1000 to the fourth is 1e12, far above the 32-bit maximum, so the final truncation saturates.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 2, 1000.0, 0), kMax);
  // Here the fourth power itself overflows to infinity. The cube, 1e300, is still finite, so its
  // zero coefficient gives 0 and not a NaN that would turn the result into 0.
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 2, 1e100, 0), kMax)
      << "x^4 infinite";
  const double falling[] = {-1, 0, 0, 0, 0};
  SetRow(t.outputLevelRows[2], falling);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 2, 1000.0, 0), kMin);
}

TEST_F(TableTest, ChannelOutsideTheTableGivesZero) {
  t.LoadDefaults();
  const double breakpoints[] = {0, 100, 200, 300, 400};
  // Channel 12 is valid and its own row would give 75 for 300 mV, so the 0 expected below comes
  // from the bound on the borrowed row.
  SetRow(t.outputLevelRows[12], breakpoints);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 16, 300.0, 0), 0);
  // The largest unsigned value catches a bound check that adds to the channel or converts it to a
  // signed type first.
  EXPECT_EQ(t.OutputLevelCodeHighRate(model::kModel5306, 0, 0, 0, 100, 0xFFFFFFFFu, 300.0, 3), 0);
  EXPECT_EQ(t.OutputLevelCodeLowRate(model::kModel5797, 1, 0, 0, 12, 300.0, 0), 0)
      << "the upper row of channel 12 would be row 16";
  EXPECT_EQ(t.EvaluateQuarticA(16, 1.0), 0);
  EXPECT_EQ(t.EvaluateQuarticB(16, 1.0), 0.0);
  EXPECT_EQ(t.MillivoltsPerStep(model::kModel5882, 16, 0.0, 10.0), 0.0);
}

TEST_F(TableTest, QuarticRowsTruncateTheirValue) {
  t.LoadDefaults();
  EXPECT_EQ(t.EvaluateQuarticA(0, 123.9), 123) << "the identity";
  // Truncation goes towards zero; rounding down would give -124.
  EXPECT_EQ(t.EvaluateQuarticA(0, -123.9), -123);
  const double x = 500.0;
  const double* b = t.quarticRowsB[1];
  const double exact = b[0] * x * x * x * x + b[1] * x * x * x + b[2] * x * x + b[3] * x + b[4];
  EXPECT_EQ(t.EvaluateQuarticB(1, x), std::trunc(exact));
  EXPECT_EQ(t.EvaluateQuarticB(1, kNaN), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Vertical eye scale

TEST_F(TableTest, MillivoltsPerStepComesFromTheRatePolynomialOrTheStoredStep) {
  t.LoadDefaults();
  const double rate = 25.78125;
  double expected = 0;
  // Horner's scheme from index 8 down to 0, so coefficient k is multiplied by the rate k times.
  for (int k = 8; k >= 0; --k) expected = expected * rate + t.stepMvPolynomial[k];
  EXPECT_NEAR(t.MillivoltsPerStep(model::kModel5283, 0, 0.0, rate), expected, 1e-9);
  // Exact equality is fair here, as both calls should run the same arithmetic on the same rate.
  EXPECT_EQ(t.MillivoltsPerStep(model::kModel5283, 0, 0.0, rate),
            t.MillivoltsPerStep(model::kModel5846, 9, 750.0, rate))
      << "channel and output level play no part";
  // Differs from the default of 1.0, so a result of 3.25 can only come from the stored step of
  // channel 2.
  t.mvPerStep[2] = 3.25;
  EXPECT_EQ(t.MillivoltsPerStep(model::kModel5882, 2, 750.0, rate), 3.25);
  EXPECT_EQ(t.MillivoltsPerStep(model::kModel5984, 2, 0.0, rate), 3.25);
}

// ---------------------------------------------------------------------------------------------
// Skew

TEST_F(TableTest, SkewRowFollowsModelVariantRateAndDirection) {
  for (int r = 0; r < kSkewRows; ++r) {
    std::fill(std::begin(t.skewPolynomials[r]), std::end(t.skewPolynomials[r]), 0.0);
    // r + 1 and not r, so that row 0 differs from the 0 returned on failure. The other
    // coefficients are zero, so the skew value passed in has no effect.
    t.skewPolynomials[r][5] = r + 1;  // a constant that names the row
  }
  // For model 5846 the row is 4, plus 1 from rate 18 up, plus 2 for a non-zero direction, plus 4
  // for a non-zero variant: variant 1, rate 56 and direction 1 give 11. The other models tried
  // start at 0 and ignore the variant. Directions such as 7 and variants such as 200 check that
  // non-zero is what counts.
  struct Case {
    int model;
    std::uint8_t variant;
    double rate;
    std::uint32_t direction;
    int row;
  } cases[] = {
      {model::kModel5283, 0, 17.99, 0, 0},  {model::kModel5283, 0, 18.0, 0, 1},
      {model::kModel5283, 1, 17.99, 1, 2},  {model::kModel5412, 0, 18.0, 7, 3},
      {model::kModel5846, 0, 10.0, 0, 4},   {model::kModel5846, 0, 18.0, 0, 5},
      {model::kModel5846, 0, 10.0, 1, 6},   {model::kModel5846, 0, 28.0, 1, 7},
      {model::kModel5846, 1, 10.0, 0, 8},   {model::kModel5846, 1, 18.0, 0, 9},
      {model::kModel5846, 200, 1.0, 1, 10}, {model::kModel5846, 1, 56.0, 1, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    const double ui = 1000.0 / c.rate;
    // The unit interval is applied on the time side of the conversion. A non-zero direction scales
    // the input, which these constant rows ignore; direction 0 divides the polynomial's result, so
    // the constant is divided too.
    const double expected = c.direction != 0 ? c.row + 1 : (c.row + 1) / ui;
    EXPECT_DOUBLE_EQ(t.ConvertSkew(c.model, c.variant, c.rate, c.direction, 0.3), expected)
        << "model " << c.model << " variant " << int{c.variant} << " rate " << c.rate
        << " direction " << c.direction;
  }
  EXPECT_EQ(t.ConvertSkew(model::kModel5283, 0, kNaN, 1, 0.3), 0.0);
  EXPECT_EQ(t.ConvertSkew(model::kModel5846, 1, kNaN, 0, 0.3), 0.0);
}

TEST_F(TableTest, SkewScalesByTheUnitInterval) {
  // At rate 25 the two directions read rows 3 and 1, so both need the identity for the scaling
  // alone to show.
  const double identity[] = {0, 0, 0, 0, 1, 0};
  SetRow(t.skewPolynomials[3], identity);
  SetRow(t.skewPolynomials[1], identity);
  EXPECT_DOUBLE_EQ(t.ConvertSkew(model::kModel5412, 0, 25.0, 1, 0.25), 10.0)
      << "a quarter of 40 ps";
  EXPECT_DOUBLE_EQ(t.ConvertSkew(model::kModel5412, 0, 25.0, 0, 10.0), 0.25) << "10 ps of 40 ps";
}

TEST_F(TableTest, DefaultSkewRowsConvertThereAndBack) {
  t.LoadDefaults();
  const double code = t.ConvertSkew(model::kModel5283, 0, 10.0, 1, 0.5);
  EXPECT_NEAR(code, 1783.3, 0.1);
  // These two default rows are close but not exact inverses: 0.5 comes back as about 0.4956. The
  // tight tolerance pins that value, so a changed coefficient shows up.
  EXPECT_NEAR(t.ConvertSkew(model::kModel5283, 0, 10.0, 0, code), 0.4956, 0.0001);
  // Model 5846: each time-to-code row inverts its code-to-time row.
  for (std::uint8_t variant : {0, 1})
    for (double rate : {10.3125, 25.78125})
      for (double ui : {0.1, 0.5, 0.9}) {
        const double c = t.ConvertSkew(model::kModel5846, variant, rate, 1, ui);
        EXPECT_NEAR(t.ConvertSkew(model::kModel5846, variant, rate, 0, c), ui, 0.001)
            << "variant " << int{variant} << " rate " << rate;
      }
}

// ---------------------------------------------------------------------------------------------
// Equaliser amplitude

TEST_F(TableTest, EqualiserBucketFollowsT0) {
  // Only the constant is set, so the amplitude does not matter. The largest name, 30, stays below
  // the step limit of 63 and is returned unchanged.
  for (int b = 0; b < kEqlBuckets; ++b) t.eqlMvToStep[1][b][3] = b + 1;  // names the bucket
  struct Case {
    double t0;
    // T0 is rounded to the nearest whole number with halves going up, and the bucket is one less:
    // 2.5 gives bucket 2, which round-half-to-even would miss. 0.99 is refused although it would
    // round to 1, and 30.5 rounds past the last bucket.
    double result;  // bucket + 1, or 0 outside the buckets
  } cases[] = {{0.99, 0}, {1.0, 1},   {1.49, 1},   {1.5, 2},   {2.49, 2}, {2.5, 3},
               {5.0, 5},  {29.5, 30}, {30.49, 30}, {30.5, 0},  {-3.0, 0}, {kNaN, 0},
               {kInf, 0}, {-kInf, 0}, {1e300, 0},  {-1e300, 0}};
  for (const auto& c : cases) EXPECT_EQ(t.EQLMvToStep(1, 300.0, c.t0), c.result) << c.t0;
}

TEST_F(TableTest, EqualiserConversionsScaleByTwoAndLimitTheStep) {
  // In a four-value cubic the linear coefficient is at index 2. Row [2][4] is channel 2 at T0 =
  // 5.0.
  const double identity[] = {0, 0, 1, 0};
  SetRow(t.eqlStepToMv[2][4], identity);
  SetRow(t.eqlMvToStep[2][4], identity);
  SetRow(t.eqlHVStepToMv[2][4], identity);
  SetRow(t.eqlHVMvToStep[2][4], identity);
  EXPECT_EQ(t.EQLStepToMv(2, 10.0, 5.0), 20.0);
  EXPECT_EQ(t.EQLHVStepToMv(2, 10.0, 5.0), 20.0);
  struct Case {
    // The amplitude is halved before the polynomial and the result is held between 0 and 63: 100
    // mV enters as 50, 126 as exactly 63, 300 as 150 and is limited. NaN must give 0, which a
    // simple pair of comparisons might let through.
    double mv, step;
  } cases[] = {{100.0, 50.0}, {126.0, 63.0}, {300.0, 63.0}, {-10.0, 0.0}, {kNaN, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_EQ(t.EQLMvToStep(2, c.mv, 5.0), c.step) << c.mv;
    EXPECT_EQ(t.EQLHVMvToStep(2, c.mv, 5.0), c.step) << c.mv;
  }
  EXPECT_EQ(t.EQLStepToMv(2, 10.0, 30.5), 0.0);
  EXPECT_EQ(t.EQLStepToMv(4, 10.0, 5.0), 0.0) << "four channels only";
  EXPECT_EQ(t.EQLMvToStep(0xFFFFFFFFu, 100.0, 5.0), 0.0);
}

TEST_F(TableTest, EqualiserRangesUseTheirOwnTables) {
  t.LoadDefaults();
  const double* n = t.eqlStepToMv[0][0];
  const double* h = t.eqlHVStepToMv[0][0];
  const double s = 20.0;
  // The expected value is written in powers, and EXPECT_DOUBLE_EQ allows the few last-place units
  // by which another order of evaluation may differ.
  EXPECT_DOUBLE_EQ(t.EQLStepToMv(0, s, 1.2),
                   2 * (n[0] * s * s * s + n[1] * s * s + n[2] * s + n[3]));
  EXPECT_DOUBLE_EQ(t.EQLHVStepToMv(0, s, 1.2),
                   2 * (h[0] * s * s * s + h[1] * s * s + h[2] * s + h[3]));
  const double* m = t.eqlMvToStep[1][4];
  const double x = 150.0;  // 300 mV
  EXPECT_DOUBLE_EQ(t.EQLMvToStep(1, 300.0, 5.0), m[0] * x * x * x + m[1] * x * x + m[2] * x + m[3]);
}

// ---------------------------------------------------------------------------------------------
// Jitter and FM amplitude codes

struct JitterFamily {
  // Ties a coefficient table to the method that evaluates it, through member pointers, so that one
  // test body serves three families with the same layout and signature. name appears only in
  // failure messages.
  const char* name;
  double (CalibrationTable::*table)[kTableChannels][kJitterBands][kJitterRowValues];
  std::int32_t (CalibrationTable::*code)(std::uint32_t, std::uint32_t, double) const;
};

// Table and method must match within an entry: the test writes through one and reads through the
// other.
const JitterFamily kJitterFamilies[] = {
    {"SJ", &CalibrationTable::pmsjCoefficients, &CalibrationTable::PMSJAmplitudeCode},
    {"PM RJ", &CalibrationTable::pmrjCoefficients, &CalibrationTable::PMRJAmplitudeCode},
    {"BUJ", &CalibrationTable::bujCoefficients, &CalibrationTable::BUJAmplitudeCode},
};

TEST_F(TableTest, JitterCodesTruncateTheFourthPowerFirst) {
  // The fourth power becomes a 32-bit integer before it is multiplied. 300 to the fourth is 8.1e9
  // and saturates, so a coefficient of -1 gives -kMax, not kMin; saturating only the final sum
  // would give kMin.
  struct Case {
    double c[5];
    double x;
    std::int32_t code;
  } cases[] = {
      {{100, 0, 0, 0, 0}, 1.5, 500},  // 1.5^4 = 5.0625 enters as 5
      {{0, 100, 0, 0, 0}, 1.5, 337},  // 1.5^3 = 3.375 is not truncated
      {{0, 0, 100, 0, 0}, 1.5, 225},
      {{0, 0, 0, 100, 7}, 1.5, 157},
      {{1, 1, 1, 1, 1}, -2.0, 16 - 8 + 4 - 2 + 1},
      {{1, 0, 0, 0, 0}, 300.0, kMax},  // 300^4 does not fit: it saturates
      {{-1, 0, 0, 0, 0}, 300.0, -kMax},
      {{1, 0, 0, 0, 0}, 1e100, kMax},  // x^4 is infinite
      {{1, 1, 1, 1, 1}, kNaN, 0},
      {{kNaN, kNaN, kNaN, kNaN, kNaN}, 2.0, 0},  // an erased table
  };
  for (const auto& f : kJitterFamilies) {
    auto& table = t.*f.table;
    for (const auto& c : cases) {
      SCOPED_TRACE(testsupport::CaseOf(cases, c));
      // Band 9 is the last one, so the row written also checks the top of the band range.
      SetRow(table[6][9], c.c);
      EXPECT_EQ((t.*f.code)(6, 9, c.x), c.code) << f.name << " x " << c.x;
    }
    // Channel 16 and band 10 are the first indices past the table, each tried with the other index
    // valid.
    EXPECT_EQ((t.*f.code)(16, 0, 1.5), 0) << f.name;
    EXPECT_EQ((t.*f.code)(0, 10, 1.5), 0) << f.name;
  }
}

TEST_F(TableTest, FmCodeDoesNotTruncateTheFourthPower) {
  const double row[] = {100, 0, 0, 0, 0};
  SetRow(t.fmCoefficients[6], row);
  // 1.5 to the fourth is 5.0625, giving 506.25 and then 506. Truncating the power first, as the
  // jitter codes do, would give 500.
  EXPECT_EQ(t.FMAmplitudeCode(6, 1.5), 506);
  EXPECT_EQ(t.FMAmplitudeCode(7, 1.5), 0) << "seven bands";
  EXPECT_EQ(t.FMAmplitudeCode(6, 1e10), kMax);
  EXPECT_EQ(t.FMAmplitudeCode(6, kNaN), 0);
}

}  // namespace
}  // namespace vantor::calibration
