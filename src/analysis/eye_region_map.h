// EyeRegionMap: the eye-centre search. The open points of a captured eye are binned into a
// coarse grid, the grid's 4-connected regions of occupied and of empty cells are labelled, and
// the largest occupied region (with the occupied regions at least a fifth its size) gives a
// BER-weighted vertical centre. A status tells on which side the region's wall columns lie.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/models.h"

namespace vantor::analysis {

// Grid steps: 25 rows; 75 columns, or fewer on the models listed here (the narrower PAM4 eye).
struct EyeGridColumns {
  int model;
  int columnSteps;
};
inline constexpr EyeGridColumns kNarrowEyeGrids[] = {
    {model::kModel5846, 35},
};
inline constexpr int kDefaultColumnSteps = 75;
inline constexpr int kRowSteps = 25;
inline constexpr int kMaxColumnSteps = 75;

// Status of FindEyeCenter: where the chosen region's wall columns lie.
enum EyeCenterStatus : std::uint32_t {
  kWallsLeft = 0,         // walls on the left only, or clearly more there
  kWallsRight = 1,        // walls on the right only, or clearly more there
  kWallsMostlyLeft = 2,   // more on the left, wall extents close (2 to 3 rows apart)
  kWallsMostlyRight = 3,  // more on the right, wall extents close
  kWallsBalanced = 4,     // as many on both sides, or extents under 2 rows apart
  kNoEyeCentre = 5,       // no walls, or no centre could be found
};

// The status for the numbers of wall columns counted in from each side and the difference in
// rows between the extents of the outermost wall columns.
std::uint32_t StatusFromWalls(int leftCount, int rightCount, int extentDifference);

// One grid cell.
struct EyePoint {
  std::uint8_t visited;    // 1 once labelled
  std::uint8_t cellClass;  // 1 when a point fell into the cell
  std::int32_t label;
  double x, y, ber;  // the last point that fell into the cell
  // Set when the neighbour at row + 1, row - 1, column - 1, column + 1 was queued.
  std::uint8_t queuedMarks[4];
  std::int32_t column, row;  // the cell's own indexes; -1 when no point fell into it
};

// One cell of the grid of the chosen region.
struct EyeboundPoint {
  std::uint32_t region = 0;
  std::uint8_t inRegion = 0;
  double ber = 0.0;
  double x = 0.0;
  double y = 0.0;
  double weight = 0.0;
  double weightedY = 0.0;
};

struct PointPair {
  double column;
  double row;
};

// A captured eye as it lies in the capture's arrays, read in place: rows of `rowLength` entries
// (the last row may be short), of which the entries from `firstColumn` on are the eye's
// points, taken row by row.
struct EyePoints {
  std::span<const double> x, y, ber;
  int rowLength = 0;
  int firstColumn = 0;
  // When set, only ratios below it or exactly 1.0 count as points (the others as BER 0.0);
  // otherwise every ratio other than 0.0 does.
  std::optional<double> openBelow;
};

class EyeRegionMap {
 public:
  EyeRegionMap();

  // --- Search
  // Bins the points with a BER other than 0.0 (as far as the shortest of the three lists
  // goes) and returns a status (EyeCenterStatus). Writes *centre (a y position) only when a
  // centre was found; kNoEyeCentre without it for an empty or degenerate grid (all points on
  // one x or one y, steps above 1e13) and for a chosen region holding a BER at or below 0.
  std::uint32_t FindEyeCenter(int model, std::span<const double> x, std::span<const double> y,
                              std::span<const double> ber, double* centre);
  // The same search over the points of an eye read in place.
  std::uint32_t FindEyeCenter(int model, const EyePoints& eye, double* centre);
  // Gives back the region lists of the last search; the grid and its labels stay.
  void ReleaseRegions();

  // --- Steps of the search, on the grid FindEyeCenter built
  // Labels the region of the cell at (column, row) with `label`, then every further region with
  // the next label, in the order a row-major scan meets their first cells.
  void FloodFill(std::uint32_t label, std::uint32_t column, std::uint32_t row,
                 std::uint8_t cellClass);
  // How often v must be multiplied by 10 until its integer part reaches 1; -1 for a value that
  // never gets there (0, negative, not a number).
  static std::int32_t DecadeCount(double v);
  std::uint32_t AnalyzeRegions(int model, double* centre);
  std::uint32_t ClassifyColumns(int label, std::span<const EyePoint> cells);
  // Mean y of the first cells of the rows of `label` whose largest x gap is close to the
  // widest one; 0.0 when there are none.
  double MeanOfWidestRows(int label, std::span<const EyePoint> cells);

  // Fields, in this order.
  std::vector<std::vector<EyePoint>> regions;  // one list of cells per label
  // rowCount + 1 rows of columnCount + 1 cells; rebuilt by each search, left unset until then.
  EyePoint cellGrid[kRowSteps + 1][kMaxColumnSteps + 1];
  std::int32_t columnCount;
  std::int32_t rowCount;
  std::int32_t labelCount;
  std::int32_t pendingCells;  // queued cells of the region being labelled
  std::uint8_t startClass;

 private:
  bool GridReady() const;  // a search has set the grid's size and cleared its cells
  bool InGrid(std::int64_t column, std::int64_t row) const;
};

}  // namespace vantor::analysis
