// Conversions for the host: a skew between unit intervals and the skew code at the channel's
// line rate, and the equaliser amplitude of model 5412 variant B between steps and mV. They
// compute only; the skew conversion reads the board's revision first, on every call, because
// model 5846 keeps two sets of skew rows.
#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "stress/board_members.h"

namespace vantor {
using namespace stress;  // this file's own names in the board members below
namespace stress {
namespace {

// The revision of model 5846 whose skew rows are the second set.
constexpr std::uint32_t kSecondSkewRowsRevision = 1;

}  // namespace
}  // namespace stress

double board::Vantor_API::SkewCalibration(std::uint32_t channel, std::uint32_t direction,
                                          double value) {
  if (!IsHostChannel(channel)) return 0.0;
  // The channel number is the block (no channel map), with the port rule of model 5765.
  const int block = Route(*this, Operation::kSkewCalibration, static_cast<int>(channel)).block;
  std::uint32_t revision = 0;
  const bool read = Check12B_EQLHVRevision(&revision);
  // The rows depend on the revision: one that was not read is no revision. Every exchange that
  // fails leaves the connection broken, so an open link after the check means that each of its
  // reads was answered.
  if (!read || hwLayer.Link() != transport::HwLayer::LinkState::kOpen) return 0.0;
  const std::uint8_t variant = revision == kSecondSkewRowsRevision ? 1 : 0;
  return calibration.ConvertSkew(boardModel, variant, channelLineRate[block], direction, value);
}

// The channel (0-3) goes to the tables as given; the evaluators give 0.0 for any other.
double board::Vantor_API::TQ5412BEQLAmplitudeCalibration_Step_T0_MV(std::uint32_t channel,
                                                                    std::int32_t step, double t0) {
  return calibration.EQLStepToMv(channel, static_cast<double>(step), t0);
}

double board::Vantor_API::TQ5412BEQLAmplitudeCalibration_MV_T0_Step(std::uint32_t channel,
                                                                    std::int32_t mv, double t0) {
  return calibration.EQLMvToStep(channel, static_cast<double>(mv), t0);
}

double board::Vantor_API::TQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(std::uint32_t channel,
                                                                      std::int32_t step,
                                                                      double t0) {
  return calibration.EQLHVStepToMv(channel, static_cast<double>(step), t0);
}

double board::Vantor_API::TQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(std::uint32_t channel,
                                                                      std::int32_t mv, double t0) {
  return calibration.EQLHVMvToStep(channel, static_cast<double>(mv), t0);
}

}  // namespace vantor
