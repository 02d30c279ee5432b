// Revision checks and cached values on a board that closes the connection part-way: a result
// built on a read that failed is the failure result, with the failure value in its outputs,
// never a revision or a setting made up of what arrived before the close.
#include <cstring>
#include <functional>
#include <vector>

#include "board_fixture.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "support/board_registers.h"
#include "support/case_trace.h"

namespace vantor::testsupport {
namespace {

constexpr std::uint32_t kUntouched = 77;

struct Marker {
  std::uint16_t address;
  std::uint16_t value;
};

struct RevisionCase {
  const char* name;
  std::uint16_t model;
  std::vector<Marker> markers;
  std::vector<int> cuts;  // replies before the board closes, short of every read counted
  // Runs the check; its outputs go to out (unused ones stay kUntouched).
  std::function<bool(std::uint32_t* out)> check;
  std::vector<std::uint32_t> answered;  // the outputs when every read is answered
};

using RevisionReadTest = BoardTest;

TEST_F(RevisionReadTest, ACheckBuiltOnAFailedReadFailsWithItsOutputsZero) {
  const RevisionCase cases[] = {
      {"VRQ revision",
       model::kModel5765,
       {{regs::RegRevisionId1, regs::kNewerRevisionMarker},
        {regs::RegRevisionId2, 0},
        {regs::RegOptionCode, regs::kVrqOption11},
        {regs::RegRevisionId3, regs::kOldHardwareMarker}},
       {1, 2, 3},
       [](std::uint32_t* o) { return APICheckVRQ_Revision(kBoard, &o[0], &o[1], &o[2], &o[3]); },
       {1, 1, 0, 0}},
      {"variant and option of model 5619",
       model::kModel5619,
       {{regs::RegOptionCode, regs::kFmVariantCode},
        {regs::RegRevisionId0, regs::kFmVariantOption}},
       {1},
       [](std::uint32_t* o) { return APICheck5412Jit_Revision(kBoard, &o[0], &o[1]); },
       {12, 1, kUntouched, kUntouched}},
      {"12B revision, second marker",
       model::kModel5846,
       {{regs::RegRevisionId0, 0}, {regs::RegRevisionId1, regs::kNewerRevisionMarker}},
       {1},
       [](std::uint32_t* o) { return APICheck12B_EQLHVRevision(kBoard, &o[0]); },
       {1, kUntouched, kUntouched, kUntouched}},
      {"12A revision, second marker",
       model::kModel5797,
       {{regs::RegRevisionId1, 0}, {regs::RegRevisionId2, regs::kNewerRevisionMarker}},
       {1},
       [](std::uint32_t* o) { return APICheck12A_CleanJitRevision(kBoard, &o[0]); },
       {1, kUntouched, kUntouched, kUntouched}},
      {"12Brv2 revision, second marker",
       model::kModel5882,
       {{regs::RegRevisionId0, 0}, {regs::RegRevisionId1, 0}},
       {1},
       [](std::uint32_t* o) { return APICheck12Brv2_CleanJitRevision(kBoard, &o[0]); },
       {2, kUntouched, kUntouched, kUntouched}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CaseOf(cases, c) + ": " + c.name);
    const auto start = [&] {
      ResetBoardObject(Board());
      Start(c.model);
      for (const Marker& m : c.markers) Sim().SetRegister(0, m.address, m.value);
    };
    for (int cut : c.cuts) {
      SCOPED_TRACE(cut);
      start();
      Sim().SetFaults({.closeAfter = cut});
      std::uint32_t out[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
      EXPECT_FALSE(c.check(out));
      for (int k = 0; k < 4; ++k)
        if (c.answered[k] != kUntouched) {
          EXPECT_EQ(out[k], 0u) << "output " << k;
        }
      EXPECT_EQ(Requests(), static_cast<std::size_t>(cut));
      APIDisconnect(kBoard);
    }
    start();
    std::uint32_t out[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_TRUE(c.check(out)) << "every read answered";
    EXPECT_EQ(std::vector<std::uint32_t>(out, out + 4), c.answered);
    APIDisconnect(kBoard);
  }
}

// A cached double read byte by byte: a close part-way gives 0.0, not the bytes that arrived
// with zeros (a tiny number, or one close to a real setting).
TEST_F(RevisionReadTest, ACachedValueReadPartWayIsTheFailureValue) {
  constexpr std::uint8_t kChannel = 1;
  constexpr double kStored = 1234.56789;
  for (int cut : {1, 2, 4, 7}) {
    for (const bool monitor : {true, false}) {
      SCOPED_TRACE(std::to_string(cut) + (monitor ? " Monitor" : " ReadStatusFromEEProm"));
      ResetBoardObject(Board());
      Start(model::kModel5283);
      PutEepromDouble(
          Sim(), model::StatusSlotAddress(Board().boardModel, kChannel, model::kStatusOutputLevel),
          kStored);
      Sim().SetFaults({.closeAfter = cut});
      double v = 77.0;
      EXPECT_EQ(monitor ? APIMonitor(kBoard, kChannel, model::kStatusOutputLevel, &v)
                        : static_cast<int>(Board().ReadStatusFromEEProm(
                              kChannel, model::kStatusOutputLevel, &v)),
                0);
      EXPECT_EQ(v, 0.0);
      EXPECT_EQ(Requests(), static_cast<std::size_t>(cut));
      APIDisconnect(kBoard);
    }
  }
  ResetBoardObject(Board());
  Start(model::kModel5283);
  PutEepromDouble(Sim(),
                  model::StatusSlotAddress(Board().boardModel, kChannel, model::kStatusOutputLevel),
                  kStored);
  double v = 0.0;
  EXPECT_EQ(APIMonitor(kBoard, kChannel, model::kStatusOutputLevel, &v), 1);
  EXPECT_EQ(v, kStored);
}

}  // namespace
}  // namespace vantor::testsupport
