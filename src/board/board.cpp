#include "board/board.h"

#include <algorithm>
#include <iterator>

namespace vantor::board {
namespace {

constexpr const char* kDefaultClockFolder = "./clk/";

static_assert(std::size(calibration::kEyeScalePolynomial) == kEyeScaleCoefficients);

}  // namespace

// Members left out of the initialiser list keep the zeros of static storage; the large arrays
// must stay untouched so that their pages are never made resident.
Vantor_API::Vantor_API() : clockFolder(kDefaultClockFolder) {
  std::copy(std::begin(calibration::kEyeScalePolynomial),
            std::end(calibration::kEyeScalePolynomial), eyeScalePoly);
}

Vantor_API::~Vantor_API() = default;

}  // namespace vantor::board
