/*
 * Runs the clock planner on input and output frequencies in MHz and decodes the register image it
 * leaves, comparing the dividers of both DSPLLs with expected values. A plan fills the image and
 * writes the frequencies reached back through the caller's arguments; when either DSPLL has no
 * solution, the image ends up empty and the arguments keep their values. Fixed tables cover known
 * plans and failures, and a slow search that steps through the dividers one by one serves as the
 * reference over a grid of frequencies. The remaining tests cover virtual dispatch and the
 * conversion of a multiplier to a fraction.
 */
#include "clockplan/si5346_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/case_trace.h"

namespace vantor::clockplan {
namespace {

// In the expected plans the M fraction is doubled until bit 31 of the denominator is set: 1
// becomes 2^31, and 100000 becomes 100000 << 15 = 3276800000. The numerator takes the same shift.
constexpr std::uint64_t k2Pow31 = 1ULL << 31;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Reads a little-endian field of `bytes` bytes starting at `address` from the image.
std::uint64_t Field(std::span<const RegisterWrite> image, std::uint16_t address, int bytes) {
  // Only the first byte is looked up by address; the rest are taken from the entries after it, so
  // the image must list the bytes of a field one after another.
  const auto first = std::find_if(image.begin(), image.end(),
                                  [&](const RegisterWrite& w) { return w.address == address; });
  // An ASSERT cannot be used in a function that returns a value. If the address is absent, the
  // failure is recorded, the loop does not run and the result is 0.
  EXPECT_NE(first, image.end()) << std::hex << address;
  std::uint64_t value = 0;
  for (int i = 0; i < bytes && first + i != image.end(); ++i) {
    // The cast has to come before the shift, because fields of up to 7 bytes need shifts of up to
    // 48 bits.
    value |= static_cast<std::uint64_t>(first[i].value) << (8 * i);
  }
  return value;
}

// The divider values of one DSPLL as the image carries them.
struct Dividers {
  std::uint64_t p;
  // Holds the divider itself, not the register: a register value of 1 means R = 2 * (1 + 1) = 4.
  std::uint64_t r;
  std::uint64_t mNumerator;
  std::uint64_t mDenominator;
  std::uint64_t nNumerator;
  std::uint64_t flag;
};

Dividers DspllA(std::span<const RegisterWrite> image) {
  return {Field(image, 0x0208, 6), 2 * (Field(image, 0x0250, 3) + 1), Field(image, 0x0415, 7),
          Field(image, 0x041C, 4), Field(image, 0x0302, 6),           Field(image, 0x0112, 1)};
}

Dividers DspllB(std::span<const RegisterWrite> image, int mode) {
  // In mode 2 the P of DSPLL B sits in a different field, so the mode passed here must be the one
  // that was planned.
  return {Field(image, mode == 2 ? 0x0226 : 0x021C, 6),
          2 * (Field(image, 0x025C, 3) + 1),
          Field(image, 0x0515, 7),
          Field(image, 0x051C, 4),
          Field(image, 0x030D, 6),
          Field(image, 0x0126, 1)};
}

struct Frequencies {
  double finA, foutA, finB, foutB;
};

class PlanClockTest : public ::testing::Test {
 protected:
  // The frequencies come in by value, so the planner overwrites this copy and the caller can
  // compare the result with its untouched input.
  Frequencies Plan(Frequencies f, int mode, int board) {
    api.PlanClock(&f.finA, &f.foutA, &f.finB, &f.foutB, mode, board);
    return f;
  }
  SI5346_API api;
};

// --- Plans of the synthesiser's documented cases

struct PlanCase {
  const char* what;
  Frequencies in;
  int mode;
  int board;
  Dividers a;
  Dividers b;
  Frequencies out;
};

// N numerators: floor(14200 / Fdco * 2684354560) in 34-digit decimal arithmetic.
// Laid out by hand: one plan per entry.
// clang-format off
const PlanCase kPlans[] = {
    {"mode 0 takes 50 MHz and R 4 for 312.5",
     {7, 312.5, 50, 161.1328125}, 0, 5217,
     {25, 4, 625 * k2Pow31, k2Pow31, 30494267801, 2},
     {26, 6, 502734375ULL << 12, 1000000ULL << 12, 39426932107, 2},
     {50, 312.5, 50, 161.1328125}},
    {"M equal to fout sets flag 6",
     {50, 644.53125, 50, 161.1328125}, 0, 5217,
     {25, 2, 64453125ULL << 15, 100000ULL << 15, 29570199080, 6},
     {26, 6, 502734375ULL << 12, 1000000ULL << 12, 39426932107, 2},
     {50, 644.53125, 50, 161.1328125}},
    {"mode 1 ceils P for both DSPLLs",
     {1, 312.5, 156.25, 312.5}, 1, 5528,
     {79, 4, 632 * k2Pow31, k2Pow31, 30494267801, 2},
     {79, 4, 632 * k2Pow31, k2Pow31, 30494267801, 2},
     {1, 312.5, 156.25, 312.5}},
    {"mode 0 on a 5917 floors P of its own input",
     {156.25, 312.5, 50, 161.1328125}, 0, 5917,
     {78, 4, 624 * k2Pow31, k2Pow31, 30494267801, 2},
     {26, 6, 502734375ULL << 12, 1000000ULL << 12, 39426932107, 2},
     {156.25, 312.5, 50, 161.1328125}},
    {"DSPLL A accepts Fdco 710",
     {50, 355, 50, 161.1328125}, 0, 5217,
     {25, 2, 355 * k2Pow31, k2Pow31, 53687091200, 6},
     {26, 6, 502734375ULL << 12, 1000000ULL << 12, 39426932107, 2},
     {50, 355, 50, 161.1328125}},
    {"DSPLL A accepts Fdco 1420.8 and N below 10",
     {50, 710.4, 50, 161.1328125}, 0, 5217,
     {25, 2, 7104ULL << 28, 10ULL << 28, 26828430990, 6},
     {26, 6, 502734375ULL << 12, 1000000ULL << 12, 39426932107, 2},
     {50, 710.4, 50, 161.1328125}},
    {"mode 2 plans DSPLL B through IN3",
     {1, 312.5, 156.25, 312.5}, 2, 5528,
     {100, 4, 632 * k2Pow31, k2Pow31, 30494267801, 2},
     {79, 4, 632 * k2Pow31, k2Pow31, 30494267801, 2},
     {1, 312.5, 156.25, 312.5}},
};
// clang-format on

TEST_F(PlanClockTest, FindsTheDocumentedDividers) {
  // In the first plan, mode 0 replaces the 7 MHz input with 50. DSPLL A gets P = 50 / 2 = 25, so
  // Fpfd = 2; R = 4 gives Fdco = 1250 and M = 625. DSPLL B needs P strictly above 25, hence 26; R
  // = 6 gives Fdco = 966.796875 and M = 966.796875 * 26 / 50 = 502.734375.
  for (const PlanCase& c : kPlans) {
    SCOPED_TRACE(c.what);
    const Frequencies out = Plan(c.in, c.mode, c.board);
    // Stops before any field is read, since a failed plan leaves nothing to decode.
    ASSERT_EQ(api.registerAddresses.size(), kRegisterImageSize);
    ASSERT_EQ(api.registerValues.size(), kRegisterImageSize);
    const Dividers a = DspllA(api.Image());
    const Dividers b = DspllB(api.Image(), c.mode);
    EXPECT_EQ(a.p, c.a.p);
    EXPECT_EQ(a.r, c.a.r);
    EXPECT_EQ(a.mNumerator, c.a.mNumerator);
    EXPECT_EQ(a.mDenominator, c.a.mDenominator);
    EXPECT_EQ(a.nNumerator, c.a.nNumerator);
    EXPECT_EQ(a.flag, c.a.flag);
    EXPECT_EQ(b.p, c.b.p);
    EXPECT_EQ(b.r, c.b.r);
    EXPECT_EQ(b.mNumerator, c.b.mNumerator);
    EXPECT_EQ(b.mDenominator, c.b.mDenominator);
    EXPECT_EQ(b.nNumerator, c.b.nNumerator);
    EXPECT_EQ(b.flag, c.b.flag);
    // 0xA0000000 is 2684354560, the factor in the N numerators, so numerator over denominator
    // gives 14200 / Fdco: 30494267801 / 2684354560 is about 11.36 for Fdco = 1250.
    EXPECT_EQ(Field(api.Image(), 0x0308, 4), 0xA0000000u);
    EXPECT_EQ(Field(api.Image(), 0x0313, 4), 0xA0000000u);
    EXPECT_EQ(out.finA, c.out.finA);
    EXPECT_EQ(out.foutA, c.out.foutA);
    EXPECT_EQ(out.finB, c.out.finB);
    EXPECT_EQ(out.foutB, c.out.foutB);
  }
}

TEST_F(PlanClockTest, WritesBackTheFrequencyReached) {
  // 100 MHz from 156.25 MHz: Fpfd = 156.25 / 79, R = 8, M = 800 / Fpfd = 404.48.
  const Frequencies out = Plan({156.25, 100, 156.25, 100}, 1, 5528);
  ASSERT_EQ(api.Image().size(), kRegisterImageSize);
  EXPECT_EQ(DspllA(api.Image()).r, 8u);
  EXPECT_EQ(DspllA(api.Image()).mNumerator, 40448ULL << 25);
  EXPECT_EQ(DspllA(api.Image()).mDenominator, 100ULL << 25);
  EXPECT_EQ(out.foutA, 100.0);
  // 0.1 / 3 MHz: M = 3550 / 3 is no 9-decimal fraction, so the output moves to the plan's.
  const double wanted = 0.1 / 3;
  const Frequencies odd = Plan({50, wanted, 50, 161.1328125}, 0, 5217);
  ASSERT_EQ(api.Image().size(), kRegisterImageSize);
  // The exact inequality proves that the output was written back, and the next check limits how
  // far it moved.
  EXPECT_NE(odd.foutA, wanted);
  EXPECT_NEAR(odd.foutA, wanted, 1e-12);
}

// --- Plans without a solution: nothing is written, nothing changes

struct FailureCase {
  const char* what;
  Frequencies in;
  int mode;
  int board;
};

// The two DSPLLs treat the Fdco window differently. DSPLL B excludes both edges: at 355 MHz, R = 2
// gives 710 and R = 4 gives 1420, and neither is allowed. DSPLL A compares the whole part and
// includes the edges, so 710.4 * 2 = 1420.8 passes but 710.5 * 2 = 1421 does not. An output of
// 1e-6 MHz would need R = 710000000, far above the register's limit of 2^25.
const FailureCase kFailures[] = {
    {"DSPLL A above 710.5 MHz", {50, 710.5, 50, 161.1328125}, 0, 5217},
    {"DSPLL B at 710 MHz", {50, 312.5, 50, 710}, 0, 5217},
    {"DSPLL B at 355 MHz, both window edges", {50, 312.5, 50, 355}, 0, 5217},
    {"Fpfd above 2 MHz fails test 2", {7, 312.5, 50, 161.1328125}, 0, 5917},
    {"input below 8 kHz, floored P", {0.005, 312.5, 50, 161.1328125}, 0, 5917},
    {"input below 8 kHz, ceiled P", {1, 312.5, 0.007, 312.5}, 1, 5528},
    {"Fpfd below 1 MHz in DSPLL A", {1, 312.5, 0.9, 312.5}, 1, 5528},
    {"Fpfd of exactly 1 MHz in DSPLL B", {1, 312.5, 2, 312.5}, 1, 5528},
    {"R beyond 24 bits", {50, 1e-6, 50, 161.1328125}, 0, 5217},
    {"P beyond 48 bits", {1, 312.5, 1e15, 312.5}, 1, 5528},
    {"huge output", {50, 1e300, 50, 161.1328125}, 0, 5217},
    {"NaN output", {50, kNaN, 50, 161.1328125}, 0, 5217},
    {"infinite input", {1, 312.5, kInf, 312.5}, 1, 5528},
    {"negative output", {50, 312.5, 50, -161.1328125}, 0, 5217},
    {"zero input", {0, 312.5, 50, 161.1328125}, 0, 5917},
    {"unknown mode", {50, 312.5, 50, 161.1328125}, 5, 5217},
    {"negative mode", {50, 312.5, 50, 161.1328125}, -1, 5217},
};

TEST_F(PlanClockTest, FailedPlanLeavesEmptyImageAndFrequencies) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.what);
    Plan({50, 312.5, 50, 161.1328125}, 0, 5217);  // a previous image must go
    ASSERT_FALSE(api.Image().empty());
    const Frequencies out = Plan(c.in, c.mode, c.board);
    EXPECT_TRUE(api.Image().empty());
    EXPECT_EQ(out.finA, c.in.finA);  // also in mode 0, where a plan would set 50
    // NaN is unequal to itself, so EXPECT_EQ would fail even on an unchanged value.
    if (std::isnan(c.in.foutA)) {
      EXPECT_TRUE(std::isnan(out.foutA));
    } else {
      EXPECT_EQ(out.foutA, c.in.foutA);
    }
    EXPECT_EQ(out.finB, c.in.finB);
    EXPECT_EQ(out.foutB, c.in.foutB);
  }
}

TEST_F(PlanClockTest, NullFrequencyPointerPlansNothing) {
  Plan({50, 312.5, 50, 161.1328125}, 0, 5217);
  double f = 312.5;
  // One null pointer is enough to refuse the plan, and the image from the call before must be
  // cleared as well.
  api.PlanClock(&f, &f, nullptr, &f, 0, 5217);
  EXPECT_TRUE(api.Image().empty());
  EXPECT_EQ(f, 312.5);
}

TEST_F(PlanClockTest, PlanClockDecimalKeepsModeOneInputA) {
  Decimal finA("7"), foutA("312.5"), finB("156.25"), foutB("312.5");
  api.PlanClockDecimal(finA, foutA, finB, foutB, 1, 5528);
  ASSERT_EQ(api.Image().size(), kRegisterImageSize);
  // In mode 1 both DSPLLs run from finB, so finA is neither used nor replaced, unlike mode 0 on
  // this fixture's other boards.
  EXPECT_EQ(finA.ToString(), "+7");
  EXPECT_EQ(finB.ToString(), "+156.25");
}

TEST_F(PlanClockTest, DecimalsBeyondTheDoubleRangeHaveNoPlan) {
  // These are valid Decimal texts, but as doubles they would become infinity, zero, negative zero
  // or NaN.
  for (const char* fout : {"1E+400", "1E-400", "-0", "sNaN"}) {
    Decimal finA("50"), foutA(fout), finB("50"), foutB("161.1328125");
    api.PlanClockDecimal(finA, foutA, finB, foutB, 0, 5217);
    EXPECT_TRUE(api.Image().empty()) << fout;
    // Comparing text works for NaN, which never equals itself, and also tells -0 from 0.
    EXPECT_EQ(foutA.ToString(), Decimal(fout).ToString()) << fout;
  }
}

// PlanClock goes through the virtual PlanClockDecimal.
TEST(PlanClockDispatch, CallsPlanClockDecimalVirtually) {
  struct Recorder : SI5346_API {
    void PlanClockDecimal(Decimal& finA, Decimal& foutA, Decimal& finB, Decimal& foutB, int mode,
                          int boardId) override {
      seenMode = mode;
      seenBoard = boardId;
      finA = Decimal(1);
      // Uses the finA assigned just above, so the result is 2 whatever the caller passed in.
      foutA = finA + finA;
      finB = Decimal(3);
      foutB = Decimal(4);
    }
    // Starting at -1 makes a call that bypasses the override visible.
    int seenMode = -1;
    int seenBoard = -1;
  } recorder;
  double a = 10, b = 20, c = 30, d = 40;
  recorder.PlanClock(&a, &b, &c, &d, 2, 5654);
  EXPECT_EQ(recorder.seenMode, 2);
  EXPECT_EQ(recorder.seenBoard, 5654);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 4);
}

// --- The search for P and R agrees with stepping through every R

// The DSPLL plan stepped exactly as the synthesiser's rules read, R = 2, 4, 6, ...
struct Stepped {
  bool ok;
  std::uint64_t p;
  std::uint64_t r;
};

// Serves as a plain reference for the planner's faster search. The ceiling argument affects only
// DSPLL A. P is found by counting up from 1, so the input must be finite and small.
Stepped StepPlan(bool dspllA, double finValue, double foutValue, bool ceiling) {
  const Decimal fin(finValue), fout(foutValue);
  const Decimal zero(0);
  std::uint64_t p = 1;
  for (;; ++p) {
    const Decimal candidate(static_cast<unsigned long long>(p));
    const Decimal half = fin / Decimal(2), low = fin * Decimal(1000) / Decimal(8);
    if (dspllA) {
      // DSPLL A accepts P equal to the rounded half of the input, while DSPLL B below needs P
      // strictly greater than the exact half: 50 MHz gives 25 here and 26 there.
      if (Decimal(static_cast<unsigned long long>(half.ToUInt64(!ceiling))) <= candidate) {
        // P may not exceed fin * 1000 / 8, which keeps the phase detector at about 8 kHz or more.
        // For 0.005 MHz the limit is 0.625, floored to 0, so even P = 1 fails.
        if (low.ToUInt64(!ceiling) < p) return {false, 0, 0};
        break;
      }
    } else if (half < candidate) {
      if (!(low > candidate)) return {false, 0, 0};
      break;
    }
  }
  const Decimal fpfd = fin / Decimal(static_cast<unsigned long long>(p));
  // The 24-bit register holds R / 2 - 1, so the largest R is 2 * 2^24 = 2^25.
  for (std::uint64_t r = 2; r <= (1ULL << 25); r += 2) {
    const Decimal fdco = Decimal(static_cast<unsigned long long>(r)) * fout;
    const std::uint64_t fl = fdco.ToUInt64(true);
    // Fdco grows with R, so once it passes the upper edge no later R can succeed.
    if (dspllA ? fl > 1420 : !(fdco < Decimal(1420))) return {false, 0, 0};
    const std::uint64_t m = (fdco / fpfd).ToUInt64(true);
    const bool t1 = m <= fl * 1000 / 8;
    // Bounds Fpfd near 2 MHz, but with whole numbers, so the outcome depends on R. For Fpfd =
    // 2.0057, Fdco = 710 gives m = 353 and 354 < 355 fails, while Fdco = 711 gives m = 354 and 355
    // >= 355 passes.
    const bool t2 = m + 1 >= fl / 2;
    const bool t3 = dspllA ? fpfd.ToUInt64(true) >= 1 : fpfd > Decimal(1);
    const bool t4 = dspllA ? fl >= 710 : fdco > Decimal(710);
    // The first match is the smallest R, which the planner must find too.
    if (t1 && t2 && t3 && t4) return {true, p, r};
  }
  return {false, 0, 0};
}

TEST(PlanSearch, MatchesSteppingEveryR) {
  // Inputs around Fpfd = 2 MHz, where test 2 rejects some R and not others, and outputs from
  // coarse to fine R steps.
  const double inputs[] = {50,   156.25, 156.5, 4.0114, 4.0119, 4.009,
                           4.02, 4.1,    3.9,   2.5,    1.5,    13.333};
  // Small outputs need many steps: 0.05 MHz reaches 710 MHz only at R = 14200.
  const double outputs[] = {0.05, 0.1, 0.5,  0.7,         1,   1.3, 2,
                            2.9,  10,  33.3, 161.1328125, 355, 500, 710.4};
  const Frequencies goodB{0, 0, 50, 161.1328125};
  SI5346_API api;
  for (double fin : inputs) {
    for (double fout : outputs) {
      SCOPED_TRACE(testing::Message() << "fin " << fin << " fout " << fout);
      // DSPLL A with floored P (mode 0 on a 5917), beside a DSPLL B that always plans.
      Frequencies f{fin, fout, goodB.finB, goodB.foutB};
      api.PlanClock(&f.finA, &f.foutA, &f.finB, &f.foutB, 0, 5917);
      Stepped want = StepPlan(true, fin, fout, false);
      ASSERT_EQ(!api.Image().empty(), want.ok);
      if (want.ok) {
        EXPECT_EQ(DspllA(api.Image()).p, want.p);
        EXPECT_EQ(DspllA(api.Image()).r, want.r);
      }
      // DSPLL B, beside DSPLL A at 50 MHz in mode 0.
      f = {50, 312.5, fin, fout};
      api.PlanClock(&f.finA, &f.foutA, &f.finB, &f.foutB, 0, 5217);
      want = StepPlan(false, fin, fout, false);
      ASSERT_EQ(!api.Image().empty(), want.ok);
      if (want.ok) {
        EXPECT_EQ(DspllB(api.Image(), 0).p, want.p);
        EXPECT_EQ(DspllB(api.Image(), 0).r, want.r);
      }
      // Mode 1: both DSPLLs from finB, DSPLL A with ceiled P.
      f = {0, fout, fin, fout};
      api.PlanClock(&f.finA, &f.foutA, &f.finB, &f.foutB, 1, 5528);
      const Stepped a = StepPlan(true, fin, fout, true);
      const Stepped b = StepPlan(false, fin, fout, false);
      // One failing DSPLL discards the whole image, even if the other has a plan.
      ASSERT_EQ(!api.Image().empty(), a.ok && b.ok);
      if (a.ok && b.ok) {
        EXPECT_EQ(DspllA(api.Image()).p, a.p);
        EXPECT_EQ(DspllA(api.Image()).r, a.r);
        EXPECT_EQ(DspllB(api.Image(), 1).p, b.p);
        EXPECT_EQ(DspllB(api.Image(), 1).r, b.r);
      }
    }
  }
}

// --- M as a fraction

TEST(FractionFromDouble, KeepsNineDecimalsAsAPowerOfTen) {
  struct Case {
    double x;
    double numerator;
    double denominator;
  };
  // The fraction follows the number's trimmed nine-decimal text: 710.39999999999997726 prints as
  // 710.4 and gives 7104 / 10. The result is not reduced, so 0.5 stays 5 / 10.
  const Case cases[] = {
      {644.53125, 64453125, 1e5},
      {483.3984375, 4833984375, 1e7},
      {710.39999999999997726, 7104, 10},
      {1.12345678, 1123456780, 1e9},  // its text keeps a single trailing zero
      {1.9999999999, 2, 1},           // rounds to 2 at 9 decimals
      {625, 625, 1},
      {0.5, 5, 10},
      {-1.5, -15, 10},  // the sign stays out of the digits
      {-0.25, -25, 100},
  };
  const SI5346_API api;
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    // Cleared for every case so that a denominator left unwritten cannot pass with the previous
    // value.
    double den = 0;
    EXPECT_EQ(api.FractionFromDouble(c.x, &den), c.numerator) << c.x;
    EXPECT_EQ(den, c.denominator) << c.x;
  }
}

TEST(FractionFromDouble, RejectsValuesWithoutAnIntPart) {
  const SI5346_API api;
  double den = 0;
  // 3e9 is above the int maximum of 2147483647, so the fraction is dropped and the denominator is
  // 1. NaN and infinity come back unchanged in the same way.
  EXPECT_EQ(api.FractionFromDouble(3e9 + 0.5, &den), 3e9);
  EXPECT_EQ(den, 1);
  EXPECT_TRUE(std::isnan(api.FractionFromDouble(kNaN, &den)));
  EXPECT_EQ(den, 1);
  EXPECT_EQ(api.FractionFromDouble(-kInf, &den), -kInf);
  // The denominator pointer may be null; the numerator is still scaled to 25.
  EXPECT_EQ(api.FractionFromDouble(2.5, nullptr), 25);
}

TEST(TruncateTowardZero, DropsTheFraction) {
  EXPECT_EQ(TruncateTowardZero(2.7), 2.0);
  // Flooring would give -3 here.
  EXPECT_EQ(TruncateTowardZero(-2.7), -2.0);
  EXPECT_EQ(TruncateTowardZero(0.0), 0.0);
}

}  // namespace
}  // namespace vantor::clockplan
