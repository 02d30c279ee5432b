#include "analysis/bathtub_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantor::analysis {
namespace {

// Which way a wall's log BER must fall along its list: the left half runs towards the middle
// with x growing (slopes below 0), the right half runs in from the right end with x falling
// (slopes above 0).
enum class Side { kLeft, kRight };

struct HalfList {
  std::vector<double> ber;
  std::vector<double> x;
  std::vector<double> logBer;  // log10 of each listed BER, when the list is built with logs
  bool hasZero = false;
};

// The two halves of a curve of n points around the middle point m = n / 2, which belongs to
// neither: left 0..m-1 in order, right n-1 down to m+1. With keepZeros false a zero-BER point
// only marks its half.
// With `logs`, the log10 of each listed BER comes along (the log of a zero is minus infinity).
void SplitHalves(const double* ber, const double* x, int n, bool keepZeros, HalfList* left,
                 HalfList* right, const double* logs = nullptr) {
  const int middle = n / 2;
  auto take = [&](HalfList* half, int i) {
    if (ber[i] == 0.0) {
      half->hasZero = true;
      if (!keepZeros) return;
    }
    half->ber.push_back(ber[i]);
    half->x.push_back(x[i]);
    if (logs != nullptr) half->logBer.push_back(logs[i]);
  };
  for (int i = 0; i < middle; ++i) take(left, i);
  for (int i = n - 1; i > middle; --i) take(right, i);
}

std::vector<double> Log10All(const std::vector<double>& values) {
  std::vector<double> logs(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) logs[i] = std::log10(values[i]);
  return logs;
}

double SlopeAt(const std::vector<double>& logBer, const std::vector<double>& x, std::size_t i) {
  return (logBer[i] - logBer[i - 1]) / (x[i] - x[i - 1]);
}

// A slope against the fall of its wall. A slope that is not a number is never one (both
// comparisons are false).
bool IsViolation(Side side, double slope) {
  return side == Side::kLeft ? slope >= 0.0 : slope <= 0.0;
}

// Checks one half's slopes and adds its steepness jumps to *jumps; false on too many
// violations.
bool WallHolds(const HalfList& half, Side side, int* jumps) {
  const std::vector<double> logBer = half.logBer.empty() ? Log10All(half.ber) : half.logBer;
  std::vector<double> slopes;
  for (std::size_t i = 1; i < logBer.size(); ++i) slopes.push_back(SlopeAt(logBer, half.x, i));

  int violations = 0;
  for (double slope : slopes) {
    if (IsViolation(side, slope)) ++violations;
  }
  if (violations > kMaxWallViolations) return false;

  for (double& slope : slopes) slope = std::fabs(slope);
  for (std::size_t i = 1; i < slopes.size(); ++i) {
    if (SteepnessJump(slopes[i - 1], slopes[i]) >= kSteepnessJumpPercent) ++*jumps;
  }
  return true;
}

// Marks the points whose slope from the point before breaks the wall's fall. Pairs with a BER
// of exactly 1.0 (log 0) are passed over: a saturated stretch says nothing about the slope. A
// marked point keeps its log value for the next pair.
std::vector<bool> MarkBreaks(const HalfList& half, Side side) {
  const std::vector<double>& logBer = half.logBer;
  std::vector<bool> marked(logBer.size(), false);
  for (std::size_t i = 1; i < logBer.size(); ++i) {
    if (logBer[i - 1] == 0.0 || logBer[i] == 0.0) continue;
    if (IsViolation(side, SlopeAt(logBer, half.x, i))) marked[i] = true;
  }
  return marked;
}

bool RowArgumentsValid(const double* ber, const double* x, int rowCapacity, int n) {
  return ber != nullptr && x != nullptr && n >= 1 && n <= rowCapacity;
}

}  // namespace

double SteepnessJump(double previous, double current) {
  if (previous > current) return std::fabs(current - previous) * 100.0 / previous;
  return 1.0;
}

// The shape test, with the log10 of every point given (or taken here when `logs` is null).
int JudgeShape(const double* ber, const double* x, int n, const double* logs) {
  HalfList left;
  HalfList right;
  SplitHalves(ber, x, n, /*keepZeros=*/false, &left, &right, logs);
  if (!left.hasZero && !right.hasZero) return 0;  // no error-free stretch

  int jumps = 0;
  if (!WallHolds(left, Side::kLeft, &jumps)) return 0;
  if (!WallHolds(right, Side::kRight, &jumps)) return 0;
  return jumps > kMaxSteepnessJumps ? 0 : 1;
}

int IsBathtubUsable(const double* ber, const double* x, int rowCapacity, int n) {
  if (!RowArgumentsValid(ber, x, rowCapacity, n)) return 0;
  return JudgeShape(ber, x, n, nullptr);
}

int CleanBathtub(double* ber, double* x, int rowCapacity, int n) {
  if (!RowArgumentsValid(ber, x, rowCapacity, n)) return 0;
  // One logarithm per point serves the shape test and the marking alike.
  const std::vector<double> logs = Log10All(std::vector<double>(ber, ber + n));
  if (JudgeShape(ber, x, n, logs.data()) == 0) return 0;
  HalfList left;
  HalfList right;
  SplitHalves(ber, x, n, /*keepZeros=*/true, &left, &right, logs.data());
  const std::vector<bool> leftMarked = MarkBreaks(left, Side::kLeft);
  const std::vector<bool> rightMarked = MarkBreaks(right, Side::kRight);

  // The kept points close up from entry 0: the left half in order, then the right half in
  // order of increasing x. At most n - 1 points remain, so entry n - 1 is never reached.
  std::fill(ber, ber + (n - 1), 0.0);
  std::fill(x, x + (n - 1), 0.0);
  int at = 0;
  for (std::size_t i = 0; i < left.ber.size(); ++i) {
    if (leftMarked[i]) continue;
    ber[at] = left.ber[i];
    x[at] = left.x[i];
    ++at;
  }
  for (std::size_t i = right.ber.size(); i-- > 0;) {
    if (rightMarked[i]) continue;
    ber[at] = right.ber[i];
    x[at] = right.x[i];
    ++at;
  }
  return 1;
}

}  // namespace vantor::analysis
