// The signal model's eye: the fast-eye register and the eye chunks. An NRZ eye capture reads
// the fast eye first and then asks for 256 row chunks; the PAM4 eye and the column-wise eyes set
// the counter length and ask for column chunks, whose requests look the same. The board takes
// a chunk for a row while a nonzero fast-eye read on its block announced rows and the last row
// has not yet been served.
#include <algorithm>
#include <cmath>

#include "boardsim/capture_formats.h"
#include "boardsim/register_map.h"
#include "boardsim/signal_model.h"

namespace vantor::boardsim {

using namespace regs;
using namespace capture;

namespace {

constexpr double kEyeMiddleCode = 128.0;  // NRZ: between the rails; PAM4: the middle eye
constexpr int kCodes = 256;
constexpr int kFieldMax = 0xFF;  // each half of the fast-eye register
constexpr std::uint64_t kU16Max = 0xFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFFu;

void PutLittleEndian(ModelReply& r, int at, std::uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) r[at + k] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Predictions

double SignalModel::NrzEyeRowPointPs(int block, int word) const {
  return (kNrzEyeRowCounts - word) * PhaseStepPs(block);
}

double SignalModel::EyeColumnPointPs(int block, int column) const {
  return column * PhaseStepPs(block);
}

int SignalModel::OpenWidthSteps(int block, double ber) const {
  const double positions = pam4_ ? kPam4FastEyeStepsPerUi : kNrzFastEyeStepsPerUi;
  const double unit = UnitIntervalPs(block) / positions;
  int open = 0;
  for (int k = 0; k < static_cast<int>(positions); ++k)
    if (EyeBer(block, k * unit, kEyeMiddleCode) < ber) ++open;
  return open;
}

int SignalModel::OpenHeightCodes(int block, double ber) const {
  const BlockSignal& s = settings_.blocks[Wrap(block)];
  const double centrePs = s.centreOffsetPs + UnitIntervalPs(block) / 2;
  int open = 0;
  for (int code = static_cast<int>(kEyeMiddleCode); code < kCodes; ++code, ++open)
    if (!(EyeBer(block, centrePs, code) < ber)) break;
  for (int code = static_cast<int>(kEyeMiddleCode) - 1; code >= 0; --code, ++open)
    if (!(EyeBer(block, centrePs, code) < ber)) break;
  return open;
}

std::uint16_t SignalModel::FastEyeValue(int block) const {
  const int width = std::min(OpenWidthSteps(block, kFastEyeBer), kFieldMax);
  const int height = std::min(OpenHeightCodes(block, kFastEyeBer), kFieldMax);
  if (width == 0 || height == 0) return 0;
  return static_cast<std::uint16_t>((height << kFastEyeHeightShift) | width);
}

// ---------------------------------------------------------------------------------------------
// Serving

std::optional<std::uint16_t> SignalModel::OnEyeRegister(bool write, int block, int address) {
  if (write && (address == RegBerCounterLow || address == RegBerCounterHigh)) {
    nrzRowsArmed_.fill(false);
    return std::nullopt;
  }
  if (address != RegFastEye) return std::nullopt;
  if (write) return std::uint16_t{0};
  const std::uint16_t value = FastEyeValue(block);
  nrzRowsArmed_[Wrap(block)] = !pam4_ && value != 0;
  return value;
}

CaptureKind SignalModel::ClassifyEyeChunk(const ModelCaptureRequest& r) const {
  if (r.second != 0) return CaptureKind::kNone;
  return nrzRowsArmed_[Wrap(r.channel)] ? CaptureKind::kNrzEyeRow : CaptureKind::kEyeColumn;
}

ModelReply SignalModel::NrzEyeRow(int block, int row) {
  // BER = count / 25000; words 128-511 stay 0.
  ModelReply reply{};
  for (int c = 0; c < kNrzEyeRowCounts; ++c)
    PutLittleEndian(reply, 2 * c,
                    Count(EyeBer(block, NrzEyeRowPointPs(block, c), row), kNrzEyeRowBits, kU16Max),
                    2);
  if (row == kNrzEyeRowChunks - 1) nrzRowsArmed_[Wrap(block)] = false;
  return reply;
}

ModelReply SignalModel::EyeColumn(int block, int column) {
  // BER = count / 10000.
  ModelReply reply{};
  const double x = EyeColumnPointPs(block, column);
  for (int r = 0; r < kChunkCounts; ++r)
    PutLittleEndian(reply, 4 * r, Count(EyeBer(block, x, r), kEyeColumnBits, kU32Max), 4);
  return reply;
}

}  // namespace vantor::boardsim
