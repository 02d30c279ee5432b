// EyeMask: counts the points of an eye that violate a ten-vertex eye mask given by thirteen
// numbers p1..p13:
//   x positions, left to right: p1, p5, p2, p3, p6, p4
//   y levels: p7 middle, p8 / p9 bottom / top of the central box, p12 / p13 lower / upper level
//   at p5 and p6, p10 / p11 the low / high outer limits
// Vertices around the mask: (p1,p7) (p5,p13) (p2,p9) (p3,p9) (p6,p13) (p4,p7) (p6,p12) (p3,p8)
// (p2,p8) (p5,p12). The eight slanted edges are sampled at 201 x values each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantor::analysis {

inline constexpr int kEdgeCount = 8;
inline constexpr int kEdgeSamples = 201;
inline constexpr int kEdgeIntervals = kEdgeSamples - 1;

// Numbers of the margin test: [0] the x where the eye starts (it spans one unit from there,
// its horizontal centre at [0] + 0.5), [1]..[13] p1..p13, [14] the vertical centre the levels
// move from. [15] belongs to the layout the host tools write; nothing here uses it.
inline constexpr int kMarginMaskNumbers = 16;
using MarginMask = std::array<double, kMarginMaskNumbers>;
inline constexpr int kMarginEyeStart = 0;
inline constexpr int kMarginCentreY = 14;
inline constexpr double kMarginStep = 0.01;  // the margin search raises the margin by this
inline constexpr int kMarginSteps = 100;     // ... up to a margin of 1.0

class EyeMask {
 public:
  struct Edge {
    double samples[kEdgeSamples];
    double step;  // x distance between samples
  };

  EyeMask();
  virtual ~EyeMask();

  // trunc((x - start) / step); -1 when the quotient is no number an int can hold.
  static int EdgeIndex(double x, double start, double step);
  void BuildEdges(double p1, double p2, double p3, double p4, double p5, double p6, double p7,
                  double p8, double p9, double p10, double p11, double p12, double p13);
  // Counts the points with x in [xMin, xMax] beyond the outer limits and inside the mask (a
  // point that is both counts twice); the counted points are left in hitX / hitY. A mask
  // whose x positions are out of order (or not numbers) gives -1 and changes nothing.
  int CountHits(const double* x, const double* y, int n, double xMin, double xMax, double p1,
                double p2, double p3, double p4, double p5, double p6, double p7, double p8,
                double p9, double p10, double p11, double p12, double p13);

  // --- Margin test
  // Moves the mask's vertices away from its centre by `margin` times their distance (towards
  // it for a negative margin) and counts over one unit of x from the eye start; the count is
  // returned and stored in *hits.
  int CountHitsWithMargin(const double* x, const double* y, int n, int* hits, double margin,
                          const MarginMask& mask);
  // Raises the margin from 0 in steps of kMarginStep up to 1.0 while the count stays within
  // `allowed`; reports the largest margin within it and its count. When the mask fails
  // already at margin 0, *hits is that count and *margin is -kMarginStep.
  void FindMargin(const double* x, const double* y, int n, int allowed, int* hits, double* margin,
                  const MarginMask& mask);

  // Fields, in this order.
  Edge edges[kEdgeCount];  // left unset until the first BuildEdges
  double lineSlope;        // line of the edge being sampled
  double lineIntercept;
  std::vector<double> hitX;
  std::vector<double> hitY;
};

}  // namespace vantor::analysis
