// Module supplies, supply noise and the CDR loop bandwidth through the exported interface.
#include <cmath>
#include <limits>

#include "model/models.h"
#include "periphery_fixture.h"

namespace vantor::testsupport {
namespace {

using namespace vantor::board;  // model numbers

using PowerTest = PeripheryTest;

// The setpoint reaches register 0x035 as volts times 100 with the rest cut off, not rounded:
// 3.299999 gives 329, while 3.3 gives 330. Values such as 3.05, 3.65, NaN and infinity fail the
// call before anything is sent.
TEST_F(PowerTest, VoltageSetpointInTenMillivoltStepsWithinItsRange) {
  struct Case {
    double volts;
    int written;  // -1: nothing written
  } cases[] = {{3.3, 330},      {3.6, 360},         {3.1, 310},
               {3.299999, 329}, {3.05, -1},         {3.65, -1},
               {-3.3, -1},      {std::nan(""), -1}, {std::numeric_limits<double>::infinity(), -1}};
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volts);
    Sim().ClearLog();
    // Preset to 1 so that a refused voltage has to return false on its own account; a result taken
    // from the flag of an earlier transfer would pass as success here.
    Board().transferOk = 1;
    EXPECT_EQ(apiPower_SetVoltage(kBoard, 1, c.volts), c.written >= 0);
    if (c.written >= 0)
      EXPECT_EQ(Accesses(), (std::vector{Wr(1, 0x035, static_cast<std::uint16_t>(c.written))}));
    else
      EXPECT_EQ(Requests(), 0u);
  }
}

// The model decides how many supplies one call switches, and supply g is register 0x034 of block
// g. Model 5217 has none, so both calls succeed there and the expected list stays empty.
TEST_F(PowerTest, SourceSwitchesEverySupplyOfTheBoard) {
  struct Case {
    int model;
    int supplies;
  } cases[] = {{model::kModel5283, 1},
               {model::kModel5491, 2},
               {model::kModel5528, 3},
               {model::kModel5917, 4},
               {model::kModel5217, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    Start(static_cast<std::uint16_t>(c.model));
    EXPECT_TRUE(apiPower_SetSource(kBoard, 0));
    // Argument 3 arrives in the registers as 1, so the value is reduced to on or off rather than
    // passed through.
    EXPECT_TRUE(apiPower_SetSource(kBoard, 3));
    std::vector<RegisterAccess> expected;
    // Level is the outer loop because the first call finishes all its supplies before the second
    // begins. For model 5491 that gives block 0 and 1 with level 0, then block 0 and 1 with level
    // 1.
    for (std::uint16_t level : {0, 1})
      for (std::uint16_t g = 0; g < c.supplies; ++g) expected.push_back(Wr(g, 0x034, level));
    EXPECT_EQ(Accesses(), expected) << "switched inverted: 0 turns a supply on";
    // The next model connects under the same board index, so this connection is ended first.
    APIDisconnect(kBoard);
  }
}

TEST_F(PowerTest, SourceSwitchesEverySupplyAndFailsWhenOneFailed) {
  Start(model::kModel5917);
  Sim().SetFaults({.closeAfter = 2});  // the third and fourth switch find no board
  EXPECT_FALSE(apiPower_SetSource(kBoard, 0));
  // The simulated board logs just the two switches it answered. These took effect although the
  // call as a whole returns false, so a failed call can leave the supplies partly switched.
  EXPECT_EQ(Accesses(), (std::vector{Wr(0, 0x034, 0), Wr(1, 0x034, 0)}));
  EXPECT_EQ(Board().transferOk, 0);
}

// Raw words divide by 256: 0x0180 is 384 and gives 1.5, 0x0350 is 848 and gives 3.3125. The chosen
// values are exact in binary, which is why the doubles can be compared with EXPECT_EQ.
TEST_F(PowerTest, ReadingsInUnitsOf256AndTheCagesVccMonitors) {
  Start(model::kModel5283);
  Sim().SetRegister(2, 0x036, 0x0180);
  Sim().SetRegister(2, 0x037, 0x0350);
  Sim().SetRegister(2, 0x028, 0x0340);
  Sim().SetRegister(2, 0x029, 0x0360);
  Sim().SetRegister(2, 0x03E, 0);
  double current = 0, voltage = 0, tx = 0, rx = 0;
  EXPECT_TRUE(apiPower_ReadCurrent(kBoard, 2, &current));
  EXPECT_TRUE(apiPower_ReadVoltage(kBoard, 2, &voltage, &tx, &rx));
  EXPECT_EQ(current, 1.5);
  EXPECT_EQ(voltage, 3.3125);
  EXPECT_EQ(tx, 3.25);
  EXPECT_EQ(rx, 3.375);
  // Starts at 9, which is neither valid answer, so an output left unwritten would show.
  std::uint8_t enabled = 9;
  EXPECT_TRUE(apiPower_GetEnabled(kBoard, 2, &enabled));
  EXPECT_EQ(enabled, 1) << "reads 0 when on";
  Sim().SetRegister(2, 0x03E, 1);
  EXPECT_TRUE(apiPower_GetEnabled(kBoard, 2, &enabled));
  EXPECT_EQ(enabled, 0);
  // One voltage reading takes three accesses in a fixed order: 0x037 for the voltage, then 0x028
  // for tx and 0x029 for rx.
  EXPECT_EQ(Accesses(), (std::vector{Rd(2, 0x036), Rd(2, 0x037), Rd(2, 0x028), Rd(2, 0x029),
                                     Rd(2, 0x03E), Rd(2, 0x03E)}));
}

TEST_F(PowerTest, VoltageReadingFailsWhenAnyOfItsThreeReadsFailed) {
  // The close falls before the second read in one round and before the third in the other, so a
  // success of the first read must not hide a later loss.
  for (int answered : {1, 2}) {
    SCOPED_TRACE(answered);
    Start(model::kModel5283);
    Sim().SetFaults({.closeAfter = answered});
    double voltage = 0, tx = 0, rx = 0;
    EXPECT_FALSE(apiPower_ReadVoltage(kBoard, 0, &voltage, &tx, &rx));
    EXPECT_EQ(Board().transferOk, 0);
    APIDisconnect(kBoard);
  }
}

TEST_F(PowerTest, NoiseSwitchesAndEnables) {
  Start(model::kModel5283);
  // The fraction is dropped and the frequency split in two, high half first: 100000 is 0x186A0, so
  // 0x03A gets 1 and 0x03B gets 0x86A0. The amplitude follows in 0x039.
  EXPECT_EQ(apiPower_SetNoiseFrequency_Amplitude(kBoard, 100000.7, 5), 1u);
  // The capacitor argument counts from 1 while register 0x03C counts from 0, so 1 is written as 0
  // and 2 as 1.
  EXPECT_TRUE(apiPower_EnableNoiseFilteringCapacitor(kBoard, 1));
  EXPECT_TRUE(apiPower_EnableNoiseFilteringCapacitor(kBoard, 2));
  // Enabling is inverted on the way to register 0x034: 1 is written as 0 and 0 as 1, matching the
  // switch levels of apiPower_SetSource.
  EXPECT_TRUE(apiPower_SetEnabled(kBoard, 3, 1));
  EXPECT_TRUE(apiPower_SetEnabled(kBoard, 3, 0));
  EXPECT_EQ(Accesses(),
            (std::vector{Wr(0, 0x03A, 1), Wr(0, 0x03B, 100000 & 0xFFFF), Wr(0, 0x039, 5),
                         Wr(0, 0x03C, 0), Wr(0, 0x03C, 1), Wr(3, 0x034, 0), Wr(3, 0x034, 1)}));
  // A frequency beyond 32 bits saturates instead of wrapping; NaN gives 0.
  Sim().ClearLog();
  // The limit is the largest signed 32-bit value, 0x7FFFFFFF, which splits into 0x7FFF and 0xFFFF.
  apiPower_SetNoiseFrequency_Amplitude(kBoard, 1e12, 0);
  apiPower_SetNoiseFrequency_Amplitude(kBoard, std::nan(""), 0);
  EXPECT_EQ(Accesses(), (std::vector{Wr(0, 0x03A, 0x7FFF), Wr(0, 0x03B, 0xFFFF), Wr(0, 0x039, 0),
                                     Wr(0, 0x03A, 0), Wr(0, 0x03B, 0), Wr(0, 0x039, 0)}));
}

using CdrTest = PeripheryTest;

TEST_F(CdrTest, BandwidthGoesToTheFourLanesOfTheGroupLimitedTo31) {
  Start(model::kModel5917);
  EXPECT_TRUE(apiCDR_SetLBW(kBoard, 2, 40));
  EXPECT_TRUE(apiCDR_SetLBW(kBoard, 3, 7));
  std::vector<RegisterAccess> expected;
  // Group n covers blocks 4n to 4n + 3, so group 2 starts at block 8 and group 3 at block 12. The
  // requested 40 is written as 31, and 7 passes unchanged.
  for (std::uint16_t lane = 0; lane < 4; ++lane) expected.push_back(Wr(8 + lane, 0x221, 31));
  for (std::uint16_t lane = 0; lane < 4; ++lane) expected.push_back(Wr(12 + lane, 0x221, 7));
  EXPECT_EQ(Accesses(), expected);
  Sim().ClearLog();
  std::uint16_t bandwidth = 0;
  EXPECT_TRUE(apiCDR_GetLBW(kBoard, 2, &bandwidth));
  EXPECT_EQ(bandwidth, 31);
  // Reading back asks the first lane of the group alone, since setting gives all four lanes the
  // same value.
  EXPECT_EQ(Accesses(), (std::vector{Rd(8, 0x221)}));
}

TEST_F(CdrTest, GroupsSupplyChannelsOutsideTheirRangeAreRefused) {
  Start(model::kModel5917);
  // With the flag preset to 1, the check at the end shows that refused arguments leave the state
  // of the last transfer untouched.
  Board().transferOk = 1;
  std::uint16_t w = 0;
  std::uint8_t b = 0;
  double d = 0;
  // 65538 is 0x10002 and would turn into the valid group 2 if it were cut to 16 bits before the
  // range check.
  for (std::uint32_t group : {4u, 5u, 65538u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(group);
    EXPECT_FALSE(apiCDR_SetLBW(kBoard, group, 1));
    EXPECT_FALSE(apiCDR_GetLBW(kBoard, group, &w));
  }
  // Cut to 16 bits, 65538 would read channel 2 and 0x80000000 channel 0, so the check has to see
  // all 32 bits.
  for (std::uint32_t channel : {16u, 65538u, 0x80000000u}) {
    SCOPED_TRACE(channel);
    EXPECT_FALSE(apiPower_ReadCurrent(kBoard, channel, &d));
    EXPECT_FALSE(apiPower_ReadVoltage(kBoard, channel, &d, &d, &d));
  }
  for (std::uint16_t channel : {16, 0xFFFF}) {
    SCOPED_TRACE(channel);
    EXPECT_FALSE(apiPower_SetVoltage(kBoard, channel, 3.3));
    EXPECT_FALSE(apiPower_SetEnabled(kBoard, channel, 1));
    EXPECT_FALSE(apiPower_GetEnabled(kBoard, channel, &b));
  }
  EXPECT_FALSE(apiCDR_GetLBW(kBoard, 0, nullptr));
  EXPECT_FALSE(apiPower_GetEnabled(kBoard, 0, nullptr));
  // One null output among three is enough to refuse the reading, before the first register is
  // read.
  EXPECT_FALSE(apiPower_ReadVoltage(kBoard, 0, &d, nullptr, &d));
  EXPECT_FALSE(apiPower_ReadCurrent(kBoard, 0, nullptr));
  EXPECT_FALSE(apiPower_SetSource(32, 0));
  EXPECT_EQ(apiPower_SetNoiseFrequency_Amplitude(40, 1.0, 1), 0u);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Board().transferOk, 1);
}

TEST_F(CdrTest, BoardThatIsGoneNeverLooksLikeSuccess) {
  Start(model::kModel5917);
  CloseConnection();
  std::uint16_t w = 0;
  std::uint8_t b = 0;
  double d = 0;
  // Each entry turns its export's own failure value into true. The arguments are in range, such as
  // 3.3 volts and channel 0, so a failure comes from the closed connection and not from an
  // argument check.
  const ExportCall calls[] = {
      {"Power_SetSource", [&] { return !apiPower_SetSource(kBoard, 0); }},
      {"Power_SetVoltage", [&] { return !apiPower_SetVoltage(kBoard, 0, 3.3); }},
      {"Power_ReadCurrent", [&] { return !apiPower_ReadCurrent(kBoard, 0, &d); }},
      {"Power_ReadVoltage", [&] { return !apiPower_ReadVoltage(kBoard, 0, &d, &d, &d); }},
      {"Power_SetNoiseFrequency_Amplitude",
       [&] { return apiPower_SetNoiseFrequency_Amplitude(kBoard, 1.0, 1) == 0; }},
      {"Power_EnableNoiseFilteringCapacitor",
       [&] { return !apiPower_EnableNoiseFilteringCapacitor(kBoard, 1); }},
      {"Power_SetEnabled", [&] { return !apiPower_SetEnabled(kBoard, 0, 1); }},
      {"Power_GetEnabled", [&] { return !apiPower_GetEnabled(kBoard, 0, &b); }},
      {"CDR_SetLBW", [&] { return !apiCDR_SetLBW(kBoard, 0, 1); }},
      {"CDR_GetLBW", [&] { return !apiCDR_GetLBW(kBoard, 0, &w); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.call());
  }
}

}  // namespace
}  // namespace vantor::testsupport
