#include "boardsim/synth.h"

namespace vantor::boardsim {

void Synthesiser::Write(int block, std::uint16_t value) {
  registers_[block][latched_[block]] = value;
  streams_[block].push_back({latched_[block], value});
}

std::uint16_t Synthesiser::Register(int block, std::uint16_t address) const {
  const auto it = registers_[block].find(address);
  return it == registers_[block].end() ? 0 : it->second;
}

void Synthesiser::ClearStreams() {
  for (auto& s : streams_) s.clear();
}

}  // namespace vantor::boardsim
