// Shape test and cleaning of one stored bathtub row. A curve is trusted when it has an
// error-free stretch and walls whose log BER falls steadily towards it from both ends; cleaning
// drops the points that break that fall. The board passes one channel's row of its stored
// curves (BER and x, `rowCapacity` entries each) and the number of points n taken as the curve.
#pragma once

#include <cstdint>

namespace vantor::analysis {

// Tolerances of the shape test.
inline constexpr int kMaxWallViolations = 3;           // per side, slopes of the wrong sign
inline constexpr double kSteepnessJumpPercent = 40.0;  // a fall in steepness that counts
inline constexpr int kMaxSteepnessJumps = 6;           // over both sides together

// 1 when the first n points look like a bathtub, else 0; n outside 1..rowCapacity gives 0.
int IsBathtubUsable(const double* ber, const double* x, int rowCapacity, int n);

// Removes the points of a usable curve that break the steady fall of either wall and closes up
// the rest in entries 0..n-2 (the middle point is dropped); entries n-1 and above stay. A curve
// that is not usable, or n outside 1..rowCapacity, is left as it is. Gives the shape test's
// verdict on the curve as it was (0 also for n outside the row).
int CleanBathtub(double* ber, double* x, int rowCapacity, int n);

// What a board knows of the shape of a channel's stored horizontal curve. Zero, the state of
// a board object as loaded and of a row that changed since it was judged, is "not judged":
// the curve is then tested where it is used.
enum BathtubVerdict : std::uint8_t {
  kBathtubUnjudged = 0,
  kBathtubUsable = 1,
  kBathtubNotUsable = 2,
};

// The percentage by which the steepness fell from `previous` to `current` (slope magnitudes),
// or 1.0 when it did not fall.
double SteepnessJump(double previous, double current);

}  // namespace vantor::analysis
