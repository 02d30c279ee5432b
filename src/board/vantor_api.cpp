#include "board/vantor_api.h"

#include <algorithm>
#include <iterator>

namespace vantor::board {
namespace {

constexpr const char* kDefaultClockFolder = "./clk/";

// Eye vertical-scale polynomial, c0 first.
constexpr double kDefaultEyeScalePoly[kEyeScaleCoefficients] = {
    6.495886904, 4.609947052, -3.130113801, 0.777132962, -0.095490271,
    0.006382248, -0.000235087, 4.47347e-6,  -3.42852e-8,
};

}  // namespace

// Members left out of the initialiser list keep the zeros of static storage; the large arrays
// must stay untouched so that their pages are never made resident.
Vantor_API::Vantor_API() : clockFolder(kDefaultClockFolder) {
  std::copy(std::begin(kDefaultEyeScalePoly), std::end(kDefaultEyeScalePoly), eyeScalePoly);
}

Vantor_API::~Vantor_API() = default;

}  // namespace vantor::board
