/*
 * Looks up a port's divider by exact rate first, then by the port's default, and otherwise gives
 * no answer. The SimBoard setters change the table under the board's mutex; DividerResult takes no
 * lock itself and uses the rate word its block holds at that moment.
 */
#include "boardsim/dividers.h"

#include "boardsim/register_map.h"
#include "boardsim/sim_board.h"

namespace vantor::boardsim {

void DividerAnswers::Set(int port, std::uint16_t rateMbps, std::uint16_t divider) {
  // A port out of range is ignored silently; setting the same pair again replaces its divider.
  if (port >= 0 && port < kBlocks) byRate_[{port, rateMbps}] = divider;
}

void DividerAnswers::SetDefault(int port, std::uint16_t divider) {
  if (port >= 0 && port < kBlocks) byPort_[port] = divider;
}

std::optional<std::uint16_t> DividerAnswers::Answer(int port, std::uint16_t rateMbps) const {
  if (port < 0 || port >= kBlocks) return std::nullopt;
  if (auto it = byRate_.find({port, rateMbps}); it != byRate_.end()) return it->second;
  return byPort_[port];
}

// ---------------------------------------------------------------------------------------------
// The board's side

void SimBoard::SetDividerAnswer(int port, std::uint16_t rateMbps, std::uint16_t divider) {
  std::lock_guard lock(mutex_);
  dividers_.Set(port, rateMbps, divider);
}

void SimBoard::SetDefaultDivider(int port, std::uint16_t divider) {
  std::lock_guard lock(mutex_);
  dividers_.SetDefault(port, divider);
}

std::optional<std::uint16_t> SimBoard::DividerResult(int block) const {
  const std::uint16_t rate = registers_[block * kRegistersPerBlock + regs::RegDividerCalRate];
  return dividers_.Answer(block, rate);
}

}  // namespace vantor::boardsim
