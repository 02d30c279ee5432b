// The board's Si5346 clock synthesiser as the simulated board sees it: one register map per
// register block, reached through two board registers. A write of RegClockSynthAddress
// latches a synthesiser register; a write of RegClockSynthData stores its value there and
// appends the pair to the block's stream; a read of RegClockSynthData answers the latched
// register.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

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
  // Every pair written on a block since the last ClearStreams, in order.
  const std::vector<SynthWrite>& Stream(int block) const { return streams_[block]; }
  void ClearStreams();

 private:
  std::array<std::uint16_t, kBlocks> latched_{};
  std::array<std::map<std::uint16_t, std::uint16_t>, kBlocks> registers_;
  std::array<std::vector<SynthWrite>, kBlocks> streams_;
};

}  // namespace vantor::boardsim
