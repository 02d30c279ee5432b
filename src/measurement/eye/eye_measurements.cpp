// Eye measurements: the edges of the last eye at a BER, the board's fast eye, and the eye-mask
// test over the points near the eye's boundary.
#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "calibration/calibration_table.h"
#include "measurement/board_members.h"
#include "measurement/eye/eye_layouts.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"
#include "registers/eye.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

constexpr double kNoEye = -1.0;
constexpr double kMillisPerUnit = 1000.0;  // Gb/s to the 1/ps of the width conversions

// The horizontal search looks for open columns in the rows around the middle of the eye.
constexpr int kMiddleRowFirst = 103;
constexpr int kMiddleRowLast = 152;
// NRZ vertical search: the columns around the horizontal middle, the high edge above row 128.
constexpr int kNrzMiddleColumnFirst = 52;
constexpr int kNrzMiddleColumnLast = 75;
constexpr int kNrzUpperHalfRow = 128;
constexpr int kNrzNoColumn = 64;  // what the column searches give when nothing is open
constexpr int kPam4NoColumn = 32;
constexpr int kNrzNoHighRow = 256;
// PAM4 vertical search: the boundary of the eyes at ten times the asked ratio.
constexpr double kPam4RowThresholdFactor = 10.0;
// Column positions in the width conversions: unit intervals of 129 and 65 positions.
constexpr int kNrzEdgeColumns = 128;
constexpr int kPam4EdgeColumns = 64;

// The first column from `first` towards `last` (either direction) that `open` accepts, else
// `none`.
template <typename Open>
int FirstOpenColumn(int first, int last, int none, Open open) {
  const int step = first <= last ? 1 : -1;
  for (int c = first; c != last + step; c += step)
    if (open(c)) return c;
  return none;
}

}  // namespace
}  // namespace measurement

// ---------------------------------------------------------------------------------------------
// Edges of the last eye

int board::Vantor_API::GetEyeMeasurements(int channel, double threshold, double* first,
                                          double* second, double* third, double* fourth) {
  if (first == nullptr || second == nullptr || third == nullptr || fourth == nullptr) return 0;
  const int row = Route(*this, Operation::kStoredEye, channel).block;
  if (row < 0) return 0;  // no channel of the board: the outputs stay as the caller set them
  if (eyeValid[row] == 0) {
    *first = *second = *third = *fourth = kNoEye;
    return 0;
  }
  const bool pam4 = model::IsPam4Model(boardModel);
  const double rate = channelLineRate[row] / kMillisPerUnit;

  if (!pam4) {
    const auto& grid = eyeGrid[row];
    auto openColumn = [&](int c) {
      for (int r = kMiddleRowFirst; r <= kMiddleRowLast; ++r)
        if (grid[r][c] < threshold) return true;
      return false;
    };
    const int cF = FirstOpenColumn(0, kEyeColumns - 1, kNrzNoColumn, openColumn);
    const int cL = FirstOpenColumn(kEyeColumns - 1, 0, kNrzNoColumn, openColumn);
    int rL = 0, rH = kNrzNoHighRow;
    bool lowSet = false, done = false;
    for (int r = 0; r < kEyeRowCount && !done; ++r)
      for (int c = kNrzMiddleColumnFirst; c <= kNrzMiddleColumnLast; ++c) {
        const double b = grid[r][c];
        if (!lowSet && b < threshold) {
          rL = r;
          lowSet = true;
        }
        if (r > kNrzUpperHalfRow && b > threshold) {
          rH = r - 1;
          done = true;
          break;
        }
      }
    const double positions = kNrzEdgeColumns + 1;
    *first = (kNrzEdgeColumns - cL) / positions / rate;
    *second = (kNrzEdgeColumns - cF) / positions / rate;
    *third = rL * calibration.eyeVerticalScale;
    *fourth = rH * calibration.eyeVerticalScale;
    return 1;
  }

  const double* grid = &eyeGrid[row][0][0];
  auto at = [&](int r, int c) { return grid[r * kPam4EyeStride + c]; };
  auto openColumn = [&](int c) {
    for (int r = kMiddleRowFirst; r <= kMiddleRowLast; ++r) {
      const double b = at(r, c);
      if (b < threshold && b != 0.0) return true;
    }
    return false;
  };
  const int cF = FirstOpenColumn(0, kPam4EyeStride - 1, kPam4NoColumn, openColumn);
  const int cL = FirstOpenColumn(kPam4EyeStride - 1, 0, kPam4NoColumn, openColumn);
  // Rows of the first and the last boundary cell; without boundary cells the eyes have no
  // height, and with one cell both edges lie in its row.
  const double rowThreshold = kPam4RowThresholdFactor * threshold;
  int rL = 0, rH = 0;
  bool any = false;
  for (int r = 0; r < kEyeRowCount; ++r)
    for (int c = kPam4EyeStride - 1; c >= 1; --c) {
      const double b = at(r, c);
      if (b == 0.0 || !(b < rowThreshold || b == kSaturatedBer)) continue;
      if (!any) rL = r;
      rH = r;
      any = true;
    }
  // The scale's cache read is the only board access: a board that is gone gives no edges.
  bool cacheRead = false;
  double heightScale = Pam4RowScale(row, &cacheRead);
  if (!cacheRead) return 0;
  if (model::InList(kHalfHeightScaleModels, boardModel)) heightScale /= 2;
  const double positions = kPam4EdgeColumns + 1;
  *first = (kPam4EdgeColumns - cL) / positions / rate;
  *second = (kPam4EdgeColumns - cF) / positions / rate;
  *third = rL * heightScale;
  *fourth = rH * heightScale;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The board's fast eye

int board::Vantor_API::FastDiamond(int channel, double* width, double* height) {
  if (width == nullptr || height == nullptr || !IsHostChannel(channel)) return 0;
  const int row = Route(*this, Operation::kFastDiamond, channel).block;
  const bool started = WriteBoardRegister(*this, row, registers::RegFastEye, 0);
  // A reading that did not arrive is no measurement: the outputs keep what they held.
  if (!hwLayer.AccessRegister(transport::kRead, static_cast<std::uint16_t>(row),
                              registers::RegFastEye, &valueWord) ||
      !started)
    return 0;
  const double heightSteps = valueWord >> registers::kFastEyeHeightShift;
  const double widthSteps = valueWord & registers::kFastEyeWidthMask;
  const double rate = channelLineRate[row] / kMillisPerUnit;
  if (model::IsPam4Model(boardModel)) {
    // The height is measured in the cached level: without it there is no height to give.
    bool cacheRead = false;
    double heightScale = Pam4RowScale(row, &cacheRead);
    if (!cacheRead) return 0;
    if (model::InList(kHalfHeightScaleModels, boardModel)) heightScale /= 2;
    *height = heightSteps * heightScale;
    *width = widthSteps / kPam4FastEyeStepsPerUi / rate;
  } else {
    *height = heightSteps * calibration.eyeVerticalScale;
    *width = widthSteps / kNrzFastEyeStepsPerUi / rate;
  }
  return 1;
}

int board::Vantor_API::SignalPresent_noLOS(int channel) {
  double width = 0.0, height = 0.0;
  FastDiamond(channel, &width, &height);
  return calibration::TruncateToCode(height);
}

// ---------------------------------------------------------------------------------------------
// Mask test

int board::Vantor_API::CalculateMaskMeasurements(int channel, double p1, double p2, double p3,
                                                 double p4, double p5, double p6, double p7,
                                                 double p8, double p9, double p10, double p11,
                                                 double p12, double p13) {
  const int row = Route(*this, Operation::kStoredEye, channel).block;
  if (row < 0) return 0;
  const bool pam4 = model::IsPam4Model(boardModel);
  const int columns = pam4 ? kPam4EyeStride : kEyeColumns;
  // A PAM4 scale whose cache read failed gives no count: -1, the count's "no count" as for a
  // mask out of order, since 0 would read as an eye that passes.
  constexpr int kNoMaskCount = -1;
  bool cacheRead = true;
  const double rowScale = pam4 ? Pam4RowScale(row, &cacheRead) : calibration.eyeVerticalScale;
  if (!cacheRead) return kNoMaskCount;
  const double* grid = &eyeGrid[row][0][0];
  int n = 0;
  for (int r = 0; r < kEyeRowCount; ++r)
    for (int c = 0; c < columns; ++c) {
      const double b = grid[r * columns + c];
      if (!IsOpenEyePoint(b)) continue;
      // The capture columns run against x.
      maskPointX[n] = (columns - c) * timeStep[row];
      maskPointY[n] = r * rowScale;
      ++n;
    }
  return eyeMask.CountHits(maskPointX, maskPointY, n, 0.0,
                           platform::kPicosecondsPerUnitIntervalGbps / channelLineRate[row], p1, p2,
                           p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13);
}

}  // namespace vantor
