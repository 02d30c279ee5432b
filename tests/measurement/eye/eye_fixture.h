// A board connected to a simulated board whose error detector sees the signal model, with the
// eye arrays of one capture and the model's own prediction of every eye point.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "measurement/eye/eye_layouts.h"
#include "measurement/measurement_fixture.h"
#include "registers/eye.h"

namespace vantor::board {

inline constexpr int kNrzEntries = kEyeRowCount * kEyeColumns;
inline constexpr int kPam4Entries = kEyeRowCount * kPam4EyeStride;
inline constexpr double kUntouched = -7.0;  // what the arrays hold before a call

// The three arrays a host hands to an eye capture, prefilled with kUntouched.
struct EyeArrays {
  explicit EyeArrays(std::size_t n = 4 * kNrzEntries)
      : x(n, kUntouched), y(n, kUntouched), ber(n, kUntouched) {}
  bool Untouched() const {
    auto all = [](const std::vector<double>& v) {
      return std::all_of(v.begin(), v.end(), [](double d) { return d == kUntouched; });
    };
    return all(x) && all(y) && all(ber);
  }
  std::vector<double> x, y, ber;
};

class EyeTest : public MeasurementTest {
 protected:
  void SetUp() override {
    testsupport::BoardTest::SetUp();  // the whole board object as the library loads it
    MeasurementTest::SetUp();
  }
  // The ratio the library should read for one eye point: the model's mean, quantised as the
  // count it sends.
  static double Quantised(double ber, double bits) { return std::round(ber * bits) / bits; }
  double NrzRowBer(int block, int row, int word) {
    return Quantised(Model().EyeBer(block, Model().NrzEyeRowPointPs(block, word), row),
                     kNrzEyeRowBits);
  }
  double ColumnBer(int block, int row, int column) {
    return Quantised(Model().EyeBer(block, Model().EyeColumnPointPs(block, column), row),
                     kEyeColumnBits);
  }
  // The model's grid of an NRZ eye (256 x 128) or a PAM4 eye (rows of 64, column 0 = 0.0).
  std::vector<double> PredictedGrid(int block) {
    const bool pam4 = Model().IsPam4();
    std::vector<double> grid(pam4 ? kPam4Entries : kNrzEntries, 0.0);
    for (int r = 0; r < kEyeRowCount; ++r) {
      if (pam4) {
        for (int j = 0; j < kPam4EyeCapturedColumns; ++j)
          grid[r * kPam4EyeStride + kPam4EyeStride - 1 - j] = ColumnBer(block, r, j);
      } else {
        for (int c = 0; c < kEyeColumns; ++c) grid[r * kEyeColumns + c] = NrzRowBer(block, r, c);
      }
    }
    return grid;
  }
  // Capture requests (sub-operation 2) the board saw since the last Forget().
  std::vector<boardsim::RequestRecord> Chunks() const {
    std::vector<boardsim::RequestRecord> out;
    for (const auto& r : sim->board().Log())
      if (r.kind == boardsim::RequestRecord::Kind::Capture) out.push_back(r);
    return out;
  }
  const double* Grid(int row) { return &Board().eyeGrid[row][0][0]; }
};

}  // namespace vantor::board
