#include "analysis/dual_dirac.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/numbers.h"

namespace vantor::analysis {
namespace {

// K = 2 * Q^-1(BER), rounded to three decimals, BER falling.
constexpr DualDirac::KValue kKRows[] = {
    {1e-3, 6.18},    {1e-4, 7.438},   {1e-5, 8.53},    {1e-6, 9.507},   {1e-7, 10.399},
    {1e-8, 11.224},  {1e-9, 11.996},  {1e-10, 12.723}, {1e-11, 13.412}, {1e-12, 14.069},
    {1e-13, 14.698}, {1e-14, 15.301}, {1e-15, 15.883},
};

constexpr double kSamplingCeiling = 1e-3;  // levels are sampled below the top of the K table
constexpr double kLowestModelBer = 1e-15;  // the bottom of the K table
constexpr double kModelStepDecades = 0.5;  // model points sit half a decade apart

// x on the straight line through (b0, x0) and (b1, x1) at BER b. Two points of equal BER span
// no line in BER (the division would give 0/0 or infinity); the first point's x stands.
double LineAt(double b, double b0, double x0, double b1, double x1) {
  if (b1 == b0) return x0;
  return (b - b0) * (x1 - x0) / (b1 - b0) + x0;
}

// Model levels from 1e-15 upward, half a decade apart, below `limit`. Both walls take their
// levels from here, so equal levels are equal doubles.
std::vector<double> ModelLevelsBelow(double limit) {
  std::vector<double> levels;
  for (double level = kLowestModelBer; level < limit;
       level = std::pow(10.0, std::log10(level) + kModelStepDecades))
    levels.push_back(level);
  return levels;
}

}  // namespace

DualDirac::DualDirac()
    : fitUpperBer(3.0 * std::pow(10.0, -2.0)),
      fitLowerBer(1.0 * std::pow(10.0, -7.0)),
      uiScale(0.0),
      maxRightX(0.0),
      dj(0.0),
      rj(0.0),
      kRow{0.0, 0.0},
      measuredLeftCount(0),
      measuredRightCount(0) {}

DualDirac::~DualDirac() = default;

std::uint8_t DualDirac::CalculateBathtub(bool vertical, double lineRate, int n, double* x,
                                         double* ber) {
  if (x == nullptr || ber == nullptr || n < 0 || n > kCurveCapacity) return 0;
  if (!vertical) {
    // A rate of 0 (never configured) or a value that is no rate at all has no unit interval.
    if (!(lineRate > 0.0) || !std::isfinite(lineRate)) return 0;
    uiScale = 1.0 / lineRate * platform::kPicosecondsPerUnitIntervalGbps;
  }
  const bool split = SplitBathtub(x, ber, n);
  BuildKTable();
  if (!split) return 0;
  if (vertical) uiScale = maxRightX;
  // A vertical curve whose right wall never reaches a positive offset has no scale.
  if (!(uiScale > 0.0) || !std::isfinite(uiScale)) return 0;
  if (!FitRJDJ() || !ExtrapolateWalls() || !AssembleCurves()) return 0;

  const std::size_t total =
      leftHighBer.size() + leftCurveBer.size() + 1 + rightCurveBer.size() + rightHighBer.size();
  if (total > static_cast<std::size_t>(kCurveCapacity)) return 0;
  WriteOutput(n, x, ber);
  return 1;
}

void DualDirac::WriteOutput(int n, double* x, double* ber) const {
  std::fill(x, x + n, 0.0);
  std::fill(ber, ber + n, 0.0);
  int at = 0;
  auto put = [&](const std::vector<double>& xs, const std::vector<double>& bers) {
    for (std::size_t i = 0; i < xs.size(); ++i, ++at) {
      x[at] = xs[i];
      ber[at] = bers[i];
    }
  };
  put(leftHighX, leftHighBer);
  put(leftCurveX, leftCurveBer);
  x[at] = 0.0;  // one entry stands for the whole error-free opening
  ber[at] = 0.0;
  ++at;
  put(rightCurveX, rightCurveBer);
  put(rightHighX, rightHighBer);
}

void DualDirac::GetDJRJ(double* first, double* second) const {
  if (first != nullptr) *first = dj;
  if (second != nullptr) *second = rj;
}

double DualDirac::JitterAtBer(double ber) const {
  double k = 0.0;
  switch (LookupK(ber, &k)) {
    case KPlace::kAboveTable: return 0.0;
    case KPlace::kBelowTable: return dj;
    case KPlace::kInTable: break;
  }
  return k * rj + dj;
}

DualDirac::KPlace DualDirac::LookupK(double ber, double* k) const {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const KValue& row = kTable[i];
    if (row.ber == ber) {
      *k = row.k;
      return KPlace::kInTable;
    }
    if (row.ber < ber) {
      if (i == 0) return KPlace::kAboveTable;
      const KValue& previous = kTable[i - 1];
      *k = previous.k + (ber - previous.ber) * (row.k - previous.k) / (row.ber - previous.ber);
      return KPlace::kInTable;
    }
  }
  return KPlace::kBelowTable;  // below 1e-15, not a number, or no table yet
}

bool DualDirac::SplitBathtub(const double* x, const double* ber, int n) {
  fitX.clear();
  fitBer.clear();
  leftHighBer.clear();
  leftHighX.clear();
  rightHighBer.clear();
  rightHighX.clear();
  leftFitX.clear();
  leftFitBer.clear();
  rightFitX.clear();
  rightFitBer.clear();
  inputX.assign(x, x + n);
  inputBer.assign(ber, ber + n);
  if (!KeepLargestOpening(inputX, inputBer)) return false;

  bool fitStarted = false;
  std::size_t split = 0;
  bool splitSet = false;
  for (std::size_t i = 0; i < inputBer.size(); ++i) {
    const double b = inputBer[i];
    if (b >= fitUpperBer) {
      if (fitStarted) {
        rightHighBer.push_back(b);
        rightHighX.push_back(inputX[i]);
      } else {
        leftHighBer.push_back(b);
        leftHighX.push_back(inputX[i]);
      }
    } else if (b == 0.0) {
      if (fitStarted && !splitSet) {
        split = fitBer.size();
        splitSet = true;
      }
    } else if (b >= fitLowerBer) {
      fitStarted = true;
      fitX.push_back(inputX[i]);
      fitBer.push_back(b);
    }
    // 0 < BER < fitLowerBer: below what the fit trusts, dropped.
  }
  // Each wall needs two fit points.
  if (split < 2 || fitBer.size() - split < 2) return false;

  leftFitX.assign(fitX.begin(), fitX.begin() + static_cast<std::ptrdiff_t>(split));
  leftFitBer.assign(fitBer.begin(), fitBer.begin() + static_cast<std::ptrdiff_t>(split));
  for (std::size_t i = split; i < fitBer.size(); ++i) {
    rightFitX.push_back(fitX[i]);
    rightFitBer.push_back(fitBer[i]);
    if (fitX[i] > maxRightX) maxRightX = fitX[i];
  }
  return true;
}

bool DualDirac::KeepLargestOpening(std::vector<double> x, std::vector<double> ber) {
  const std::size_t count = ber.size();
  std::vector<int> nonzero(count);
  for (std::size_t i = 0; i < count; ++i) nonzero[i] = ber[i] > 0.0 ? 1 : 0;

  // Runs of zeros: a run starts where the flag falls to 0 and ends where it rises again.
  std::vector<std::size_t> starts;
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 ? nonzero[0] == 0 : nonzero[i] - nonzero[i - 1] == -1) starts.push_back(i);
    if (i + 1 == count ? nonzero[i] == 0 : nonzero[i + 1] - nonzero[i] == 1) ends.push_back(i);
  }
  if (starts.empty()) return false;

  std::size_t longest = 0;
  std::size_t longestLength = 0;
  for (std::size_t r = 0; r < starts.size(); ++r) {
    const std::size_t length = ends[r] - starts[r] + 1;
    if (length > longestLength) {
      longest = r;
      longestLength = length;
    }
  }
  for (std::size_t r = 0; r < starts.size(); ++r) {
    if (r != longest && ends[r] - starts[r] + 1 == longestLength) return false;  // a tie
  }

  const std::size_t first = starts[longest];
  const std::size_t last = ends[longest];
  inputX.clear();
  inputBer.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const bool inRun = i >= first && i <= last;
    if (!inRun && nonzero[i] == 0) continue;  // zeros outside the opening are dropped
    inputX.push_back(x[i]);
    inputBer.push_back(inRun ? 0.0 : ber[i]);
  }
  return true;
}

void DualDirac::BuildKTable() {
  kTable.clear();
  for (const KValue& row : kKRows) {
    kRow = row;
    kTable.push_back(kRow);
  }
}

bool DualDirac::FitRJDJ() {
  kSamples.clear();
  pairIntercepts.clear();
  pairSlopes.clear();
  tjSamples.clear();
  dj = 0.0;
  rj = 0.0;
  double xL = 0.0;
  double xR = 0.0;

  const std::size_t leftCount = leftFitBer.size();
  const std::size_t rightCount = rightFitBer.size();
  double level = std::max(leftFitBer.back(), rightFitBer.front());
  while (level < kSamplingCeiling) {
    // Left wall (BER falling): the first point at or below the level, and the one before it.
    std::size_t i = 0;
    while (i < leftCount && !(leftFitBer[i] <= level)) ++i;
    if (i == 0 || i == leftCount) return false;
    xL = LineAt(level, leftFitBer[i], leftFitX[i], leftFitBer[i - 1], leftFitX[i - 1]) / uiScale;

    // Right wall (BER rising): the first segment whose upper point reaches the level.
    std::size_t j = 0;
    while (j + 1 < rightCount && !(rightFitBer[j + 1] >= level)) ++j;
    if (j + 1 >= rightCount) return false;
    xR =
        LineAt(level, rightFitBer[j], rightFitX[j], rightFitBer[j + 1], rightFitX[j + 1]) / uiScale;

    double k = 0.0;
    LookupK(level, &k);  // fit levels lie between 1e-7 and 1e-3, inside the table
    kSamples.push_back({level, k});
    tjSamples.push_back(1.0 - xR + xL);
    const double decade = std::pow(10.0, std::floor(std::log10(level)));
    if (!(decade > 0.0)) return false;  // a level too small to climb from
    level = level + decade;
  }

  double interceptSum = 0.0;
  double slopeSum = 0.0;
  for (std::size_t a = 0; a < kSamples.size(); ++a) {
    for (std::size_t b = a + 1; b < kSamples.size(); ++b) {
      const double slope = (tjSamples[b] - tjSamples[a]) / (kSamples[b].k - kSamples[a].k);
      const double intercept = tjSamples[a] - kSamples[a].k * slope;
      pairSlopes.push_back(slope);
      pairIntercepts.push_back(intercept);
      slopeSum += slope;
      interceptSum += intercept;
    }
  }
  // Fewer than two levels below 1e-3 give no line through the samples.
  if (pairSlopes.empty()) return false;
  const double pairs = static_cast<double>(pairSlopes.size());
  dj = interceptSum / pairs * uiScale;
  rj = slopeSum / pairs * uiScale;
  return true;
}

bool DualDirac::ExtrapolateWalls() {
  // Left wall: model points from the highest level down to 1e-15, after the measured points.
  double k0 = 0.0;
  if (LookupK(leftFitBer.back(), &k0) != KPlace::kInTable) return false;
  const std::vector<double> leftLevels = ModelLevelsBelow(leftFitBer.back());
  measuredLeftCount = static_cast<std::int32_t>(leftFitBer.size());
  double previousK = k0;
  for (auto level = leftLevels.rbegin(); level != leftLevels.rend(); ++level) {
    double k = 0.0;
    LookupK(*level, &k);
    leftFitX.push_back(leftFitX.back() + (k - previousK) * rj);
    leftFitBer.push_back(*level);
    previousK = k;
  }

  // Right wall: model points in front of the measured ones, from 1e-15 upward.
  if (LookupK(rightFitBer.front(), &k0) != KPlace::kInTable) return false;
  const std::vector<double> rightLevels = ModelLevelsBelow(rightFitBer.front());
  measuredRightCount = static_cast<std::int32_t>(rightFitBer.size());
  previousK = k0;
  for (auto level = rightLevels.rbegin(); level != rightLevels.rend(); ++level) {
    double k = 0.0;
    LookupK(*level, &k);
    rightFitX.insert(rightFitX.begin(), rightFitX.front() - (k - previousK) * rj);
    rightFitBer.insert(rightFitBer.begin(), *level);
    previousK = k;
  }
  return true;
}

bool DualDirac::AssembleCurves() {
  const std::size_t leftWall = leftFitBer.size();
  const std::size_t rightWall = rightFitBer.size();
  const std::size_t leftMeasured = static_cast<std::size_t>(measuredLeftCount);
  const std::size_t rightModel = rightWall - static_cast<std::size_t>(measuredRightCount);
  const double bL = leftFitBer[leftMeasured - 1];
  const double bR = rightFitBer[rightModel];
  // Half of the closure beyond the model's total jitter at b, never negative.
  auto excess = [this](double b, double xl, double xr) {
    return std::max(0.0, ((uiScale - xr + xl) - JitterAtBer(b)) / 2.0);
  };

  leftCurveBer.assign(leftFitBer.begin(),
                      leftFitBer.begin() + static_cast<std::ptrdiff_t>(leftMeasured));
  leftCurveX.assign(leftFitX.begin(), leftFitX.begin() + static_cast<std::ptrdiff_t>(leftMeasured));
  rightCurveBer.assign(rightFitBer.begin() + static_cast<std::ptrdiff_t>(rightModel),
                       rightFitBer.end());
  rightCurveX.assign(rightFitX.begin() + static_cast<std::ptrdiff_t>(rightModel), rightFitX.end());

  if (bL > bR) {
    // Left model levels above the right wall's innermost point, placed against the right curve.
    for (std::size_t m = leftMeasured; m < leftWall && leftFitBer[m] > bR; ++m) {
      const double b = leftFitBer[m];
      std::size_t j = 0;
      while (j < rightCurveBer.size() && !(rightCurveBer[j] >= b)) ++j;
      if (j + 1 >= rightCurveBer.size()) return false;  // no segment from j on the curve
      const double xr =
          LineAt(b, rightCurveBer[j], rightCurveX[j], rightCurveBer[j + 1], rightCurveX[j + 1]);
      leftCurveBer.push_back(b);
      leftCurveX.push_back(leftFitX[m] - excess(b, leftFitX[m], xr));
    }
  } else {
    // Right model levels above the left wall's innermost point, placed against the left curve.
    for (std::size_t m = rightModel; m-- > 0 && rightFitBer[m] > bL;) {
      const double b = rightFitBer[m];
      std::size_t k = 0;
      while (k < leftCurveBer.size() && !(leftCurveBer[k] <= b)) ++k;
      if (k == 0 || k == leftCurveBer.size()) return false;  // no segment up to k
      const double xl =
          LineAt(b, leftCurveBer[k - 1], leftCurveX[k - 1], leftCurveBer[k], leftCurveX[k]);
      rightCurveBer.insert(rightCurveBer.begin(), b);
      rightCurveX.insert(rightCurveX.begin(), rightFitX[m] + excess(b, xl, rightFitX[m]));
    }
  }

  // The levels below both walls' measured points come in pairs from the two model walls.
  const double r0 = rightCurveBer.front();
  const std::ptrdiff_t leftEnd = static_cast<std::ptrdiff_t>(leftCurveBer.size());
  for (std::size_t i = 0; i < rightModel && rightFitBer[i] < r0; ++i) {
    if (i >= leftWall) return false;
    const std::size_t li = leftWall - 1 - i;
    const double level = rightFitBer[i];
    const double e = excess(level, leftFitX[li], rightFitX[i]);
    leftCurveBer.insert(leftCurveBer.begin() + leftEnd, level);
    leftCurveX.insert(leftCurveX.begin() + leftEnd, leftFitX[li] - e);
    rightCurveBer.insert(rightCurveBer.begin() + static_cast<std::ptrdiff_t>(i), level);
    rightCurveX.insert(rightCurveX.begin() + static_cast<std::ptrdiff_t>(i), rightFitX[i] + e);
  }
  return true;
}

}  // namespace vantor::analysis
