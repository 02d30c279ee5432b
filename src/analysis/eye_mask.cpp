#include "analysis/eye_mask.h"

#include <cstddef>

#include "platform/numbers.h"

namespace vantor::analysis {
namespace {

// The thirteen mask numbers by name; index k holds pk, index 0 is unused.
enum MaskNumber { kP1 = 1, kP2, kP3, kP4, kP5, kP6, kP7, kP8, kP9, kP10, kP11, kP12, kP13 };
using MaskNumbers = std::array<double, kP13 + 1>;

MaskNumbers Pack(double p1, double p2, double p3, double p4, double p5, double p6, double p7,
                 double p8, double p9, double p10, double p11, double p12, double p13) {
  return {0.0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13};
}

// Each edge runs between two vertices, given as (x number, y number); it is sampled over the
// x range from its first vertex to its second.
struct EdgeEnds {
  MaskNumber xFrom, yFrom, xTo, yTo;
};
constexpr EdgeEnds kEdgeEnds[kEdgeCount] = {
    {kP1, kP7, kP5, kP13},  // 0: upper, outer left
    {kP5, kP13, kP2, kP9},  // 1: upper, inner left
    {kP3, kP9, kP6, kP13},  // 2: upper, inner right
    {kP6, kP13, kP4, kP7},  // 3: upper, outer right
    {kP6, kP12, kP4, kP7},  // 4: lower, outer right
    {kP3, kP8, kP6, kP12},  // 5: lower, inner right
    {kP5, kP12, kP2, kP8},  // 6: lower, inner left
    {kP1, kP7, kP5, kP12},  // 7: lower, outer left
};

// The slanted part of the outline between two x positions: the edges above and below the
// middle level, both sampled from `start`.
struct OutlineSection {
  MaskNumber start;
  int upperEdge;
  int lowerEdge;
};
constexpr OutlineSection kOuterLeft = {kP1, 0, 7};   // p1 <= x < p5
constexpr OutlineSection kInnerLeft = {kP5, 1, 6};   // p5 <= x < p2
constexpr OutlineSection kInnerRight = {kP3, 2, 5};  // p3 < x <= p6
constexpr OutlineSection kOuterRight = {kP6, 3, 4};  // p6 < x <= p4

// The edge indexes stay within the samples only while the x positions run left to right.
bool InOrder(const MaskNumbers& p) {
  return p[kP1] <= p[kP5] && p[kP5] <= p[kP2] && p[kP2] <= p[kP3] && p[kP3] <= p[kP6] &&
         p[kP6] <= p[kP4];
}

}  // namespace

EyeMask::EyeMask() : lineSlope(0.0), lineIntercept(0.0) {}

EyeMask::~EyeMask() = default;

int EyeMask::EdgeIndex(double x, double start, double step) {
  const double quotient = (x - start) / step;
  // The int range, written as the doubles just outside it.
  if (!(quotient > platform::kInt32BelowMin && quotient < platform::kInt32AboveMax)) return -1;
  return static_cast<int>(quotient);
}

void EyeMask::BuildEdges(double p1, double p2, double p3, double p4, double p5, double p6,
                         double p7, double p8, double p9, double p10, double p11, double p12,
                         double p13) {
  const MaskNumbers p = Pack(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13);
  for (int e = 0; e < kEdgeCount; ++e) {
    const EdgeEnds& ends = kEdgeEnds[e];
    const double x0 = p[ends.xFrom];
    const double y0 = p[ends.yFrom];
    const double x1 = p[ends.xTo];
    const double y1 = p[ends.yTo];
    lineSlope = (y1 - y0) / (x1 - x0);
    lineIntercept = y0 - lineSlope * x0;
    Edge& edge = edges[e];
    edge.step = (x1 - x0) / static_cast<double>(kEdgeIntervals);
    for (int i = 0; i < kEdgeSamples; ++i)
      edge.samples[i] = lineSlope * (x0 + i * edge.step) + lineIntercept;
  }
}

int EyeMask::CountHits(const double* x, const double* y, int n, double xMin, double xMax, double p1,
                       double p2, double p3, double p4, double p5, double p6, double p7, double p8,
                       double p9, double p10, double p11, double p12, double p13) {
  const MaskNumbers p = Pack(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13);
  if (!InOrder(p)) return -1;
  if (n > 0 && (x == nullptr || y == nullptr)) return -1;
  BuildEdges(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13);
  hitX.clear();
  hitY.clear();

  // Whether (px, py) in the box's height range lies inside the slanted outline: against the
  // upper edge above the middle level, against the lower edge at and below it.
  auto insideOutline = [&](double px, double py) {
    const OutlineSection* section = nullptr;
    if (px < p[kP5])
      section = &kOuterLeft;
    else if (px < p[kP2])
      section = &kInnerLeft;
    else if (px > p[kP3] && px <= p[kP6])
      section = &kInnerRight;
    else if (px > p[kP6])
      section = &kOuterRight;
    if (section == nullptr) return false;  // x on p2 or p3
    const bool upper = py > p[kP7];
    const Edge& edge = edges[upper ? section->upperEdge : section->lowerEdge];
    const int index = EdgeIndex(px, p[section->start], edge.step);
    if (index < 0 || index > kEdgeIntervals) return false;
    return upper ? py < edge.samples[index] : py > edge.samples[index];
  };
  auto hit = [&](double px, double py) {
    hitX.push_back(px);
    hitY.push_back(py);
  };

  for (int i = 0; i < n; ++i) {
    const double px = x[i];
    const double py = y[i];
    if (!(px >= xMin && px <= xMax)) continue;
    if (py > p[kP11] || py < p[kP10]) hit(px, py);
    if (py >= p[kP8] && py <= p[kP9] && px >= p[kP1] && px <= p[kP4]) {
      if (px > p[kP2] && px < p[kP3])
        hit(px, py);
      else if (insideOutline(px, py))
        hit(px, py);
    }
  }
  return static_cast<int>(hitX.size());
}

int EyeMask::CountHitsWithMargin(const double* x, const double* y, int n, int* hits, double margin,
                                 const MarginMask& mask) {
  const double start = mask[kMarginEyeStart];
  const double centreX = start + 0.5;
  const double centreY = mask[kMarginCentreY];
  auto moved = [margin](double value, double centre) {
    return centre + (value - centre) * (1.0 + margin);
  };
  const int count =
      CountHits(x, y, n, start, start + 1.0, moved(mask[kP1], centreX), moved(mask[kP2], centreX),
                moved(mask[kP3], centreX), moved(mask[kP4], centreX), moved(mask[kP5], centreX),
                moved(mask[kP6], centreX), moved(mask[kP7], centreY), moved(mask[kP8], centreY),
                moved(mask[kP9], centreY), mask[kP10], mask[kP11], moved(mask[kP12], centreY),
                moved(mask[kP13], centreY));
  if (hits != nullptr) *hits = count;
  return count;
}

void EyeMask::FindMargin(const double* x, const double* y, int n, int allowed, int* hits,
                         double* margin, const MarginMask& mask) {
  int count = 0;
  int passedCount = 0;
  int passedStep = -1;
  // Margins from an integer step count, so that 100 steps end exactly at 1.0.
  for (int step = 0; step <= kMarginSteps; ++step) {
    count = CountHitsWithMargin(x, y, n, nullptr, step * kMarginStep, mask);
    if (count < 0 || count > allowed) break;
    passedCount = count;
    passedStep = step;
  }
  if (hits != nullptr) *hits = passedStep < 0 ? count : passedCount;
  if (margin != nullptr) *margin = passedStep * kMarginStep;
}

}  // namespace vantor::analysis
