// The search over an eye read in place gives what the search over the filtered copies of its
// points gives: the same status, centre and labels, for NRZ rows of 128 and for PAM4 rows of
// 64 whose first entry is not the eye's; and the region lists can be given back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "analysis/eye_region_map.h"

namespace vantor::analysis {
namespace {

constexpr double kOpenBelow = 0.08;
constexpr int kRows = 256;

struct Eye {
  int rowLength;
  int firstColumn;
  std::vector<double> x, y, ber;
};

// An elliptic opening with a boundary band, closed (0.5) outside, with a sprinkling of
// saturated, negative and not-a-number ratios and a few coordinates that are not numbers.
Eye MakeEye(int rowLength, int firstColumn, unsigned seed) {
  Eye e{rowLength, firstColumn, {}, {}, {}};
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < rowLength; ++c) {
      const double u = (c - rowLength / 2.0) / (rowLength / 2.0) / 0.6;
      const double v = (r - 128.0) / 128.0 / 0.5;
      const double d = std::sqrt(u * u + v * v);
      double ber = d > 1.0 ? 0.5 : (d > 0.8 ? std::pow(10.0, -12.0 * (1.0 - d) / 0.2) : 0.0);
      const double pick = unit(random);
      if (pick < 0.01)
        ber = 1.0;
      else if (pick < 0.012)
        ber = -1e-3;
      else if (pick < 0.014)
        ber = nan;
      double x = (rowLength - c) * 0.78;
      if (pick > 0.999) x = nan;
      e.x.push_back(c < firstColumn ? -1e6 : x);  // entries before firstColumn are not the eye's
      e.y.push_back(r * 1.5);
      e.ber.push_back(c < firstColumn ? 0.01 : ber);
    }
  return e;
}

TEST(EyePointsInPlace, SearchGivesWhatTheFilteredCopiesGive) {
  const struct Case {
    const char* name;
    int model;
    int rowLength;
    int firstColumn;
  } cases[] = {
      {"NRZ rows of 128", model::kModel5283, 128, 0},
      {"PAM4 rows of 64 from entry 1", model::kModel5882, 64, 1},
      {"narrow PAM4 grid", model::kModel5846, 64, 1},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const Eye eye = MakeEye(c.rowLength, c.firstColumn, seed);
      std::vector<double> x, y, ber;
      for (std::size_t i = 0; i < eye.x.size(); ++i) {
        if (static_cast<int>(i % c.rowLength) < c.firstColumn) continue;
        const double b = eye.ber[i];
        x.push_back(eye.x[i]);
        y.push_back(eye.y[i]);
        ber.push_back(b < kOpenBelow || b == 1.0 ? b : 0.0);
      }
      auto copies = std::make_unique<EyeRegionMap>();
      auto inPlace = std::make_unique<EyeRegionMap>();
      double copiesCentre = -1.0, inPlaceCentre = -1.0;
      const std::uint32_t copiesStatus = copies->FindEyeCenter(c.model, x, y, ber, &copiesCentre);
      const EyePoints points{eye.x, eye.y, eye.ber, c.rowLength, c.firstColumn, kOpenBelow};
      EXPECT_EQ(inPlace->FindEyeCenter(c.model, points, &inPlaceCentre), copiesStatus);
      EXPECT_EQ(inPlaceCentre, copiesCentre);
      ASSERT_EQ(inPlace->regions.size(), copies->regions.size());
      for (int r = 0; r <= copies->rowCount; ++r)
        for (int col = 0; col <= copies->columnCount; ++col) {
          const EyePoint& a = copies->cellGrid[r][col];
          const EyePoint& b = inPlace->cellGrid[r][col];
          ASSERT_EQ(b.label, a.label) << col << "," << r;
          ASSERT_EQ(b.cellClass, a.cellClass) << col << "," << r;
          ASSERT_TRUE(b.ber == a.ber || (std::isnan(a.ber) && std::isnan(b.ber)));
          ASSERT_EQ(b.y, a.y);
        }

      // The same eye searched again after the lists were given back: the same answer.
      inPlace->ReleaseRegions();
      EXPECT_TRUE(inPlace->regions.empty());
      double again = -1.0;
      EXPECT_EQ(inPlace->FindEyeCenter(c.model, points, &again), copiesStatus);
      EXPECT_EQ(again, copiesCentre);
    }
  }
}

// Lists whose lengths are not whole words of the taking mask, and shorter than one: searched
// in place with the filter, and over copies of only their taking points (other lengths,
// other word boundaries), they give the same answer and the same grid.
TEST(EyePointsInPlace, ListsOfPartWordsGiveWhatTheirTakingPointsGive) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double ratios[] = {0.0, 0.5, 1e-9, 1.0, 0.01, nan, -1e-3, 0.0, 1e-4, 0.07, 0.08, 1e-12};
  for (const int length : {1, 2, 3, 7, 37, 63, 65, 100, 127, 129, 1000, 4097}) {
    SCOPED_TRACE(testing::Message() << length << " points");
    std::mt19937 random(static_cast<unsigned>(length));
    std::uniform_int_distribution<int> cell(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(ratios) - 1);
    std::vector<double> x, y, ber, takenX, takenY, takenBer;
    for (int i = 0; i < length; ++i) {
      x.push_back(cell(random) * 0.5);
      y.push_back(cell(random) * 0.25);
      ber.push_back(ratios[pick(random)]);
      const double b = ber.back();
      if (b != 0.0 && (b < kOpenBelow || b == 1.0)) {
        takenX.push_back(x.back());
        takenY.push_back(y.back());
        takenBer.push_back(b);
      }
    }
    auto taken = std::make_unique<EyeRegionMap>();
    auto inPlace = std::make_unique<EyeRegionMap>();
    double takenCentre = -1.0, inPlaceCentre = -1.0;
    const std::uint32_t takenStatus =
        taken->FindEyeCenter(model::kModel5283, takenX, takenY, takenBer, &takenCentre);
    const EyePoints points{x, y, ber, length, 0, kOpenBelow};
    EXPECT_EQ(inPlace->FindEyeCenter(model::kModel5283, points, &inPlaceCentre), takenStatus);
    EXPECT_EQ(inPlaceCentre, takenCentre);
    ASSERT_EQ(inPlace->regions.size(), taken->regions.size());
    for (int r = 0; r <= taken->rowCount; ++r)
      for (int col = 0; col <= taken->columnCount; ++col) {
        const EyePoint& a = taken->cellGrid[r][col];
        const EyePoint& b = inPlace->cellGrid[r][col];
        ASSERT_EQ(b.label, a.label) << col << "," << r;
        ASSERT_EQ(b.cellClass, a.cellClass) << col << "," << r;
        ASSERT_EQ(b.ber, a.ber) << col << "," << r;
        ASSERT_EQ(b.x, a.x) << col << "," << r;
        ASSERT_EQ(b.y, a.y) << col << "," << r;
      }
  }
}

}  // namespace
}  // namespace vantor::analysis
