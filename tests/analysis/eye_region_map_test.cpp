// Eye-centre search: grid shape, region labels, the chosen and merged regions, the weighted
// centre, the wall-column status, and the grids that give no centre.
#include "analysis/eye_region_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include "support/case_trace.h"

namespace vantor::analysis {
namespace {

constexpr int kNrzModel = model::kModel5283;
constexpr int kNarrowModel = model::kModel5846;  // the narrower eye grid
constexpr double kUntouched = -123.0;            // centre value the search must not overwrite

// The map is large (a fixed grid); tests keep it on the heap.
std::unique_ptr<EyeRegionMap> NewMap() { return std::make_unique<EyeRegionMap>(); }

// Points laid out so that grid cell (c, r) covers x in [c, c + 1) and y in [r, r + 1): two
// anchor points fix the extents at (0, 0) and (columns, rows), and every cell marked here
// gets one point near its middle.
class EyeCells {
 public:
  explicit EyeCells(int columns = kDefaultColumnSteps) : columns_(columns) {
    Add(0.0, 0.0, 0.05);
    Add(columns_, kRowSteps, 0.05);
  }
  void Add(double x, double y, double ber) {
    x_.push_back(x);
    y_.push_back(y);
    ber_.push_back(ber);
  }
  void Cell(int c, int r, double ber = 0.01, double dy = 0.5) { Add(c + 0.5, r + dy, ber); }
  void Box(int c0, int c1, int r0, int r1, double ber = 0.01) {
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) Cell(c, r, ber);
  }
  std::uint32_t Search(EyeRegionMap& map, double* centre, int model = kNrzModel) const {
    return map.FindEyeCenter(model, x_, y_, ber_, centre);
  }

 private:
  int columns_;
  std::vector<double> x_, y_, ber_;
};

// Labels as a plain breadth-first search would give them: regions of equal class, numbered in
// the order a row-major scan meets them.
std::vector<std::vector<int>> ReferenceLabels(const EyeRegionMap& map) {
  const int rows = map.rowCount + 1, columns = map.columnCount + 1;
  std::vector<std::vector<int>> label(rows, std::vector<int>(columns, -1));
  int next = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (label[r][c] >= 0) continue;
      const int cls = map.cellGrid[r][c].cellClass;
      std::queue<std::pair<int, int>> q;
      q.push({c, r});
      label[r][c] = next;
      while (!q.empty()) {
        auto [qc, qr] = q.front();
        q.pop();
        const int dc[] = {1, -1, 0, 0}, dr[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nc = qc + dc[k], nr = qr + dr[k];
          if (nc < 0 || nr < 0 || nc >= columns || nr >= rows) continue;
          if (label[nr][nc] >= 0 || map.cellGrid[nr][nc].cellClass != cls) continue;
          label[nr][nc] = next;
          q.push({nc, nr});
        }
      }
      ++next;
    }
  }
  return label;
}

// ---------------------------------------------------------------------------------------------
// Grid and labels

TEST(EyeRegionGrid, ShapeByModel) {
  auto map = NewMap();
  double centre = 0;
  EyeCells(35).Search(*map, &centre, kNarrowModel);
  EXPECT_EQ(map->columnCount, 35);
  EXPECT_EQ(map->rowCount, 25);
  EyeCells(75).Search(*map, &centre, kNrzModel);
  EXPECT_EQ(map->columnCount, 75);
  EXPECT_EQ(map->rowCount, 25);
}

TEST(EyeRegionLabels, MatchABreadthFirstLabellingInScanOrder) {
  std::mt19937 random(1234);
  for (int trial = 0; trial < 40; ++trial) {
    const int model = trial % 4 == 0 ? kNarrowModel : kNrzModel;
    const int columns = model == kNarrowModel ? 35 : 75;
    EyeCells eye(columns);
    const double fill = 0.2 + 0.15 * (trial % 5);
    std::bernoulli_distribution occupied(fill);
    for (int r = 0; r < kRowSteps; ++r)
      for (int c = 0; c < columns; ++c)
        if (occupied(random)) eye.Cell(c, r);
    auto map = NewMap();
    double centre = 0;
    eye.Search(*map, &centre, model);

    const auto expected = ReferenceLabels(*map);
    int highest = 0;
    for (int r = 0; r <= map->rowCount; ++r) {
      for (int c = 0; c <= map->columnCount; ++c) {
        ASSERT_EQ(map->cellGrid[r][c].label, expected[r][c]) << trial << " " << c << "," << r;
        ASSERT_EQ(map->cellGrid[r][c].visited, 1);
        highest = std::max(highest, expected[r][c]);
      }
    }
    EXPECT_EQ(map->labelCount, highest);
    EXPECT_EQ(map->pendingCells, 0);
    // One list per label with its cells; region 0 also holds the early copy of the cell at
    // row 0, column 0. Only the chosen region grows by the regions merged into it.
    std::vector<size_t> cells(static_cast<size_t>(highest) + 1, 0);
    for (const auto& row : expected)
      for (int l : row) ++cells[static_cast<size_t>(l)];
    ASSERT_EQ(map->regions.size(), cells.size());
    int grown = 0;
    for (size_t l = 0; l < cells.size(); ++l) {
      const size_t own = cells[l] + (l == 0 ? 1 : 0);
      if (map->regions[l].size() == own) continue;
      EXPECT_GT(map->regions[l].size(), own) << l;
      ++grown;
    }
    EXPECT_LE(grown, 1);
  }
}

TEST(EyeRegionLabels, CheckerboardGivesOneLabelPerCell) {
  // Every cell of the 76 x 26 grid, the last column and row included (x = 75 and y = 25 fall
  // into them), alternates between occupied and empty.
  EyeCells eye;
  for (int r = 0; r <= kRowSteps; ++r)
    for (int c = 0; c <= kDefaultColumnSteps; ++c)
      if ((r + c) % 2 == 0)
        eye.Add(c == kDefaultColumnSteps ? c : c + 0.5, r == kRowSteps ? r : r + 0.5, 0.01);
  auto map = NewMap();
  double centre = 0;
  eye.Search(*map, &centre);
  EXPECT_EQ(map->labelCount, 76 * 26 - 1);
  EXPECT_EQ(map->cellGrid[0][1].label, 1);
  EXPECT_EQ(map->cellGrid[1][0].label, 76);
  EXPECT_EQ(map->cellGrid[25][75].label, 76 * 26 - 1);
}

// ---------------------------------------------------------------------------------------------
// Region choice, merging and the centre

TEST(EyeRegionCentre, LargestRegionWithRegionsOfAFifthItsSize) {
  EyeCells eye;
  eye.Box(10, 19, 5, 9);  // A: 50 cells, rows 5-9
  auto map = NewMap();
  double centre = kUntouched;

  // A alone: the mean of its row means (5.5 ... 9.5).
  eye.Search(*map, &centre);
  EXPECT_DOUBLE_EQ(centre, 7.5);

  // B, 9 cells in rows 15-17: below a fifth of 50, not merged; a single cell neither.
  EyeCells withSmall = eye;
  withSmall.Box(40, 42, 15, 17);
  withSmall.Cell(60, 20);
  withSmall.Search(*map, &centre);
  EXPECT_DOUBLE_EQ(centre, 7.5);

  // B with 10 cells (rows 15-16): merged, its rows join the mean.
  EyeCells withMerged = eye;
  withMerged.Box(40, 44, 15, 16);
  withMerged.Cell(60, 20);
  withMerged.Search(*map, &centre);
  EXPECT_DOUBLE_EQ(centre, (5.5 + 6.5 + 7.5 + 8.5 + 9.5 + 15.5 + 16.5) / 7);
}

TEST(EyeRegionCentre, RowMeansWeighByDecadesAndIgnoreBerOne) {
  EyeCells eye;
  eye.Box(10, 19, 5, 9);
  // Row 12 joins A through a column of cells at column 10 (rows 10-11) and carries three
  // cells: y 12.1 with BER 0.5 (weight 1), y 12.9 with BER 0.001 (weight 3), y 12.5 with BER
  // 1.0 (weight 0).
  eye.Box(10, 10, 10, 11);
  eye.Cell(10, 12, 0.5, 0.1);
  eye.Cell(11, 12, 0.001, 0.9);
  eye.Cell(12, 12, 1.0, 0.5);
  // Row 13 holds BER 1.0 only: no mean, it stays out.
  eye.Cell(10, 13, 1.0);
  auto map = NewMap();
  double centre = kUntouched;
  eye.Search(*map, &centre);
  const double row12 = (1 * 12.1 + 3 * 12.9) / 4;
  EXPECT_DOUBLE_EQ(centre, (5.5 + 6.5 + 7.5 + 8.5 + 9.5 + 10.5 + 11.5 + row12) / 8);
}

TEST(EyeRegionCentre, EmptyAndDegenerateGridsGiveStatus5WithoutCentre) {
  auto expectNoCentre = [](const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& ber, const char* what) {
    auto map = NewMap();
    double centre = kUntouched;
    EXPECT_EQ(map->FindEyeCenter(kNrzModel, x, y, ber, &centre), kNoEyeCentre) << what;
    EXPECT_EQ(centre, kUntouched) << what;
  };
  const double inf = std::numeric_limits<double>::infinity();
  expectNoCentre({}, {}, {}, "no points");
  expectNoCentre({1, 2, 3}, {1, 2, 3}, {0, 0, 0}, "only BER 0");
  expectNoCentre({5}, {5}, {0.01}, "one point");
  expectNoCentre({5, 5, 5}, {1, 2, 3}, {0.01, 0.01, 0.01}, "one x");
  expectNoCentre({1, 2, 3}, {4, 4, 4}, {0.01, 0.01, 0.01}, "one y");
  expectNoCentre({1, 2, inf}, {1, 2, 3}, {0.01, 0.01, 0.01}, "infinite x, step above 1e13");
  expectNoCentre({0, 1e15}, {0, 3}, {0.01, 0.01}, "step above 1e13");
  // The largest occupied region holds a negative BER, which no decade count reaches.
  EyeCells negative;
  negative.Box(10, 19, 5, 9);
  negative.Cell(12, 7, -0.01);
  auto map = NewMap();
  double centre = kUntouched;
  EXPECT_EQ(negative.Search(*map, &centre), kNoEyeCentre);
  EXPECT_EQ(centre, kUntouched);
}

TEST(EyeRegionCentre, PointWithoutCoordinatesFindsNoCell) {
  EyeCells eye;
  eye.Box(10, 19, 5, 9);
  eye.Add(std::numeric_limits<double>::quiet_NaN(), 3.0, 0.01);
  auto map = NewMap();
  double centre = kUntouched;
  eye.Search(*map, &centre);
  EXPECT_DOUBLE_EQ(centre, 7.5);
}

// ---------------------------------------------------------------------------------------------
// Wall columns and status

TEST(EyeRegionStatus, TableOfWallCounts) {
  struct Case {
    int left, right, d;
    std::uint32_t status;
  };
  const Case cases[] = {
      {0, 3, 0, kWallsRight},    {3, 0, 9, kWallsLeft},        {0, 0, 0, kNoEyeCentre},
      {3, 2, 4, kWallsLeft},     {3, 2, 3, kWallsMostlyLeft},  {3, 2, 2, kWallsMostlyLeft},
      {2, 3, 4, kWallsRight},    {2, 3, 3, kWallsMostlyRight}, {2, 3, 2, kWallsMostlyRight},
      {3, 2, 1, kWallsBalanced}, {2, 3, 0, kWallsBalanced},    {2, 2, 9, kWallsBalanced},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatusFromWalls(c.left, c.right, c.d), c.status)
        << c.left << " " << c.right << " " << c.d;
  EXPECT_EQ(static_cast<int>(kWallsLeft), 0);
  EXPECT_EQ(static_cast<int>(kNoEyeCentre), 5);
}

// A ring around the eye: top row 5 and bottom row 20 from column 10 to 61, a left bar of
// `leftColumns` columns over rows 5..20 and a right bar of `rightColumns` columns over rows
// 5..rightBottom (the bottom row stops short of the right bar when it is shorter).
EyeCells Ring(int leftColumns, int rightColumns, int rightBottom) {
  EyeCells eye;
  const int rightFirst = 62 - rightColumns;
  eye.Box(10, 61, 5, 5);
  eye.Box(10, rightBottom == 20 ? 61 : rightFirst - 1, 20, 20);
  if (leftColumns > 0) eye.Box(10, 10 + leftColumns - 1, 5, 20);
  if (rightColumns > 0) eye.Box(rightFirst, 61, 5, rightBottom);
  return eye;
}

TEST(EyeRegionStatus, WallColumnsOfTheChosenRegion) {
  struct Case {
    const char* name;
    int left, right, rightBottom;
    std::uint32_t status;
  };
  const Case cases[] = {
      {"both sides alike", 2, 2, 20, kWallsBalanced},
      {"left bar only", 2, 0, 20, kWallsLeft},
      {"right bar only", 0, 2, 20, kWallsRight},
      {"left wider, right 3 rows shorter", 3, 2, 17, kWallsMostlyLeft},
      {"left wider, right 6 rows shorter", 3, 2, 14, kWallsLeft},
      {"left wider, extents alike", 3, 2, 20, kWallsBalanced},
      {"right wider, right 3 rows shorter", 2, 3, 17, kWallsMostlyRight},
      {"no bars", 0, 0, 20, kNoEyeCentre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    auto map = NewMap();
    double centre = kUntouched;
    EXPECT_EQ(Ring(c.left, c.right, c.rightBottom).Search(*map, &centre), c.status) << c.name;
    EXPECT_NE(centre, kUntouched) << c.name;  // the centre is written before the status
  }
  // A bar of another, smaller region on the right is no wall of the chosen one.
  EyeCells withOtherBar = Ring(2, 0, 20);
  withOtherBar.Box(70, 70, 5, 19);
  auto map = NewMap();
  double centre = kUntouched;
  EXPECT_EQ(withOtherBar.Search(*map, &centre), kWallsLeft);
}

TEST(EyeRegionStatus, MeanOfWidestRowsOfARing) {
  auto map = NewMap();
  double centre = 0;
  Ring(2, 2, 20).Search(*map, &centre);
  int ring = map->cellGrid[5][10].label;
  // The rows between top and bottom have four cells 49 columns apart at their widest.
  EXPECT_DOUBLE_EQ(map->MeanOfWidestRows(ring, {}), 13.0);
  EXPECT_EQ(map->MeanOfWidestRows(-5, {}), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Decade count

TEST(EyeRegionDecades, MultiplicationsByTenUpToOne) {
  struct Case {
    double v;
    int count;
  };
  const Case cases[] = {{0.5, 1},
                        {0.05, 2},
                        {0.01, 2},
                        {0.001, 3},
                        {1e-5, 5},
                        {2e-6, 6},
                        {1.0, 0},
                        {7.5, 0},
                        {0.999, 1},
                        {0.0, -1},
                        {-0.5, -1},
                        {std::numeric_limits<double>::quiet_NaN(), -1},
                        {std::numeric_limits<double>::denorm_min(), 324}};
  for (const Case& c : cases) EXPECT_EQ(EyeRegionMap::DecadeCount(c.v), c.count) << c.v;
}

TEST(EyeRegionSteps, StepsBeforeAnySearchFindNoGrid) {
  auto map = NewMap();
  double centre = kUntouched;
  map->FloodFill(0, 0, 0, 0);
  EXPECT_EQ(map->AnalyzeRegions(kNrzModel, &centre), kNoEyeCentre);
  EXPECT_EQ(map->ClassifyColumns(0, {}), kNoEyeCentre);
  EXPECT_EQ(centre, kUntouched);
}

}  // namespace
}  // namespace vantor::analysis
