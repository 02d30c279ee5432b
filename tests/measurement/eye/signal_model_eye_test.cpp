// The simulated board's eye: its fast-eye register, and how it tells NRZ row chunks from
// column chunks by the requests before them.
#include <array>

#include "eye_fixture.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

using Reply = std::array<std::uint8_t, transport::kReplyCapacity>;

std::uint32_t U16At(const Reply& r, int at) { return r[at] | (r[at + 1] << 8); }
std::uint32_t U32At(const Reply& r, int at) { return U16At(r, at) | (U16At(r, at + 2) << 16); }

class SignalModelEyeTest : public EyeTest {
 protected:
  transport::HwLayer& Hw() { return Board().hwLayer; }
  std::uint16_t ReadFastEye(std::uint16_t block) {
    std::uint16_t v = 0;
    EXPECT_TRUE(Hw().AccessRegister(1, block, regs::RegFastEye, &v));
    EXPECT_TRUE(Hw().AccessRegister(0, block, regs::RegFastEye, &v));
    return v;
  }
  Reply Chunk(std::uint8_t block, std::uint16_t index) {
    // The transport puts chunk `index` at index x 1024 bytes: give it room for that.
    static std::vector<std::uint8_t> room(256 * transport::kReplyCapacity);
    EXPECT_TRUE(Hw().ReadCaptureChunk(block, index, room.data()));
    Reply r;
    std::copy_n(room.begin() + index * transport::kReplyCapacity, r.size(), r.begin());
    return r;
  }
  bool IsRow(const Reply& r, int block, int row) {
    for (int c = 0; c < kNrzEyeRowCounts; ++c)
      if (U16At(r, 2 * c) / kNrzEyeRowBits != NrzRowBer(block, row, c)) return false;
    return true;
  }
  bool IsColumn(const Reply& r, int block, int column) {
    for (int row = 0; row < kChunkCounts; ++row)
      if (U32At(r, 4 * row) / kEyeColumnBits != ColumnBer(block, row, column)) return false;
    return true;
  }
};

TEST_F(SignalModelEyeTest, NrzRowsFollowANonzeroFastEyeReadUntilTheLastRow) {
  StartModelled(model::kModel5283);
  EXPECT_TRUE(IsColumn(Chunk(1, 7), 1, 7));  // nothing announced rows
  ASSERT_NE(ReadFastEye(1), 0);
  EXPECT_TRUE(IsColumn(Chunk(2, 7), 2, 7));  // rows are announced per block
  for (int row = 0; row < kNrzEyeRowChunks; ++row) {
    const Reply r = Chunk(1, static_cast<std::uint16_t>(row));
    ASSERT_TRUE(IsRow(r, 1, row)) << "row " << row;
    for (int w = kNrzEyeRowCounts; w < kChunkWords; ++w) ASSERT_EQ(U16At(r, 2 * w), 0u);
  }
  EXPECT_TRUE(IsColumn(Chunk(1, 7), 1, 7));  // the capture ended with row 255
}

TEST_F(SignalModelEyeTest, CounterLengthWritesEndAnUnfinishedRowCapture) {
  StartModelled(model::kModel5283);
  ASSERT_NE(ReadFastEye(0), 0);
  EXPECT_TRUE(IsRow(Chunk(0, 0), 0, 0));
  ASSERT_TRUE(Board().SetBERCounter(kEyeBerCounterLength));
  EXPECT_TRUE(IsColumn(Chunk(0, 1), 0, 1));
}

TEST_F(SignalModelEyeTest, FastEyeIsZeroWithoutEyeAndPam4NeverAnnouncesRows) {
  StartModelled(model::kModel5283);
  Model().Block(3).locked = false;
  EXPECT_EQ(ReadFastEye(3), 0);
  EXPECT_TRUE(IsColumn(Chunk(3, 2), 3, 2));
  // The reading is the opening at 1e-3 in steps: width bits 0-7, height bits 8-15.
  const std::uint16_t v = ReadFastEye(0);
  EXPECT_EQ(v & 0xFF, Model().OpenWidthSteps(0, boardsim::kFastEyeBer));
  EXPECT_EQ(v >> 8, Model().OpenHeightCodes(0, boardsim::kFastEyeBer));
  StartModelled(model::kModel5846);
  ASSERT_NE(ReadFastEye(0), 0);
  EXPECT_TRUE(IsColumn(Chunk(0, 0), 0, 0));
}

}  // namespace
}  // namespace vantor::board
