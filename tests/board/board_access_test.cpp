// The host-range check and the register word split that every subsystem's setters share: a
// value is judged at the width the host passed it, and a word split keeps exactly its bits.
#include "board/board_access.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace vantor::board {
namespace {

TEST(BoardAccessTest, HostChannelIsCheckedAtItsFullWidth) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  const struct {
    long long value;
    bool valid;
  } cases[] = {
      {0, true},           {15, true},           {16, false},
      {-1, false},         {65536 + 2, false},  // would be channel 2 in 16 bits
      {0xFFFFFFFFll, false}, {std::numeric_limits<long long>::min(), false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(IsHostChannel(c.value), c.valid) << c.value;
  // An unsigned 32-bit host value reaches the check unchanged, not as a negative int.
  EXPECT_FALSE(IsHostChannel(std::uint32_t{0x80000002u}));
  EXPECT_FALSE(IsHostChannel(std::uint16_t{0x8002u}));
}

TEST(BoardAccessTest, WordsSplitTwoComplementValues) {
  // Laid out by hand: one case per entry.
  // clang-format off
  const struct {
    long long value;
    std::uint16_t high;
    std::uint16_t low;
  } cases[] = {
      {0x12345678, 0x1234, 0x5678},
      {70000, 1, 70000 - 65536},
      {-1, 0xFFFF, 0xFFFF},
      {-3, 0xFFFF, 0xFFFD},
      {0x1'0002'0003ll, 0x0002, 0x0003},  // bits above 31 are no part of either word
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(HighWord(c.value), c.high) << c.value;
    EXPECT_EQ(LowWord(c.value), c.low) << c.value;
  }
  // A 32-bit unsigned value above the int32 range keeps its upper half, and its two words
  // join back into it.
  constexpr std::uint32_t kWide = 0xFFFE0001u;
  EXPECT_EQ(HighWord(kWide), 0xFFFE);
  EXPECT_EQ(LowWord(kWide), 0x0001);
  EXPECT_EQ(JoinedWords(HighWord(kWide), LowWord(kWide)), kWide);
  EXPECT_EQ(JoinedWords(0x8000, 0x0000), 0x80000000u);  // no sign extension of the upper half
}

}  // namespace
}  // namespace vantor::board
