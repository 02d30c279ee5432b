// The board's Si5346 clock synthesiser as the simulated board sees it: one register map per
// register block, reached through two board registers. A write of RegClockSynthAddress
// latches a synthesiser register; a write of RegClockSynthData stores its value there and
// appends the pair to the block's stream; a read of RegClockSynthData answers the latched
// register. Each stream keeps the latest pairs, at most the limit of the board's request log,
// so that a board that loads clock files for long stays bounded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "boardsim/log_limit.h"

namespace vantor::boardsim {

struct SynthWrite {
  std::uint16_t address;
  std::uint16_t value;
  bool operator==(const SynthWrite&) const = default;
};

class Synthesiser {
 public:
  static constexpr int kBlocks = 16;

  void Latch(int block, std::uint16_t address) { latched_[block] = address; }
  void Write(int block, std::uint16_t value);
  std::uint16_t Read(int block) const { return Register(block, latched_[block]); }

  // A synthesiser register of a block; 0 when never written.
  std::uint16_t Register(int block, std::uint16_t address) const;
  // The latest pairs written on a block since the last ClearStreams, in order.
  std::vector<SynthWrite> Stream(int block) const {
    return {streams_[block].begin(), streams_[block].end()};
  }
  void ClearStreams();  // also clears the dropped count
  // Pairs each block's stream keeps (0 keeps none); a lower limit drops the oldest at once.
  void SetStreamLimit(std::size_t limit);
  // Pairs dropped from all streams since the last ClearStreams.
  std::uint64_t DroppedWrites() const { return dropped_; }

 private:
  std::array<std::uint16_t, kBlocks> latched_{};
  std::array<std::map<std::uint16_t, std::uint16_t>, kBlocks> registers_;
  std::array<std::deque<SynthWrite>, kBlocks> streams_;
  std::size_t streamLimit_ = kDefaultLogLimit;
  std::uint64_t dropped_ = 0;
};

}  // namespace vantor::boardsim
