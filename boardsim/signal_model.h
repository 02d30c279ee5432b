// The simulated board's signal model: what its error detector sees on each register block, so
// that the lock register, the error counters and the captures answer like a board that
// receives a signal with a known jitter and noise. Off unless the board is asked for it.
//
// Deterministic by default: the same parameters and the same requests give the same replies.
// With a nonzero noise seed every count is drawn from a Poisson distribution around its mean.
//
// Positions: the horizontal position x (ps) runs from the left crossing of the unit interval
// (x = 0) to the right one (x = UI = 1000 / line rate); the vertical position is a threshold
// code 0-255 of the vertical sampler.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "transport/packets.h"

namespace vantor::boardsim {

inline constexpr int kSignalBlocks = 16;
inline constexpr int kPam4Levels = 4;
// The ratio at which the board's fast eye measures its opening.
inline constexpr double kFastEyeBer = 1e-3;

// The signal on one register block (port).
struct BlockSignal {
  bool locked = true;           // pattern lock of the error detector
  double lineRateGbps = 0;      // 0: the rate cached in the settings cache, else the default
  double rjPs = 1.5;            // random jitter, sigma
  double djPs = 12.0;           // deterministic jitter, dual-Dirac separation
  double centreOffsetPs = 0.0;  // shift of the eye against the nominal unit interval
  // NRZ vertical: the two rails sit at 128 -/+ amplitude / 2 (codes).
  double amplitudeCodes = 180.0;
  double noiseCodes = 3.0;        // Gaussian noise on a rail or a PAM4 level, sigma
  double verticalDjCodes = 10.0;  // dual-Dirac separation on a rail or level
  // PAM4: four levels (codes) with their own noise.
  std::array<double, kPam4Levels> pam4LevelCodes{47.0, 101.0, 155.0, 209.0};
  double pam4NoiseCodes = 2.5;
  double backgroundBer = 1e-12;  // added to the error detector's own ratio at the sampler
};

struct SignalModelSettings {
  std::array<BlockSignal, kSignalBlocks> blocks{};
  std::uint64_t noiseSeed = 0;  // 0: exact counts (mean rounded); else Poisson counts
};

// The replies the model gives to capture requests. Requests of several kinds are byte-identical
// (a single capture of sub-operation 2 serves the bathtub, the parallel bathtub and the
// histogram); the model tells them apart by the register requests just before.
enum class CaptureKind {
  kAuto,             // decide from the request and the requests before it
  kNrzBathtub,       // 128 (u16 count, u16 scale) pairs
  kPam4Bathtub,      // 64 u32 counts
  kParallelBathtub,  // 64 u32 counts per channel (selector 4: channel k at byte 256k)
  kHistogram,        // 160 u32 counts
  kFullSweep,        // 129 u32 counts
  kNrzVertical,      // 256 u16 counts
  kPam4Vertical,     // 256 u32 counts
  // Eye chunks (sub-operation 2, request byte 3 the chunk number, byte 4 zero).
  kNrzEyeRow,  // NRZ eye row after a nonzero fast-eye read: 128 u16 counts
  kEyeColumn,  // PAM4 eye and column-wise eye column: 256 u32 counts
  kNone,       // not modelled: the board answers zeros
};

// One capture request as the board received it (sub-operation, request bytes 2, 3 and 4).
struct ModelCaptureRequest {
  std::uint8_t subOperation;
  std::uint8_t channel;
  std::uint8_t first;
  std::uint8_t second;
};

using ModelReply = std::array<std::uint8_t, transport::kReplyCapacity>;

class SignalModel {
 public:
  // The model reads the board's register file (kBlocks x 2048 words) and EEPROM; both outlive it.
  SignalModel(std::uint16_t boardModel, const SignalModelSettings& settings,
              const std::vector<std::uint16_t>& registers, const std::vector<std::uint8_t>& eeprom);

  // --- Set-up
  BlockSignal& Block(int block) { return settings_.blocks[Wrap(block)]; }
  // Forces the kind of every following single capture (kAuto: decide again).
  void ForceCaptureKind(CaptureKind kind) { forcedKind_ = kind; }
  // The real-time counters' clock in ms; the default is the steady clock.
  void SetClock(std::function<std::uint64_t()> nowMs) { clock_ = std::move(nowMs); }

  // --- Predictions: the ratios behind every count
  bool IsPam4() const { return pam4_; }
  double LineRateGbps(int block) const;
  double UnitIntervalPs(int block) const { return 1000.0 / LineRateGbps(block); }
  // The sampling-phase step (ps) of the board's horizontal captures.
  double PhaseStepPs(int block) const;
  double HorizontalBer(int block, double xPs) const;
  double VerticalBer(int block, double code) const;
  // A point of the eye: horizontal and vertical errors combined.
  double EyeBer(int block, double xPs, double code) const;
  // The error detector's own ratio at the sampling point of RegSamplePhase, with the
  // background ratio: phase in steps from the left crossing, offset a signed code from the
  // middle of the eye (code 128).
  double SamplerBer(int block) const;
  // Bits behind one count of the PAM4 and full-sweep conversions: the counter length of
  // registers 0x301:0x300 of block 0.
  std::uint32_t CounterLength() const;

  // --- Eye predictions (signal_model_eye.cpp)
  // Where the eye chunks sample: NRZ row chunk r, word c at x = (128 - c) phase steps, code r;
  // column chunk j, entry r at x = j phase steps, code r.
  double NrzEyeRowPointPs(int block, int word) const;
  double EyeColumnPointPs(int block, int column) const;
  // The fast-eye register: width (bits 0-7) and height (bits 8-15) of the opening at a BER of
  // kFastEyeBer, in the steps the library reads (129 or 65 per unit interval, codes); 0 when
  // either is 0.
  std::uint16_t FastEyeValue(int block) const;
  // Contiguous phase steps (of 129 or 65 per unit interval) and codes around the eye's middle
  // where the eye's ratio stays below `ber`.
  int OpenWidthSteps(int block, double ber) const;
  int OpenHeightCodes(int block, double ber) const;

  // --- Serving (the board calls these under its lock)
  // Sees every register request; returns the value for the reads the model answers.
  std::optional<std::uint16_t> OnRegister(bool write, int block, int address, std::uint16_t value);
  // The reply of a capture request, or nothing when the kind is not modelled.
  std::optional<ModelReply> OnCapture(const ModelCaptureRequest& request);
  // Every block request ends the run of register requests that tells captures apart.
  void ForgetRecentRequests() { recent_.clear(); }
  // What a capture request would be taken for now.
  CaptureKind Classify(const ModelCaptureRequest& request) const;

 private:
  struct RegisterRequest {
    bool write;
    int block;
    int address;
  };
  // Real-time and instant counters of one block, as the registers show them.
  struct Counters {
    bool realTime = false;
    bool running = false;
    std::uint64_t startMs = 0;
    std::uint64_t stopMs = 0;
    std::uint64_t counterA = 0;  // 48 bits
    std::uint32_t counterB = 0;
  };

  static int Wrap(int block) { return ((block % kSignalBlocks) + kSignalBlocks) % kSignalBlocks; }
  std::uint16_t RegisterValue(int block, int address) const;
  std::uint64_t Count(double ber, double bits, std::uint64_t limit);
  std::uint64_t NowMs() const;

  void OnBerControl(int block, std::uint16_t value);
  void StartInstant(int block);
  void SetRealTime(int firstBlock, int lastBlock, bool start);
  void SnapshotRealTime(int block, bool errorsToo);

  ModelReply NrzBathtub(int block);
  // Counts of `entries` sampling phases of a block over `bits` each, u32 from byte `at`.
  void PutHorizontalCounts(ModelReply& reply, int at, int block, int entries, double bits);
  ModelReply Pam4Bathtub(int block);
  ModelReply Parallel(int selector);
  ModelReply Histogram(int block);
  ModelReply FullSweep(int block);
  ModelReply Vertical(int block, bool wide);

  // --- Eye (signal_model_eye.cpp)
  // The fast-eye register; counter-length writes (which start every column-wise and PAM4 eye)
  // end an NRZ row capture that was armed and not finished.
  std::optional<std::uint16_t> OnEyeRegister(bool write, int block, int address);
  CaptureKind ClassifyEyeChunk(const ModelCaptureRequest& request) const;
  ModelReply NrzEyeRow(int block, int row);
  ModelReply EyeColumn(int block, int column);
  // Blocks whose nonzero fast-eye read announced NRZ row chunks still to come.
  std::array<bool, kSignalBlocks> nrzRowsArmed_{};

  std::uint16_t boardModel_;
  bool pam4_;
  SignalModelSettings settings_;
  const std::vector<std::uint16_t>& registers_;
  const std::vector<std::uint8_t>& eeprom_;
  std::mt19937_64 noise_;
  CaptureKind forcedKind_ = CaptureKind::kAuto;
  std::function<std::uint64_t()> clock_;
  std::deque<RegisterRequest> recent_;  // register requests since the last block request
  std::array<Counters, kSignalBlocks> counters_{};
};

// The EEPROM address where the library caches the line rate (Gb/s, a little-endian double) of
// a block on a board of `boardModel`.
std::uint32_t CachedLineRateAddress(std::uint16_t boardModel, int block);

// The Q function: probability that a unit Gaussian exceeds z.
double GaussianTail(double z);
// The model's wall: the Gaussian tail away from the crossing, still falling steeply towards it
// (a bare tail flattens at 0.5 and breaks the bathtub shape test), never above 0.45.
double WallBer(double z);

}  // namespace vantor::boardsim
