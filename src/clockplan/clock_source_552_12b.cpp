/*
 * Turns a line rate into the prescaler and divider pairs that keep the VCO in range. The
 * constructor derives one reference window per prescaler; each GetConfiguration call tests the
 * divider table against both, refills the member list and picks one entry. Candidates() views that
 * same list, so a later call can invalidate a span taken earlier.
 */
#include "clockplan/clock_source_552_12b.h"

#include <cmath>
#include <iterator>

namespace vantor::clockplan {

namespace {

constexpr double kVcoMinMHz = 2430.0;
constexpr double kVcoMaxMHz = 2580.0;
constexpr double kReferenceMaxMHz = 700.0;  // the reference must stay below it
constexpr double kMHzPerGHz = 1000.0;
constexpr std::int32_t kPrescaler8 = 8;
constexpr std::int32_t kPrescaler4 = 4;

// Integer dividers of the clock source, in the order candidates are listed.
constexpr std::int32_t kDividers[] = {
    4,   5,   6,   8,   10,  12,  14,  15,  16,  18,  20,  22,  24,  25,  26,  28,
    30,  32,  35,  36,  40,  42,  44,  45,  48,  50,  52,  54,  55,  56,  60,  64,
    65,  66,  70,  72,  75,  80,  84,  88,  90,  96,  100, 104, 105, 108, 110, 112,
    120, 125, 126, 128, 130, 132, 135, 140, 144, 150, 156, 160, 162, 165,
};
static_assert(std::size(kDividers) == 62);

}  // namespace

// The windows come out as 303.75-322.5 MHz and 607.5-645 MHz. Members initialize in declaration
// order, so vcoMin and vcoMax must stay declared before them.
ClockSource_552_12B::ClockSource_552_12B()
    : vcoMin(kVcoMinMHz),
      vcoMax(kVcoMaxMHz),
      refMinPre8(vcoMin / kPrescaler8),
      refMaxPre8(vcoMax / kPrescaler8),
      refMinPre4(vcoMin / kPrescaler4),
      refMaxPre4(vcoMax / kPrescaler4),
      outMax(kReferenceMaxMHz) {}

std::optional<Configuration> ClockSource_552_12B::GetConfiguration(double rateGHz, unsigned index) {
  candidates.clear();
  const double rateMHz = rateGHz * kMHzPerGHz;
  if (std::isfinite(rateMHz) && rateMHz > 0.0) {
    // At 10.3125 Gb/s, divider 16 gives 644.53 MHz with prescaler 4 and divider 32 gives 322.27
    // MHz with prescaler 8: indexes 0 and 1 exist, 2 returns nothing.
    for (std::int32_t divider : kDividers) {
      const double ref = rateMHz / divider;
      // Windows are inclusive at both ends; with these limits at most one prescaler fits.
      if (ref >= refMinPre8 && ref <= refMaxPre8 && ref < outMax) {
        candidates.push_back({rateMHz / kMHzPerGHz, kPrescaler8, divider, ref, ref * kPrescaler8});
      }
      if (ref >= refMinPre4 && ref <= refMaxPre4 && ref < outMax) {
        candidates.push_back({rateMHz / kMHzPerGHz, kPrescaler4, divider, ref, ref * kPrescaler4});
      }
    }
  }
  if (index >= candidates.size()) return std::nullopt;
  return candidates[index];
}

}  // namespace vantor::clockplan
