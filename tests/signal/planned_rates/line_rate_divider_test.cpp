// Divider-calibrated line rates: the divider each port receives (calibrated or by band), the
// ports programmed, the device probe with its bounded rewrites, the cache, and the rate update.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/eeprom_map.h"
#include "model/models.h"
#include "planned_rates_fixture.h"
#include "registers/line_rate.h"
#include "support/board_registers.h"

namespace vantor::signal {
namespace {

using model::kModel5412;
using model::kModel5882;
using model::kModel5984;
using model::StatusSlotAddress;
using testsupport::AccessesTo;
using testsupport::BlockValue;
using testsupport::GetEepromDouble;
using testsupport::ProbesOn;
using testsupport::PutEepromDouble;
using testsupport::RegisterAccess;
using testsupport::RegisterAccesses;
using testsupport::WritesTo;

// RegRevisionBits of model 5984: bits 0-1 revision, bit 2 port 3 present, bit 6 port 1 wired
// to port 0.
constexpr std::uint16_t kRevision1 = 0x01;
constexpr std::uint16_t kPort3 = 0x04;
constexpr std::uint16_t kPort1On0 = 0x40;

using Writes = std::vector<BlockValue>;

class DividerRateTest : public PlannedRatesTest {
 protected:
  // A model 5984 board with these revision bits, its clock folder holding the rate's file.
  void OpenBert6B(std::uint16_t revisionBits, const std::string& rateText) {
    StartBoard(model::kModel5984);
    Sim().SetRegister(0, regs::RegRevisionBits, revisionBits);
    ASSERT_TRUE(ConnectBoard());
    UseClockFolder();
    PutCountedClockFile(rateText);
    Forget();
  }
  void OpenBert12Brv2() { Open(model::kModel5412); }
};

// ---------------------------------------------------------------------------------------------
// Model 5984

TEST_F(DividerRateTest, Bert6BDividerIsCalibratedWhenUsableElseTheBandOfTheRevision) {
  struct Case {
    std::uint16_t revisionBits;
    double rate;
    const char* rateText;
    std::uint16_t calibrated;  // the board's answer for port 0
    std::uint16_t divider;
  } cases[] = {
      {kRevision1, 15.5, "15.5", 0, 0x40},
      {0, 15.5, "15.5", 0, 100},
      {0, 3.0, "3", 0, 0x10},
      {kRevision1, 3.0, "3", 0, 0x10},
      {0, 5.0, "5", 0, 0x20},
      {0, 5.5, "5.5", 0, 0x40},
      {kRevision1, 16.0, "16", 0, 0x40},
      {0, 33.0, "33", 0, 100},
      {0, 10.3125, "10.3125", 165, 165},
      {0, 10.3125, "10.3125", 166, 0x40},
      {0, 10.3125, "10.3125", 1, 1},
      {0, 25.78125, "25.78125", 0xFFFC, 100},  // a word above 165 is unusable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("rate ") + c.rateText + " revision bits " +
                 std::to_string(c.revisionBits) + " calibrated " + std::to_string(c.calibrated));
    OpenBert6B(c.revisionBits, c.rateText);
    Sim().SetDefaultDivider(0, c.calibrated);

    EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, c.rate, 1), 1);
    EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, c.divider}, {2, c.divider}}));
    // One calibration read, of port 0, serves every port.
    EXPECT_EQ(WritesTo(Sim(), regs::RegDividerCalRate),
              (Writes{{0, static_cast<std::uint16_t>(c.rate * 1000)}}));
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert6BRateWithoutBandOrCalibrationLeavesThePortsAloneAndFails) {
  struct Case {
    std::uint16_t revisionBits;
    double rate;
    const char* rateText;
  } cases[] = {{kRevision1, 16.5, "16.5"}, {kRevision1, 25.78125, "25.78125"}, {0, 33.5, "33.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rateText);
    OpenBert6B(c.revisionBits, c.rateText);
    EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, c.rate, 0), 0);
    EXPECT_TRUE(WritesTo(Sim(), regs::RegRateCode).empty());
    EXPECT_TRUE(AccessesTo(Sim(), regs::RegDeviceAddress).empty()) << "no probe";
    // The other steps still ran.
    EXPECT_EQ(GetEepromDouble(
                  Sim(), model::StatusSlotAddress(model::kModel5984, 3, model::kStatusLineRate)),
              c.rate);
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert6BProgramsPort1AndPort3OnlyWhereTheBoardHasThem) {
  struct Case {
    std::uint16_t revisionBits;
    std::vector<std::uint16_t> ports;
  } cases[] = {
      {0, {0, 2}},
      {kPort1On0, {0, 1, 2}},
      {kPort3, {0, 2, 3}},
      {kPort1On0 | kPort3, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("revision bits " + std::to_string(c.revisionBits));
    OpenBert6B(c.revisionBits, "10.3125");
    EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, 1), 1);
    Writes expected;
    for (std::uint16_t p : c.ports) expected.push_back({p, 0x40});
    EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), expected);

    // Cache, firmware rate, time step and clock source cover channels 0-3 whatever the ports.
    for (std::uint32_t ch = 0; ch < 4; ++ch) {
      SCOPED_TRACE("channel " + std::to_string(ch));
      EXPECT_EQ(GetEepromDouble(
                    Sim(), model::StatusSlotAddress(model::kModel5984, ch, model::kStatusLineRate)),
                10.3125);
      EXPECT_EQ(GetEepromDouble(Sim(), model::StatusSlotAddress(model::kModel5984, ch,
                                                                model::kStatusClockSource)),
                1.0);
      EXPECT_EQ(Sim().Register(ch, regs::RegSavedRateLow), 10)
          << "whole Gb/s saved for the firmware";
      EXPECT_DOUBLE_EQ(Board().timeStep[ch], 1000.0 / (64 * 10.3125));
      EXPECT_EQ(Board().refClockSelect[ch], 1);
      EXPECT_EQ(Board().channelLineRate[ch], 10.3125);
    }
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert6BRewritesEachPortAtMostTwiceWhileItsProbeFails) {
  struct Case {
    int failures0, failures2;  // probes of ports 0 and 2 that fail
    int writes0, writes2;      // writes (and probes) each port then gets
  } cases[] = {{0, 0, 1, 1}, {0, 1, 1, 2},   {0, 2, 1, 3},
               {0, 3, 1, 3}, {50, 50, 3, 3}, {2, 1, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("failures " + std::to_string(c.failures0) + ", " + std::to_string(c.failures2));
    OpenBert6B(0, "10.3125");
    Sim().FailNextDeviceProbes(0, c.failures0);
    Sim().FailNextDeviceProbes(2, c.failures2);
    EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, 0), 1)
        << "a failing probe does not fail the call";
    Writes expected;
    for (int k = 0; k < c.writes0; ++k) expected.push_back({0, 0x40});
    for (int k = 0; k < c.writes2; ++k) expected.push_back({2, 0x40});
    EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), expected);
    EXPECT_EQ(ProbesOn(Sim(), 0), c.writes0);
    EXPECT_EQ(ProbesOn(Sim(), 2), c.writes2);
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert6BPausesForTheFileTheSettlingTheProbesAndTheCache) {
  OpenBert6B(0, "10.3125");
  EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, 0), 1);
  std::vector<std::uint32_t> expected{20, 100, 50, 50};
  expected.insert(expected.end(), 8 * 8, 10);  // eight cached doubles, 10 ms a byte
  EXPECT_EQ(pauses.pauses(), expected);
}

TEST_F(DividerRateTest, Bert6BWithAMissingClockFileWritesOnlyTheClockSource) {
  OpenBert6B(0, "10.3125");
  const double rate = Board().channelLineRate[3], step = Board().timeStep[0];
  EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 12.5, 3), 0);
  EXPECT_EQ(RegisterAccesses(Sim()),
            (std::vector<RegisterAccess>{{true, 3, regs::RegClockSourceSelect, 0}}));
  EXPECT_TRUE(pauses.pauses().empty());
  // The synthesiser was not programmed: the ports keep their rate and sampling step.
  EXPECT_EQ(std::memcmp(&Board().channelLineRate[3], &rate, sizeof rate), 0);
  EXPECT_EQ(std::memcmp(&Board().timeStep[0], &step, sizeof step), 0);
}

TEST_F(DividerRateTest, Bert6BClockSourceOutside0To15IsRejectedBeforeAnythingIsSent) {
  OpenBert6B(0, "10.3125");
  for (std::int32_t source : {16, -1, 65536, 65538}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, source), 0);
    double f[4] = {50, 100, 50, 100};
    EXPECT_EQ(
        APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, source, &f[0], &f[1], &f[2], &f[3]), 0);
  }
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_NE(Board().channelLineRate[0], 10.3125);
}

TEST_F(DividerRateTest, NegativeStoredDividerPassesOnlyThePlannedRatesTest) {
  // Model 5882 at 10.3125 Gb/s reads its divider from the EEPROM slot of port 0.
  Open(model::kModel5882);
  PutCountedClockFile("10.3125");
  PutEepromDouble(Sim(), 0x100, -4.0);
  Forget();

  EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, 0), 1);
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, 0x40}, {2, 0x40}}));

  Forget();
  double finA = 50, foutA = 0, finB = 50, foutB = 161.1328125;
  EXPECT_EQ(APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, 0, &finA, &foutA, &finB, &foutB), 1);
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, 0xFFFC}, {2, 0xFFFC}}))
      << "the low 16 bits of -4";
  EXPECT_EQ(foutA, 161.1328125) << "the planned frequency comes back";
}

TEST_F(DividerRateTest, PlannedBert6BWhoseFolderCannotBeCreatedStopsAfterTheClockSource) {
  OpenBert6B(0, "10.3125");
  ASSERT_TRUE(APIConfigureApplication(kBoard, (folder + "a/b/").c_str(), "", "", 0, 0));
  double f[4] = {50, 0, 50, 161.1328125};
  EXPECT_EQ(APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, 2, &f[0], &f[1], &f[2], &f[3]), 0);
  EXPECT_EQ(RegisterAccesses(Sim()),
            (std::vector<RegisterAccess>{{true, 2, regs::RegClockSourceSelect, 0}}));
  EXPECT_EQ(f[1], 0) << "the frequencies are not touched";
}

TEST_F(DividerRateTest, PlannedBert6BProgramsThePlannedFileThenTheDividers) {
  OpenBert6B(kPort3, "10.3125");
  Sim().SetDefaultDivider(0, 0);
  double f[4] = {50, 0, 50, 161.1328125};
  EXPECT_EQ(APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, 1, &f[0], &f[1], &f[2], &f[3]), 1);
  EXPECT_EQ(Sim().SynthStream(0).size(), 378u);
  EXPECT_EQ(f[1], 161.1328125) << "10.3125 Gb/s / 64";
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, 0x40}, {2, 0x40}, {3, 0x40}}));
  std::vector<std::uint32_t> expected{20, 100, 50, 50, 50};
  expected.insert(expected.end(), 8 * 8, 10);
  EXPECT_EQ(pauses.pauses(), expected);
}

TEST_F(DividerRateTest, PlannedBert6BWithNullFrequenciesIsRejected) {
  OpenBert6B(0, "10.3125");
  double f = 0;
  EXPECT_EQ(APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, 0, nullptr, &f, &f, &f), 0);
  EXPECT_EQ(APIVRQLineRateConfigurationBert6B(kBoard, 10.3125, 0, &f, &f, &f, nullptr), 0);
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(DividerRateTest, Bert6BOnABoardThatIsGoneFails) {
  OpenBert6B(0, "10.3125");
  sim->Stop();
  EXPECT_EQ(APILineRateConfigurationBert6B(kBoard, 10.3125, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Model 5412 variant B rev 2, clock-file modes

TEST_F(DividerRateTest, Bert12Brv2PairLoadsItsTwoRateFileAndCalibratesEachPort) {
  OpenBert12Brv2();
  PutDualRateClockFile("25.78125_10.3125");
  Sim().SetDividerAnswer(2, 25781, 77);
  Sim().SetDividerAnswer(3, 10312, 0);

  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 1, 25.78125, 10.3125, 1, 0), 1);
  const auto synth = AccessesTo(Sim(), regs::RegClockSynthAddress);
  ASSERT_EQ(synth.size(), 378u);
  EXPECT_EQ(synth.front().block, 1) << "the pair's synthesiser block";
  EXPECT_EQ(WritesTo(Sim(), regs::RegClockSourceSelect), (Writes{{1, 0}}));
  EXPECT_EQ(WritesTo(Sim(), regs::RegDividerCalRate), (Writes{{2, 25781}, {3, 10312}}));
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{2, 77}, {3, 0x42}}));

  const auto cached = [&](std::uint32_t block, std::uint32_t index) {
    return GetEepromDouble(Sim(), model::StatusSlotAddress(model::kModel5412, block, index));
  };
  EXPECT_EQ(cached(2, model::kStatusLineRate), 25.78125);
  EXPECT_EQ(cached(2, model::kStatusClockSource), 1.0);
  EXPECT_EQ(cached(3, model::kStatusLineRate), 10.3125);
  EXPECT_EQ(cached(3, model::kStatusClockSource), 1.0);
  EXPECT_TRUE(std::isnan(cached(0, model::kStatusLineRate))) << "the other pair is not cached";
  EXPECT_EQ(Board().refClockSelect[3], 1);
  EXPECT_DOUBLE_EQ(Board().timeStep[2], 1000.0 / (64 * 25.78125));
  EXPECT_DOUBLE_EQ(Board().timeStep[3], 1000.0 / (64 * 10.3125));
}

TEST_F(DividerRateTest, Bert12Brv2BandsEndBelow33) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    double rate;
    const char* rateText;
    std::uint16_t calibrated;
    int divider;  // -1: none
  } cases[] = {
      {4.0, "4", 0, 0x20},       {32.9, "32.9", 0, 100},   {15.0, "15", 0, 0x42},
      {3.0, "3", 0, 0x10},       {10.3125, "10.3125", 165, 165},
      {10.3125, "10.3125", 166, 0x42}, {33.0, "33", 0, -1}, {40.0, "40", 7, 7},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("rate ") + c.rateText + " calibrated " + std::to_string(c.calibrated));
    OpenBert12Brv2();
    PutDualRateClockFile(std::string(c.rateText) + "_" + c.rateText);
    Sim().SetDefaultDivider(0, c.calibrated);
    Sim().SetDefaultDivider(1, c.calibrated);
    const int result = APILineRateConfigurationBert12Brv2(kBoard, 0, c.rate, c.rate, 0, 0);
    if (c.divider < 0) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(WritesTo(Sim(), regs::RegRateCode).empty());
      EXPECT_TRUE(AccessesTo(Sim(), regs::RegDeviceAddress).empty());
    } else {
      EXPECT_EQ(result, 1);
      const auto d = static_cast<std::uint16_t>(c.divider);
      EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, d}, {1, d}}));
    }
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert12Brv2ProbeThatFailsOnceGetsTheSameValueTwice) {
  OpenBert12Brv2();
  PutDualRateClockFile("10.3125_10.3125");
  Sim().FailNextDeviceProbes(0, 1);
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, 10.3125, 10.3125, 0, 0), 1);
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, 0x42}, {0, 0x42}, {1, 0x42}}));
}

TEST_F(DividerRateTest, Bert12Brv2RejectsAGroupOrAnUnknownSourceBeforeAnythingIsSent) {
  OpenBert12Brv2();
  PutDualRateClockFile("10.3125_10.3125");
  for (std::int32_t group : {2, -1, 65536}) {
    SCOPED_TRACE(group);
    Forget();
    EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, group, 10.3125, 10.3125, 1, 0), 0);
    EXPECT_TRUE(Sim().Log().empty());
  }
  Forget();
  for (std::int32_t source : {3, -1, 17}) {
    EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, 10.3125, 10.3125, source, 0), 0);
  }
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(DividerRateTest, Bert12Brv2WithAMissingFileStopsAfterTheClockSourceWithTheRatesKept) {
  OpenBert12Brv2();
  const double rates[] = {Board().channelLineRate[2], Board().channelLineRate[3]};
  const double steps[] = {Board().timeStep[2], Board().timeStep[3]};
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 1, 12.5, 6.25, 0, 0), 0);
  EXPECT_EQ(RegisterAccesses(Sim()),
            (std::vector<RegisterAccess>{{true, 0, regs::RegClockSourceSelect, 0}}));
  EXPECT_EQ(std::memcmp(&Board().channelLineRate[2], rates, sizeof rates), 0);
  EXPECT_EQ(std::memcmp(&Board().timeStep[2], steps, sizeof steps), 0);
  EXPECT_TRUE(pauses.pauses().empty());
}

// ---------------------------------------------------------------------------------------------
// Model 5412 variant B rev 2, the clock-source planner's divider

TEST_F(DividerRateTest, Bert12Brv2PlannerDividerGoesToAllFourPortsWithoutFileOrCache) {
  OpenBert12Brv2();
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 7, 25.78125, 1.0, 2, 0), 1);
  EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), (Writes{{0, 40}, {1, 40}, {2, 40}, {3, 40}}));
  EXPECT_EQ(WritesTo(Sim(), regs::RegClockSourceSelect), (Writes{{0, 0}}));
  EXPECT_TRUE(AccessesTo(Sim(), regs::RegDividerCalRate).empty()) << "no calibration read";
  EXPECT_TRUE(AccessesTo(Sim(), regs::RegClockSynthAddress).empty()) << "no clock file";
  EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>(4, 50)) << "only the probes pause";
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Board().channelLineRate[c], 25.78125);
    EXPECT_DOUBLE_EQ(Board().timeStep[c], 1000.0 / (64 * 25.78125));
  }
}

TEST_F(DividerRateTest, Bert12Brv2PlannerModeSharesOneBudgetOfTwoRewrites) {
  struct Case {
    std::vector<int> failures;  // probes that fail, per port 0-3
    std::vector<int> writes;    // writes (and probes) per port
  } cases[] = {
      {{50, 50, 50, 50}, {3, 1, 1, 1}},
      {{1, 1, 1, 1}, {2, 2, 1, 1}},
      {{0, 0, 50, 0}, {1, 1, 3, 1}},
      {{0, 1, 0, 1}, {1, 2, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.failures));
    OpenBert12Brv2();
    for (int p = 0; p < 4; ++p) Sim().FailNextDeviceProbes(p, c.failures[p]);
    EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, 25.78125, 0, 2, 0), 1);
    Writes expected;
    for (int p = 0; p < 4; ++p)
      for (int k = 0; k < c.writes[p]; ++k) expected.push_back({static_cast<std::uint16_t>(p), 40});
    EXPECT_EQ(WritesTo(Sim(), regs::RegRateCode), expected);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(ProbesOn(Sim(), static_cast<std::uint16_t>(p)), c.writes[p]) << "port " << p;
    APIDisconnect(kBoard);
  }
}

TEST_F(DividerRateTest, Bert12Brv2PlannerWithoutACandidateDoesNothing) {
  OpenBert12Brv2();
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, 1.0, 0, 2, 0), 0);
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, 25.78125, 0, 2, 100000), 0);
  EXPECT_EQ(APILineRateConfigurationBert12Brv2(kBoard, 0, std::numeric_limits<double>::quiet_NaN(),
                                               0, 2, 0),
            0);
  EXPECT_TRUE(Sim().Log().empty());
}

// ---------------------------------------------------------------------------------------------
// Rate update of a group of four ports

TEST_F(DividerRateTest, ReapplyKeepsEachPortsRateWordsAndWritesTheRateInMbps) {
  Open(model::kModel5984);
  for (int p = 4; p < 8; ++p) {
    Sim().SetRegister(p, regs::RegRateAux1, static_cast<std::uint16_t>(100 + p));
    Sim().SetRegister(p, regs::RegRateAux2, static_cast<std::uint16_t>(200 + p));
    Sim().SetRegister(p, regs::RegDividerCalResult, static_cast<std::uint16_t>(300 + p));
  }
  Board().lastStatus = 7;
  Board().ReapplyBlockGroupRate(25.78125, 1);

  std::vector<RegisterAccess> expected;
  for (std::uint16_t p = 4; p < 8; ++p) {
    expected.push_back({true, p, regs::RegRateApplyHold, 1});
    expected.push_back({false, p, regs::RegRateAux1, 0});
    expected.push_back({false, p, regs::RegRateAux2, 0});
    expected.push_back({false, p, regs::RegDividerCalResult, 0});
    expected.push_back({true, p, regs::RegRateApplyHold, 0});
  }
  for (std::uint16_t p = 4; p < 8; ++p) {
    expected.push_back({true, p, regs::RegRateApplyHold, 1});
    expected.push_back({true, p, regs::RegRateAux1, static_cast<std::uint16_t>(100 + p)});
    expected.push_back({true, p, regs::RegRateCode, 25781});
    expected.push_back({true, p, regs::RegRateAux2, static_cast<std::uint16_t>(200 + p)});
    expected.push_back({true, p, regs::RegDividerCalResult, static_cast<std::uint16_t>(300 + p)});
    expected.push_back({true, p, regs::RegRateApply, 1});
    expected.push_back({true, p, regs::RegRateApplyHold, 0});
  }
  EXPECT_EQ(RegisterAccesses(Sim()), expected);
  EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>(4, 100));
  EXPECT_EQ(Board().lastStatus, 7) << "the handshake does not touch lastStatus";
}

TEST_F(DividerRateTest, ReapplyOfAGroupOutside0To3DoesNothing) {
  Open(model::kModel5984);
  for (std::int32_t group : {4, -1, 1 << 30}) Board().ReapplyBlockGroupRate(10.3125, group);
  EXPECT_TRUE(Sim().Log().empty());
}

}  // namespace
}  // namespace vantor::signal
