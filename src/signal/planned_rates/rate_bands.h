// Tables by line-rate band: each band runs from the limit of the band before it (exclusive) up to
// its own limit, inclusive or not; a rate beyond the last band, or not a number, has no value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vantor::signal {

struct RateBand {
  double limitGbps;    // upper end of the band
  bool includesLimit;  // closed above (r <= limit) or open (r < limit)
  std::int32_t value;
};

// The value of the band the rate falls in, or nothing.
inline std::optional<std::int32_t> BandValue(std::span<const RateBand> bands, double rateGbps) {
  for (const RateBand& b : bands)
    if (b.includesLimit ? rateGbps <= b.limitGbps : rateGbps < b.limitGbps) return b.value;
  return std::nullopt;
}

}  // namespace vantor::signal
