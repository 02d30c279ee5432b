/*
 * Register values live apart from the bounded write history, so dropping or clearing history never
 * changes what a read answers.
 */
#include "boardsim/synth.h"

namespace vantor::boardsim {

void Synthesiser::Write(int block, std::uint16_t value) {
  registers_[block][latched_[block]] = value;
  auto& stream = streams_[block];
  // Without this early return, limit 0 would reach pop_front on an empty deque.
  if (streamLimit_ == 0) {
    ++dropped_;
    return;
  }
  if (stream.size() >= streamLimit_) {
    stream.pop_front();
    ++dropped_;
  }
  stream.push_back({latched_[block], value});
}

void Synthesiser::SetStreamLimit(std::size_t limit) {
  streamLimit_ = limit;
  for (auto& stream : streams_) {
    // Cutting a stream of 5 pairs to limit 2 adds 3 to the count.
    while (stream.size() > streamLimit_) {
      stream.pop_front();
      ++dropped_;
    }
  }
}

std::uint16_t Synthesiser::Register(int block, std::uint16_t address) const {
  const auto it = registers_[block].find(address);
  return it == registers_[block].end() ? 0 : it->second;
}

void Synthesiser::ClearStreams() {
  for (auto& s : streams_) s.clear();
  dropped_ = 0;
}

}  // namespace vantor::boardsim
