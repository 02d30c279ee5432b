// Dual-Dirac fit: the planted jitter of a Gaussian bathtub comes back, the output curve has
// its fixed layout, and every curve the fit cannot handle fails without touching the arrays.
#include "analysis/dual_dirac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_trace.h"

namespace vantor::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRate = 10.0;  // Gb/s: a unit interval of 100 ps
constexpr double kUi = 100.0;

double Q(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// A curve in caller arrays of kCurveCapacity entries (x, BER), n points in use.
struct Curve {
  std::vector<double> x;
  std::vector<double> ber;
  int n = 0;
};

Curve MakeCurve(const std::vector<double>& bers, double xStep = 1.0) {
  Curve c;
  c.n = static_cast<int>(bers.size());
  c.x.assign(kCurveCapacity, -7.0);  // filler that a fit must overwrite or leave alone
  c.ber.assign(kCurveCapacity, -7.0);
  for (int i = 0; i < c.n; ++i) {
    c.x[i] = i * xStep;
    c.ber[i] = bers[i];
  }
  return c;
}

// Dual-Dirac bathtub over one UI: walls Q((x - DJ/2) / sigma) and Q((UI - DJ/2 - x) / sigma);
// BER below the counter's floor reads 0, above 0.5 saturates.
Curve GaussianBathtub(int points, double dj, double sigma) {
  const double step = kUi / (points == 129 ? 128 : points);
  std::vector<double> bers(points);
  for (int i = 0; i < points; ++i) {
    const double x = i * step;
    double b = Q((x - dj / 2) / sigma) + Q((kUi - dj / 2 - x) / sigma);
    if (b < 1e-12) b = 0.0;
    bers[i] = std::min(b, 0.5);
  }
  return MakeCurve(bers, step);
}

struct Fit {
  int result;
  Curve out;
  DualDirac dd;
};

Fit RunFit(const Curve& in, bool vertical = false, double rate = kRate) {
  Fit f{0, in, {}};
  f.result = f.dd.CalculateBathtub(vertical, rate, in.n, f.out.x.data(), f.out.ber.data());
  return f;
}

// A short hand-made bathtub: high points, two walls of three fit points, an opening of three.
std::vector<double> SmallBathtub() {
  return {0.5, 0.1, 1e-2, 1e-4, 1e-6, 0, 0, 0, 1e-6, 1e-4, 1e-2, 0.1, 0.5};
}

// ---------------------------------------------------------------------------------------------
// The planted jitter comes back

struct Planted {
  int points;
  double dj;
  double sigma;
};

// Named by the case, e.g. "129Points_Dj20ps_Rj2ps".
std::string PlantedName(const Planted& p) {
  std::ostringstream name;
  name << p.points << "Points_Dj" << p.dj << "ps_Rj" << p.sigma << "ps";
  std::string text = name.str();
  for (char& c : text)
    if (c == '.') c = 'p';
  return text;
}

void PrintTo(const Planted& p, std::ostream* os) { *os << PlantedName(p); }

class PlantedJitter : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedJitter, FitRecoversDjAndRj) {
  const Planted p = GetParam();
  Fit f = RunFit(GaussianBathtub(p.points, p.dj, p.sigma));
  ASSERT_EQ(f.result, 1);
  EXPECT_NEAR(f.dd.rj, p.sigma, 0.1 * p.sigma);
  EXPECT_NEAR(f.dd.dj, p.dj, 1.0);
  double dj = 0, rj = 0;
  f.dd.GetDJRJ(&dj, &rj);
  EXPECT_EQ(dj, f.dd.dj);  // DJ comes first
  EXPECT_EQ(rj, f.dd.rj);
  EXPECT_EQ(f.dd.uiScale, kUi);
}

INSTANTIATE_TEST_SUITE_P(NrzAndPam4, PlantedJitter,
                         ::testing::Values(Planted{129, 20.0, 2.0}, Planted{129, 10.0, 1.0},
                                           Planted{129, 30.0, 3.0}, Planted{64, 20.0, 2.0}),
                         [](const auto& info) { return PlantedName(info.param); });

TEST(DualDiracFit, SameFitTwiceGivesSameFigures) {
  const Curve in = GaussianBathtub(129, 20.0, 2.0);
  DualDirac dd;
  Curve a = in, b = in;
  ASSERT_EQ(dd.CalculateBathtub(false, kRate, in.n, a.x.data(), a.ber.data()), 1);
  const double dj = dd.dj, rj = dd.rj;
  ASSERT_EQ(dd.CalculateBathtub(false, kRate, in.n, b.x.data(), b.ber.data()), 1);
  EXPECT_EQ(dd.dj, dj);
  EXPECT_EQ(dd.rj, rj);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.ber, b.ber);
}

TEST(DualDiracFit, VerticalFitScalesByLargestRightXInItsFirstRun) {
  const Curve in = GaussianBathtub(129, 20.0, 2.0);
  Fit vertical = RunFit(in, /*vertical=*/true, /*rate unused=*/0.0);
  ASSERT_EQ(vertical.result, 1);
  const double largest = *std::max_element(
      vertical.dd.rightFitX.end() - vertical.dd.measuredRightCount, vertical.dd.rightFitX.end());
  EXPECT_EQ(vertical.dd.maxRightX, largest);
  EXPECT_EQ(vertical.dd.uiScale, largest);
  // The same fit as a horizontal one whose unit interval is that x.
  Fit horizontal = RunFit(in, false, 1000.0 / largest);
  ASSERT_EQ(horizontal.result, 1);
  EXPECT_NEAR(vertical.dd.dj, horizontal.dd.dj, 1e-9);
  EXPECT_NEAR(vertical.dd.rj, horizontal.dd.rj, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Output layout

TEST(DualDiracOutput, HighPointsCurvesAndOneSeparator) {
  const Curve in = GaussianBathtub(129, 20.0, 2.0);
  Fit f = RunFit(in);
  ASSERT_EQ(f.result, 1);
  const DualDirac& dd = f.dd;
  const size_t leftHigh = dd.leftHighBer.size(), rightHigh = dd.rightHighBer.size();
  const size_t left = dd.leftCurveBer.size(), right = dd.rightCurveBer.size();
  const size_t total = leftHigh + left + 1 + right + rightHigh;
  ASSERT_LE(total, static_cast<size_t>(in.n));

  // High points pass through unchanged at both ends.
  for (size_t i = 0; i < leftHigh; ++i) {
    EXPECT_EQ(f.out.ber[i], in.ber[i]);
    EXPECT_EQ(f.out.x[i], in.x[i]);
    EXPECT_GE(f.out.ber[i], 0.03);
  }
  for (size_t i = 0; i < rightHigh; ++i) {
    EXPECT_EQ(f.out.ber[total - 1 - i], in.ber[in.n - 1 - i]);
    EXPECT_GE(f.out.ber[total - 1 - i], 0.03);
  }
  // Left curve falls to 1e-15, right curve rises from it.
  const size_t sep = leftHigh + left;
  EXPECT_EQ(f.out.ber[sep - 1], 1e-15);
  EXPECT_EQ(f.out.ber[sep + 1], 1e-15);
  for (size_t i = leftHigh + 1; i < sep; ++i) EXPECT_LT(f.out.ber[i], f.out.ber[i - 1]) << i;
  for (size_t i = sep + 2; i < sep + 1 + right; ++i) EXPECT_GT(f.out.ber[i], f.out.ber[i - 1]) << i;

  // Exactly one (0, 0) entry in the curve, then zeros up to n - 1; beyond n nothing is written.
  int separators = 0;
  for (size_t i = 0; i < total; ++i) separators += f.out.ber[i] == 0.0 && f.out.x[i] == 0.0;
  EXPECT_EQ(separators, 1);
  EXPECT_EQ(f.out.ber[sep], 0.0);
  EXPECT_EQ(f.out.x[sep], 0.0);
  for (int i = static_cast<int>(total); i < in.n; ++i) {
    EXPECT_EQ(f.out.ber[i], 0.0);
    EXPECT_EQ(f.out.x[i], 0.0);
  }
  EXPECT_EQ(f.out.ber[in.n], -7.0);

  // Points with 0 < BER < 1e-7 are gone: every output BER is a high point, a fit point or a
  // model level.
  for (int i = 0; i < in.n; ++i) {
    if (in.ber[i] > 0.0 && in.ber[i] < 1e-7) {
      EXPECT_EQ(std::count(f.out.ber.begin(), f.out.ber.begin() + total, in.ber[i]), 0) << i;
    }
  }
}

TEST(DualDiracOutput, DeepOpeningNeverWiderThanTheModelAllows) {
  Fit f = RunFit(GaussianBathtub(129, 20.0, 2.0));
  ASSERT_EQ(f.result, 1);
  const DualDirac& dd = f.dd;
  // Model levels below every measured point come in pairs from 1e-15 upward: the left curve
  // from its end, the right curve from its start.
  const size_t left = dd.leftCurveBer.size();
  int pairs = 0;
  for (size_t i = 0; i < dd.rightCurveBer.size() && i < left; ++i, ++pairs) {
    const double level = dd.rightCurveBer[i];
    if (level >= dd.fitLowerBer) break;
    ASSERT_EQ(dd.leftCurveBer[left - 1 - i], level);
    const double closure = dd.uiScale - (dd.rightCurveX[i] - dd.leftCurveX[left - 1 - i]);
    EXPECT_LE(closure, dd.JitterAtBer(level) + 1e-9) << level;
  }
  EXPECT_EQ(pairs, 16);  // 1e-15 to 10^-7.5, half a decade apart
}

TEST(DualDiracOutput, CurveLongerThanCapacityFailsAndOneThatFitsStaysInside) {
  // 1020 high points around two-point walls: model points push the output past 1024.
  auto build = [](int highEachSide) {
    std::vector<double> b(highEachSide, 0.5);
    for (double v : {1e-2, 1e-5, 0.0, 0.0, 1e-5, 1e-2}) b.push_back(v);
    b.insert(b.end(), highEachSide, 0.5);
    Curve c = MakeCurve(b, 0.05);
    c.x.resize(kCurveCapacity + 16, -7.0);  // a guard band past the caller's 1024 entries
    c.ber.resize(kCurveCapacity + 16, -7.0);
    return c;
  };
  Curve tooLong = build(509);
  ASSERT_EQ(tooLong.n, 1024);
  Fit f = RunFit(tooLong);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.out.x, tooLong.x);
  EXPECT_EQ(f.out.ber, tooLong.ber);

  Curve fits = build(480);
  Fit g = RunFit(fits);
  ASSERT_EQ(g.result, 1);
  const size_t total = g.dd.leftHighBer.size() + g.dd.leftCurveBer.size() + 1 +
                       g.dd.rightCurveBer.size() + g.dd.rightHighBer.size();
  EXPECT_GT(total, static_cast<size_t>(fits.n));  // longer than its input
  EXPECT_LE(total, static_cast<size_t>(kCurveCapacity));
  for (size_t i = kCurveCapacity; i < g.out.x.size(); ++i) {
    EXPECT_EQ(g.out.x[i], -7.0);
    EXPECT_EQ(g.out.ber[i], -7.0);
  }
}

// ---------------------------------------------------------------------------------------------
// The opening

TEST(DualDiracOpening, TwoEqualRunsFailAndTheShorterRunIsDropped) {
  // Split opening 0 0 | 1e-6 | 0 0: a tie.
  std::vector<double> tie = {0.5, 1e-2, 1e-4, 1e-6, 0, 0, 1e-6, 0, 0, 1e-6, 1e-4, 1e-2, 0.5};
  Curve c = MakeCurve(tie);
  Fit f = RunFit(c);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.out.ber, c.ber);

  // A zero run in the left high points, shorter than the opening: its points vanish, and the
  // fit is that of the curve without them.
  std::vector<double> withShortRun = {0.5, 0.0, 0.0,  0.1,  1e-2, 1e-4, 1e-6, 0,
                                      0,   0,   1e-6, 1e-4, 1e-2, 0.1,  0.5};
  std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  Curve a = MakeCurve(withShortRun);
  Curve b = MakeCurve({0.5, 0.1, 1e-2, 1e-4, 1e-6, 0, 0, 0, 1e-6, 1e-4, 1e-2, 0.1, 0.5});
  for (int i = 0; i < b.n; ++i) b.x[i] = x[i < 1 ? i : i + 2];
  Fit fa = RunFit(a), fb = RunFit(b);
  ASSERT_EQ(fa.result, 1);
  ASSERT_EQ(fb.result, 1);
  EXPECT_EQ(fa.dd.inputBer, std::vector<double>(b.ber.begin(), b.ber.begin() + b.n));
  EXPECT_EQ(fa.dd.dj, fb.dd.dj);
  EXPECT_EQ(fa.dd.rj, fb.dd.rj);
  EXPECT_TRUE(std::equal(fb.out.ber.begin(), fb.out.ber.begin() + b.n, fa.out.ber.begin()));
  EXPECT_TRUE(std::equal(fb.out.x.begin(), fb.out.x.begin() + b.n, fa.out.x.begin()));
}

TEST(DualDiracOpening, ZerosBeforeTheFirstFitPointAreNoOpening) {
  const std::vector<std::vector<double>> curves = {
      // The curve starts with its opening: no left wall.
      {0, 0, 0, 0, 1e-6, 1e-4, 1e-2, 0.1, 0.5},
      // The longest zero run lies among the left high points.
      {0.5, 0, 0, 0, 0, 0.1, 1e-2, 1e-4, 1e-6, 0, 0, 1e-6, 1e-4, 1e-2, 0.5},
  };
  for (const auto& bers : curves) {
    SCOPED_TRACE(testsupport::CaseOf(curves, bers));
    Curve c = MakeCurve(bers);
    Fit f = RunFit(c);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.out.ber, c.ber);
    EXPECT_EQ(f.out.x, c.x);
  }
}

// ---------------------------------------------------------------------------------------------
// Not-a-number and zero points: a BER that is not above 0 is a zero point to the opening
// search, so a NaN point behaves exactly as a 0.0 at the same place.

TEST(DualDiracNaN, StrayNaNBehavesAsAZeroPoint) {
  const Curve base = GaussianBathtub(129, 20.0, 2.0);
  // Left high point, left wall, inside the opening, right wall.
  for (int at : {3, 16, 64, 112}) {
    Curve withNaN = base, withZero = base;
    withNaN.ber[at] = kNaN;
    withZero.ber[at] = 0.0;
    Fit a = RunFit(withNaN), b = RunFit(withZero);
    EXPECT_EQ(a.result, b.result) << at;
    EXPECT_EQ(a.dd.dj, b.dd.dj) << at;
    EXPECT_EQ(a.dd.rj, b.dd.rj) << at;
    EXPECT_EQ(a.out.x, b.out.x) << at;
    EXPECT_EQ(a.out.ber, b.out.ber) << at;
    for (int i = 0; i < base.n; ++i) EXPECT_FALSE(std::isnan(a.out.ber[i])) << at << " " << i;
  }
}

TEST(DualDiracNaN, CurveOfOnlyZerosOrOnlyNaNFails) {
  for (double fill : {0.0, kNaN}) {
    Curve c = MakeCurve(std::vector<double>(129, fill));
    Fit f = RunFit(c);
    EXPECT_EQ(f.result, 0);
    for (int i = 0; i < kCurveCapacity; ++i) {
      ASSERT_EQ(f.out.x[i], c.x[i]);
      if (i >= c.n) {
        ASSERT_EQ(f.out.ber[i], -7.0);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Failures leave the caller's arrays as they were

struct FailCase {
  std::string name;
  std::vector<double> bers;
  double rate;
  bool vertical;
  int n;  // kOwnLength: the curve's own length
};

constexpr int kOwnLength = -1000000;

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class DualDiracFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(DualDiracFailure, ReturnsZeroAndTouchesNothing) {
  const FailCase fc = GetParam();
  Curve c = MakeCurve(fc.bers);
  if (fc.n != kOwnLength) c.n = fc.n;
  DualDirac dd;
  Curve out = c;
  EXPECT_EQ(dd.CalculateBathtub(fc.vertical, fc.rate, c.n, out.x.data(), out.ber.data()), 0);
  EXPECT_EQ(out.x, c.x);
  EXPECT_EQ(out.ber, c.ber);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DualDiracFailure,
    ::testing::Values(
        FailCase{"ZeroLineRate", SmallBathtub(), 0.0, false, kOwnLength},
        FailCase{"NegativeLineRate", SmallBathtub(), -10.0, false, kOwnLength},
        FailCase{"NegativeCount", SmallBathtub(), kRate, false, -3},
        FailCase{"CountBeyondCapacity", SmallBathtub(), kRate, false, kCurveCapacity + 1},
        FailCase{"EmptyCurve", SmallBathtub(), kRate, false, 0},
        // One fit point on the left.
        FailCase{
            "OneLeftFitPoint", {0.5, 0.1, 1e-4, 0, 0, 1e-6, 1e-4, 0.5}, kRate, false, kOwnLength},
        // Innermost points at 9.5e-4: one level below 1e-3, no pair to average.
        FailCase{"OneSampledLevel",
                 {0.5, 1e-2, 9.5e-4, 0, 0, 9.5e-4, 1e-2, 0.5},
                 kRate,
                 false,
                 kOwnLength},
        // Both walls start above 1e-3.
        FailCase{"InnermostAbove1e3",
                 {0.5, 1e-2, 2e-3, 0, 0, 2e-3, 1e-2, 0.5},
                 kRate,
                 false,
                 kOwnLength},
        // The ladder climbs past the left wall's outermost BER (1e-5).
        FailCase{"LevelAboveLeftOutermost",
                 {0.5, 1e-5, 1e-6, 0, 0, 1e-6, 1e-2, 0.5},
                 kRate,
                 false,
                 kOwnLength},
        // ... or past the right wall's outermost BER.
        FailCase{"LevelAboveRightOutermost",
                 {0.5, 1e-2, 1e-6, 0, 0, 1e-6, 1e-5, 0.5},
                 kRate,
                 false,
                 kOwnLength},
        // Left model levels above the right wall's innermost point meet only the right wall's
        // last point: no segment from there.
        FailCase{"RightSegmentPastTheEnd",
                 {0.5, 1e-2, 1e-5, 0, 0, 1e-7, 1e-2, 0.5},
                 kRate,
                 false,
                 kOwnLength}),
    [](const auto& info) { return info.param.name; });

TEST(DualDiracFailure, VerticalCurveAtNegativeOffsetsHasNoScale) {
  // The whole curve at negative offsets: the largest right-wall x stays at its start, 0.
  Curve c = MakeCurve(SmallBathtub());
  for (int i = 0; i < c.n; ++i) c.x[i] = i - 20.0;
  DualDirac dd;
  Curve out = c;
  EXPECT_EQ(dd.CalculateBathtub(true, 0.0, c.n, out.x.data(), out.ber.data()), 0);
  EXPECT_EQ(out.x, c.x);
  EXPECT_EQ(dd.maxRightX, 0.0);
}

TEST(DualDiracFailure, LaterStepFailureKeepsTheNewDjRj) {
  // FitRJDJ runs, then the right wall offers no segment for the left model levels.
  Curve c = MakeCurve({0.5, 1e-2, 1e-4, 1e-5, 0, 0, 1e-7, 1e-2, 0.5});
  Fit f = RunFit(c);
  EXPECT_EQ(f.result, 0);
  EXPECT_NE(f.dd.rj, 0.0);
  EXPECT_EQ(f.out.ber, c.ber);
}

// ---------------------------------------------------------------------------------------------
// Points of equal BER on the right wall at the start level span no line; the fit still gives
// finite figures.

TEST(DualDiracFit, EqualBerPairOnTheRightWallGivesFiniteFigures) {
  Curve c = MakeCurve({0.5, 1e-2, 1e-4, 1e-6, 0, 0, 1e-6, 1e-6, 1e-4, 1e-2, 0.5});
  Fit f = RunFit(c);
  ASSERT_EQ(f.result, 1);
  EXPECT_TRUE(std::isfinite(f.dd.dj));
  EXPECT_TRUE(std::isfinite(f.dd.rj));
  for (int i = 0; i < c.n; ++i) EXPECT_TRUE(std::isfinite(f.out.x[i])) << i;
}

TEST(DualDiracFit, LeftModelLevelsMeetASegmentOfTheRightWall) {
  // The mirror of RightSegmentPastTheEnd with a third right point: the fit goes through, and
  // the left curve takes the left model levels above the right wall's innermost BER.
  Curve c = MakeCurve({0.5, 1e-2, 1e-5, 0, 0, 1e-7, 1e-4, 1e-2, 0.5});
  Fit f = RunFit(c);
  ASSERT_EQ(f.result, 1);
  const auto& left = f.dd.leftCurveBer;
  EXPECT_EQ(left.front(), 1e-2);
  EXPECT_EQ(left.back(), 1e-15);
  EXPECT_NE(std::find_if(left.begin(), left.end(), [](double b) { return b > 1e-7 && b < 1e-5; }),
            left.end());
  EXPECT_EQ(f.dd.rightCurveBer.front(), 1e-15);
}

// ---------------------------------------------------------------------------------------------
// JitterAtBer

TEST(DualDiracJitterAtBer, KLookupAcrossTheTable) {
  DualDirac fresh;
  EXPECT_EQ(fresh.JitterAtBer(1e-3), 0.0);  // no table yet: dj, 0 at construction
  EXPECT_EQ(fresh.JitterAtBer(1e-12), 0.0);

  Fit f = RunFit(GaussianBathtub(129, 20.0, 2.0));
  ASSERT_EQ(f.result, 1);
  const double rj = f.dd.rj, dj = f.dd.dj;
  const double k5e13 = 14.069 + (5e-13 - 1e-12) * (14.698 - 14.069) / (1e-13 - 1e-12);
  struct Row {
    double ber;
    double expected;
  };
  const Row rows[] = {
      {1e-3, 6.18 * rj + dj},
      {2e-3, 0.0},
      {1e-16, dj},
      {5e-13, k5e13 * rj + dj},
      {1e-12, 14.069 * rj + dj},
      {1e-15, 15.883 * rj + dj},
      {kNaN, dj},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(f.dd.JitterAtBer(r.ber), r.expected) << r.ber;
}

TEST(DualDiracJitterAtBer, ConstructorDefaults) {
  DualDirac dd;
  EXPECT_DOUBLE_EQ(dd.fitUpperBer, 0.03);
  EXPECT_DOUBLE_EQ(dd.fitLowerBer, 1e-7);
  EXPECT_EQ(dd.maxRightX, 0.0);
  EXPECT_EQ(dd.dj, 0.0);
  EXPECT_EQ(dd.rj, 0.0);
  EXPECT_TRUE(dd.kTable.empty());
}

}  // namespace
}  // namespace vantor::analysis
