// Bathtub, vertical bathtub, full-sweep, parallel and histogram captures, their conversion into
// the stored curves, and the sampler setters.
#include <algorithm>
#include <cstring>

#include "analysis/bathtub_shape.h"
#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "measurement/board_members.h"
#include "measurement/capture_layouts.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/error_detector.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

using Reply = std::uint8_t[transport::kReplyCapacity];

constexpr int kPam4CleanPoints = 65;  // PAM4 curves are cleaned and tested as 65 points
constexpr int kNrzCleanPoints = 128;
constexpr int kNrzReturnedPoints = kBathtubPoints;          // 129, entry 128 as the row holds it
constexpr std::uint32_t kVerticalPam4CounterLength = 1000;  // set after a PAM4 vertical capture
constexpr double kSnrTenths = 10.0;

constexpr const char* kBathtubPrefix = "BathTub_";
constexpr const char* kVerticalPrefix = "VerticalBathTub_";
constexpr const char* kHistogramPrefix = "Histogram_";

std::uint32_t U16At(const Reply& r, int at) { return r[at] | (r[at + 1] << 8); }
std::uint32_t U32At(const Reply& r, int at) {
  return r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) |
         (static_cast<std::uint32_t>(r[at + 3]) << 24);
}

// NRZ pair: count / d / 25000, d = 1 for scale 1, else 10 x scale. A scale of 0 has no
// divisor of its own; it is taken as 1.
double NrzBathtubBer(std::uint32_t count, std::uint32_t scale) {
  const double d = scale <= 1 ? 1.0 : static_cast<double>(kNrzScaleFactor) * scale;
  return count / d / kBitsPerCounterUnit;
}

// PAM4 count: count / (10 x length), the length the unsigned 32-bit value the board counts and
// the product formed in 64 bits (in 32 bits it wraps above a length of 429,496,729).
double Pam4Ber(std::uint32_t count, std::int32_t length) {
  const std::uint64_t bits =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(length)) * kPam4BitsPerCounterUnit;
  return count / static_cast<double>(bits);
}

}  // namespace
}  // namespace measurement

// ---------------------------------------------------------------------------------------------
// Sampler setters

int board::Vantor_API::BathTubHorizontalOffset(int channel, std::uint8_t phase) {
  if (!IsHostChannel(channel)) return 0;
  const int block = Route(*this, Operation::kBathTubHorizontalOffset, channel).block;
  return WriteBoardRegister(*this, block, registers::RegSamplePhase, phase) ? 1 : 0;
}

int board::Vantor_API::BathTubVerticalOffset(int channel, std::uint8_t code) {
  if (!IsHostChannel(channel)) return 0;
  const int block = Route(*this, Operation::kBathTubVerticalOffset, channel).block;
  return WriteBoardRegister(*this, block, registers::RegVerticalOffset, code) ? 1 : 0;
}

int board::Vantor_API::BathTubVerticalOffset_mv(int channel, std::uint8_t millivolts) {
  if (!IsHostChannel(channel)) return 0;
  // The level, the rate and the scale are those of the port the offset goes to.
  const int port = Route(*this, Operation::kBathTubVerticalOffset_mv, channel).block;
  double step = calibration.eyeVerticalScale;
  if (model::IsPam4Model(boardModel)) {
    double level = 0.0;
    // Without the level there is no step to count the millivolts in.
    if (Monitor(port, model::kStatusOutputLevel, &level) == 0) return 0;
    step = calibration.MillivoltsPerStep(boardModel, static_cast<std::uint32_t>(port), level,
                                         channelLineRate[port]);
  }
  constexpr std::int32_t kOffsetMask = 0xFF;  // the offset register takes eight bits
  const auto offset =
      static_cast<std::uint16_t>(calibration::TruncateToCode(millivolts / step) & kOffsetMask);
  return WriteBoardRegister(*this, port, registers::RegVerticalOffset, offset) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Horizontal bathtub

int board::Vantor_API::GetBathTub(int channel, double* x, double* ber) {
  const int physical = Route(*this, Operation::kGetBathTub, channel).block;
  if (physical < 0) return 0;
  // The curve, its phase step and its file belong to the port that was captured.
  const int row = physical;
  if (PRBSVerfication(physical) == 0) return lastStatus != 0 ? 1 : 0;  // unlocked: nothing
  if (berCounterSet == 0) SetBERCounter(berCounterLength);
  Reply reply;
  if (!hwLayer.ReadCapture(static_cast<std::uint8_t>(physical), reply)) return 0;

  const bool pam4 = model::IsPam4Model(boardModel);
  const int cleanPoints = pam4 ? kPam4CleanPoints : kNrzCleanPoints;
  const int returned = pam4 ? kPam4BathtubEntries : kNrzReturnedPoints;
  const double step = timeStep[row];
  double* storedBer = bathtubBer[row];
  double* storedX = bathtubX[row];
  if (pam4) {
    for (int i = 0; i < kPam4BathtubEntries; ++i) {
      storedBer[i] = Pam4Ber(U32At(reply, 4 * i), berCounterLength);
      storedX[i] = i * step;
    }
  } else {
    for (int i = 0; i < kNrzBathtubEntries; ++i) {
      storedBer[i] = NrzBathtubBer(U16At(reply, 4 * i), U16At(reply, 4 * i + 2));
      storedX[i] = i * step;
    }
  }
  // Cleaning judges the curve as captured; a curve it found unusable it left as it was, x on
  // the regular grid already, so the test after the x is rewritten would judge the same
  // curve again. Only a cleaned curve is judged anew. The verdict is kept for the fit.
  const int capturedUsable =
      analysis::CleanBathtub(storedBer, storedX, kBathtubPoints, cleanPoints);
  for (int i = 0; i < returned; ++i) {
    ber[i] = storedBer[i];
    x[i] = storedX[i] = i * step;
  }
  const bool usable = capturedUsable != 0 && IsBathtubUsable(false, row, cleanPoints) != 0;
  bathtubVerdict[row] = usable ? analysis::kBathtubUsable : analysis::kBathtubNotUsable;
  if (!usable) return 1;

  fitValid[row] = 0;
  const int lines = pam4 ? kPam4BathtubEntries : kNrzBathtubEntries;
  if (saveCsvFiles && !SaveResultFile(csvFolder, kBathtubPrefix, physical, x, ber, lines)) return 0;
  return 1;
}

int board::Vantor_API::GetFullSweepBathTub(int channel, std::uint64_t n, std::uint8_t a,
                                           std::uint8_t b, double* x, double* ber) {
  const int row = Route(*this, Operation::kGetFullSweepBathTub, channel).block;
  if (row < 0) return 0;
  SetBERCounter(static_cast<int>(static_cast<std::uint32_t>(n)));
  if (PRBSVerfication(row) == 0) return 0;
  Reply reply;
  if (!hwLayer.ReadSweepCapture(static_cast<std::uint8_t>(row), a, b, reply)) return 0;
  // The caller's 64-bit length, as a double: n x 25000 does not fit 64 bits for every n.
  const double bits = static_cast<double>(n) * kBitsPerCounterUnit;
  for (int i = 0; i < kFullSweepEntries; ++i) {
    ber[i] = bathtubBer[row][i] = U32At(reply, 4 * i) / bits;
    x[i] = bathtubX[row][i] = i * timeStep[row];
  }
  bathtubVerdict[row] = analysis::kBathtubUnjudged;  // stored untested
  fitValid[row] = 0;
  if (saveCsvFiles && !SaveResultFile(csvFolder, kBathtubPrefix, row, x, ber, kFullSweepEntries))
    return 0;
  return 1;
}

int board::Vantor_API::GetBathTubparallel(const int* enabled, double* x, double* ber) {
  SetBERCounter(berCounterLength);
  int selected = 0, single = 0;
  for (int k = 0; k < kParallelChannels; ++k)
    if (enabled[k] == 1) {
      ++selected;
      single = k;
    }
  int selector = selected >= 2 ? kParallelSelectorAll : (selected == 1 ? single : 0);
  // Model 5984 with port 1 on port 0 captures its channels through selector 0 alone.
  if (PortRuleActive(*this, PortRules::k1On0)) selector = 0;
  Reply reply;
  if (!hwLayer.ReadCapture(static_cast<std::uint8_t>(selector), reply)) return 0;

  // One locked channel is enough to convert; a lock read that did not arrive is no "unlocked".
  bool anyLocked = false, anyUnread = false;
  for (int k = 0; k < kParallelChannels; ++k) {
    if (PRBSVerfication(k) != 0) {
      anyLocked = true;
    } else if (lastStatus == 0) {
      anyUnread = true;
    }
  }
  if (!anyLocked) return anyUnread ? 0 : 1;

  auto convert = [&](int channel, int replyAt, int outAt) {
    for (int i = 0; i < kPam4BathtubEntries; ++i) {
      ber[outAt + i] = bathtubBer[channel][i] =
          Pam4Ber(U32At(reply, replyAt + 4 * i), berCounterLength);
      x[outAt + i] = bathtubX[channel][i] = i * timeStep[channel];
    }
    bathtubVerdict[channel] = analysis::kBathtubUnjudged;  // stored untested
  };
  if (selector == kParallelSelectorAll) {
    for (int k = 0; k < kParallelChannels; ++k)
      if (enabled[k] == 1) convert(k, kParallelChannelBytes * k, kPam4BathtubEntries * k);
    std::fill_n(fitValid, kParallelChannels, 0);
  } else {
    convert(selector, 0, 0);
    fitValid[selector] = 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Vertical bathtub

int board::Vantor_API::GetVBathTub(int channel, std::uint8_t parameter, double* x, double* ber) {
  const int row = Route(*this, Operation::kGetVBathTub, channel).block;
  if (row < 0) return 0;
  SetBERCounter(berCounterLength);
  if (PRBSVerfication(row) == 0) return 0;

  const bool pam4 = model::IsPam4Model(boardModel);
  double level = 0.0;
  const bool levelRead = Monitor(row, model::kStatusOutputLevel, &level) != 0;
  // The PAM4 offsets are measured in the level: without it there is no curve to give.
  if (pam4 && !levelRead) return 0;
  const double a = calibration.attenuation[row] == 0.0 ? 1.0 : calibration.attenuation[row];
  const int span = calibration.eyeStepHigh[row] - calibration.eyeStepLow[row];
  Reply reply;
  if (!hwLayer.ReadVerticalCapture(static_cast<std::uint8_t>(row), parameter, reply)) return 0;

  double* storedBer = vBathtubBer[row];
  double* storedX = vBathtubX[row];
  if (pam4) {
    SetBERCounter(kVerticalPam4CounterLength);  // the length of later captures
    double rowLevel = 0.0;
    if (Monitor(row, model::kStatusOutputLevel, &rowLevel) == 0) return 0;
    // Without an eye's step span (no eye captured yet) there is no finite value to keep.
    if (span != 0) calibration.mvPerStep[row] = level / a / span;
    level = rowLevel;
    const double step = calibration.MillivoltsPerStep(boardModel, static_cast<std::uint32_t>(row),
                                                      level, channelLineRate[row]);
    for (int i = 0; i < kVerticalEntries; ++i) {
      ber[i] = storedBer[i] = static_cast<double>(U32At(reply, 4 * i)) / kPam4VerticalBits;
      x[i] = storedX[i] = i * step;
    }
  } else {
    if (span != 0 && levelRead) calibration.mvPerStep[row] = level / a / span;
    for (int i = 0; i < kVerticalEntries; ++i) {
      ber[i] = storedBer[i] = static_cast<double>(U16At(reply, 2 * i)) / kNrzVerticalBits;
      x[i] = storedX[i] = i * calibration.eyeVerticalScale;
    }
  }
  // The stored vertical fit described the previous curve.
  verticalFitValid[row] = 0;
  if (saveCsvFiles && !SaveResultFile(csvFolder, kVerticalPrefix, row, x, ber, kVerticalEntries))
    return 0;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// PAM4 histogram and signal-to-noise ratio

int board::Vantor_API::GetPam4Histogram(int channel, double* x, double* y) {
  if (!IsHostChannel(channel)) return 0;
  const int block = Route(*this, Operation::kGetPam4Histogram, channel).block;
  if (block < 0) return 0;
  Reply reply;
  if (!hwLayer.ReadCapture(static_cast<std::uint8_t>(block), reply)) return 0;
  for (int i = 0; i < kHistogramBins; ++i) {
    y[i] = U32At(reply, 4 * i);
    x[i] = static_cast<double>(i) / kHistogramBinsPerUnit + kHistogramFirstX;
  }
  if (saveCsvFiles && !SaveResultFile(csvFolder, kHistogramPrefix, block, x, y, kHistogramBins))
    return 0;
  return 1;
}

int board::Vantor_API::GetPam4SignalToNoiseRatio(std::uint16_t channel, double* snr) {
  if (!IsHostChannel(channel)) return 0;
  const auto block = static_cast<std::uint16_t>(
      Route(*this, Operation::kGetPam4SignalToNoiseRatio, channel).block);
  const bool ok = hwLayer.AccessRegister(kRead, block, registers::RegPam4Snr, &regWord);
  *snr = regWord / kSnrTenths;
  return ok ? 1 : 0;
}

int board::Vantor_API::ReturnZeroStub(int, int, int, int, int, int, int) { return 0; }

}  // namespace vantor
