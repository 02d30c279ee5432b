// Eye-mask hits: the outer limits, the central box and the slanted outline, points counted
// twice, the x window, masks out of order, and the margin search.
#include "analysis/eye_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/case_trace.h"

namespace vantor::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A mask over one unit: x positions p1 .. p4 = 0.2, 0.3, 0.4 | 0.6, 0.7, 0.8 (p1, p5, p2 |
// p3, p6, p4), middle p7 = 0, box p8 / p9 = -0.1 / 0.1, levels p12 / p13 = -0.08 / 0.08 at p5
// and p6, outer limits p10 / p11 = -0.4 / 0.4.
struct Mask {
  double p[14] = {0, 0.2, 0.4, 0.6, 0.8, 0.3, 0.7, 0.0, -0.1, 0.1, -0.4, 0.4, -0.08, 0.08};
  double& operator[](int k) { return p[k]; }
};

int Count(EyeMask& mask, const std::vector<double>& x, const std::vector<double>& y, const Mask& m,
          double xMin = 0.0, double xMax = 1.0) {
  const double* p = m.p;
  return mask.CountHits(x.data(), y.data(), static_cast<int>(x.size()), xMin, xMax, p[1], p[2],
                        p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13]);
}

struct PointCase {
  std::string name;
  double x, y;
  int hits;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class EyeMaskPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(EyeMaskPoint, HitsOfOnePoint) {
  const PointCase c = GetParam();
  auto mask = std::make_unique<EyeMask>();
  EXPECT_EQ(Count(*mask, {c.x}, {c.y}, Mask{}), c.hits);
  EXPECT_EQ(mask->hitX.size(), static_cast<size_t>(c.hits));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EyeMaskPoint,
    ::testing::Values(
        PointCase{"BoxCentre", 0.5, 0.0, 1}, PointCase{"BoxTopEdge", 0.5, 0.1, 1},
        PointCase{"BoxBottomEdge", 0.5, -0.1, 1},
        // Outer left section: edges 0 / 7 run from (0.2, 0) to (0.3, +-0.08), +-0.04 at 0.25.
        PointCase{"OuterLeftBelowUpperEdge", 0.25, 0.03, 1},
        PointCase{"OuterLeftAboveUpperEdge", 0.25, 0.045, 0},
        PointCase{"OuterLeftAboveLowerEdge", 0.25, -0.03, 1},
        PointCase{"OuterLeftBelowLowerEdge", 0.25, -0.045, 0},
        // Inner left: edge 1 from (0.3, 0.08) to (0.4, 0.1), 0.09 at 0.35.
        PointCase{"InnerLeftBelowUpperEdge", 0.35, 0.085, 1},
        PointCase{"InnerLeftAboveUpperEdge", 0.35, 0.095, 0},
        // Inner right: edge 5 from (0.6, -0.1) to (0.7, -0.08), -0.09 at 0.65.
        PointCase{"InnerRightAboveLowerEdge", 0.65, -0.085, 1},
        PointCase{"InnerRightBelowLowerEdge", 0.65, -0.095, 0},
        // Outer right: edge 3 from (0.7, 0.08) to (0.8, 0), 0.04 at 0.75.
        PointCase{"OuterRightBelowUpperEdge", 0.75, 0.03, 1},
        PointCase{"OuterRightAboveUpperEdge", 0.75, 0.05, 0}, PointCase{"OnP2", 0.4, 0.0, 0},
        PointCase{"OnP3", 0.6, 0.0, 0}, PointCase{"LeftOfMask", 0.1, 0.0, 0},
        PointCase{"RightOfMask", 0.9, 0.0, 0}, PointCase{"AboveBoxInsideLimits", 0.5, 0.15, 0},
        PointCase{"AboveHighLimit", 0.5, 0.5, 1}, PointCase{"BelowLowLimit", 0.1, -0.5, 1},
        PointCase{"OnHighLimit", 0.5, 0.4, 0},
        // Outside [xMin, xMax] nothing counts, not even beyond the limits.
        PointCase{"OutsideWindowBeyondLimit", 1.5, 0.5, 0}, PointCase{"NotANumber", kNaN, 0.0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(EyeMask, PointOnTheMiddleLevelMeetsTheLowerEdge) {
  // The lower outline folded onto the middle level (p8 = p12 = p7 = 0): a point at y = p7
  // is above no lower edge; just above p7 it meets the upper edge and counts.
  Mask m;
  m[8] = 0.0;
  m[12] = 0.0;
  auto mask = std::make_unique<EyeMask>();
  EXPECT_EQ(Count(*mask, {0.25}, {0.0}, m), 0);
  EXPECT_EQ(Count(*mask, {0.25}, {0.001}, m), 1);
}

TEST(EyeMask, PointBeyondALimitAndInsideTheMaskCountsTwice) {
  Mask m;
  m[11] = 0.05;  // high limit below the top of the box
  auto mask = std::make_unique<EyeMask>();
  EXPECT_EQ(Count(*mask, {0.5, 0.5}, {0.07, 0.0}, m), 3);
  EXPECT_EQ(mask->hitX, (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(mask->hitY, (std::vector<double>{0.07, 0.07, 0.0}));
}

TEST(EyeMask, CountRestartsOnEachCall) {
  auto mask = std::make_unique<EyeMask>();
  EXPECT_EQ(Count(*mask, {0.5, 0.5}, {0.0, 0.5}, Mask{}), 2);
  EXPECT_EQ(Count(*mask, {}, {}, Mask{}), 0);
  EXPECT_TRUE(mask->hitX.empty());
}

TEST(EyeMask, MaskOutOfOrderIsRejected) {
  auto mask = std::make_unique<EyeMask>();
  ASSERT_EQ(Count(*mask, {0.5}, {0.0}, Mask{}), 1);
  struct Case {
    const char* name;
    int k;
    double value;
  };
  const Case cases[] = {{"p5 left of p1", 5, 0.1},  {"p2 left of p5", 2, 0.25},
                        {"p3 left of p2", 3, 0.35}, {"p6 left of p3", 6, 0.55},
                        {"p4 left of p6", 4, 0.65}, {"p1 not a number", 1, kNaN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Mask m;
    m[c.k] = c.value;
    EXPECT_EQ(Count(*mask, {0.5, 0.25}, {0.0, 0.03}, m), -1) << c.name;
    EXPECT_EQ(mask->hitX.size(), 1u) << c.name;  // the last count's hits stay
  }
  // Positions that meet are in order: the outer left section is empty and (0.2, 0) lies in
  // the inner left one, above its lower edge.
  Mask touching;
  touching[5] = touching[1];
  EXPECT_EQ(Count(*mask, {0.5, 0.2}, {0.0, 0.0}, touching), 2);
}

TEST(EyeMask, EdgesSampledBetweenTheirVertices) {
  auto mask = std::make_unique<EyeMask>();
  const Mask m;
  const double* p = m.p;
  mask->BuildEdges(p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12],
                   p[13]);
  struct Case {
    int edge;
    double first, last, step;
  };
  const Case cases[] = {{0, 0.0, 0.08, 0.1 / 200},   {1, 0.08, 0.1, 0.1 / 200},
                        {2, 0.1, 0.08, 0.1 / 200},   {3, 0.08, 0.0, 0.1 / 200},
                        {4, -0.08, 0.0, 0.1 / 200},  {5, -0.1, -0.08, 0.1 / 200},
                        {6, -0.08, -0.1, 0.1 / 200}, {7, 0.0, -0.08, 0.1 / 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    EXPECT_NEAR(mask->edges[c.edge].samples[0], c.first, 1e-12) << c.edge;
    EXPECT_NEAR(mask->edges[c.edge].samples[kEdgeSamples - 1], c.last, 1e-12) << c.edge;
    EXPECT_NEAR(mask->edges[c.edge].step, c.step, 1e-15) << c.edge;
  }
}

TEST(EyeMask, EdgeIndexTruncatesTowardZero) {
  struct Case {
    double x, start, step;
    int index;
  };
  const Case cases[] = {
      {3.0, 1.0, 0.5, 4},  {1.2, 1.0, 0.5, 0},   {0.9, 1.0, 0.5, 0},       {0.0, 1.0, 0.25, -4},
      {2.0, 1.0, 0.0, -1}, {kNaN, 1.0, 0.5, -1}, {1e300, 0.0, 1e-300, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EyeMask::EdgeIndex(c.x, c.start, c.step), c.index) << c.x << " " << c.step;
}

// ---------------------------------------------------------------------------------------------
// Margin

MarginMask MarginOf(const Mask& m) {
  MarginMask numbers{};
  numbers[kMarginEyeStart] = 0.0;
  for (int k = 1; k <= 13; ++k) numbers[k] = m.p[k];
  numbers[kMarginCentreY] = 0.0;
  return numbers;
}

TEST(EyeMaskMargin, ZeroMarginIsThePlainCount) {
  const std::vector<double> x = {0.5, 0.25, 0.3, 0.5, 1.5};
  const std::vector<double> y = {0.0, 0.03, 0.095, 0.5, 0.5};
  auto mask = std::make_unique<EyeMask>();
  int hits = -7;
  EXPECT_EQ(mask->CountHitsWithMargin(x.data(), y.data(), 5, &hits, 0.0, MarginOf(Mask{})),
            Count(*mask, x, y, Mask{}));
  EXPECT_EQ(hits, 3);
  // Grown by half: the point above the inner-left edge, (0.3, 0.095), falls inside.
  EXPECT_EQ(mask->CountHitsWithMargin(x.data(), y.data(), 5, &hits, 0.5, MarginOf(Mask{})), 4);
  EXPECT_EQ(hits, 4);
}

TEST(EyeMaskMargin, LargestMarginWithinTheAllowance) {
  // Above the box: inside once its top 0.1 * (1 + margin) reaches them, at 0.5 and at 1.0.
  const std::vector<double> x = {0.5, 0.5};
  const std::vector<double> y = {0.15, 0.2};
  struct Case {
    int allowed;
    int hits;
    double margin;
  };
  const Case cases[] = {{0, 0, 0.49}, {1, 1, 0.99}, {2, 2, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    auto mask = std::make_unique<EyeMask>();
    int hits = -7;
    double margin = -7;
    mask->FindMargin(x.data(), y.data(), 2, c.allowed, &hits, &margin, MarginOf(Mask{}));
    EXPECT_EQ(hits, c.hits) << c.allowed;
    EXPECT_NEAR(margin, c.margin, 1e-12) << c.allowed;
  }
  // A point inside the unchanged mask: no margin fits an allowance of 0.
  auto mask = std::make_unique<EyeMask>();
  const double inside[] = {0.0};
  const double at[] = {0.5};
  int hits = -7;
  double margin = -7;
  mask->FindMargin(at, inside, 1, 0, &hits, &margin, MarginOf(Mask{}));
  EXPECT_EQ(hits, 1);
  EXPECT_NEAR(margin, -kMarginStep, 1e-12);
}

}  // namespace
}  // namespace vantor::analysis
