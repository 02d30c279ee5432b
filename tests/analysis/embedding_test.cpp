// The analysis objects live inside the board object in zero-filled static storage: their
// constructors allocate nothing and leave the large fixed arrays alone, so untouched pages
// cost nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/dual_dirac.h"
#include "analysis/eye_mask.h"
#include "analysis/eye_region_map.h"

namespace {
// Shared by the whole test binary, gtest included, so only the difference across one construction
// means anything, not the total.
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the global allocator for the binary. The default array form forwards here, so vector
// storage is counted too. Size 0 asks malloc for one byte because malloc(0) may return null, which
// here means failure.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vantor::analysis {
namespace {

// Nonzero, so a constructor that clears an array to zero is noticed as well.
constexpr unsigned char kPattern = 0xAB;

bool Untouched(const void* begin, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(begin);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != kPattern) return false;
  }
  return true;
}

template <typename T>
T* ConstructOverPattern(unsigned char* storage, long* allocations) {
  std::memset(storage, kPattern, sizeof(T));
  const long before = g_allocations;
  // Placement new bypasses the counting operator. Leaving out the parentheses matters: T() could
  // zero the whole object first and wipe the pattern.
  T* object = new (storage) T;
  *allocations = g_allocations - before;
  return object;
}

TEST(AnalysisEmbedding, EyeRegionMapLeavesItsGridAlone) {
  alignas(EyeRegionMap) static unsigned char storage[sizeof(EyeRegionMap)];
  long allocations = -1;
  EyeRegionMap* map = ConstructOverPattern<EyeRegionMap>(storage, &allocations);
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(Untouched(&map->cellGrid, sizeof map->cellGrid));
  EXPECT_EQ(map->columnCount, 0);
  map->~EyeRegionMap();
}

TEST(AnalysisEmbedding, EyeMaskLeavesItsEdgesAlone) {
  alignas(EyeMask) static unsigned char storage[sizeof(EyeMask)];
  long allocations = -1;
  EyeMask* mask = ConstructOverPattern<EyeMask>(storage, &allocations);
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(Untouched(&mask->edges, sizeof mask->edges));
  mask->~EyeMask();
}

TEST(AnalysisEmbedding, SixteenFitsAllocateNothing) {
  struct Fits {
    DualDirac horizontal[16];
    DualDirac vertical[16];
  };
  alignas(Fits) static unsigned char storage[sizeof(Fits)];
  long allocations = -1;
  Fits* fits = ConstructOverPattern<Fits>(storage, &allocations);
  EXPECT_EQ(allocations, 0);
  // Reading the last element shows that construction reached the end of the arrays.
  EXPECT_EQ(fits->vertical[15].fitUpperBer, 0.03);
  fits->~Fits();
}

}  // namespace
}  // namespace vantor::analysis
