// A board object that never met a board: the eye exports that need the board report failure
// and leave the caller's arrays alone.
#include "eye_fixture.h"

namespace vantor::board {
namespace {

constexpr std::uint8_t kNeverConnected = 11;

class EyeNeverConnectedTest : public EyeTest {
 protected:
  void SetUp() override {
    EyeTest::SetUp();
    testsupport::ResetBoardObject(Board(kNeverConnected));
  }
};

TEST_F(EyeNeverConnectedTest, EyeExportsFailWithTheArraysAsTheyWere) {
  StartModelled(model::kModel5283);  // a connected board beside it sees none of these calls
  const std::uint8_t n = kNeverConnected;
  EyeArrays a;
  APIGetEye(n, 0, a.x.data(), a.y.data(), a.ber.data());
  EXPECT_EQ(Board(n).eyeValid[0], 0);
  const std::int32_t enabled[4] = {1, 0, 1, 0};
  for (int column : {0, 5}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(APIGetEyeparallel(n, enabled, column, a.x.data(), a.y.data(), a.ber.data()), 0);
  }
  double width = kUntouched, height = kUntouched;
  EXPECT_EQ(APIFastDiamond(n, 0, &width, &height), 0);
  EXPECT_EQ(apiSignalPresent_noLOS(n, 0), 0);
  EXPECT_TRUE(a.Untouched());
  EXPECT_EQ(width, kUntouched);
  EXPECT_EQ(height, kUntouched);
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::board
