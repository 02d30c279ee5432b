// ClockSource_552_12B: prescaler and divider candidates of the clock source of the model 5412
// variant B rev 2 board. A candidate puts rate / divider inside the reference window of its
// prescaler, so that the VCO (reference x prescaler) runs at 2430-2580 MHz.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantor::clockplan {

struct Configuration {
  double lineRate;         // Gb/s
  std::int32_t prescaler;  // 8 or 4
  std::int32_t divider;    // an entry of the divider table
  double refClockMHz;      // rate in MHz / divider
  double vcoMHz;           // refClockMHz x prescaler
};

class ClockSource_552_12B {
 public:
  ClockSource_552_12B();  // empty candidate list; nothing allocated until the first call

  // Rebuilds the candidate list for rateGHz and returns its entry `index`, or nothing when the
  // list has no such entry (always so for a rate that is not a finite positive number).
  virtual std::optional<Configuration> GetConfiguration(double rateGHz, unsigned index);

  // The list of the last call, in divider-table order.
  std::span<const Configuration> Candidates() const { return candidates; }

 private:
  double vcoMin;      // MHz
  double vcoMax;      // MHz
  double refMinPre8;  // vcoMin / 8
  double refMaxPre8;  // vcoMax / 8
  double refMinPre4;  // vcoMin / 4
  double refMaxPre4;  // vcoMax / 4
  double outMax;      // strict upper limit of the reference, MHz
  std::vector<Configuration> candidates;
};

}  // namespace vantor::clockplan
