// The skew and equaliser-amplitude conversions for the host: which calibration row each call
// evaluates, the revision read of the skew conversion, and the limits of the channel.
#include "stress_fixture.h"
#include "support/board_registers.h"

namespace vantor::stresstest {
namespace {

using namespace vantor::board;  // model numbers

// Skew tests share one trick: each row evaluates to its own constant, so the number a conversion
// gives back names the row it used. Each test calls Start first and plants its rows afterwards,
// because connecting loads the built-in tables and would overwrite them. The line rate is then set
// per channel, since it decides both the row and the unit interval.
class SkewTest : public StressTest {
 protected:
  // Row r of the skew table is the constant 100 + r, except the linear rows the cases name.
  void PlantRows() {
    for (int r = 0; r < calibration::kSkewRows; ++r) {
      std::fill(std::begin(Table().skewPolynomials[r]), std::end(Table().skewPolynomials[r]), 0.0);
      // Coefficients run from the highest power down, so index 5 of the quintic is the constant
      // term and index 4 the linear one. With the other terms at zero the argument drops out: row
      // 7 gives 107 for whatever skew is passed.
      Table().skewPolynomials[r][5] = 100.0 + r;
    }
  }
};

// The expected row is a sum: 1 for a rate of 18 Gb/s or more, 2 for a nonzero direction, and on
// model 5846 a further 4, or 8 with the newer marker. So 5846 with that marker at 10 Gb/s, time to
// code, gives 8 + 2 + 0 = row 10.
TEST_F(SkewTest, RowFollowsModelRevisionRateAndDirection) {
  struct Case {
    const char* what;
    int model;
    std::uint16_t revision0, revision1;
    double rateGbps;
    std::uint32_t direction;
    int row;
    std::int32_t revision12B;
  } cases[] = {
      {"other model, code to time below 18", model::kModel5412, 0, 0, 10.0, 0, 0, 0},
      {"other model, code to time at 18", model::kModel5412, 0, 0, 18.0, 0, 1, 0},
      {"other model, time to code below 18", model::kModel5412, 0, 0, 17.99, 1, 2, 0},
      {"other model, time to code above 18", model::kModel5412, 0, 0, 25.0, 7, 3, 0},
      {"other model ignores the revision", model::kModel5412, 0, 0xAA, 25.0, 1, 3, 1},
      {"5846 first revision register set: rows 4-7", model::kModel5846, 1, 0, 25.0, 1, 7, 2},
      {"5846 newer marker: rows 8-11", model::kModel5846, 0, 0xAA, 10.0, 1, 10, 1},
      {"5846 neither: rows 4-7", model::kModel5846, 0, 0, 10.0, 0, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
    PlantRows();
    // The registers are set after Start because the conversion itself reads them, at port 0
    // although the channel is 1.
    Sim().SetRegister(0, regs::RegRevisionId0, c.revision0);
    Sim().SetRegister(0, regs::RegRevisionId1, c.revision1);
    Board().channelLineRate[1] = c.rateGbps;
    const double unitInterval = 1000.0 / c.rateGbps;
    // Time to code gives the row's value as it is; code to time divides it by the unit interval in
    // ps. Row 4 at 10 Gb/s: 104 / 100 = 1.04.
    const double expected = c.direction != 0 ? 100.0 + c.row : (100.0 + c.row) / unitInterval;
    EXPECT_DOUBLE_EQ(APISkewCalibration(kBoard, 1, c.direction, 0.3), expected);
    EXPECT_EQ(Board().revision12B, c.revision12B);
    APIDisconnect(kBoard);
  }
}

TEST_F(SkewTest, ConvertsBetweenUnitIntervalsAndCodeAtTheChannelsRate) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  PlantRows();
  Table().skewPolynomials[3][4] = 1.0;  // time to code from 18 Gb/s: the picoseconds
  Table().skewPolynomials[3][5] = 0.0;
  Table().skewPolynomials[1][4] = 1.0;  // code to time from 18 Gb/s
  Table().skewPolynomials[1][5] = 0.0;
  Board().channelLineRate[2] = 25.0;  // 40 ps unit interval
  // 0.25 of 40 ps is 10 ps, which the linear row 3 passes through as code 10. The other way, code
  // 5 becomes 5 ps through row 1, and 5 / 40 = 0.125.
  EXPECT_DOUBLE_EQ(APISkewCalibration(kBoard, 2, 1, 0.25), 10.0);
  EXPECT_DOUBLE_EQ(APISkewCalibration(kBoard, 2, 0, 5.0), 0.125);
}

TEST_F(SkewTest, ReadsTheRevisionOnEveryCallAndUsesTheBlockOfThePortRule) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  PlantRows();
  // The two rates lie on either side of 18 Gb/s, so the row tells which block was read: block 2
  // gives row 3 and 103, block 3 would give row 2 and 102.
  Board().channelLineRate[2] = 25.0;
  Board().channelLineRate[3] = 10.0;
  Sim().SetRegister(0, regs::RegRevisionId0, 0);
  for (int call = 0; call < 2; ++call)
    EXPECT_DOUBLE_EQ(APISkewCalibration(kBoard, 3, 1, 0.5), 103.0) << "the rate of block 2";
  EXPECT_EQ(DeviceAccesses(Sim()),
            (std::vector{Read(0, regs::RegRevisionId0), Read(0, regs::RegRevisionId1),
                         Read(0, regs::RegRevisionId0), Read(0, regs::RegRevisionId1)}));
}

TEST_F(SkewTest, Channel16GivesZeroWithoutTheRevisionRead) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5917));
  PlantRows();
  EXPECT_EQ(APISkewCalibration(kBoard, 16, 1, 0.5), 0.0);
  // The low 16 bits of 0x10003 are 3, so a channel number cut to 16 bits would pass as channel 3.
  EXPECT_EQ(APISkewCalibration(kBoard, 0x10003, 1, 0.5), 0.0);
  EXPECT_EQ(APISkewCalibration(32, 0, 1, 0.5), 0.0);
  EXPECT_TRUE(Untouched());
}

// The skew rows depend on the revision: a revision that was not read gives 0.0, never a
// conversion by rows of a revision the board did not report (nor NaN on a board never
// connected, whose line rates are all 0).
TEST_F(SkewTest, RevisionThatWasNotReadGivesZero) {
  // Model 5846 whose first revision register reads 0 and whose second carries the newer marker.
  const auto startNewer5846 = [&] {
    // A fatal assertion in a lambda returns from the lambda alone, so each caller wraps the call
    // in ASSERT_NO_FATAL_FAILURE again to stop the test.
    ASSERT_NO_FATAL_FAILURE(Start(model::kModel5846));
    PlantRows();
    Board().channelLineRate[1] = 10.0;
    Sim().SetRegister(0, regs::RegRevisionId0, 0);
    Sim().SetRegister(0, regs::RegRevisionId1, registers::kNewerRevisionMarker);
  };
  ASSERT_NO_FATAL_FAILURE(startNewer5846());
  // Row 10 gives 110 while both replies arrive, which ties the zeros below to the lost reads and
  // not to the setup.
  ASSERT_DOUBLE_EQ(APISkewCalibration(kBoard, 1, 1, 0.5), 110.0) << "a variant-1 row";

  struct Case {
    const char* name;
    boardsim::Faults faults;
    std::size_t sent;
  } cases[] = {
      {"first marker lost", {.noReplyFrom = 1, .closeAfter = 1}, 1},
      {"second marker lost", {.closeAfter = 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(startNewer5846());
    Sim().SetFaults(c.faults);
    EXPECT_EQ(APISkewCalibration(kBoard, 1, 1, 0.5), 0.0);
    // One logged request in both cases: after a lost first reply the second read is not sent, and
    // with the first answered the second no longer reaches the log.
    EXPECT_EQ(Sim().Log().size(), c.sent);
  }
  ASSERT_NO_FATAL_FAILURE(startNewer5846());
  EXPECT_EQ(APIDisconnect(kBoard), 1);
  EXPECT_EQ(APISkewCalibration(kBoard, 1, 1, 0.5), 0.0) << "after Disconnect";
  EXPECT_TRUE(Untouched());
  testsupport::ResetBoardObject(Board());
  EXPECT_EQ(APISkewCalibration(kBoard, 1, 1, 0.5), 0.0) << "never connected";
  EXPECT_TRUE(Untouched());
}

TEST_F(StressTest, EqualiserAmplitudeConversionsUseTheBucketOfT0) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  // Bucket 4 (T0 from 4.5 up to 5.5) of channel 1 is linear in every table, bucket 5 twice that.
  for (auto* table : {&Table().eqlStepToMv, &Table().eqlMvToStep, &Table().eqlHVStepToMv,
                      &Table().eqlHVMvToStep}) {
    // `table` points to the whole array, so sizeof covers all channels and buckets.
    std::memset(table, 0, sizeof *table);  // the connect loaded the built-in tables
    (*table)[1][4][2] = 1.0;
    (*table)[1][5][2] = 2.0;
  }
  struct Case {
    const char* what;
    double (*call)(std::uint8_t, std::uint32_t, std::int32_t, double);
    std::int32_t argument;
    double t0;
    double expected;
  } cases[] = {
      {"step to mV doubles the cubic", APITQ5412BEQLAmplitudeCalibration_Step_T0_MV, 10, 5.0, 20.0},
      {"next bucket from 5.5", APITQ5412BEQLAmplitudeCalibration_Step_T0_MV, 10, 5.5, 40.0},
      {"mV to step halves the mV", APITQ5412BEQLAmplitudeCalibration_MV_T0_Step, 100, 5.0, 50.0},
      {"mV to step limited to 63", APITQ5412BEQLAmplitudeCalibration_MV_T0_Step, 300, 5.0, 63.0},
      {"mV to step limited to 0", APITQ5412BEQLAmplitudeCalibration_MV_T0_Step, -300, 5.0, 0.0},
      {"HV step to mV", APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV, -7, 4.5, -14.0},
      {"HV mV to step", APITQ5412BEQLAmplitudeHVCalibration_MV_T0_Step, 60, 5.49, 30.0},
      {"T0 past 30.5", APITQ5412BEQLAmplitudeCalibration_Step_T0_MV, 10, 30.5, 0.0},
      {"T0 below 1", APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV, 10, 0.99, 0.0},
  };
  // Step to mV evaluates the cubic and doubles it: 10 in bucket 4 gives 2 * 10 = 20, in bucket 5 2
  // * 20 = 40. mV to step halves first and then limits: 300 becomes 150, held to 63.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(c.call(kBoard, 1, c.argument, c.t0), c.expected);
  }
  EXPECT_TRUE(Untouched()) << "the conversions only compute";
}

TEST_F(StressTest, EqualiserAmplitudeConversionsOfChannel4OrMoreGiveZero) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  // A constant 9 in every bucket makes a valid channel give 2 * 9 = 18, as channel 3 does at the
  // end, so a zero from step to mV can't come from an empty row.
  for (auto& channel : Table().eqlStepToMv)
    for (auto& bucket : channel) bucket[0] = bucket[1] = bucket[2] = 0.0, bucket[3] = 9.0;
  // 0x10000 has low 16 bits of 0 and would pass as channel 0 if cut to 16 bits.
  for (std::uint32_t channel : {4u, 15u, 0x10000u}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(APITQ5412BEQLAmplitudeCalibration_Step_T0_MV(kBoard, channel, 1, 5.0), 0.0);
    EXPECT_EQ(APITQ5412BEQLAmplitudeCalibration_MV_T0_Step(kBoard, channel, 1, 5.0), 0.0);
    EXPECT_EQ(APITQ5412BEQLAmplitudeHVCalibration_Step_T0_MV(kBoard, channel, 1, 5.0), 0.0);
    EXPECT_EQ(APITQ5412BEQLAmplitudeHVCalibration_MV_T0_Step(kBoard, channel, 1, 5.0), 0.0);
  }
  EXPECT_EQ(APITQ5412BEQLAmplitudeCalibration_Step_T0_MV(kBoard, 3, 1, 5.0), 18.0);
}

}  // namespace
}  // namespace vantor::stresstest
