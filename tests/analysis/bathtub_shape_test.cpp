// Shape test and cleaning of a stored bathtub row: the halves, the violation and jump counts,
// the marking, and the cleaned layout.
#include "analysis/bathtub_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantor::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kHorizontalRow = 129;  // the board's stored row lengths
constexpr int kVerticalRow = 258;
constexpr double kUnwritten = -3.0;  // row filler that no operation may produce

double Decade(int k) { return std::pow(10.0, -k); }

// One stored row: BER and x, the first points from `bers`, x = 1.5 per point.
struct Row {
  std::vector<double> ber;
  std::vector<double> x;
  int Usable(int n) const { return IsBathtubUsable(ber.data(), x.data(), capacity(), n); }
  void Clean(int n) { CleanBathtub(ber.data(), x.data(), capacity(), n); }
  int capacity() const { return static_cast<int>(ber.size()); }
};

Row MakeRow(const std::vector<double>& bers, int capacity = kHorizontalRow) {
  Row r{std::vector<double>(capacity, kUnwritten), std::vector<double>(capacity, kUnwritten)};
  for (size_t i = 0; i < bers.size(); ++i) {
    r.ber[i] = bers[i];
    r.x[i] = 1.5 * static_cast<double>(i);
  }
  return r;
}

// A clean bathtub of n points: both walls fall by half a decade per point over `wall` points,
// zeros between them.
std::vector<double> GoodBathtub(int n, int wall = 20) {
  std::vector<double> b(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const int d = std::min(i, n - 1 - i);
    if (d < wall) b[i] = std::pow(10.0, -0.5 * (d + 1));
  }
  return b;
}

// ---------------------------------------------------------------------------------------------
// Usability

TEST(BathtubUsable, GoodCurveInBothRowKinds) {
  EXPECT_EQ(MakeRow(GoodBathtub(128)).Usable(128), 1);
  EXPECT_EQ(MakeRow(GoodBathtub(65)).Usable(65), 1);
  EXPECT_EQ(MakeRow(GoodBathtub(255, 60), kVerticalRow).Usable(255), 1);
}

TEST(BathtubUsable, CountOutsideTheRowIsNotUsable) {
  Row r = MakeRow(GoodBathtub(128));
  for (int n : {0, -1, kHorizontalRow + 1, 1000}) EXPECT_EQ(r.Usable(n), 0) << n;
  EXPECT_EQ(r.Usable(1), 0);  // a single point: both halves empty, no zero
  EXPECT_EQ(IsBathtubUsable(nullptr, r.x.data(), kHorizontalRow, 128), 0);
}

TEST(BathtubUsable, NeedsAZeroPointOutsideTheMiddle) {
  // Walls falling all the way to the middle; the only zero is the middle point 64, which
  // belongs to no half.
  std::vector<double> b = GoodBathtub(128, 64);
  b[64] = 0.0;
  EXPECT_EQ(MakeRow(b).Usable(128), 0);

  // A single zero in the right half is enough.
  b[100] = 0.0;
  EXPECT_EQ(MakeRow(b).Usable(128), 1);
}

// Walls of exact decades, one decade per point down from 1e-1, with a step up of one decade
// at each listed step: every slope has the same magnitude (no steepness jumps), and each step
// up is one violation.
std::vector<double> Zigzag(const std::vector<int>& leftUps, const std::vector<int>& rightUps) {
  constexpr int kSteps = 16;
  std::vector<double> b(128, 0.0);
  auto wall = [&](const std::vector<int>& ups, auto index) {
    int k = 1;
    b[index(0)] = Decade(k);
    for (int s = 1; s <= kSteps; ++s) {
      k += std::find(ups.begin(), ups.end(), s) != ups.end() ? -1 : 1;
      b[index(s)] = Decade(k);
    }
  };
  wall(leftUps, [](int i) { return i; });
  wall(rightUps, [](int i) { return 127 - i; });
  return b;
}

TEST(BathtubUsable, UpToThreeViolationsPerSide) {
  const std::vector<int> three = {3, 7, 11}, four = {3, 7, 11, 14}, none = {};
  EXPECT_EQ(MakeRow(Zigzag(none, none)).Usable(128), 1);
  EXPECT_EQ(MakeRow(Zigzag(three, three)).Usable(128), 1);
  EXPECT_EQ(MakeRow(Zigzag(four, none)).Usable(128), 0);
  EXPECT_EQ(MakeRow(Zigzag(none, four)).Usable(128), 0);
  EXPECT_EQ(MakeRow(Zigzag(four, four)).Usable(128), 0);
}

TEST(BathtubUsable, NotANumberSlopesAreNoViolations) {
  // Five NaN points on the left wall: every slope next to them is NaN.
  std::vector<double> b = GoodBathtub(128);
  for (int i : {2, 5, 8, 11, 14}) b[i] = kNaN;
  EXPECT_EQ(MakeRow(b).Usable(128), 1);
  // A BER of 1.0 is an ordinary value here: a plateau of five gives four flat pairs.
  std::vector<double> plateau = GoodBathtub(128);
  for (int i = 0; i < 5; ++i) plateau[i] = 1.0;
  EXPECT_EQ(MakeRow(plateau).Usable(128), 0);
}

TEST(BathtubJump, PercentageOfTheFallInSteepness) {
  struct Case {
    double previous, current, jump;
  };
  const Case cases[] = {
      {10, 6, 40.0}, {10, 7, 30.0},  {6, 10, 1.0},   {5, 5, 1.0},
      {4, 0, 100.0}, {kNaN, 5, 1.0}, {5, kNaN, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SteepnessJump(c.previous, c.current), c.jump)
        << c.previous << "->" << c.current;
  EXPECT_TRUE(std::isnan(SteepnessJump(INFINITY, 1.0)));  // counts as no jump
}

// Left wall slopes alternating 5, 3, 5, 3 (log BER per x unit, exact decades at x = i):
// every 5 -> 3 is a fall of exactly 40 %.
std::vector<double> WithJumps(int leftJumps, int rightJumps) {
  std::vector<double> b(128, 0.0);
  auto wall = [&](int jumps, auto index) {
    int k = 1;
    b[index(0)] = Decade(k);
    for (int s = 0; s < 2 * jumps; ++s) {
      k += s % 2 == 0 ? 5 : 3;
      b[index(s + 1)] = Decade(k);
    }
  };
  wall(leftJumps, [](int i) { return i; });
  wall(rightJumps, [](int i) { return 127 - i; });
  return b;
}

TEST(BathtubUsable, UpToSixSteepnessJumps) {
  // x = i here (the slopes need whole x steps).
  auto usable = [](int left, int right) {
    Row r = MakeRow(WithJumps(left, right));
    for (int i = 0; i < 128; ++i) r.x[i] = i;
    return r.Usable(128);
  };
  EXPECT_EQ(usable(3, 3), 1);
  EXPECT_EQ(usable(4, 2), 1);
  EXPECT_EQ(usable(4, 3), 0);
  EXPECT_EQ(usable(7, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Cleaning

TEST(BathtubClean, LayoutWithoutRemovalFor128Points) {
  const std::vector<double> b = GoodBathtub(128);
  Row r = MakeRow(b);
  const Row before = r;
  r.Clean(128);
  for (int i = 0; i <= 63; ++i) {
    EXPECT_EQ(r.ber[i], before.ber[i]) << i;
    EXPECT_EQ(r.x[i], before.x[i]) << i;
  }
  for (int i = 64; i <= 126; ++i) {
    EXPECT_EQ(r.ber[i], before.ber[i + 1]) << i;
    EXPECT_EQ(r.x[i], before.x[i + 1]) << i;
  }
  EXPECT_EQ(r.ber[127], before.ber[127]);  // entry n - 1 is not written
  EXPECT_EQ(r.x[127], before.x[127]);
  EXPECT_EQ(r.ber[128], kUnwritten);
}

TEST(BathtubClean, LayoutWithoutRemovalFor65Points) {
  Row r = MakeRow(GoodBathtub(65, 12));
  const Row before = r;
  r.Clean(65);
  for (int i = 0; i <= 31; ++i) EXPECT_EQ(r.x[i], before.x[i]) << i;
  for (int i = 32; i <= 63; ++i) {
    EXPECT_EQ(r.ber[i], before.ber[i + 1]) << i;
    EXPECT_EQ(r.x[i], before.x[i + 1]) << i;
  }
  EXPECT_EQ(r.ber[64], before.ber[64]);
  EXPECT_EQ(r.x[64], before.x[64]);
  for (int i = 65; i < kHorizontalRow; ++i) EXPECT_EQ(r.ber[i], kUnwritten);
}

TEST(BathtubClean, CurveThatIsNotUsableStaysAsItIs) {
  Row r = MakeRow(Zigzag({3, 7, 11, 14}, {}));
  const Row before = r;
  r.Clean(128);
  EXPECT_EQ(r.ber, before.ber);
  EXPECT_EQ(r.x, before.x);
  for (int n : {0, kHorizontalRow + 1}) {
    Row s = MakeRow(GoodBathtub(128));
    const Row t = s;
    s.Clean(n);
    EXPECT_EQ(s.ber, t.ber) << n;
  }
}

// The cleaned row's first points as (index in the original row) for a left wall change.
struct Marking {
  std::string name;
  std::vector<std::pair<int, double>> changes;  // original point -> BER
  std::vector<int> removed;                     // original points that vanish
};

void PrintTo(const Marking& m, std::ostream* os) { *os << m.name; }

class BathtubMarking : public ::testing::TestWithParam<Marking> {};

TEST_P(BathtubMarking, RemovesExactlyTheMarkedPoints) {
  const Marking m = GetParam();
  std::vector<double> b = GoodBathtub(128);
  for (auto [i, v] : m.changes) b[i] = v;
  Row r = MakeRow(b);
  ASSERT_EQ(r.Usable(128), 1);
  const Row before = r;
  r.Clean(128);

  // Expected: the halves without the middle point and without the removed points.
  std::vector<int> kept;
  for (int i = 0; i < 128; ++i) {
    if (i == 64) continue;
    if (std::find(m.removed.begin(), m.removed.end(), i) != m.removed.end()) continue;
    kept.push_back(i);
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(r.x[k], before.x[kept[k]]) << k;
    EXPECT_EQ(r.ber[k], before.ber[kept[k]]) << k;
  }
  for (size_t k = kept.size(); k < 127; ++k) {
    EXPECT_EQ(r.ber[k], 0.0) << k;
    EXPECT_EQ(r.x[k], 0.0) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BathtubMarking,
    ::testing::Values(
        // A left point rising above the one before it.
        Marking{"RisingLeftPoint", {{6, 0.5}}, {6}},
        // A marked point keeps its log value: the point after it falls from it and stays.
        Marking{"MarkedPointStillCounts", {{6, 0.5}, {7, 0.4}}, {6}},
        // The first nonzero point after a zero on the left: an infinite rising slope. The
        // zeros stay.
        Marking{"AfterZeroOnTheLeft", {{40, 0.0}, {41, 1e-11}, {42, 0.0}}, {41}},
        // Same on the right, going inward from the right end.
        Marking{"AfterZeroOnTheRight", {{100, 0.0}, {99, 1e-11}, {98, 0.0}}, {99}},
        // A right point rising above the one outside it.
        Marking{"RisingRightPoint", {{120, 0.5}}, {120}},
        // Pairs touching a BER of 1.0 are passed over: neither the plateau nor the step up
        // to it is marked.
        Marking{"SaturatedPairsPassedOver", {{0, 1.0}, {1, 1.0}, {3, 1.0}}, {}},
        // Two zeros in a row mark nothing (a NaN slope).
        Marking{"ZeroAfterZero", {{30, 0.0}, {31, 0.0}, {32, 1e-12}}, {32}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vantor::analysis
