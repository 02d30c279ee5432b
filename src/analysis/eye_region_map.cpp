#include "analysis/eye_region_map.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VANTOR_EYE_MASK_AVX2 1
#endif

namespace vantor::analysis {
namespace {

constexpr double kMaxGridStep = 1e13;  // a wider step means the extents are not a real eye

// queuedMarks entries, by neighbour.
enum QueuedMark { kMarkRowPlus = 0, kMarkRowMinus = 1, kMarkColumnMinus = 2, kMarkColumnPlus = 3 };

// Neighbours in the order a cell queues and then visits them.
struct NeighbourStep {
  int column;
  int row;
  QueuedMark mark;
};
constexpr NeighbourStep kNeighbourOrder[] = {
    {+1, 0, kMarkColumnPlus},
    {-1, 0, kMarkColumnMinus},
    {0, +1, kMarkRowPlus},
    {0, -1, kMarkRowMinus},
};
constexpr int kNeighbourCount = 4;

// Status by which side has more wall columns (rows) and whether the outermost wall columns'
// extents differ by 4 rows or more (columns); for differences of 2 rows and more.
constexpr std::uint32_t kWiderSideStatus[2][2] = {
    /* left wider  */ {kWallsMostlyLeft, kWallsLeft},
    /* right wider */ {kWallsMostlyRight, kWallsRight},
};
constexpr int kCloseExtentRows = 2;  // extents differing by less are the same
constexpr int kFarExtentRows = 4;    // extents differing by this much or more are clearly apart

// Merged regions hold at least this fraction (1 / n) of the chosen region's entries.
constexpr std::size_t kMergeDivisor = 5;

constexpr EyePoint kEmptyCell = {0, 0, 0, 0.0, 0.0, 0.0, {0, 0, 0, 0}, -1, -1};

int ColumnStepsFor(int model) {
  for (const EyeGridColumns& entry : kNarrowEyeGrids) {
    if (entry.model == model) return entry.columnSteps;
  }
  return kDefaultColumnSteps;
}

// Cell index of a coordinate, or -1 when it falls outside 0..last (or is not a number).
int CellIndex(double value, double origin, double step, int last) {
  const double index = (value - origin) / step;
  if (!(index >= 0.0) || !(index < static_cast<double>(last) + 1.0)) return -1;
  return static_cast<int>(index);
}

// Cell indexes of one axis, remembered per coordinate value: an eye repeats the same x in every
// row and the same y along a row, so nearly every point finds its index without a division.
// A value is only ever answered with the index computed from that very value.
class AxisCells {
 public:
  AxisCells(double origin, double step, int last) : origin_(origin), step_(step), last_(last) {}
  int Of(double value, std::size_t slot) {
    Entry& entry = entries_[slot % kSlots];
    if (!entry.known || !(entry.value == value) ||
        std::signbit(entry.value) != std::signbit(value)) {
      entry = {value, CellIndex(value, origin_, step_, last_), true};
    }
    return entry.index;
  }

 private:
  struct Entry {
    double value = 0.0;
    int index = -1;
    bool known = false;
  };
  static constexpr std::size_t kSlots = 256;  // at least the columns of any captured eye
  double origin_, step_;
  int last_;
  Entry entries_[kSlots];
};

constexpr std::size_t kPointsPerWord = 64;  // bits of the taking-part mask per word
// Mask words kept on the stack: the largest captured eye (256 x 128 points); a longer list
// of points takes its mask from the heap.
constexpr std::size_t kLocalMaskWords = 256 * 128 / kPointsPerWord;

// Cells of the largest grid, and the distance between two rows of the cell grid.
constexpr int kGridStride = kMaxColumnSteps + 1;
constexpr int kMaxCells = (kRowSteps + 1) * kGridStride;

// Bit k of word w of `taking` is set when point 64 w + k takes part: a ratio other than 0.0
// and, with `Filtered`, below `openBelow` or exactly 1.0 (a ratio that is not a number takes
// part only unfiltered). Found without branches on the ratios: an eye's open points lie
// scattered, and the branches would mostly miss.
template <bool Filtered>
void MarkTakingPoints(const double* ber, std::size_t count, double openBelow,
                      std::uint64_t* taking) {
  const std::size_t words = (count + kPointsPerWord - 1) / kPointsPerWord;
  for (std::size_t word = 0; word < words; ++word) {
    const std::size_t first = word * kPointsPerWord;
    const std::size_t last = std::min(first + kPointsPerWord, count);
    std::uint64_t bits = 0;
    std::size_t i = first;
#if defined(__SSE2__)
    // Two points per step, the same comparisons as below: "not equal" holds for a ratio that
    // is not a number, "below" and "equal" do not.
    const __m128d zero = _mm_setzero_pd();
    const __m128d limit = _mm_set1_pd(openBelow);
    const __m128d saturated = _mm_set1_pd(1.0);
    for (; i + 2 <= last; i += 2) {
      const __m128d b = _mm_loadu_pd(ber + i);
      __m128d take = _mm_cmpneq_pd(b, zero);
      if constexpr (Filtered)
        take = _mm_and_pd(take, _mm_or_pd(_mm_cmplt_pd(b, limit), _mm_cmpeq_pd(b, saturated)));
      bits |= static_cast<std::uint64_t>(_mm_movemask_pd(take)) << (i - first);
    }
#endif
    for (; i < last; ++i) {
      const double b = ber[i];
      bool take = b != 0.0;
      if constexpr (Filtered) take = take & ((b < openBelow) | (b == 1.0));
      bits |= static_cast<std::uint64_t>(take) << (i - first);
    }
    taking[word] = bits;
  }
}

#if defined(VANTOR_EYE_MASK_AVX2)
// The same bits, four points a step, on processors that have the wider comparisons: the pass
// reads every ratio of the capture and is the larger part of the search. The predicates are
// those of the two-point step ("not equal" unordered, "below" and "equal" ordered).
template <bool Filtered>
__attribute__((target("avx2"))) void MarkTakingPointsWide(const double* ber, std::size_t count,
                                                          double openBelow, std::uint64_t* taking) {
  const std::size_t whole = count / kPointsPerWord;
  const __m256d zero = _mm256_setzero_pd();
  const __m256d limit = _mm256_set1_pd(openBelow);
  const __m256d saturated = _mm256_set1_pd(1.0);
  for (std::size_t word = 0; word < whole; ++word) {
    const double* b = ber + word * kPointsPerWord;
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kPointsPerWord; k += 4) {
      const __m256d v = _mm256_loadu_pd(b + k);
      __m256d take = _mm256_cmp_pd(v, zero, _CMP_NEQ_UQ);
      if constexpr (Filtered)
        take = _mm256_and_pd(take, _mm256_or_pd(_mm256_cmp_pd(v, limit, _CMP_LT_OQ),
                                                _mm256_cmp_pd(v, saturated, _CMP_EQ_OQ)));
      bits |= static_cast<std::uint64_t>(_mm256_movemask_pd(take)) << k;
    }
    taking[word] = bits;
  }
  // A last word that is not whole goes the common way.
  if (whole * kPointsPerWord < count)
    MarkTakingPoints<Filtered>(ber + whole * kPointsPerWord, count - whole * kPointsPerWord,
                               openBelow, taking + whole);
}
#endif

#if defined(VANTOR_EYE_MASK_AVX2)
// The same bits, eight points a step, where the processor has the 512-bit comparisons; they
// give the bits of a step directly. The same predicates again.
template <bool Filtered>
__attribute__((target("avx512f"))) void MarkTakingPointsWidest(const double* ber, std::size_t count,
                                                               double openBelow,
                                                               std::uint64_t* taking) {
  const std::size_t whole = count / kPointsPerWord;
  const __m512d zero = _mm512_setzero_pd();
  const __m512d limit = _mm512_set1_pd(openBelow);
  const __m512d saturated = _mm512_set1_pd(1.0);
  for (std::size_t word = 0; word < whole; ++word) {
    const double* b = ber + word * kPointsPerWord;
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kPointsPerWord; k += 8) {
      const __m512d v = _mm512_loadu_pd(b + k);
      __mmask8 take;
      if constexpr (Filtered) {
        const __mmask8 open =
            _mm512_cmp_pd_mask(v, limit, _CMP_LT_OQ) | _mm512_cmp_pd_mask(v, saturated, _CMP_EQ_OQ);
        take = _mm512_mask_cmp_pd_mask(open, v, zero, _CMP_NEQ_UQ);
      } else {
        take = _mm512_cmp_pd_mask(v, zero, _CMP_NEQ_UQ);
      }
      bits |= static_cast<std::uint64_t>(take) << k;
    }
    taking[word] = bits;
  }
  if (whole * kPointsPerWord < count)
    MarkTakingPoints<Filtered>(ber + whole * kPointsPerWord, count - whole * kPointsPerWord,
                               openBelow, taking + whole);
}
#endif

// MarkTakingPoints on the widest comparisons the processor has.
template <bool Filtered>
void MarkTakingPointsFastest(const double* ber, std::size_t count, double openBelow,
                             std::uint64_t* taking) {
#if defined(VANTOR_EYE_MASK_AVX2)
  static const bool widest = __builtin_cpu_supports("avx512f");
  if (widest) return MarkTakingPointsWidest<Filtered>(ber, count, openBelow, taking);
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) return MarkTakingPointsWide<Filtered>(ber, count, openBelow, taking);
#endif
  MarkTakingPoints<Filtered>(ber, count, openBelow, taking);
}

// Labels every cell of a fresh grid (all unvisited) as FloodFill from the cell at row 0,
// column 0 does: the 4-connected regions of equal class, numbered from `firstLabel` in the
// order a row-major scan meets their first cells. Done in two row-major passes (provisional
// labels joined through their roots, then numbered on first sight) instead of the walk: the
// labels, the visited flags and the queue count left (0) are the walk's, only the cells'
// queuedMarks stay clear, which nothing after the labelling reads and the map does not
// give out.
void LabelByScan(EyePoint* grid, int width, int height, std::int32_t firstLabel) {
  std::int16_t provisional[kMaxCells];
  std::int16_t root[kMaxCells];      // per provisional label, a smaller or equal one of its region
  std::int32_t numbered[kMaxCells];  // per root, its label
  int provisionalCount = 0;
  auto find = [&](int label) {
    while (root[label] != label) label = root[label] = root[root[label]];
    return label;
  };
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int at = r * kGridStride + c;
      const std::uint8_t cellClass = grid[at].cellClass;
      const bool left = c > 0 && grid[at - 1].cellClass == cellClass;
      const bool up = r > 0 && grid[at - kGridStride].cellClass == cellClass;
      if (left && up) {
        const int a = find(provisional[at - 1]);
        const int b = find(provisional[at - kGridStride]);
        const int joined = std::min(a, b);
        root[a] = root[b] = static_cast<std::int16_t>(joined);
        provisional[at] = static_cast<std::int16_t>(joined);
      } else if (left) {
        provisional[at] = provisional[at - 1];
      } else if (up) {
        provisional[at] = provisional[at - kGridStride];
      } else {
        root[provisionalCount] = static_cast<std::int16_t>(provisionalCount);
        provisional[at] = static_cast<std::int16_t>(provisionalCount++);
      }
    }
  }
  std::fill_n(numbered, provisionalCount, -1);
  std::int32_t next = firstLabel;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int at = r * kGridStride + c;
      const int region = find(provisional[at]);
      if (numbered[region] < 0) numbered[region] = next++;
      grid[at].visited = 1;
      grid[at].label = numbered[region];
    }
  }
}

}  // namespace

std::uint32_t StatusFromWalls(int leftCount, int rightCount, int extentDifference) {
  if (leftCount == 0 && rightCount == 0) return kNoEyeCentre;
  if (leftCount == 0) return kWallsRight;
  if (rightCount == 0) return kWallsLeft;
  if (leftCount == rightCount || extentDifference < kCloseExtentRows) return kWallsBalanced;
  const int side = leftCount > rightCount ? 0 : 1;
  const int far = extentDifference >= kFarExtentRows ? 1 : 0;
  return kWiderSideStatus[side][far];
}

EyeRegionMap::EyeRegionMap()
    : columnCount(0), rowCount(0), labelCount(0), pendingCells(0), startClass(0) {}

bool EyeRegionMap::GridReady() const { return columnCount > 0 && rowCount > 0; }

bool EyeRegionMap::InGrid(std::int64_t column, std::int64_t row) const {
  return GridReady() && column >= 0 && column <= columnCount && row >= 0 && row <= rowCount;
}

std::uint32_t EyeRegionMap::FindEyeCenter(int model, std::span<const double> x,
                                          std::span<const double> y, std::span<const double> ber,
                                          double* centre) {
  const std::size_t count = std::min({x.size(), y.size(), ber.size()});
  EyePoints eye{x.first(count), y.first(count), ber.first(count), static_cast<int>(count), 0, {}};
  return FindEyeCenter(model, eye, centre);
}

std::uint32_t EyeRegionMap::FindEyeCenter(int model, const EyePoints& eye, double* centre) {
  regions.clear();
  labelCount = 0;
  columnCount = ColumnStepsFor(model);
  rowCount = kRowSteps;
  // A fresh grid, all cells unvisited, empty and without point, also when the search stops
  // early: the steps below always find a grid of the current size.
  for (int r = 0; r <= rowCount; ++r) {
    for (int c = 0; c <= columnCount; ++c) cellGrid[r][c] = kEmptyCell;
  }
  const std::size_t count = std::min({eye.x.size(), eye.y.size(), eye.ber.size()});
  const std::size_t rowLength = eye.rowLength > 0 ? static_cast<std::size_t>(eye.rowLength) : 1;
  const std::size_t firstColumn = static_cast<std::size_t>(std::max(eye.firstColumn, 0));

  // Which points take part, one bit each; then the entries before firstColumn of each row are
  // taken out.
  const std::size_t words = (count + kPointsPerWord - 1) / kPointsPerWord;
  std::uint64_t localMask[kLocalMaskWords];
  std::vector<std::uint64_t> heapMask;
  std::uint64_t* taking = localMask;
  if (words > kLocalMaskWords) {
    heapMask.resize(words);
    taking = heapMask.data();
  }
  if (eye.openBelow.has_value()) {
    MarkTakingPointsFastest<true>(eye.ber.data(), count, *eye.openBelow, taking);
  } else {
    MarkTakingPointsFastest<false>(eye.ber.data(), count, 0.0, taking);
  }
  if (firstColumn > 0)
    for (std::size_t rowStart = 0; rowStart < count; rowStart += rowLength)
      for (std::size_t i = rowStart; i < std::min(rowStart + firstColumn, count); ++i)
        taking[i / kPointsPerWord] &= ~(std::uint64_t{1} << (i % kPointsPerWord));
  // Every taking point in order.
  auto forEachPoint = [&](auto&& visit) {
    for (std::size_t word = 0; word < words; ++word)
      for (std::uint64_t bits = taking[word]; bits != 0; bits &= bits - 1)
        visit(word * kPointsPerWord + static_cast<std::size_t>(std::countr_zero(bits)));
  };

  double xMax = 0.0;
  double yMax = 0.0;
  double xMin = DBL_MAX;
  double yMin = DBL_MAX;
  const double* xs = eye.x.data();
  const double* ys = eye.y.data();
  forEachPoint([&](std::size_t i) {
    const double x = xs[i];
    const double y = ys[i];
    if (x > xMax) xMax = x;
    if (y > yMax) yMax = y;
    if (x < xMin) xMin = x;
    if (y < yMin) yMin = y;
  });
  const double xStep = (xMax - xMin) / columnCount;
  const double yStep = (yMax - yMin) / rowCount;
  if (xStep > kMaxGridStep || yStep > kMaxGridStep) return kNoEyeCentre;
  // No point (the steps come out negative), or all points on one x or one y: no grid.
  if (!(xStep > 0.0) || !(yStep > 0.0)) return kNoEyeCentre;

  // The points in order; columns remembered by place, rows by the one y a row keeps.
  AxisCells columns(xMin, xStep, columnCount);
  AxisCells rows(yMin, yStep, rowCount);
  const double* bers = eye.ber.data();
  forEachPoint([&](std::size_t i) {
    const int row = rows.Of(ys[i], 0);
    const int column = columns.Of(xs[i], i);
    if (row < 0 || column < 0) return;  // a coordinate that is not a number has no cell
    EyePoint& cell = cellGrid[row][column];
    cell.cellClass = 1;
    cell.x = xs[i];
    cell.y = ys[i];
    cell.ber = bers[i];
    cell.column = column;
    cell.row = row;
  });

  regions.push_back({cellGrid[0][0]});
  cellGrid[0][0].label = 0;
  startClass = cellGrid[0][0].cellClass;
  LabelByScan(&cellGrid[0][0], columnCount + 1, rowCount + 1, 0);
  pendingCells = 0;  // as the walk from that cell leaves it: every region complete
  return AnalyzeRegions(model, centre);
}

void EyeRegionMap::ReleaseRegions() { std::vector<std::vector<EyePoint>>().swap(regions); }

void EyeRegionMap::FloodFill(std::uint32_t label, std::uint32_t column, std::uint32_t row,
                             std::uint8_t cellClass) {
  if (!InGrid(column, row)) return;
  // The labelling is a depth-first walk; the frames stand for the nested calls, so deep
  // regions cost no call stack. A cell gets a frame only on its first visit, so the grid's
  // cells bound the frames.
  struct Frame {
    std::int32_t at;    // the cell's place in the grid
    std::int32_t next;  // next entry of kNeighbourOrder to call
  };
  Frame frames[kMaxCells];
  int depth = 0;
  const int width = columnCount + 1;
  const int height = rowCount + 1;
  EyePoint* const grid = &cellGrid[0][0];
  // The count of queued cells lives in a local while the walk runs (the cell writes would
  // otherwise send every change of it through memory) and is stored back on every way out.
  std::int32_t pending = pendingCells;

  // One call on a cell: a first visit labels it and queues its unvisited neighbours of the
  // region's class; a cell queued twice is only counted off.
  auto call = [&](int at) {
    if (pending == 0) return;
    --pending;
    EyePoint& cell = grid[at];
    if (cell.visited) return;
    cell.visited = 1;
    cell.label = static_cast<std::int32_t>(label);
    const int c = at % kGridStride;
    const int r = at / kGridStride;
    for (const NeighbourStep& step : kNeighbourOrder) {
      const int nc = c + step.column;
      const int nr = r + step.row;
      const int next = at + step.row * kGridStride + step.column;
      const bool queued = nc >= 0 && nc < width && nr >= 0 && nr < height &&
                          grid[next].cellClass == cellClass && !grid[next].visited;
      pending += queued ? 1 : 0;
      cell.queuedMarks[step.mark] |= static_cast<std::uint8_t>(queued);
    }
    frames[depth++] = {at, 0};
  };

  int c = static_cast<int>(column);
  int r = static_cast<int>(row);
  int scanRow = 0;  // cells before (scanRow, scanColumn) in row-major order are all visited
  int scanColumn = 0;
  for (;;) {
    call(r * kGridStride + c);
    while (depth > 0) {
      Frame& frame = frames[depth - 1];
      if (frame.next == kNeighbourCount) {
        --depth;
        continue;
      }
      const NeighbourStep& step = kNeighbourOrder[frame.next++];
      if (!grid[frame.at].queuedMarks[step.mark]) continue;
      call(frame.at + step.row * kGridStride + step.column);  // may push past the frame
    }
    pendingCells = pending;
    if (pending != 0) return;
    // The region is complete; the next one starts at the first unvisited cell.
    while (scanRow < height && grid[scanRow * kGridStride + scanColumn].visited) {
      if (++scanColumn == width) {
        scanColumn = 0;
        ++scanRow;
      }
    }
    if (scanRow == height) return;
    r = scanRow;
    c = scanColumn;
    pending = 1;
    ++label;
    cellClass = grid[r * kGridStride + c].cellClass;
  }
}

std::int32_t EyeRegionMap::DecadeCount(double v) {
  if (!(v > 0.0)) return -1;  // multiplying never lifts it to 1
  std::int32_t count = 0;
  while (v < 1.0) {  // floor(v) < 1 exactly when v < 1
    v *= 10.0;
    ++count;
  }
  return count;
}

std::uint32_t EyeRegionMap::AnalyzeRegions(int /*model*/, double* centre) {
  if (!GridReady()) return kNoEyeCentre;
  // Cells per label first, so that every list is allocated once.
  std::int32_t cellsOf[kMaxCells] = {};
  labelCount = 0;
  bool ownLabels = true;  // every label names a cell of the grid (always, after FloodFill)
  for (int r = 0; r <= rowCount; ++r) {
    for (int c = 0; c <= columnCount; ++c) {
      const std::int32_t label = cellGrid[r][c].label;
      labelCount = std::max(labelCount, label);
      if (label >= 0 && label < kMaxCells) {
        ++cellsOf[label];
      } else if (label >= 0) {
        ownLabels = false;
      }
    }
  }
  regions.resize(static_cast<std::size_t>(labelCount) + 1);
  if (ownLabels)
    for (std::size_t label = 0; label < regions.size(); ++label)
      regions[label].reserve(regions[label].size() + static_cast<std::size_t>(cellsOf[label]));
  for (int r = 0; r <= rowCount; ++r) {
    for (int c = 0; c <= columnCount; ++c) {
      const EyePoint& cell = cellGrid[r][c];
      if (cell.label >= 0) regions[static_cast<std::size_t>(cell.label)].push_back(cell);
    }
  }

  // The largest occupied region; region 0 when nothing is occupied.
  std::size_t chosen = 0;
  std::size_t chosenSize = 0;
  auto occupied = [&](std::size_t label) {
    return !regions[label].empty() && regions[label].front().cellClass == 1;
  };
  for (std::size_t label = 0; label < regions.size(); ++label) {
    if (occupied(label) && regions[label].size() > chosenSize) {
      chosen = label;
      chosenSize = regions[label].size();
    }
  }
  chosenSize = regions[chosen].size();
  std::size_t merged = chosenSize;
  for (std::size_t label = 0; label < regions.size(); ++label) {
    if (label != chosen && occupied(label) && regions[label].size() >= chosenSize / kMergeDivisor)
      merged += regions[label].size();
  }
  regions[chosen].reserve(merged);
  for (std::size_t label = 0; label < regions.size(); ++label) {
    if (label == chosen || !occupied(label)) continue;
    if (regions[label].size() >= chosenSize / kMergeDivisor)
      regions[chosen].insert(regions[chosen].end(), regions[label].begin(), regions[label].end());
  }

  // The region grid of the centre: per cell, the weight and y of the last entry of the chosen
  // list that fell on it; only the cells an entry fell on are read.
  bool inRegion[kMaxCells] = {};
  double regionWeight[kMaxCells];
  double regionY[kMaxCells];
  for (const EyePoint& entry : regions[chosen]) {
    if (entry.row < 0 || entry.column < 0 || !InGrid(entry.column, entry.row))
      return kNoEyeCentre;  // a cell without point: nothing is occupied
    const std::int32_t weight = DecadeCount(entry.ber);
    if (weight < 0) return kNoEyeCentre;  // a BER at or below 0 has no weight
    const int at = entry.row * kGridStride + entry.column;
    inRegion[at] = true;
    regionWeight[at] = weight;
    regionY[at] = entry.y;
  }

  // Each row's weighted mean y, its cells taken by column (every one has a BER above 0); a
  // row whose cells all weigh 0 (BER 1.0 only) has no mean and stays out.
  double meanSum = 0.0;
  int meanRows = 0;
  for (int r = 0; r <= rowCount; ++r) {
    double weightSum = 0.0;
    double weightedSum = 0.0;
    for (int at = r * kGridStride; at <= r * kGridStride + columnCount; ++at) {
      if (!inRegion[at]) continue;
      weightSum += regionWeight[at];
      weightedSum += regionWeight[at] * regionY[at];
    }
    if (weightSum == 0.0) continue;
    meanSum += weightedSum / weightSum;
    ++meanRows;
  }
  if (meanRows == 0) return kNoEyeCentre;
  if (centre != nullptr) *centre = meanSum / meanRows;
  return ClassifyColumns(static_cast<int>(chosen), regions[chosen]);
}

std::uint32_t EyeRegionMap::ClassifyColumns(int label, std::span<const EyePoint> /*cells*/) {
  if (!GridReady()) return kNoEyeCentre;
  // Per column: the largest row gap between the region's cells; a column whose cells form
  // one unbroken run of two or more is a wall column.
  const int columns = columnCount;
  double gap[kMaxColumnSteps] = {};
  double extent[kMaxColumnSteps] = {};
  int leftmostWall = -1;
  int rightmostWall = -1;
  for (int c = 0; c < columns; ++c) {
    int first = -1;
    int previous = -1;
    int largest = 0;
    for (int r = 0; r < rowCount; ++r) {
      if (cellGrid[r][c].label != label) continue;
      if (first < 0) {
        first = r;
      } else {
        largest = std::max(largest, r - previous);
      }
      previous = r;
    }
    gap[c] = largest;
    if (largest == 1) {
      extent[c] = previous - first;
      if (leftmostWall < 0) leftmostWall = c;
      rightmostWall = c;
    }
  }

  // Wall columns counted in from each edge, up to the middle or the first broken column.
  const int half = columns / 2;
  int leftCount = 0;
  for (int c = 0; c < half && gap[c] <= 1.0; ++c) {
    if (gap[c] == 1.0) ++leftCount;
  }
  int rightCount = 0;
  for (int c = columns - 1; c >= half && gap[c] <= 1.0; --c) {
    if (gap[c] == 1.0) ++rightCount;
  }
  int difference = 0;
  if (leftmostWall >= 0) {
    difference =
        static_cast<int>(std::trunc(std::fabs(extent[leftmostWall] - extent[rightmostWall])));
  }
  return StatusFromWalls(leftCount, rightCount, difference);
}

double EyeRegionMap::MeanOfWidestRows(int label, std::span<const EyePoint> /*cells*/) {
  struct RowCells {
    int count = 0;
    double firstY = 0.0;
    double widestGap = 0.0;
  };
  if (!GridReady()) return 0.0;
  std::vector<RowCells> rows(static_cast<std::size_t>(rowCount));
  double widest = 0.0;
  int widestRow = -1;
  for (int r = 0; r < rowCount; ++r) {
    RowCells& row = rows[static_cast<std::size_t>(r)];
    double previousX = 0.0;
    for (int c = 0; c < columnCount; ++c) {
      const EyePoint& cell = cellGrid[r][c];
      if (cell.label != label) continue;
      if (row.count == 0)
        row.firstY = cell.y;
      else
        row.widestGap = std::max(row.widestGap, cell.x - previousX);
      previousX = cell.x;
      ++row.count;
    }
    if (row.count > 0 && (widestRow < 0 || row.widestGap > widest)) {
      widest = row.widestGap;
      widestRow = r;
    }
  }
  if (widestRow < 0) return 0.0;

  // Rows about as wide as the widest one, with about as many cells.
  const int widestCount = rows[static_cast<std::size_t>(widestRow)].count;
  double sum = 0.0;
  int retained = 0;
  for (const RowCells& row : rows) {
    if (row.count == 0) continue;
    const bool countFits =
        row.count == widestCount || (row.count >= 3 && row.count <= widestCount + 3);
    if (!countFits || std::fabs(row.widestGap - widest) > widest / 10.0) continue;
    sum += row.firstY;
    ++retained;
  }
  return retained == 0 ? 0.0 : sum / retained;
}

}  // namespace vantor::analysis
