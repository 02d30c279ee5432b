// Eye centring: the captured eye goes through the eye-region search, whose vertical centre
// becomes the sampler's offset; the PAM4 vertical scale it is measured in.
#include <cmath>
#include <cstddef>
#include <memory>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "calibration/calibration_table.h"
#include "measurement/board_members.h"
#include "measurement/eye/eye_layouts.h"
#include "model/models.h"
#include "registers/eye.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

constexpr std::uint32_t kOffsetCodeMask = 0xFF;

// The map the centring searches in. Its grid and region lists are scratch of one search (the
// centre is all a board keeps of it) and a board is driven by one thread at a time, so one
// map per centring thread serves every board: the grid every search writes (95 KB) is then
// resident once per thread, where a map per board made it 3 MB over 32 boards. Allocated on
// the thread's first centring.
analysis::EyeRegionMap& SearchMap() {
  thread_local std::unique_ptr<analysis::EyeRegionMap> map;
  if (!map) map = std::make_unique<analysis::EyeRegionMap>();
  return *map;
}

}  // namespace
}  // namespace measurement

double board::Vantor_API::CenterSamplerOnEye(int channel, double* x, double* y, double* ber) {
  if (!IsHostChannel(channel) || x == nullptr || y == nullptr || ber == nullptr) return 0.0;
  const bool pam4 = model::IsPam4Model(boardModel);
  // The search reads the capture's arrays in place. PAM4: the 63 captured entries of each row
  // of 64 (the first entry of a row is not the eye's); NRZ: rows of 128 whole. Only the open
  // points and the saturated ones take part; the rest count as no point.
  const int rowLength = pam4 ? kPam4EyeStride : kEyeColumns;
  const std::size_t entries = static_cast<std::size_t>(kEyeRowCount) * rowLength;
  const analysis::EyePoints eye{{x, entries},
                                {y, entries},
                                {ber, entries},
                                rowLength,
                                pam4 ? kPam4EyeStride - kPam4EyeCapturedColumns : 0,
                                kOpenPointBerLimit};

  double centre = 0.0;  // stays 0 when no centre is found: the sampler goes to offset 0
  SearchMap().FindEyeCenter(boardModel, eye, &centre);
  // The rate of the port the eye was captured on, as EyeVerticalScale reads its scale there.
  const int port = Route(*this, Operation::kEyeScale, channel).block;
  const double scale =
      pam4 ? EyeVerticalScale(channel, channelLineRate[port]) : calibration.eyeVerticalScale;
  double steps = centre / scale;
  if (!std::isfinite(steps)) steps = 0.0;  // no scale to measure the centre in
  const auto offset =
      static_cast<std::uint8_t>(calibration::TruncateToCode(steps) & kOffsetCodeMask);
  BathTubVerticalOffset(channel, offset);
  ChangeBERPhase(channel, pam4 ? kPam4CentrePhase : kNrzCentrePhase, offset);
  return steps;
}

double board::Vantor_API::EyeVerticalScale(int channel, double lineRate) {
  if (model::InList(kSteppedEyeModels, boardModel)) {
    if (!IsHostChannel(channel)) return 0.0;
    return calibration.mvPerStep[Route(*this, Operation::kEyeScale, channel).block];
  }
  double sum = 0.0;
  for (int k = 0; k < kEyeScaleCoefficients; ++k)
    sum += eyeScalePoly[k] * calibration::IntegerPower(lineRate, static_cast<unsigned>(k));
  return sum;
}

double board::Vantor_API::GetPhaseShiftValue(int channel) {
  const int row = Route(*this, Operation::kStoredEye, channel).block;
  return row < 0 ? 0.0 : phaseShift[row];
}

}  // namespace vantor
