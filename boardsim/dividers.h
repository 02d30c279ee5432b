// The simulated board's divider answers: the divider word a port reports in
// RegDividerCalResult for the rate last written to its RegDividerCalRate.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "transport/packets.h"

namespace vantor::boardsim {

class DividerAnswers {
 public:
  // The answer of `port` for one rate in Mb/s (the word written to RegDividerCalRate).
  void Set(int port, std::uint16_t rateMbps, std::uint16_t divider);
  // The answer of `port` for every rate without an answer of its own.
  void SetDefault(int port, std::uint16_t divider);
  // What `port` answers for a rate; nothing when no answer is set (the board then reports the
  // register as it stands).
  std::optional<std::uint16_t> Answer(int port, std::uint16_t rateMbps) const;

 private:
  std::map<std::pair<int, std::uint16_t>, std::uint16_t> byRate_;
  std::array<std::optional<std::uint16_t>, transport::kRegisterBlockLimit> byPort_{};
};

}  // namespace vantor::boardsim
