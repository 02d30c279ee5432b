// The eye-mask count of a PAM4 eye scales its rows by the channel's cached output level: when
// that read fails (the board closed part-way, or after Disconnect) there is no count, -1,
// never a number of hits that reads as a measured eye (0 would read as an eye that passes).
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "measurement/eye/eye_layouts.h"
#include "model/models.h"

namespace vantor::testsupport {
namespace {

constexpr int kChannel = 0;
constexpr double kOpenBer = 1e-9;

using MaskScaleTest = BoardTest;

int CountHits(std::uint8_t board) {
  return APICalculateMaskMeasurements(board, kChannel, 5, 25, 30, 45, 10, 40, 128, 100, 156, 0, 255,
                                      110, 146);
}

TEST_F(MaskScaleTest, APam4MaskCountWithoutItsScaleIsNoCount) {
  const struct Case {
    const char* name;
    int closeAfter;  // 0: after Disconnect
  } cases[] = {{"closed after one reply", 1},
               {"closed part-way through the level", 4},
               {"after Disconnect", 0}};
  for (const std::uint16_t m : {model::kModel5846, model::kModel5882, model::kModel5984}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(m) + ", " + c.name);
      ResetBoardObject(Board());
      Start(m);
      // An eye held by the channel: every point open.
      double* grid = &Board().eyeGrid[kChannel][0][0];
      for (int k = 0; k < measurement::kEyeRowCount * measurement::kPam4EyeStride; ++k)
        grid[k] = kOpenBer;
      const int live = CountHits(kBoard);
      EXPECT_GE(live, 0) << "the board that answers gives a count";
      Forget();
      if (c.closeAfter > 0) {
        Sim().SetFaults({.closeAfter = c.closeAfter});
      } else {
        ASSERT_EQ(APIDisconnect(kBoard), 1);
      }
      EXPECT_EQ(CountHits(kBoard), -1);
      EXPECT_EQ(Requests(), static_cast<std::size_t>(c.closeAfter));
      APIDisconnect(kBoard);
    }
  }
}

}  // namespace
}  // namespace vantor::testsupport
