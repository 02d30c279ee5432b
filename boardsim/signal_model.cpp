/*
 * Simulates the signal side of a board: it predicts error ratios from the eye configured for each
 * block and turns them into the counts that registers and captures report. HorizontalBer and
 * VerticalBer give the error ratio along the two axes, EyeBer joins them, and Count converts a
 * ratio and a number of bits into an integer, with or without noise. Register accesses enter
 * through OnRegister, which runs the error counters and keeps a short history of accesses.
 * OnCapture depends on that history, because several captures share one operation code and differ
 * only in the register traffic before them. Accesses must therefore reach the model in the order
 * the board sees them.
 */
#include "boardsim/signal_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "boardsim/capture_formats.h"
#include "boardsim/eeprom_map.h"
#include "boardsim/register_map.h"

namespace vantor::boardsim {

using namespace regs;
using namespace capture;

namespace {

// Covers the register addresses 0x000-0x7FF, so a block's registers never overlap those of the
// next block.
constexpr int kRegistersPerBlockInModel = 2048;

// Models whose error detectors are PAM4; all others are NRZ.
constexpr std::uint16_t kPam4Models[] = {5846, 5882, 5984};
// Models whose instant counters give bits / 64 in counter A and the errors in counter B.
constexpr std::uint16_t kRatioFormModels[] = {5217, 5306, 5467, 5953};

template <std::size_t N>
bool Listed(const std::uint16_t (&models)[N], std::uint16_t model) {
  return std::find(std::begin(models), std::end(models), model) != std::end(models);
}

// Line rates of a block without a usable cached rate: 64 PAM4 steps of 1.5625 ps make one unit
// interval only at 10 Gb/s.
constexpr double kDefaultNrzRateGbps = 10.3125;
constexpr double kDefaultPam4RateGbps = 10.0;
constexpr double kNrzPhaseStepsPerUi = 129.0;  // as the library derives its step on connect
// In picoseconds, independent of the line rate, unlike the NRZ step.
constexpr double kPam4PhaseStepPs = 1.5625;
constexpr double kPicosecondsPerGbps = 1000.0;

// Wall shape: a linear rise of 0.05 per sigma beyond the crossing, saturating at 0.45.
constexpr double kWallRisePerSigma = 0.05;
constexpr double kWallCeiling = 0.45;
constexpr double kBerCeiling = 0.5;
constexpr double kMiddleCode = 128.0;
constexpr int kCodes = 256;

// NRZ bathtub scales: the smallest that gives a count between 100 and 65535.
constexpr std::uint16_t kNrzScales[] = {1, 10, 100, 1000, 10000};
// A Poisson count of 100 has a relative spread of about 10 percent, and smaller counts spread
// more.
constexpr std::uint64_t kNrzGoodCountMin = 100;
constexpr std::uint64_t kU16Max = 0xFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFFu;
// Counter A is read as three 16-bit words, which sets this limit.
constexpr std::uint64_t kU48Max = (std::uint64_t{1} << 48) - 1;

// Samples behind the histogram: the counts are this many decisions spread over the bins.
constexpr double kHistogramSamples = 1.0e6;

// Stores the low byte first and drops anything above 16 bits, so counts must already be limited to
// kU16Max.
void PutU16(ModelReply& r, int at, std::uint64_t v) {
  r[at] = static_cast<std::uint8_t>(v & 0xFF);
  r[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void PutU32(ModelReply& r, int at, std::uint64_t v) {
  for (int k = 0; k < 4; ++k) r[at + k] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF);
}

double GaussianCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// Errors of a threshold between two levels (codes), each level smeared by Gaussian noise and a
// dual-Dirac offset.
double BetweenLevels(double code, double low, double high, double noise, double dj) {
  // Each wall takes its margin in sigmas, reduced by half the dual-Dirac offset. Levels 78 and
  // 178, noise 5 and offset 10 give a threshold at 128 a margin of (50 - 5) / 5 = 9 sigma on both
  // sides. The noise is a divisor and must be above zero.
  return std::min(kBerCeiling,
                  WallBer((code - low - dj / 2) / noise) + WallBer((high - code - dj / 2) / noise));
}

}  // namespace

// Models with a single line rate share the slot of block 0, so for them the block makes no
// difference.
std::uint32_t CachedLineRateAddress(std::uint16_t boardModel, int block) {
  const std::uint32_t cacheBlock = Listed(eeprom::kSingleLineRateModels, boardModel)
                                       ? 0
                                       : static_cast<std::uint32_t>(block % kSignalBlocks);
  return eeprom::SettingsSlot(boardModel, cacheBlock, eeprom::kSlotLineRate);
}

double GaussianTail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// z is the margin inside the eye in sigmas, negative beyond the crossing. The linear term keeps
// the ratio rising after the Gaussian tail has levelled off near 1, and the last step bends the
// sum towards the ceiling. Deep inside the eye the result is practically the tail itself; at z = 0
// it is 0.45 x 0.5 / 0.95 = 0.237, and at z = -10 it is 0.45 x 1.5 / 1.95 = 0.346.
double WallBer(double z) {
  const double g = GaussianTail(z) + kWallRisePerSigma * std::max(0.0, -z);
  return kWallCeiling * g / (kWallCeiling + g);
}

// The detector type follows from the model number alone and stays fixed. A noise seed of 0 also
// switches the noise off in Count.
SignalModel::SignalModel(std::uint16_t boardModel, const SignalModelSettings& settings,
                         const std::vector<std::uint16_t>& registers,
                         const std::vector<std::uint8_t>& eeprom)
    : boardModel_(boardModel),
      pam4_(Listed(kPam4Models, boardModel)),
      settings_(settings),
      registers_(registers),
      eeprom_(eeprom),
      noise_(settings.noiseSeed) {}

// ---------------------------------------------------------------------------------------------
// Predictions

std::uint16_t SignalModel::RegisterValue(int block, int address) const {
  // Block 2, address 0x302 is found at index 2 x 2048 + 770 = 4866.
  return registers_[Wrap(block) * kRegistersPerBlockInModel + address];
}

// Only the copy in block 0 is used. High word 1 and low word 0x86A0 give 65536 + 34464 = 100000.
std::uint32_t SignalModel::CounterLength() const {
  return (static_cast<std::uint32_t>(RegisterValue(0, RegBerCounterHigh)) << 16) |
         RegisterValue(0, RegBerCounterLow);
}

// A rate in the settings wins over the cached one, and the default for the detector type comes
// last.
double SignalModel::LineRateGbps(int block) const {
  const BlockSignal& s = settings_.blocks[Wrap(block)];
  if (s.lineRateGbps > 0) return s.lineRateGbps;
  // The rate the library cached for the block.
  const std::uint32_t at = CachedLineRateAddress(boardModel_, block);
  double cached = 0;
  // Copied byte by byte because the slot need not be aligned for a double. The EEPROM image must
  // hold all eight bytes from this address.
  std::memcpy(&cached, eeprom_.data() + at, sizeof cached);
  // Eight bytes of 0xFF decode as NaN, and a slot of zeros as 0; both fall through to the default
  // rate.
  if (std::isfinite(cached) && cached > 0) return cached;
  return pam4_ ? kDefaultPam4RateGbps : kDefaultNrzRateGbps;
}

// An NRZ step shrinks as the rate grows: at 10.3125 Gb/s it is 1000 / (129 x 10.3125) = 0.752 ps.
double SignalModel::PhaseStepPs(int block) const {
  return pam4_ ? kPam4PhaseStepPs
               : kPicosecondsPerGbps / (kNrzPhaseStepsPerUi * LineRateGbps(block));
}

// The left crossing lies at centreOffsetPs and the right one a unit interval later, so the offset
// shifts the whole eye. Half the deterministic jitter comes off each margin, and rjPs, the
// divisor, must be above zero. An unlocked block reads 0.5 at every phase.
double SignalModel::HorizontalBer(int block, double xPs) const {
  const BlockSignal& s = settings_.blocks[Wrap(block)];
  if (!s.locked) return kBerCeiling;
  const double ui = UnitIntervalPs(block);
  const double left = WallBer((xPs - s.centreOffsetPs - s.djPs / 2) / s.rjPs);
  const double right = WallBer((s.centreOffsetPs + ui - xPs - s.djPs / 2) / s.rjPs);
  return std::min(kBerCeiling, left + right);
}

// The NRZ levels lie symmetrically about code 128: an amplitude of 100 codes puts them at 78 and
// 178.
double SignalModel::VerticalBer(int block, double code) const {
  const BlockSignal& s = settings_.blocks[Wrap(block)];
  if (!s.locked) return kBerCeiling;
  if (!pam4_)
    return BetweenLevels(code, kMiddleCode - s.amplitudeCodes / 2,
                         kMiddleCode + s.amplitudeCodes / 2, s.noiseCodes, s.verticalDjCodes);
  // PAM4: the eye between the two adjacent levels that hold the threshold; outside the outer
  // levels every decision is as good as a guess.
  const auto& L = s.pam4LevelCodes;
  // The levels must be in ascending order. A code exactly on an inner level belongs to the eye
  // below it, since the first match returns.
  for (int k = 0; k + 1 < kPam4Levels; ++k)
    if (code >= L[k] && code <= L[k + 1])
      return BetweenLevels(code, L[k], L[k + 1], s.pam4NoiseCodes, s.verticalDjCodes);
  return kBerCeiling;
}

double SignalModel::EyeBer(int block, double xPs, double code) const {
  const double h = HorizontalBer(block, xPs);
  const double v = VerticalBer(block, code);
  return std::min(kBerCeiling, h + v - h * v);
}

// Evaluates the eye where the block's sample register points. The background ratio is added here,
// so the counters include it while the bathtubs and the full sweep, built on HorizontalBer, do
// not.
double SignalModel::SamplerBer(int block) const {
  const std::uint16_t word = RegisterValue(block, RegSamplePhase);
  const double xPs = (word & kSamplePhaseMask) * PhaseStepPs(block);
  // The high byte is signed. Word 0xF020 means phase step 32 and offset -16, so the threshold is
  // code 112.
  const auto offset = static_cast<std::int8_t>(word >> kSampleOffsetShift);
  const double code = kMiddleCode + offset;
  return std::min(kBerCeiling,
                  EyeBer(block, xPs, code) + settings_.blocks[Wrap(block)].backgroundBer);
}

// With seed 0 the result is the rounded mean, so a mean of 0.025 gives 0. Otherwise each nonzero
// mean draws from the shared generator, which makes later values depend on the number and order of
// earlier calls.
std::uint64_t SignalModel::Count(double ber, double bits, std::uint64_t limit) {
  const double mean = std::max(0.0, ber * bits);
  double drawn = std::round(mean);
  if (settings_.noiseSeed != 0 && mean > 0) {
    if (mean < 1e12) {
      std::poisson_distribution<std::uint64_t> poisson(mean);
      drawn = static_cast<double>(poisson(noise_));
    } else {
      // For means this large a normal distribution with the same variance stands in for the
      // Poisson one; negative draws are raised to 0.
      std::normal_distribution<double> normal(mean, std::sqrt(mean));
      drawn = std::max(0.0, std::round(normal(noise_)));
    }
  }
  // Checked before the cast, because converting a double beyond the integer's range is undefined.
  if (drawn >= static_cast<double>(limit)) return limit;
  return static_cast<std::uint64_t>(drawn);
}

// An installed clock replaces the steady clock, so elapsed times can be controlled from outside.
std::uint64_t SignalModel::NowMs() const {
  if (clock_) return clock_();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// ---------------------------------------------------------------------------------------------
// Registers: lock, counters

std::optional<std::uint16_t> SignalModel::OnRegister(bool write, int block, int address,
                                                     std::uint16_t value) {
  // Recorded before anything is answered, so Classify also sees the accesses that return early.
  // The block is kept as it was passed, not wrapped.
  recent_.push_back({write, block, address});
  constexpr std::size_t kHistory = 16;
  if (recent_.size() > kHistory) recent_.pop_front();
  if (auto eye = OnEyeRegister(write, block, address)) return eye;

  Counters& c = counters_[Wrap(block)];
  if (write) {
    // The command takes effect here, yet the write still returns nothing, like the other writes
    // that reach this point.
    if (address == RegBerControl) OnBerControl(block, value);
    return std::nullopt;
  }
  switch (address) {
    case RegPatternLock: return settings_.blocks[Wrap(block)].locked ? 1 : 0;
    case RegBerCountA0:
      // Reading the lowest word refreshes the real-time counters, and the higher words then come
      // from that same value. A0 must be read before A1 and A2, or they belong to an earlier
      // snapshot.
      if (c.realTime) SnapshotRealTime(block, true);
      return static_cast<std::uint16_t>(c.counterA & 0xFFFF);
    case RegBerCountA1: return static_cast<std::uint16_t>((c.counterA >> 16) & 0xFFFF);
    case RegBerCountA2: return static_cast<std::uint16_t>((c.counterA >> 32) & 0xFFFF);
    case RegBerCountB0:
      // Refreshes the elapsed time only, so the errors already read through A0 stay as they were.
      if (c.realTime) SnapshotRealTime(block, false);
      return static_cast<std::uint16_t>(c.counterB & 0xFFFF);
    case RegBerCountB1: return static_cast<std::uint16_t>(c.counterB >> 16);
    default: return std::nullopt;
  }
}

void SignalModel::OnBerControl(int block, std::uint16_t value) {
  // Tested before the block is looked at, so value 0 starts an instant measurement whatever
  // command code the block holds.
  if (value == kBerControlInstantStart) {
    // The ratio-form models start each channel on its own block; the others start all on 0.
    if (Listed(kRatioFormModels, boardModel_)) {
      StartInstant(block);
    } else {
      for (int b = 0; b < kSignalBlocks; ++b) StartInstant(b);
    }
    return;
  }
  // A selector names one channel (4 + channel) or all of them (20).
  auto selected = [](std::uint16_t selector, int* first, int* last) {
    if (selector == kSelectorAllChannels) {
      *first = 0;
      *last = kSignalBlocks - 1;
      return true;
    }
    // Selector 6 names channel 2; values below 4 are no selectors.
    if (selector >= kSelectorFirstChannel && selector < kSelectorFirstChannel + kSignalBlocks) {
      *first = *last = selector - kSelectorFirstChannel;
      return true;
    }
    return false;
  };
  int first = 0, last = 0;
  if (block == kBerControlClearBlock) {
    if (!selected(value, &first, &last)) return;
    for (int b = first; b <= last; ++b) {
      Counters& c = counters_[b];
      c.counterA = 0;
      c.counterB = 0;
      // Restarts the time base as well. A running counter goes on from zero, and a stopped one
      // reads zero elapsed time.
      c.startMs = c.stopMs = NowMs();
    }
    return;
  }
  // Two forms: block field = code with a selector as value, or block field = the first channel
  // of a group of four with the code as value.
  if ((block == kRealTimeStart || block == kRealTimeStop) && selected(value, &first, &last)) {
    SetRealTime(first, last, block == kRealTimeStart);
  } else if (value == kRealTimeStart || value == kRealTimeStop) {
    // Codes 1 and 2 are below the lowest selector, so block 1 with value 1 lands here and starts
    // the group from channel 1. The group is cut off at the last block, and a block beyond it
    // gives an empty range.
    SetRealTime(block, std::min(block + kRealTimeGroupChannels, kSignalBlocks) - 1,
                value == kRealTimeStart);
  }
}

// The whole result is worked out at the start, from the counter length and sampler position at
// that moment. Later changes to those registers do not alter it until the next start.
void SignalModel::StartInstant(int block) {
  Counters& c = counters_[Wrap(block)];
  // Leaving real-time mode keeps reads of A0 and B0 from overwriting the result with a snapshot.
  c.realTime = false;
  c.running = false;
  const double bits = static_cast<double>(CounterLength()) * kBitsPerCounterUnit;
  const double ber = SamplerBer(block);
  if (Listed(kRatioFormModels, boardModel_)) {
    // Length 1000 means 25,000,000 bits, so without noise counter A is 25,000,000 / 64 = 390625.
    // Counter B is drawn from the bits that A stands for, noise included, so the ratio of the two
    // stays consistent: an error ratio of 1e-4 gives about 2500.
    c.counterA = Count(1.0, bits / kRatioFormBitsPerA, kU48Max);
    c.counterB = static_cast<std::uint32_t>(
        Count(ber, static_cast<double>(c.counterA) * kRatioFormBitsPerA, kU32Max));
  } else {
    c.counterA = Count(ber, bits, kU48Max);
    c.counterB = 0;
  }
}

// The blocks index the counters directly and must be in range. One time stamp serves them all, so
// channels started together share the same start.
void SignalModel::SetRealTime(int firstBlock, int lastBlock, bool start) {
  const std::uint64_t now = NowMs();
  for (int b = firstBlock; b <= lastBlock; ++b) {
    Counters& c = counters_[b];
    if (start) {
      c.realTime = true;
      c.running = true;
      c.startMs = now;
      c.counterA = 0;
      c.counterB = 0;
    } else if (c.running) {
      c.running = false;
      c.stopMs = now;
    }
  }
}

// Errors are drawn anew over the whole time since the start, not added to the previous total. At
// 10 Gb/s, 2000 ms are 2e10 bits, and a ratio of 1e-9 gives about 20 errors.
void SignalModel::SnapshotRealTime(int block, bool errorsToo) {
  Counters& c = counters_[Wrap(block)];
  const std::uint64_t end = c.running ? NowMs() : c.stopMs;
  // Guards the unsigned subtraction, which would wrap to a huge time if the end came before the
  // start.
  const std::uint64_t elapsedMs = end > c.startMs ? end - c.startMs : 0;
  c.counterB = static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsedMs, kU32Max));
  if (errorsToo) {
    const double bits = LineRateGbps(block) * 1e9 * static_cast<double>(elapsedMs) / 1000.0;
    c.counterA = Count(SamplerBer(block), bits, kU48Max);
  }
}

// ---------------------------------------------------------------------------------------------
// Captures

CaptureKind SignalModel::Classify(const ModelCaptureRequest& r) const {
  switch (static_cast<transport::BlockOp>(r.subOperation)) {
    case transport::BlockOp::kSweepCapture: return CaptureKind::kFullSweep;
    case transport::BlockOp::kVerticalCapture:
      return pam4_ ? CaptureKind::kPam4Vertical : CaptureKind::kNrzVertical;
    case transport::BlockOp::kCapture: break;
    default: return CaptureKind::kNone;
  }
  if (r.first != transport::block::kSingleCapture || r.second != transport::block::kSingleCapture)
    return ClassifyEyeChunk(r);
  // A forced kind replaces only the guess from the history; sweeps, vertical captures and eye
  // chunks have been settled above.
  if (forcedKind_ != CaptureKind::kAuto) return forcedKind_;
  // A bathtub follows its lock test (and, the first time, the counter-length writes); the
  // parallel bathtub follows the counter-length writes alone; the histogram follows neither.
  auto it = recent_.rbegin();
  bool counterWrites = false;
  // Walks back over the newest counter-length writes to the access before them. A lock read
  // followed by writes to 0x300 and 0x301 is still a bathtub, which is why the lock test comes
  // before the check of counterWrites.
  while (it != recent_.rend() && it->write &&
         (it->address == RegBerCounterLow || it->address == RegBerCounterHigh)) {
    counterWrites = true;
    ++it;
  }
  if (it != recent_.rend() && !it->write && it->address == RegPatternLock)
    return pam4_ ? CaptureKind::kPam4Bathtub : CaptureKind::kNrzBathtub;
  if (counterWrites) return CaptureKind::kParallelBathtub;
  return CaptureKind::kHistogram;
}

std::optional<ModelReply> SignalModel::OnCapture(const ModelCaptureRequest& r) {
  const CaptureKind kind = Classify(r);
  const int block = Wrap(r.channel);
  switch (kind) {
    case CaptureKind::kNrzBathtub: return NrzBathtub(block);
    case CaptureKind::kPam4Bathtub: return Pam4Bathtub(block);
    // Gets the channel unwrapped, because it may be the selector for all channels.
    case CaptureKind::kParallelBathtub: return Parallel(r.channel);
    case CaptureKind::kHistogram: return Histogram(block);
    case CaptureKind::kFullSweep: return FullSweep(block);
    case CaptureKind::kNrzVertical: return Vertical(block, false);
    case CaptureKind::kPam4Vertical: return Vertical(block, true);
    case CaptureKind::kNrzEyeRow: return NrzEyeRow(block, r.first);
    case CaptureKind::kEyeColumn: return EyeColumn(block, r.first);
    default: return std::nullopt;
  }
}

// Tries growing scales until the count reaches 100, keeping the last nonzero count with its scale.
// A ratio of 1e-3 gives 25 at scale 1, then 2500 at scale 10, where d = 100; 2500 / 100 / 25000 is
// 1e-3 again. A point without errors at any scale is stored as count 0, scale 1.
ModelReply SignalModel::NrzBathtub(int block) {
  // BER = count / d / 25000, d = 1 for scale 1, else 10 x scale.
  ModelReply reply{};
  for (int i = 0; i < kNrzBathtubEntries; ++i) {
    const double ber = HorizontalBer(block, i * PhaseStepPs(block));
    std::uint64_t count = 0;
    std::uint16_t scale = 1;
    for (std::uint16_t s : kNrzScales) {
      const double d = s == 1 ? 1.0 : static_cast<double>(kNrzScaleFactor) * s;
      const double mean = ber * d * kBitsPerCounterUnit;
      if (mean > static_cast<double>(kU16Max)) break;  // larger scales only grow the count
      const std::uint64_t n = Count(ber, d * kBitsPerCounterUnit, kU16Max);
      if (n >= 1) {
        count = n;
        scale = s;
      }
      if (n >= kNrzGoodCountMin) break;
    }
    PutU16(reply, 4 * i, count);
    PutU16(reply, 4 * i + 2, count == 0 ? 1 : scale);
  }
  return reply;
}

// Writes one little-endian u32 per phase step, starting at byte `at`. For PAM4, entry 32 is the
// ratio at 32 x 1.5625 = 50 ps.
void SignalModel::PutHorizontalCounts(ModelReply& reply, int at, int block, int entries,
                                      double bits) {
  for (int i = 0; i < entries; ++i)
    PutU32(reply, at + 4 * i, Count(HorizontalBer(block, i * PhaseStepPs(block)), bits, kU32Max));
}

ModelReply SignalModel::Pam4Bathtub(int block) {
  // BER = count / (10 x counter length).
  ModelReply reply{};
  PutHorizontalCounts(reply, 0, block, kPam4BathtubEntries,
                      static_cast<double>(CounterLength()) * kPam4BitsPerCounterUnit);
  return reply;
}

ModelReply SignalModel::Parallel(int selector) {
  // As the PAM4 bathtub, per channel: selector 4 puts channel k at byte 256 k.
  ModelReply reply{};
  const double bits = static_cast<double>(CounterLength()) * kPam4BitsPerCounterUnit;
  // Compared before wrapping, since the same number is also a valid channel index. Any other
  // selector fills just the first channel area.
  if (selector == kParallelSelectorAll) {
    for (int k = 0; k < kParallelChannels; ++k)
      PutHorizontalCounts(reply, kParallelChannelBytes * k, k, kPam4BathtubEntries, bits);
  } else {
    PutHorizontalCounts(reply, 0, Wrap(selector), kPam4BathtubEntries, bits);
  }
  return reply;
}

// An unlocked block spreads its samples evenly, 1,000,000 / 160 = 6250 in each bin.
ModelReply SignalModel::Histogram(int block) {
  // Bin i covers codes 1.6 i to 1.6 (i + 1): the four levels' Gaussian spread, as counts.
  ModelReply reply{};
  const BlockSignal& s = settings_.blocks[block];
  // 256 codes over 160 bins give the 1.6 codes per bin.
  const double codesPerBin = static_cast<double>(kCodes) / kHistogramBins;
  for (int i = 0; i < kHistogramBins; ++i) {
    double share = 0;
    // Each level contributes a quarter of the samples; the part of its spread outside codes 0 to
    // 256 is not counted.
    for (double level : s.pam4LevelCodes)
      share += (GaussianCdf(((i + 1) * codesPerBin - level) / s.pam4NoiseCodes) -
                GaussianCdf((i * codesPerBin - level) / s.pam4NoiseCodes)) /
               kPam4Levels;
    PutU32(reply, 4 * i,
           Count(s.locked ? share : 1.0 / kHistogramBins, kHistogramSamples, kU32Max));
  }
  return reply;
}

ModelReply SignalModel::FullSweep(int block) {
  // BER = count / (n x 25000), n the counter length the sweep set.
  ModelReply reply{};
  PutHorizontalCounts(reply, 0, block, kFullSweepEntries,
                      static_cast<double>(CounterLength()) * kBitsPerCounterUnit);
  return reply;
}

// The entry index is the threshold code itself. The largest NRZ count, at a ratio of 0.5, averages
// 12500 and fits a u16.
ModelReply SignalModel::Vertical(int block, bool wide) {
  // NRZ: u16 counts, BER = count / 25000; PAM4: u32 counts, BER = count / 10000.
  ModelReply reply{};
  for (int i = 0; i < kVerticalEntries; ++i) {
    const double ber = VerticalBer(block, i);
    if (wide) {
      PutU32(reply, 4 * i, Count(ber, kPam4VerticalBits, kU32Max));
    } else {
      PutU16(reply, 2 * i, Count(ber, kNrzVerticalBits, kU16Max));
    }
  }
  return reply;
}

}  // namespace vantor::boardsim
