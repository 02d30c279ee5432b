// Jitter and deep eye from the stored bathtubs: dual-Dirac fits, total jitter at a BER, eye
// width and height, and the sampling point in ps and mV.
#include <algorithm>
#include <cmath>

#include "analysis/bathtub_shape.h"
#include "analysis/dual_dirac.h"
#include "board/board.h"
#include "board/channel_routing.h"
#include "measurement/board_members.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

// Steps of one unit interval in the crossing search, and points of the fits.
constexpr int kPam4Steps = 64;
constexpr int kNrzSteps = 128;
constexpr int kVerticalSteps = 255;
constexpr int kPam4UsablePoints = 65;
constexpr int kNrzUsablePoints = 128;
constexpr int kPam4FitPoints = 64;
constexpr int kNrzFitPoints = 129;
constexpr int kVerticalFitPoints = 255;
constexpr int kNrzPhaseStepsPerUi = 129;
constexpr int kPam4PhaseStepsPerUi = 64;
using platform::kPicosecondsPerUnitIntervalGbps;
// At or below this BER a valid fit answers; above it the measured curve does.
constexpr double kFitBerLimit = 1e-4;
constexpr double kNotFound = -1.0;

// Fallback of a curve that is not usable: the caller's arrays cleared, then every stored point
// with a nonzero BER among the first n at its own index.
void CopyMeasuredPoints(const double* storedX, const double* storedBer, int n, double* x,
                        double* ber) {
  std::fill_n(x, analysis::kCurveCapacity, 0.0);
  std::fill_n(ber, analysis::kCurveCapacity, 0.0);
  for (int i = 0; i < n; ++i)
    if (storedBer[i] != 0.0) {
      ber[i] = storedBer[i];
      x[i] = storedX[i];
    }
}

bool UsableRate(double rateGbps) { return std::isfinite(rateGbps) && rateGbps > 0; }

}  // namespace
}  // namespace measurement

double board::Vantor_API::SolveLineAtLevel(double x1, double y1, double x2, double y2,
                                           double level) {
  // A flat segment at the level: its first end is where the curve is at the level.
  if (y1 == y2 || x1 == x2) return x1;
  const double m = (y2 - y1) / (x2 - x1);
  const double b = y1 - m * x1;
  return (level - b) / m;
}

namespace measurement {
namespace {

// Crossing search of a stored curve at a BER over n steps; the opening in steps, or false.
bool FindOpening(Vantor_API& b, const double* curve, int n, double ber, double* opening) {
  double left = 0;
  for (int i = 1; i <= n - 2; ++i)
    if (curve[i] >= ber && curve[i + 1] <= ber && curve[i + 1] != 0.0) {
      left = b.SolveLineAtLevel(i, curve[i], i + 1, curve[i + 1], ber);
      break;
    }
  double right = n;
  for (int i = n; i >= 2; --i)
    if (curve[i] >= ber && curve[i - 1] <= ber && curve[i - 1] != 0.0) {
      right = b.SolveLineAtLevel(i, curve[i], i - 1, curve[i - 1], ber);
      break;
    }
  if (left == 0 || right == n) return false;
  *opening = right - left;
  return true;
}

// mV per step of a stored vertical curve; on PAM4 models with the cached output level, and
// `cacheRead` tells whether that read arrived.
double VerticalStepMv(Vantor_API& b, int row, bool* cacheRead) {
  if (cacheRead != nullptr) *cacheRead = true;
  if (!model::IsPam4Model(b.boardModel)) return b.calibration.eyeVerticalScale;
  double level = 0.0;
  // The level of the channel the stored curve belongs to, as its rate and calibration.
  const bool read = b.Monitor(row, model::kStatusOutputLevel, &level) != 0;
  if (cacheRead != nullptr) *cacheRead = read;
  return b.calibration.MillivoltsPerStep(b.boardModel, static_cast<std::uint32_t>(row), level,
                                         b.channelLineRate[row]);
}

}  // namespace
}  // namespace measurement

// ---------------------------------------------------------------------------------------------
// Fits

std::uint8_t board::Vantor_API::CalculateBathtubDualDirac(int channel, double* x, double* ber) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  const bool pam4 = model::IsPam4Model(boardModel);
  const int usablePoints = pam4 ? kPam4UsablePoints : kNrzUsablePoints;
  // The verdict the capture kept on this very curve, else the test.
  const int usable = bathtubVerdict[row] == analysis::kBathtubUnjudged
                         ? IsBathtubUsable(false, row, usablePoints)
                         : (bathtubVerdict[row] == analysis::kBathtubUsable ? 1 : 0);
  if (usable == 0) {
    CopyMeasuredPoints(bathtubX[row], bathtubBer[row], usablePoints, x, ber);
    return 0;
  }
  // The horizontal scale is the unit interval: no rate, no fit.
  if (!UsableRate(channelLineRate[row])) return 0;
  const std::uint8_t fitted = horizontalFit[row].CalculateBathtub(
      false, channelLineRate[row], pam4 ? kPam4FitPoints : kNrzFitPoints, x, ber);
  if (fitted == 1) fitValid[row] = 1;
  return fitted;
}

std::uint8_t board::Vantor_API::CalculateVerticalBathtubDualDirac(int channel, double* x,
                                                                  double* ber) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  const std::uint8_t fitted =
      verticalFit[row].CalculateBathtub(true, channelLineRate[row], kVerticalFitPoints, x, ber);
  if (IsBathtubUsable(true, row, kVerticalFitPoints) == 0) {
    CopyMeasuredPoints(vBathtubX[row], vBathtubBer[row], kVerticalFitPoints, x, ber);
    return 0;
  }
  if (fitted == 1) verticalFitValid[row] = 1;
  return fitted;
}

void board::Vantor_API::ReadRJDJ(int channel, double* dj, double* rj) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row >= 0) horizontalFit[row].GetDJRJ(dj, rj);
}

void board::Vantor_API::ReadVerticalRJDJ(int channel, double* dj, double* rj) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row >= 0) verticalFit[row].GetDJRJ(dj, rj);
}

// ---------------------------------------------------------------------------------------------
// Jitter and deep eye

int board::Vantor_API::CalculateJitter(int channel, double ber, double* tj) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  if (ber <= kFitBerLimit && fitValid[row] == 1) {
    *tj = horizontalFit[row].JitterAtBer(ber);
    return 1;
  }
  const int steps = model::IsPam4Model(boardModel) ? kPam4Steps : kNrzSteps;
  double opening = 0;
  if (!FindOpening(*this, bathtubBer[row], steps, ber, &opening)) {
    *tj = kNotFound;
    return 0;
  }
  const double ui = kPicosecondsPerUnitIntervalGbps / channelLineRate[row];
  *tj = ui * (steps - opening) / steps;
  return 1;
}

int board::Vantor_API::CalculateDeep_EyeWidth(int channel, double ber, double* width) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  const double ui = kPicosecondsPerUnitIntervalGbps / channelLineRate[row];
  if (fitValid[row] == 1) {
    *width = ui - horizontalFit[row].JitterAtBer(ber);
    return 1;
  }
  const int steps = model::IsPam4Model(boardModel) ? kPam4Steps : kNrzSteps;
  double opening = 0;
  if (!FindOpening(*this, bathtubBer[row], steps, ber, &opening)) {
    *width = kNotFound;
    return 0;
  }
  *width = ui * opening / steps;
  return 1;
}

int board::Vantor_API::CalculateVerticalJitter(int channel, double ber, double* vj) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  if (ber <= kFitBerLimit && verticalFitValid[row] == 1) {
    *vj = verticalFit[row].JitterAtBer(ber);
    return 1;
  }
  double opening = 0;
  if (!FindOpening(*this, vBathtubBer[row], kVerticalSteps, ber, &opening)) {
    *vj = kNotFound;
    return 0;
  }
  // The step is the only board access: a board that is gone gives no figure.
  bool cacheRead = false;
  const double step = VerticalStepMv(*this, row, &cacheRead);
  if (!cacheRead) return 0;
  *vj = verticalFit[row].maxRightX - opening * step;
  return 1;
}

int board::Vantor_API::CalculateDeep_eyeHeight(int channel, double ber, double* height) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  if (verticalFitValid[row] == 1) {
    *height = verticalFit[row].maxRightX - verticalFit[row].JitterAtBer(ber);
    return 1;
  }
  double opening = 0;
  if (!FindOpening(*this, vBathtubBer[row], kVerticalSteps, ber, &opening)) {
    *height = kNotFound;
    return 0;
  }
  bool cacheRead = false;
  const double step = VerticalStepMv(*this, row, &cacheRead);
  if (!cacheRead) return 0;
  *height = opening * step;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Sampling point in ps and mV

int board::Vantor_API::ChangeBERPhaseAndOffset_pS_mV(int channel, int ps, int mV) {
  const int row = Route(*this, Operation::kJitterFromBathtubs, channel).block;
  if (row < 0) return 0;
  const double rate = channelLineRate[row];
  const bool pam4 = model::IsPam4Model(boardModel);
  const int stepsPerUi = pam4 ? kPam4PhaseStepsPerUi : kNrzPhaseStepsPerUi;
  const std::int32_t phase =
      calibration::TruncateToCode(ps * rate * stepsPerUi / kPicosecondsPerUnitIntervalGbps);
  bool cacheRead = false;
  const double step = VerticalStepMv(*this, row, &cacheRead);
  if (!cacheRead) return 0;  // no level, no offset in steps: nothing is sent
  const std::int32_t offset = calibration::TruncateToCode(mV / step);
  // Both registers fields take the low 8 bits.
  return ChangeBERPhase(channel, static_cast<std::uint8_t>(phase & 0xFF),
                        static_cast<std::uint8_t>(offset & 0xFF));
}

}  // namespace vantor
