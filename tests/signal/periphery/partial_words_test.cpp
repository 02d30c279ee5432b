// Words the board takes in parts (the 64-bit pattern-memory word in four pieces, the 32-bit VCO
// words in halves, an equaliser register as address then data) on a board that closes the
// connection part-way: the call fails, and what reached the board is exactly the parts before
// the close. With every part answered the same call succeeds.
#include <functional>

#include "model/models.h"
#include "periphery_fixture.h"
#include "support/case_trace.h"

namespace vantor::testsupport {
namespace {

constexpr std::uint16_t kBlock = 3;

struct PartialWord {
  const char* name;
  std::uint16_t model;
  bool fmVariant;             // a model 5619 board of variant 12 option 1
  std::vector<int> cuts;      // replies before the board closes, each short of the whole word
  int accesses;               // accesses of the whole call
  std::function<int()> call;  // the export's result as 0 or 1
};

using PartialWordTest = PeripheryTest;

TEST_F(PartialWordTest, AWordTakenInPartsSucceedsOnlyWhenEveryPartArrived) {
  static std::uint64_t pattern = 0x1122334455667788ull;
  // Laid out by hand: one case per entry.
  // clang-format off
  const PartialWord cases[] = {
      {"pattern-memory word written", model::kModel5283, false, {1, 2, 3}, 4,
       [] { return APIFPGA_Pattern_Data(kBoard, kBlock, 1, &pattern); }},
      {"VCO input", model::kModel5283, false, {1}, 2,
       [] { return static_cast<int>(APISetVCOFrequencyIn(kBoard, 123456789)); }},
      // FM switch, clock-out word in halves, source, VCO word in halves, control, rate code.
      {"VCO frequency", model::kModel5283, false, {1, 2, 3, 5, 7}, 8,
       [] { return APISetVCOFrequency(kBoard, 100); }},
      // FM switch, clock-source mode, VCO word in halves, lock; rate registers and cache follow.
      {"VCO frequency of the FM variant", model::kModel5619, true, {1, 2, 3, 4}, 0,
       [] { return APISetVCOFrequency(kBoard, 100); }},
      {"equaliser register", model::kModel5283, false, {1}, 2,
       [] { return static_cast<int>(APIWriteEqualizerRegister(kBoard, kBlock, 0x12, 0x3456)); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(CaseOf(cases, c) + ": " + c.name);
    const auto start = [&] {
      ResetBoardObject(Board());
      Start(c.model);
      if (c.fmVariant) {
        Board().jitVariant = 12;
        Board().jitOption = 1;
      }
    };
    for (int cut : c.cuts) {
      SCOPED_TRACE(cut);
      start();
      Sim().SetFaults({.closeAfter = cut});
      EXPECT_EQ(c.call(), 0);
      EXPECT_EQ(Requests(), static_cast<std::size_t>(cut));
      APIDisconnect(kBoard);
    }
    start();
    EXPECT_EQ(c.call(), 1) << "every part answered";
    if (c.accesses > 0) {
      EXPECT_EQ(Requests(), static_cast<std::size_t>(c.accesses));
    }
    APIDisconnect(kBoard);
  }
}

// A supply without a sense register is no success, even when the module operation before it
// succeeded and the board is gone since.
TEST_F(PartialWordTest, ASenseSupplyThatSelectsNothingIsNoSuccess) {
  Start(model::kModel5283);
  std::uint16_t word = 0;
  ASSERT_TRUE(APIXFP_GetRegister(kBoard, 0, &word));
  ASSERT_EQ(APIDisconnect(kBoard), 1);
  Forget();
  for (double supply : {3.3, 0.0, -1.8}) {
    SCOPED_TRACE(supply);
    EXPECT_FALSE(APIXFP_GetVolt_sens(kBoard, 0, &supply));
  }
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::testsupport
