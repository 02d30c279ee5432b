// DualDirac: dual-Dirac jitter fit of one bathtub curve (BER against sampling position). From
// the two walls it derives random jitter `rj` and deterministic jitter `dj`, gives the total
// jitter at any BER from them, and rewrites the measured curve with its walls extended by the
// model down to a BER of 1e-15. Pure computation on the caller's arrays.
#pragma once

#include <cstdint>
#include <vector>

namespace vantor::analysis {

// Entries of the caller's x and BER arrays: the fit reads n <= this many points and writes an
// output curve of at most this many points.
inline constexpr int kCurveCapacity = 1024;

class DualDirac {
 public:
  struct KValue {
    double ber;
    double k;
  };

  DualDirac();
  virtual ~DualDirac();

  // --- Fit
  // Fits the n points (x[i], ber[i]); on success overwrites both arrays (kCurveCapacity entries
  // each) with the output curve: left high points, left curve, one (0, 0) separator, right
  // curve, right high points, and returns 1. Returns 0 with the arrays untouched on failure.
  // lineRate (Gb/s) sets the scale of horizontal fits; vertical fits scale by `maxRightX`.
  std::uint8_t CalculateBathtub(bool vertical, double lineRate, int n, double* x, double* ber);

  // --- Results of the last fit (whether or not it succeeded)
  void GetDJRJ(double* first, double* second) const;  // DJ first, then RJ (x units)
  // Total jitter at `ber` in x units: K(ber) * rj + dj; 0.0 above 1e-3, dj below 1e-15.
  double JitterAtBer(double ber) const;

  // Fields, in this order. Nothing outside the fit writes them.
  double fitUpperBer;  // points at or above this BER are high points, outside the fit
  double fitLowerBer;  // points below it (and above 0) are dropped
  double uiScale;      // x units per unit interval of the last fit
  double maxRightX;    // largest right-wall x of every fit on this object; only grows
  double dj;
  double rj;
  KValue kRow;  // staging row of BuildKTable
  std::vector<double> leftHighBer, leftHighX;
  std::vector<double> rightHighBer, rightHighX;
  std::vector<double> leftCurveBer, leftCurveX;
  std::vector<double> rightCurveBer, rightCurveX;
  std::vector<double> fitX, fitBer;
  std::vector<double> leftFitX, leftFitBer;    // outermost first (BER falling), then model
  std::vector<double> rightFitX, rightFitBer;  // model (BER rising from 1e-15), then measured
  std::vector<double> inputX, inputBer;
  std::vector<KValue> kTable;
  std::vector<double> tjSamples;  // eye closure in UI at each sampled level
  std::vector<KValue> kSamples;
  std::vector<double> pairIntercepts, pairSlopes;
  std::int32_t measuredLeftCount;
  std::int32_t measuredRightCount;

 private:
  // Steps of CalculateBathtub, in calling order.
  bool SplitBathtub(const double* x, const double* ber, int n);
  bool KeepLargestOpening(std::vector<double> x, std::vector<double> ber);
  void BuildKTable();
  bool FitRJDJ();
  bool ExtrapolateWalls();
  bool AssembleCurves();

  // K lookup in the K table: where `ber` lies against the table's rows.
  enum class KPlace { kInTable, kAboveTable, kBelowTable };
  KPlace LookupK(double ber, double* k) const;
  void WriteOutput(int n, double* x, double* ber) const;
};

}  // namespace vantor::analysis
