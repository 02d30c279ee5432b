// How many records the simulated board's logs keep unless told otherwise: the latest requests
// (about 10 MB of request records), so that a board that runs for long stays bounded.
#pragma once

#include <cstddef>

namespace vantor::boardsim {

inline constexpr std::size_t kDefaultLogLimit = 65536;

}  // namespace vantor::boardsim
