// The board's shape test and cleaning work on the stored rows of the channel they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "api/board_table.h"
#include "board/board.h"

namespace vantor::board {
namespace {

// A clean bathtub of n points: walls falling a decade per point towards an open middle.
template <std::size_t N>
void StoreBathtub(double (&ber)[N], double (&x)[N], int n) {
  for (int i = 0; i < n; ++i) {
    const int fromEdge = std::min(i, n - 1 - i);
    ber[i] = fromEdge < 8 ? std::pow(10.0, -1.0 - fromEdge) : 0.0;
    x[i] = i;
  }
}

class BoardBathtubShapeTest : public ::testing::Test {
 protected:
  Vantor_API& b = *api::BoardAt(9);
};

TEST_F(BoardBathtubShapeTest, HorizontalAndVerticalRowsAreJudgedApart) {
  StoreBathtub(b.bathtubBer[2], b.bathtubX[2], 128);
  std::fill(std::begin(b.vBathtubBer[2]), std::end(b.vBathtubBer[2]), 0.5);  // no open middle
  EXPECT_EQ(b.IsBathtubUsable(false, 2, 128), 1);
  EXPECT_EQ(b.IsBathtubUsable(true, 2, 255), 0);
  StoreBathtub(b.vBathtubBer[2], b.vBathtubX[2], 255);
  EXPECT_EQ(b.IsBathtubUsable(true, 2, 255), 1);
  std::fill(std::begin(b.bathtubBer[3]), std::end(b.bathtubBer[3]), 0.5);
  EXPECT_EQ(b.IsBathtubUsable(false, 3, 128), 0) << "each channel is judged on its own row";
}

TEST_F(BoardBathtubShapeTest, CleaningRewritesOnlyTheChannelsRow) {
  StoreBathtub(b.bathtubBer[4], b.bathtubX[4], 128);
  b.bathtubBer[4][127] = 0.25;  // entry n - 1 is left as it is
  StoreBathtub(b.bathtubBer[5], b.bathtubX[5], 128);
  b.CleanBathtub(4, 128);
  // Nothing to remove: points 0-63 stay, points 65-127 close up over the dropped middle.
  EXPECT_EQ(b.bathtubX[4][63], 63.0);
  EXPECT_EQ(b.bathtubX[4][64], 65.0);
  EXPECT_EQ(b.bathtubX[4][126], 127.0);
  EXPECT_EQ(b.bathtubBer[4][127], 0.25);
  EXPECT_EQ(b.bathtubX[5][64], 64.0);
}

TEST_F(BoardBathtubShapeTest, ChannelOutsideTheRowsIsRejected) {
  for (int channel : {-1, 16, 1000}) {
    EXPECT_EQ(b.IsBathtubUsable(false, channel, 128), 0);
    EXPECT_EQ(b.IsBathtubUsable(true, channel, 255), 0);
    b.CleanBathtub(channel, 128);  // touches nothing, and nothing outside the rows
  }
  EXPECT_EQ(b.IsBathtubUsable(false, 0, 130), 0) << "more points than a row holds";
}

}  // namespace
}  // namespace vantor::board
