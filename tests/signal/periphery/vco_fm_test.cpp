// The VCO, frequency modulation and the FM amplitude calibration through the exported
// interface: register sequences of the FM variant and of the other boards, the cached
// settings, the calibration area in the board EEPROM and the calibrated amplitude by band.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/eeprom_map.h"
#include "model/models.h"
#include "periphery_fixture.h"
#include "registers/session.h"
#include "support/board_registers.h"

namespace vantor::testsupport {
namespace {

using namespace vantor::board;  // model numbers, status indexes

constexpr std::uint32_t kFmHeader = 0x9000;
// The table starts 0x32 bytes after the header and holds 49 doubles, seven for each of seven
// bands. A band is therefore 0x38 bytes long, and band 2 starts at 0x9032 + 0x70 = 0x90A2.
constexpr std::uint32_t kFmTable = 0x9032;

// The accesses of a call without those of the EEPROM byte registers (the settings cache).
std::vector<RegisterAccess> WithoutEeprom(std::vector<RegisterAccess> all) {
  std::erase_if(all, [](const RegisterAccess& a) {
    return a.address == regs::RegEepromAddress || a.address == regs::RegEepromData;
  });
  return all;
}

class FmTest : public PeripheryTest {
 protected:
  // The FM variant: model 5619 whose revision check finds variant 12 option 1.
  void StartFmVariant() {
    Start(model::kModel5619);
    ASSERT_EQ(Board().jitVariant, 12);
    ASSERT_EQ(Board().jitOption, 1);
  }
  double Cached(std::uint32_t block, std::uint32_t index) {
    return GetEepromDouble(Sim(), model::StatusSlotAddress(model::kModel5619, block, index));
  }
  // Band b of the stored table: code = (b + 1) x amplitude, limits b and 100 + b.
  void StoreTable(double header) {
    // Seven doubles a band: entry 3 is the factor, entries 5 and 6 the limits, the rest zero. Band
    // 2 gets table[17] = 3, table[19] = 2 and table[20] = 102. Different factors let a written
    // code reveal its band.
    std::vector<double> table(49, 0.0);
    for (int b = 0; b < 7; ++b) {
      table[7 * b + 3] = b + 1;
      table[7 * b + 5] = b;
      table[7 * b + 6] = 100 + b;
    }
    ASSERT_EQ(APISaveFMCalibrationValues(kBoard, header, table.data()), 1);
  }
  std::uint16_t LastAmplitudeCode() {
    // Searched from the newest access backwards, because the uncalibrated path writes the register
    // twice and earlier calls may still be in the log.
    const auto all = Accesses();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->write && it->address == 0x412) return it->value;
    ADD_FAILURE() << "no amplitude written";
    return 0;
  }
};

TEST_F(FmTest, VcoOfTheFmVariantThroughItsClockSourceModeWithCachedRates) {
  StartFmVariant();
  // Different rates make a value stored under the wrong channel show. Channel 0 gets 25, above the
  // 20 Gb/s limit, so register 0x105 is expected to take 64.
  for (int c = 0; c < 8; ++c) Board().channelLineRate[c] = 25.0 + c;
  EXPECT_EQ(APISetVCOFrequency(kBoard, 156.25), 1);
  // 156.25 x 100000 = 15,625,000 = 0x00EE'6B28; the lock register gets the low word.
  EXPECT_EQ(
      WithoutEeprom(Accesses()),
      (std::vector{Wr(0, 0x411, 1), Wr(0, 0x104, 1), Wr(0, 0x025, 0x00EE), Wr(0, 0x024, 0x6B28),
                   Wr(0, 0x417, 0x6B28), Wr(0, 0x105, 64), Wr(0, 0x205, 1)}));
  ASSERT_FALSE(pauses.pauses().empty());
  EXPECT_EQ(pauses.pauses()[0], 100u) << "the VCO settles before the lock register";
  // A line rate and a clock source for each of eight channels, as doubles of 8 bytes at 10 ms a
  // byte: 1280 ms, and 1380 with the settling time.
  EXPECT_EQ(pauses.totalMs(), 100u + 16 * 8 * 10) << "sixteen cached values";
  for (std::uint32_t b = 0; b < 8; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Cached(b, model::kStatusLineRate), 25.0 + b);
    EXPECT_EQ(Cached(b, model::kStatusClockSource), 2.0);
    EXPECT_DOUBLE_EQ(Board().timeStep[b], 1000.0 / (129 * (25.0 + b)));
    EXPECT_EQ(Board().refClockSelect[b], 2);
  }
}

TEST_F(FmTest, FmVariantBelow20GbpsClearsTheRateModeBit) {
  StartFmVariant();
  Board().channelLineRate[0] = 19.99;
  APISetVCOFrequency(kBoard, 100.0);
  const auto all = WithoutEeprom(Accesses());
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[5], Wr(0, 0x105, 0));
  EXPECT_EQ(Board().highRateFlag, 0);
}

TEST_F(FmTest, VcoOfOtherBoardsProgramsTheClockOutputByTheRateOfChannel0) {
  struct Case {
    double rate;
    // D changes with the rate: 80 at 25.78125, 40 at 17.5 and 10.3125, 80/3 at 9.3, and 40/3 at
    // 5.5 and 2.5. The first case gives 25.78125 / 80 x 1e9 / 2 = 161132812.5, and the half is
    // dropped.
    std::uint32_t m;  // rate / D x 1e9 / 2
  } cases[] = {{25.78125, 161132812}, {17.5, 218750000}, {10.3125, 128906250},
               {9.3, 174375000},      {5.5, 206250000},  {2.5, 93750000}};
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Sim().ClearLog();
    Board().channelLineRate[0] = c.rate;
    EXPECT_EQ(APISetVCOFrequency(kBoard, 156.25), 1);
    // The value goes out high word first: 161132812 = 0x099AB10C puts 0x099A in 0x10A and 0xB10C
    // in 0x109. The list is unfiltered, so it also shows that this board caches nothing.
    EXPECT_EQ(Accesses(),
              (std::vector{Wr(0, 0x40D, 1), Wr(0, 0x10A, static_cast<std::uint16_t>(c.m >> 16)),
                           Wr(0, 0x109, static_cast<std::uint16_t>(c.m & 0xFFFF)), Wr(0, 0x100, 0),
                           Wr(0, 0x025, 0x00EE), Wr(0, 0x024, 0x6B28), Wr(0, 0x101, 8),
                           Wr(0, 0x205, 1)}));
  }
  EXPECT_TRUE(pauses.pauses().empty());
}

TEST_F(FmTest, BoardReconnectedAsAnotherModelLeavesTheFmPaths) {
  StartFmVariant();
  APIDisconnect(kBoard);
  Start(model::kModel5283);
  // The variant still reads 12 although the board is now model 5283, so the paths have to test the
  // model as well; the variant alone would send this board through the FM sequence.
  ASSERT_EQ(Board().jitVariant, 12) << "the revision fields survive a reconnect";
  Board().channelLineRate[0] = 10.3125;
  APISetVCOFrequency(kBoard, 1.0);
  const auto all = Accesses();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0], Wr(0, 0x40D, 1));
  EXPECT_EQ(all.size(), 8u);
  Sim().ClearLog();
  EXPECT_EQ(APIEnable_DisableFM(kBoard, 0x10001), 1);
  EXPECT_EQ(Accesses(), (std::vector{Wr(0, 0x40D, 1)})) << "the low 16 bits";
  Sim().ClearLog();
  EXPECT_EQ(APISetFMAmplitude(kBoard, 10), 0);
  EXPECT_EQ(Requests(), 0u) << "no FM amplitude on other boards: nothing written or cached";
}

TEST_F(FmTest, FmFrequencyIsScaledWrittenAndCached) {
  StartFmVariant();
  // Scaled by a million and split: 0.15 becomes 150000 = 0x249F0, so 0x40E takes 2 and 0x40F takes
  // 0x49F0.
  EXPECT_EQ(APISetFMFrequency(kBoard, 0.15), 1);
  EXPECT_EQ(WithoutEeprom(Accesses()),
            (std::vector{Wr(0, 0x40E, 150000 >> 16), Wr(0, 0x40F, 150000 & 0xFFFF)}));
  EXPECT_EQ(Cached(0, model::kStatusFmFrequency), 150000.0);
  Sim().ClearLog();
  APISetFMFrequency(kBoard, 1e9);  // beyond 2^31 once scaled: saturates
  EXPECT_EQ(WithoutEeprom(Accesses()), (std::vector{Wr(0, 0x40E, 0x7FFF), Wr(0, 0x40F, 0xFFFF)}));
}

TEST_F(FmTest, UncalibratedAmplitudeIsWrittenTwiceAndZeroBecomesOne) {
  StartFmVariant();
  for (int amplitude : {0, 300}) {
    SCOPED_TRACE(amplitude);
    Sim().ClearLog();
    EXPECT_EQ(APISetFMAmplitude(kBoard, amplitude), 1);
    // Amplitude 0 is written as 0 and then as 1, while 300 is written unchanged both times. The
    // cache keeps the caller's 0.
    const std::uint16_t second = amplitude == 0 ? 1 : static_cast<std::uint16_t>(amplitude);
    EXPECT_EQ(
        WithoutEeprom(Accesses()),
        (std::vector{Wr(0, 0x412, static_cast<std::uint16_t>(amplitude)), Wr(0, 0x412, second)}));
    EXPECT_EQ(Cached(0, model::kStatusFmAmplitude), amplitude);
  }
}

TEST_F(FmTest, CalibrationAreaIsStoredValueByValue) {
  StartFmVariant();
  StoreTable(1.0);
  EXPECT_EQ(GetEepromDouble(Sim(), kFmHeader), 1.0);
  for (std::uint32_t b = 0; b < 7; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(GetEepromDouble(Sim(), kFmTable + 0x38 * b + 8 * 3), b + 1.0);
    EXPECT_EQ(GetEepromDouble(Sim(), kFmTable + 0x38 * b + 8 * 6), 100.0 + b);
  }
  EXPECT_EQ(Board().calibration.fmCoefficients[0][3], 0.0) << "the table in use is not changed";
  EXPECT_TRUE(pauses.pauses().empty()) << "calibration writes do not pause";
}

TEST_F(FmTest, EnableAcceptsHeadersStrictlyBetween0And10) {
  struct Case {
    double header;
    // The header is cut to a whole number, so 1.5 counts as 1 and 9.99 as 9. Comparisons with NaN
    // are false, so a check that merely looked for values outside the range would let NaN through.
    int expected;
  } cases[] = {{1.0, 1},   {1.5, 1},   {3.7, 3},   {9.99, 9},         {0.0, -1},
               {10.0, -1}, {12.0, -1}, {-2.0, -1}, {std::nan(""), -1}};
  StartFmVariant();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    StoreTable(c.header);
    double limits[14] = {};
    EXPECT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), c.expected);
    // The flag, coefficients and limits are set even when the header is refused. The amplitude
    // path therefore cannot go by the flag alone; it also needs the header value.
    EXPECT_EQ(Board().fmCalibrationEnabled, 1);
    for (int b = 0; b < 7; ++b) {
      EXPECT_EQ(limits[2 * b], b);
      EXPECT_EQ(limits[2 * b + 1], 100 + b);
      EXPECT_EQ(Board().calibration.fmCoefficients[b][3], b + 1.0);
    }
  }
}

TEST_F(FmTest, CalibratedAmplitudeUsesTheBandOfTheLastFmFrequency) {
  struct Case {
    double frequency;
    // Upper edges belong to the lower band: 0.1 is still band 0 and 100 still band 6. Frequencies
    // outside the bands, such as 100.5 and -1, fall back to band 0. The stored limits play no
    // part, as 3.0 lands in band 5 whose stored lower limit is 5.
    int band;
  } cases[] = {{0.0, 0},  {0.1, 0}, {0.15, 1}, {0.2, 1},   {0.3, 2},   {0.45, 3}, {0.5, 3},
               {0.75, 4}, {3.0, 5}, {50.0, 6}, {100.0, 6}, {100.5, 0}, {-1.0, 0}};
  StartFmVariant();
  StoreTable(1.0);
  double limits[14];
  ASSERT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    // The amplitude call takes no frequency and relies on the one set before it, so this order
    // matters. With 0.3 the band is 2, its factor 3, and amplitude 10 gives code 30.
    APISetFMFrequency(kBoard, c.frequency);
    Sim().ClearLog();
    EXPECT_EQ(APISetFMAmplitude(kBoard, 10), 1);
    EXPECT_EQ(WithoutEeprom(Accesses()).size(), 1u) << "one write of the code";
    EXPECT_EQ(LastAmplitudeCode(), 10 * (c.band + 1));
  }
  EXPECT_EQ(Cached(0, model::kStatusFmAmplitude), 10.0);
  // Codes stay within 0 to 4095.
  APISetFMFrequency(kBoard, 50.0);
  // Band 6 multiplies by 7, so 1000 gives 7000 and is cut to 4095, while -5 gives -35 and becomes
  // 0.
  APISetFMAmplitude(kBoard, 1000);
  EXPECT_EQ(LastAmplitudeCode(), 4095);
  APISetFMAmplitude(kBoard, -5);
  EXPECT_EQ(LastAmplitudeCode(), 0);

  // Off again, or a header other than 1: the uncalibrated path writes twice.
  for (bool disable : {true, false}) {
    SCOPED_TRACE(disable);
    if (disable) {
      EXPECT_EQ(APIDisableFMFrequencyCalibration(kBoard), 1);
    } else {
      StoreTable(3.7);
      // Header 3.7 is accepted and returned as 3, yet the calibrated path needs exactly 1, so the
      // amplitude is written unscaled.
      ASSERT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), 3);
    }
    Sim().ClearLog();
    APISetFMAmplitude(kBoard, 10);
    EXPECT_EQ(WithoutEeprom(Accesses()), (std::vector{Wr(0, 0x412, 10), Wr(0, 0x412, 10)}));
  }
}

TEST_F(FmTest, DefaultCalibrationGivesTheAmplitudeAsCodeInEveryBand) {
  StartFmVariant();
  StoreTable(1.0);
  double limits[14];
  ASSERT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), 1);
  EXPECT_EQ(APIClockSource_LoadDefaultCalibration(kBoard), 1);
  EXPECT_EQ(Board().fmCalibrationValue, 1) << "the flags stay";
  // One frequency from each of the seven bands. The stored table would give 123 x 3 = 369 at 0.3,
  // so a plain 123 shows that its factors were replaced.
  for (double f : {0.05, 0.15, 0.3, 0.45, 0.75, 3.0, 50.0}) {
    SCOPED_TRACE(f);
    APISetFMFrequency(kBoard, f);
    APISetFMAmplitude(kBoard, 123);
    EXPECT_EQ(LastAmplitudeCode(), 123);
  }
}

TEST_F(FmTest, CalibrationThatCannotBeReadStaysOff) {
  StartFmVariant();
  StoreTable(1.0);
  double limits[14];
  ASSERT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), 1);
  CloseConnection();
  // The EEPROM holds 3 here, so 42 tells whether the failed read disturbed the coefficients in
  // memory. The -7 filler likewise shows whether the call still filled in the limits.
  Board().calibration.fmCoefficients[2][3] = 42.0;
  std::fill(std::begin(limits), std::end(limits), -7.0);
  EXPECT_EQ(APIEnableFMFrequencyCalibration(kBoard, limits), -1)
      << "older reply bytes must not pass for a stored calibration";
  EXPECT_EQ(Board().calibration.fmCoefficients[2][3], 42.0) << "coefficients kept";
  EXPECT_EQ(limits[4], 2.0) << "the limits of the table in use";
  EXPECT_EQ(Board().fmCalibrationValue, -1);
}

TEST_F(FmTest, SavesAndSettersOfABoardThatIsGoneFail) {
  StartFmVariant();
  CloseConnection();
  std::vector<double> table(49, 1.0);
  EXPECT_EQ(APISaveFMCalibrationValues(kBoard, 1.0, table.data()), 0);
  EXPECT_EQ(APISetVCOFrequency(kBoard, 100.0), 0);
  EXPECT_EQ(APISetVCOFrequencyIn(kBoard, 5.0), 0);
  EXPECT_EQ(APISetFMFrequency(kBoard, 0.2), 0);
  EXPECT_EQ(APISetFMAmplitude(kBoard, 5), 0);
  EXPECT_EQ(APIEnable_DisableFM(kBoard, 1), 0);
  EXPECT_EQ(APIReadVCOLock(kBoard), 0);
}

// The FM frequency is one 32-bit word in two registers: half a word is no frequency.
TEST_F(FmTest, FmFrequencyNeedsBothHalvesOfItsWord) {
  // A double takes eight bytes and each byte two requests, address and data. Closing after 16
  // loses both halves; closing after 17 lets the high half through, and the call must still return
  // 0.
  constexpr int kCacheRequests = 16;  // the scaled frequency is cached first
  for (int answered : {kCacheRequests, kCacheRequests + 1}) {
    SCOPED_TRACE(answered);
    StartFmVariant();
    Sim().ClearLog();
    Sim().SetFaults({.closeAfter = answered});
    EXPECT_EQ(APISetFMFrequency(kBoard, 0.2), 0);
    std::size_t halves = 0;
    for (const auto& a : Accesses())
      if (a.address == 0x40E || a.address == 0x40F) ++halves;  // the high and low halves
    EXPECT_EQ(halves, static_cast<std::size_t>(answered - kCacheRequests));
    APIDisconnect(kBoard);
  }
}

TEST_F(FmTest, SaveFailsWhenOneWriteFailed) {
  StartFmVariant();
  // Header and table make 50 doubles, or 400 bytes, so the link drops early in the save. Values
  // stored before that do not count: one failed write makes the whole call return 0.
  Sim().SetFaults({.closeAfter = 50});  // within the table's writes
  std::vector<double> table(49, 1.0);
  EXPECT_EQ(APISaveFMCalibrationValues(kBoard, 1.0, table.data()), 0);
}

TEST_F(FmTest, VcoInputAndLockRegister) {
  Start(model::kModel5283);
  // This input is cut to a whole number without scaling, unlike the other two frequencies, and
  // split over 0x027 and 0x028. NaN becomes 0.
  EXPECT_EQ(APISetVCOFrequencyIn(kBoard, 305419896.9), 1);  // 0x12345678
  APISetVCOFrequencyIn(kBoard, 1e10);                       // saturates
  APISetVCOFrequencyIn(kBoard, std::numeric_limits<double>::quiet_NaN());
  Board().valueWord = 0x4321;
  EXPECT_EQ(APIReadVCOLock(kBoard), 1);
  EXPECT_EQ(Accesses(), (std::vector{Wr(0, 0x027, 0x1234), Wr(0, 0x028, 0x5678),
                                     Wr(0, 0x027, 0x7FFF), Wr(0, 0x028, 0xFFFF), Wr(0, 0x027, 0),
                                     Wr(0, 0x028, 0), Wr(0, 0x417, 0x4321)}))
      << "the lock register gets whatever the scratch word holds";
}

TEST_F(FmTest, NullPointersAndBoardsPastTheTable) {
  Start(model::kModel5283);
  // The failure value differs: the enable call answers -1, the others 0. The arguments are checked
  // before the first exchange, so the board sees no request.
  EXPECT_EQ(APISaveFMCalibrationValues(kBoard, 1.0, nullptr), 0);
  EXPECT_EQ(APIEnableFMFrequencyCalibration(kBoard, nullptr), -1);
  EXPECT_EQ(APISetVCOFrequency(32, 1.0), 0);
  EXPECT_EQ(APIReadVCOLock(99), 0);
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::testsupport
