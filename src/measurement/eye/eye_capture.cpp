// Eye captures: the whole eye of one channel (NRZ rows, PAM4 columns), the column-wise eye of
// channels 0-3, the eye file, the PAM4 vertical scale and the attenuator behind it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VANTOR_NRZ_CONVERT_WIDE 1
#endif

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "measurement/board_members.h"
#include "measurement/capture_layouts.h"
#include "measurement/eye/eye_layouts.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/error_detector.h"
#include "registers/eye.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

constexpr int kChunkBytes = transport::kReplyCapacity;
constexpr double kDecibelsPerDecade = 20.0;
constexpr int kPam4EyeEntries = kEyeRowCount * kPam4EyeStride;  // 16384
constexpr int kNrzEyeEntries = kEyeRowCount * kEyeColumns;      // 32768
constexpr const char* kEyeFilePrefix = "eyeChannel_";
constexpr const char* kEyeFileExtension = ".csv";

static_assert(kNrzEyeRowChunks * kChunkWords <= kEyeCaptureWords);
static_assert(kPam4ParallelColumns * kChunkWords <= kEyeCaptureWords);
static_assert(kNrzParallelColumns * kChunkWords <= kNrzEyeCaptureWords);
static_assert(kPam4ParallelColumns * kChunkCounts == kPam4EyeCounts);
static_assert(kNrzParallelColumns * kChunkCounts == kNrzEyeCounts);

std::uint8_t* Bytes(std::uint16_t* words) { return reinterpret_cast<std::uint8_t*>(words); }

// Little-endian words and counts of the replies as they lie in a word buffer.
std::uint16_t WordAt(const std::uint16_t* words, int at) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(words) + 2 * at;
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
std::uint32_t CountAt(const std::uint16_t* words, int entry) {
  return JoinedWords(WordAt(words, 2 * entry + 1), WordAt(words, 2 * entry));
}

double* Pam4Grid(double (&grid)[kEyeRows][kEyeColumns]) { return &grid[0][0]; }

// Chunks of the largest whole-eye capture (NRZ: one per row; PAM4: one per column).
constexpr int kStagedChunks = std::max(kNrzEyeRowChunks, kPam4EyeColumnChunks);
static_assert(kStagedChunks * kChunkWords <= kEyeCaptureWords);

// The chunks of a whole-eye capture are staged before any is converted, so that a capture that
// fails part-way leaves the grid and the caller's arrays as they were. A board is driven by one
// thread at a time and the staging is dead once the capture is converted, so one staging area
// per capturing thread serves every board: 256 KB once, where one per board made 8 MB resident
// after an eye on each of 32 boards. Allocated on the thread's first capture and left
// uninitialised: only the chunks received are read.
std::uint16_t* CaptureStaging() {
  thread_local std::unique_ptr<std::uint16_t[]> staging;
  if (!staging)
    staging = std::make_unique_for_overwrite<std::uint16_t[]>(
        static_cast<std::size_t>(kStagedChunks) * kChunkWords);
  return staging.get();
}

// The ratios of one NRZ row chunk: each of its counts divided by the bits behind it, stored
// into the caller's row and the grid's.
void ConvertNrzRow(const std::uint16_t* words, double* ber, double* grid) {
  for (int c = 0; c < kNrzEyeRowCounts; ++c) ber[c] = grid[c] = WordAt(words, c) / kNrzEyeRowBits;
}

#if defined(VANTOR_NRZ_CONVERT_WIDE)
// The same ratios, four and eight counts a step, where the processor has the wider divisions.
// A count is exact as a double and the division of the vectors rounds as the single one does,
// so every ratio is the same bit for bit. The chunk's words are little-endian, as the
// processor's are.
__attribute__((target("avx2"))) void ConvertNrzRowWide(const std::uint16_t* words, double* ber,
                                                       double* grid) {
  const __m256d bits = _mm256_set1_pd(kNrzEyeRowBits);
  for (int c = 0; c < kNrzEyeRowCounts; c += 4) {
    const __m128i counts =
        _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + c)));
    const __m256d ratio = _mm256_div_pd(_mm256_cvtepi32_pd(counts), bits);
    _mm256_storeu_pd(ber + c, ratio);
    _mm256_storeu_pd(grid + c, ratio);
  }
}

__attribute__((target("avx512f"))) void ConvertNrzRowWidest(const std::uint16_t* words, double* ber,
                                                            double* grid) {
  const __m512d bits = _mm512_set1_pd(kNrzEyeRowBits);
  // Every lane converted; the masked form because the plain one reads an undefined register
  // that the compiler warns about.
  const __mmask8 allLanes = 0xFF;
  for (int c = 0; c < kNrzEyeRowCounts; c += 8) {
    const __m256i counts =
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + c)));
    const __m512d ratio = _mm512_div_pd(_mm512_maskz_cvtepi32_pd(allLanes, counts), bits);
    _mm512_storeu_pd(ber + c, ratio);
    _mm512_storeu_pd(grid + c, ratio);
  }
}
static_assert(kNrzEyeRowCounts == kEyeColumns && kNrzEyeRowCounts % 8 == 0);
#endif

using NrzRowConversion = void (*)(const std::uint16_t*, double*, double*);

// ConvertNrzRow on the widest divisions the processor has.
NrzRowConversion FastestNrzRowConversion() {
#if defined(VANTOR_NRZ_CONVERT_WIDE)
  static const NrzRowConversion fastest = __builtin_cpu_supports("avx512f") ? ConvertNrzRowWidest
                                          : __builtin_cpu_supports("avx2")  ? ConvertNrzRowWide
                                                                            : ConvertNrzRow;
  return fastest;
#else
  return ConvertNrzRow;
#endif
}

}  // namespace
}  // namespace measurement

// ---------------------------------------------------------------------------------------------
// Scales

double board::Vantor_API::Pam4RowScale(int row, bool* cacheRead) {
  double level = 0.0;
  const bool read = Monitor(row, model::kStatusOutputLevel, &level) != 0;
  if (cacheRead != nullptr) *cacheRead = read;
  return calibration.MillivoltsPerStep(boardModel, static_cast<std::uint32_t>(row), level,
                                       channelLineRate[row]);
}

// ---------------------------------------------------------------------------------------------
// Whole eye of one channel

namespace measurement {
namespace {

void DerivePam4StepScale(Vantor_API& b, int row, const double* grid, double levelMv) {
  std::int32_t low = 0, high = 0;
  bool first = true;
  for (int r = 0; r < kEyeRowCount; ++r)
    for (int c = kPam4EyeStride - 1; c >= 1; --c) {
      if (!IsOpenEyePoint(grid[r * kPam4EyeStride + c])) continue;
      if (first) {
        low = r;
        first = false;
      } else {
        high = r;
      }
    }
  b.calibration.eyeStepLow[row] = low;
  b.calibration.eyeStepHigh[row] = high;
  const double a = b.calibration.attenuation[row] == 0.0 ? 1.0 : b.calibration.attenuation[row];
  // Without two rows of open points there is no opening to scale by: the rows stay in steps.
  if (high > low) b.calibration.mvPerStep[row] = levelMv / a / (high - low);
}

bool CapturePam4Eye(Vantor_API& b, int row, double* x, double* y, double* ber) {
  double level = 0.0;
  b.Monitor(row, model::kStatusOutputLevel, &level);
  b.SetBERCounter(kEyeBerCounterLength);
  std::uint16_t* staged = CaptureStaging();
  // A failed chunk ends the capture: what arrived is no eye, and the rest would only wait.
  if (!b.hwLayer.ReadCaptureChunks(static_cast<std::uint8_t>(row), kPam4EyeColumnChunks,
                                   Bytes(staged)))
    return false;

  b.calibration.mvPerStep[row] = 1.0;
  const double rowScale = b.calibration.MillivoltsPerStep(
      b.boardModel, static_cast<std::uint32_t>(row), level, b.channelLineRate[row]);
  double* grid = Pam4Grid(b.eyeGrid[row]);
  const double step = b.timeStep[row];  // read once: the stores below may not move it
  for (int r = 0; r < kEyeRowCount; ++r) {
    // Column 0 of a row is not captured; it must not keep an earlier eye's ratio.
    grid[r * kPam4EyeStride] = 0.0;
    for (int j = 0; j < kPam4EyeCapturedColumns; ++j) {
      const int i = r * kPam4EyeStride + (kPam4EyeStride - 1 - j);
      x[i] = j * step;
      ber[i] = CountAt(staged, j * kChunkCounts + r) / kEyeColumnBits;
      y[i] = r * rowScale;
      grid[i] = ber[i];
    }
  }

  if (b.calibration.rxConnected[row] == 0) level *= 2;
  DerivePam4StepScale(b, row, grid, level);
  if (model::InList(kSteppedEyeModels, b.boardModel))
    for (int r = 0; r < kEyeRowCount; ++r)
      for (int c = 1; c < kPam4EyeStride; ++c) {
        const int i = r * kPam4EyeStride + c;
        if (IsOpenEyePoint(ber[i])) y[i] = r * b.calibration.mvPerStep[row];
      }
  return true;
}

bool CaptureNrzEye(Vantor_API& b, int row, double* x, double* y, double* ber) {
  WriteBoardRegister(b, row, registers::RegFastEye, 0);
  // No reading, no eye: a board that does not answer is not asked for 256 chunks.
  if (!b.hwLayer.AccessRegister(transport::kRead, static_cast<std::uint16_t>(row),
                                registers::RegFastEye, &b.valueWord))
    return false;

  double* grid = &b.eyeGrid[row][0][0];
  const double scale = b.calibration.eyeVerticalScale;
  if (b.valueWord == 0) {
    for (int r = 0; r < kEyeRowCount; ++r)
      for (int c = 0; c < kEyeColumns; ++c) {
        const int i = r * kEyeColumns + c;
        x[i] = c * b.timeStep[row];
        y[i] = r * scale;
        ber[i] = grid[i] = kSaturatedBer;
      }
    return false;
  }
  std::uint16_t* staged = CaptureStaging();
  if (!b.hwLayer.ReadCaptureChunks(static_cast<std::uint8_t>(row), kNrzEyeRowChunks, Bytes(staged)))
    return false;
  // Every row has the same x: worked out once, then copied row by row with the row's y and
  // ratios (the stores to the caller's arrays may not move the board's step, so it is read
  // once).
  const double step = b.timeStep[row];
  const NrzRowConversion convert = FastestNrzRowConversion();
  double rowX[kEyeColumns];
  for (int c = 0; c < kEyeColumns; ++c)
    rowX[c] = (kEyeColumns - c) * step;  // the capture columns run against x
  for (int r = 0; r < kEyeRowCount; ++r) {
    const int at = r * kEyeColumns;
    const double rowY = r * scale;
    std::memcpy(x + at, rowX, sizeof rowX);
    std::fill_n(y + at, kEyeColumns, rowY);
    convert(staged + r * kChunkWords, ber + at, grid + at);
  }
  return true;
}

void SaveEyeFile(Vantor_API& b, int row) {
  std::ostringstream name;
  name << b.eyeFolder << kEyeFilePrefix << row << "_" << b.MakeTimestampText() << kEyeFileExtension;
  // A file that cannot be opened is skipped: the capture itself stands.
  std::FILE* file = std::fopen(name.str().c_str(), "w");
  if (file == nullptr) return;
  // One ratio per grid entry in grid order; PAM4 rows of 64 with their first entry 0.
  const int entries = model::IsPam4Model(b.boardModel) ? kPam4EyeEntries : kNrzEyeEntries;
  const double* grid = &b.eyeGrid[row][0][0];
  for (int i = 0; i < entries; ++i)
    if (std::fprintf(file, "%.6f\n", grid[i]) < 0) break;
  std::fclose(file);
}

}  // namespace
}  // namespace measurement

void board::Vantor_API::GetEye(int channel, double* x, double* y, double* ber) {
  if (x == nullptr || y == nullptr || ber == nullptr) return;
  const int row = Route(*this, Operation::kGetEye, channel).block;
  if (row < 0) return;
  const bool captured = model::IsPam4Model(boardModel) ? CapturePam4Eye(*this, row, x, y, ber)
                                                       : CaptureNrzEye(*this, row, x, y, ber);
  if (!captured) return;
  if (saveEyeFiles) SaveEyeFile(*this, row);
  eyeValid[row] = 1;
  phaseShift[row] = CenterSamplerOnEye(row, x, y, ber);
}

// ---------------------------------------------------------------------------------------------
// Column-wise eye of channels 0-3

namespace measurement {
namespace {

// Copies chunk `block` of source into the same place of a channel's raw buffer of `words`.
template <std::size_t Words>
void StoreChunk(std::uint16_t (&raw)[kEyeCaptureChannels][Words], int channel, int block,
                const std::uint16_t* source) {
  if (channel < 0 || channel >= kEyeCaptureChannels || block < 0 ||
      block >= static_cast<int>(Words / kChunkWords) || source == nullptr)
    return;
  std::memcpy(&raw[channel][block * kChunkWords], &source[block * kChunkWords],
              kChunkWords * sizeof(std::uint16_t));
}

}  // namespace
}  // namespace measurement

int board::Vantor_API::StoreEyeBlockPam4(int channel, int block, const std::uint16_t* source) {
  StoreChunk(pam4EyeRaw, channel, block, source);
  return 0;
}

int board::Vantor_API::StoreEyeBlockNrz(int channel, int block, const std::uint16_t* source) {
  StoreChunk(nrzEyeRaw, channel, block, source);
  return 0;
}

int board::Vantor_API::GetEyeparallel(const int* enabled, int column, double* x, double* y,
                                      double* ber) {
  if (enabled == nullptr || x == nullptr || y == nullptr || ber == nullptr) return 0;
  const bool pam4 = model::IsPam4Model(boardModel);
  const int columns = pam4 ? kPam4ParallelColumns : kNrzParallelColumns;
  if (column < 0 || column >= columns) return 0;
  const bool counterSet = column != 0 || SetBERCounter(kEyeBerCounterLength);

  std::uint16_t* staging = pam4 ? pam4EyeChunk : nrzEyeChunk;
  bool any = false;
  for (int k = 0; k < kEyeCaptureChannels; ++k) {
    if (enabled[k] != 1) continue;
    // A failed chunk ends the column: nothing of it is taken into the grids.
    if (!hwLayer.ReadCaptureChunk(static_cast<std::uint8_t>(k), static_cast<std::uint16_t>(column),
                                  Bytes(staging)))
      return 0;
    if (pam4) {
      StoreEyeBlockPam4(k, column, staging);
    } else {
      StoreEyeBlockNrz(k, column, staging);
    }
    any = true;
  }
  // No channel asked: only the counter length of column 0 went to the board.
  if (!any) return counterSet ? 1 : 0;

  // Every cached level the column needs is read before anything is written: a level that did
  // not arrive leaves the caller's arrays, the grids and the scales as they were.
  const bool lastColumn = pam4 && column == kPam4ParallelColumns - 1;
  double rowScale[kEyeCaptureChannels] = {};
  double level[kEyeCaptureChannels] = {};
  for (int k = 0; k < kEyeCaptureChannels; ++k) {
    if (enabled[k] != 1) continue;
    rowScale[k] = calibration.eyeVerticalScale;
    if (!pam4) continue;
    bool cacheRead = false;
    rowScale[k] = Pam4RowScale(k, &cacheRead);
    if (!cacheRead) return 0;
  }
  if (lastColumn)
    for (int k = 0; k < kEyeCaptureChannels; ++k)
      if (enabled[k] == 1 && Monitor(k, model::kStatusOutputLevel, &level[k]) == 0) return 0;

  const int perChannel = pam4 ? kPam4EyeCounts : kNrzEyeCounts;
  const int stride = pam4 ? kPam4EyeStride : kEyeColumns;
  for (int k = 0; k < kEyeCaptureChannels; ++k) {
    if (enabled[k] != 1) continue;
    const std::uint16_t* raw = pam4 ? pam4EyeRaw[k] : nrzEyeRaw[k];
    std::uint32_t* counts = pam4 ? pam4EyeCounts[k] : nrzEyeCounts[k];
    for (int r = 0; r < kChunkCounts; ++r)
      counts[column * kChunkCounts + r] = CountAt(raw, column * kChunkCounts + r);
    if (pam4) calibration.mvPerStep[k] = 1.0;
    double* grid = &eyeGrid[k][0][0];
    for (int r = 0; r < kEyeRowCount; ++r) {
      const int at = r * stride + column;
      const int i = k * perChannel + at;
      x[i] = column * timeStep[k];
      y[i] = r * rowScale[k];
      ber[i] = grid[at] = counts[column * kChunkCounts + r] / kEyeColumnBits;
    }
    eyeValid[k] = 1;
  }

  // The eye the host assembled in its arrays over the columns is the one scaled: its block of
  // ratios gives the step range, and its open points are given in mV.
  if (lastColumn) {
    for (int k = 0; k < kEyeCaptureChannels; ++k) {
      if (enabled[k] != 1) continue;
      const double* block = ber + k * perChannel;
      DerivePam4StepScale(*this, k, block, level[k]);
      for (int r = 0; r < kEyeRowCount; ++r)
        for (int c = 0; c < kPam4EyeStride; ++c) {
          const int at = r * kPam4EyeStride + c;
          if (IsOpenEyePoint(block[at])) y[k * perChannel + at] = r * calibration.mvPerStep[k];
        }
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Scale setters and getters

void board::Vantor_API::GetEyeScale(int channel, double* scale) {
  if (scale == nullptr || !IsHostChannel(channel) || !model::IsPam4Model(boardModel)) return;
  *scale = calibration.mvPerStep[Route(*this, Operation::kEyeScale, channel).block];
}

void board::Vantor_API::SetAttenuator(int channel, double dB) {
  // A ratio that is no number would make every later PAM4 scale none either.
  if (!IsHostChannel(channel) || !std::isfinite(dB)) return;
  const int row = Route(*this, Operation::kEyeScale, channel).block;
  calibration.attenuation[row] = std::pow(10.0, dB / kDecibelsPerDecade);
}

}  // namespace vantor
