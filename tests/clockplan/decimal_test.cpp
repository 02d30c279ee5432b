/*
 * Pins down the arithmetic, conversions, comparisons and text forms of Decimal, mostly through
 * exact strings, so that sign, digit count and kept zeros all matter. Arithmetic and parsing
 * results are computed while the parameter tables are built, and one parameterised test body
 * compares them with the expected text; the other tests run their own tables or short sequences.
 * Status flags are read through a free function rather than from a value, after operations that
 * must have set them. The last tests cover the helpers that print and trim a number, and the
 * rounding to a double that goes through such text.
 */
#include "clockplan/decimal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "support/case_trace.h"

namespace vantor::clockplan {
namespace {

const Decimal kNaN("NaN");

// --- Exact results, checked through their text

struct TextCase {
  const char* what;
  // Holds the finished result, so the expression under test has already run when the test body
  // starts.
  Decimal value;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

// The test name: the case's words, other characters as underscores.
std::string TextCaseName(const ::testing::TestParamInfo<TextCase>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here and needs unique names:
  // "remainder 8 % 3" becomes "remainder_8___3", so two labels must differ in more than
  // punctuation. The cast matters because isalnum is undefined for negative char values.
  for (const char* c = info.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

class DecimalResult : public ::testing::TestWithParam<TextCase> {};

// Comparing text is stricter than comparing values: 2.5 and 2.50 are equal as numbers but would
// fail here.
TEST_P(DecimalResult, HasExactText) { EXPECT_EQ(GetParam().value.ToString(), GetParam().text); }

// Results carry 34 significant digits, so a third times three stops at 34 nines. The remainder
// takes the nearest quotient, ties to even: 7 / 2 = 3.5 goes to 4 and leaves 7 - 8 = -1, and 8 / 3
// goes to 3 and leaves 8 - 9 = -1.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, DecimalResult,
    ::testing::Values(
        TextCase{"five halves", Decimal(5) / Decimal(2), "+2.5"},
        TextCase{"a third has 34 digits", Decimal(1) / Decimal(3),
                 "+.3333333333333333333333333333333333"},
        TextCase{"a third times three is not one", Decimal(1) / Decimal(3) * Decimal(3),
                 "+.9999999999999999999999999999999999"},
        TextCase{"the double 0.1 keeps its binary value", Decimal(0.1),
                 "+.1000000000000000055511151231257827"},
        TextCase{"the text 0.1 is exact", Decimal("0.1"), "+.1"},
        TextCase{"the float 0.5 is exact", Decimal(0.5f), "+.5"},
        TextCase{"difference below zero", Decimal(5) - Decimal(7), "-2"},
        TextCase{"product of unsigned and signed 64-bit", Decimal(4294967296ULL) * Decimal(-3LL),
                 "-12884901888"},
        TextCase{"IEEE remainder rounds the quotient to even", Decimal(7) % Decimal(2), "-1"},
        TextCase{"remainder 8 % 3", Decimal(8u) % Decimal(3u), "-1"},
        TextCase{"zero over zero", Decimal(0) / Decimal(0), "+NaN"},
        TextCase{"one over zero", Decimal(1) / Decimal(0), "+Inf"},
        TextCase{"remainder by zero", Decimal(1) % Decimal(0), "+NaN"},
        TextCase{"no number", Decimal("twelve"), "+NaN"},
        TextCase{"null text", Decimal(static_cast<const char*>(nullptr)), "+NaN"},
        TextCase{"default value", Decimal(), "+0"},
        TextCase{"compound forms",
                 [] {
                   // The lambda is called on the spot because the compound operators need a
                   // variable to modify.
                   Decimal x(10);
                   x += Decimal(2);   // 12
                   x -= Decimal(4);   // 8
                   x *= Decimal(3);   // 24
                   x /= Decimal(16);  // 1.5
                   return x;
                 }(),
                 "+1.5"}),
    TextCaseName);

// The text has a sign even for zero, no digit before the point below one, and no exponent: 12E2 is
// written out as +1200. A second prefix keeps these names apart from the arithmetic cases.
INSTANTIATE_TEST_SUITE_P(ToStringForms, DecimalResult,
                         ::testing::Values(TextCase{"point inside", Decimal("12.34"), "+12.34"},
                                           TextCase{"point first", Decimal("0.12"), "+.12"},
                                           TextCase{"zeros after point", Decimal("0.005"), "+.005"},
                                           TextCase{"positive exponent", Decimal("12E2"), "+1200"},
                                           TextCase{"exponent zero", Decimal(7), "+7"},
                                           TextCase{"negative", Decimal("-2.5"), "-2.5"},
                                           TextCase{"zero", Decimal(0), "+0"},
                                           TextCase{"thousandth", Decimal("0.001"), "+.001"},
                                           TextCase{"zeros kept", Decimal("2.50"), "+2.50"},
                                           TextCase{"minus infinity", Decimal("-Inf"), "-Inf"}),
                         TextCaseName);

// --- Conversions to integers round as asked

TEST(DecimalConversion, RoundsDownOrUp) {
  struct Case {
    const char* text;
    long long floor;
    long long ceiling;
  };
  // The negative case tells flooring from truncation: -2.5 must give -3 with true and -2 with
  // false, while truncation would give -2 both times.
  const Case cases[] = {{"2.9", 2, 3}, {"3", 3, 3}, {"-2.5", -3, -2}, {"0.1", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    const Decimal x(c.text);
    EXPECT_EQ(x.ToInt32(true), c.floor) << c.text;
    EXPECT_EQ(x.ToInt32(false), c.ceiling) << c.text;
    EXPECT_EQ(x.ToInt64(true), c.floor) << c.text;
    EXPECT_EQ(x.ToInt64(false), c.ceiling) << c.text;
    // Negative values have no unsigned result, so they are left to the next test.
    if (c.floor >= 0) {
      EXPECT_EQ(x.ToUInt32(true), static_cast<unsigned>(c.floor)) << c.text;
      EXPECT_EQ(x.ToUInt64(false), static_cast<unsigned long long>(c.ceiling)) << c.text;
    }
  }
}

// The indefinite result is the top bit alone: 2^63 or 2^31 when unsigned, the minimum when signed.
// -1 stands only in the unsigned list, since it converts normally to signed types.
TEST(DecimalConversion, GivesIndefiniteForNaNInfinityAndOverflow) {
  for (const Decimal& x : {kNaN, Decimal("Inf"), Decimal("1E40"), Decimal("-1")}) {
    EXPECT_EQ(x.ToUInt64(true), 0x8000000000000000ULL) << x;
    EXPECT_EQ(x.ToUInt32(false), 0x80000000u) << x;
  }
  for (const Decimal& x : {kNaN, Decimal("Inf"), Decimal("1E40")}) {
    EXPECT_EQ(x.ToInt32(true), std::numeric_limits<int>::min()) << x;
    EXPECT_EQ(x.ToInt64(false), std::numeric_limits<long long>::min()) << x;
  }
  EXPECT_NE(DecimalStatusFlags() & kDecimalInvalid, 0u);
}

TEST(DecimalConversion, ToDoubleAndFloatRoundToNearest) {
  EXPECT_EQ(Decimal("0.1").ToDouble(), 0.1);
  EXPECT_EQ(Decimal("0.1").ToFloat(), 0.1f);
  EXPECT_EQ(Decimal(161.1328125).ToDouble(), 161.1328125);
  // This works because 34 digits are more than the 17 that identify a double.
  EXPECT_EQ(Decimal(0.1).ToDouble(), 0.1);  // a double survives the round trip
}

TEST(DecimalConversion, ClassifiesSpecialValues) {
  EXPECT_TRUE(Decimal(1).IsFinite());
  EXPECT_FALSE(Decimal("Inf").IsFinite());
  EXPECT_FALSE(kNaN.IsFinite());
  EXPECT_TRUE(kNaN.IsNaN());
  EXPECT_FALSE(Decimal("Inf").IsNaN());
}

// --- Comparisons, NaN included

TEST(DecimalComparison, FollowsTheNegatedQuietComparisons) {
  struct Case {
    const char* what;
    Decimal a, b;
    bool eq, ne, lt, le, gt, ge;
  };
  // Each ordering operator is the negation of its opposite, and a quiet comparison with NaN is
  // false, so <, <=, > and >= all come out true once NaN is involved. Code that must reject NaN
  // cannot rely on an ordering test failing.
  const Case cases[] = {
      {"less", Decimal(1), Decimal(2), false, true, true, true, false, false},
      {"equal cohorts", Decimal("2.50"), Decimal("2.5"), true, false, false, true, false, true},
      {"greater", Decimal(3), Decimal(2), false, true, false, false, true, true},
      {"NaN left", kNaN, Decimal(1), false, true, true, true, true, true},
      {"NaN right", Decimal(1), kNaN, false, true, true, true, true, true},
      {"NaN both", kNaN, kNaN, false, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_EQ(c.a == c.b, c.eq) << c.what;
    EXPECT_EQ(c.a != c.b, c.ne) << c.what;
    EXPECT_EQ(c.a < c.b, c.lt) << c.what;
    EXPECT_EQ(c.a <= c.b, c.le) << c.what;
    EXPECT_EQ(c.a > c.b, c.gt) << c.what;
    EXPECT_EQ(c.a >= c.b, c.ge) << c.what;
  }
}

// --- Steps and assignment

TEST(DecimalStep, PostfixReturnsTheOldValuePrefixTheNew) {
  Decimal x("1.5");
  EXPECT_EQ((x++).ToString(), "+1.5");
  EXPECT_EQ(x.ToString(), "+2.5");
  EXPECT_EQ((++x).ToString(), "+3.5");
  EXPECT_EQ((x--).ToString(), "+3.5");
  EXPECT_EQ(x.ToString(), "+2.5");
  // Prefix decrement must return the object itself, not a copy, which the address check proves.
  Decimal& same = --x;
  EXPECT_EQ(&same, &x);
  EXPECT_EQ(x.ToString(), "+1.5");
}

TEST(DecimalAssign, ReplacesTheValue) {
  Decimal x("9.75");
  x = 5;
  EXPECT_EQ(x.ToString(), "+5");
  x = 0.25;
  EXPECT_EQ(x.ToString(), "+.25");
  // The largest 64-bit value has 20 digits and would be rounded if the assignment went through a
  // double.
  x = 18446744073709551615ULL;
  EXPECT_EQ(x.ToString(), "+18446744073709551615");
  const Decimal y("-1E-3");
  x = y;
  EXPECT_EQ(x.ToString(), "-.001");
}

TEST(DecimalStream, WritesToStringIgnoringWidth) {
  std::ostringstream out;
  // The width must also be consumed: if it stayed at 10, the '|' that follows would be padded with
  // nine asterisks.
  out << std::setw(10) << std::setfill('*') << Decimal("12.5") << '|' << Decimal(0);
  EXPECT_EQ(out.str(), "+12.5|+0");
}

TEST(DecimalStatus, CollectsFlagsOfEveryCall) {
  (void)(Decimal(1) / Decimal(0));
  // The mask picks out one flag, as others may be set at the same time.
  EXPECT_NE(DecimalStatusFlags() & kDecimalZeroDivide, 0u);
  (void)(Decimal(1) / Decimal(3));
  EXPECT_NE(DecimalStatusFlags() & kDecimalInexact, 0u);
}

// --- Text helpers and their trimming

TEST(FormatDouble, TrimsRunsOfTrailingZeros) {
  // A run of two or more trailing zeros is removed and the point stays, so 3.000000000 becomes
  // "3."; a single trailing zero is kept, as in "12.50". Without a point nothing is trimmed, which
  // protects the zeros of 1200.
  struct Case {
    double x;
    // A negative precision acts as zero places: 2.5 with -4 prints as "2", the tie going to even.
    int precision;
    const char* text;
  };
  // Laid out by hand: a grid of cases.
  // clang-format off
  const Case cases[] = {
      {12.5, 9, "12.5"},         {3.0, 9, "3."},           {1.12345678, 9, "1.123456780"},
      {0.0, 9, "0."},            {1.02, 9, "1.02"},        {12.5, 2, "12.50"},
      {-3.0, 2, "-3."},          {644.53125, 9, "644.53125"}, {710.4, 9, "710.4"},
      {1.9999999999, 9, "2."},   {1200.0, 0, "1200"},      {2.5, -4, "2"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(FormatDouble(c.x, c.precision), c.text) << c.x;
}

TEST(FormatDouble, KeepsTextWithoutAPoint) {
  EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity(), 9), "inf");
  EXPECT_EQ(FormatDouble(std::numeric_limits<double>::quiet_NaN(), 9), "nan");
}

TEST(FormatDouble, HoldsTheLongestDouble) {
  const std::string text = FormatDouble(-std::numeric_limits<double>::max(), 100000);
  EXPECT_EQ(text.substr(0, 4), "-179");
  EXPECT_EQ(text.back(), '.');  // 309 digits, then only zeros after the point
}

TEST(IntToString, WritesPlainDigits) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-42), "-42");
  // The minimum has no positive int counterpart, so negating it before printing would overflow.
  EXPECT_EQ(IntToString(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(FormatDecimal, TrimsTheToStringText) {
  EXPECT_EQ(FormatDecimal(Decimal("12.500")), "+12.5");
  EXPECT_EQ(FormatDecimal(Decimal("12.50")), "+12.50");
  EXPECT_EQ(FormatDecimal(Decimal("1200")), "+1200");
  // All three zeros go and no digit is left, so callers can receive a bare sign and point.
  EXPECT_EQ(FormatDecimal(Decimal("0.000")), "+.");
  EXPECT_EQ(FormatDecimalAsDouble(Decimal("0.1"), 9), "0.1");
  EXPECT_EQ(FormatDecimalAsDouble(Decimal(1) / Decimal(3), 9), "0.333333333");
}

TEST(RoundDecimalViaText, RoundsToTheNearestDouble) {
  EXPECT_EQ(RoundDecimalViaText(Decimal("0.1")).ToString(), "+.1000000000000000055511151231257827");
  EXPECT_EQ(RoundDecimalViaText(Decimal("-2.5")).ToString(), "-2.5");
  EXPECT_EQ(RoundDecimalViaText(Decimal(1) / Decimal(3)).ToDouble(), 1.0 / 3.0);
  // 1E400 lies above the largest double, about 1.8E308, and becomes infinity; 1E-400 lies below
  // the smallest one and becomes zero.
  EXPECT_EQ(RoundDecimalViaText(Decimal("1E400")).ToString(), "+Inf");
  EXPECT_EQ(RoundDecimalViaText(Decimal("1E-400")).ToDouble(), 0.0);
}

TEST(RoundDecimalViaText, ZeroWithDecimalsBecomesTheDoubleZero) {
  // A zero with places trims to a bare point ("+.", "-."), which the double reader reads as 0.
  for (const char* zero : {"0.000", "-0.00", "0E-5"}) {
    // The sign is lost on this path: "-0.00" also ends as +0.
    EXPECT_EQ(RoundDecimalViaText(Decimal(zero)).ToString(), "+0") << zero;
  }
  // Without a point there is nothing to trim, so the reader sees "-0" and keeps the sign.
  EXPECT_EQ(RoundDecimalViaText(Decimal("-0")).ToString(), "-0");
}

TEST(RoundDecimalViaText, ReturnsNaNAndInfinityAsTheyAre) {
  EXPECT_TRUE(RoundDecimalViaText(kNaN).IsNaN());
  EXPECT_EQ(RoundDecimalViaText(Decimal("-Inf")).ToString(), "-Inf");
}

}  // namespace
}  // namespace vantor::clockplan
