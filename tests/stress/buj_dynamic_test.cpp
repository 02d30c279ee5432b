// Bounded uncorrelated jitter and the dynamic stressors against a simulated board: blocks and
// cache slots of the BUJ setters, the calibrated amplitude path, the BUJ table in the EEPROM
// above 0x10000 (saved, loaded byte by byte, across a power cycle) and the stressor tables.
#include <algorithm>
#include <array>

#include "model/eeprom_map.h"
#include "registers/periphery.h"
#include "registers/stress.h"
#include "stress/stress_codes.h"
#include "stress_fixture.h"
#include "support/board_registers.h"

namespace vantor::stresstest {
namespace {

using namespace vantor::board;  // model numbers, status indexes

// Drives the BUJ and dynamic stressor exports on a simulated board and compares the exact register
// traffic, the cached status values and the host's calibration table with what is expected. Tables
// reach the simulated EEPROM either planted directly or through the save export, then come back
// through the load export, which sets the flag that the amplitude setter uses to choose its path.
// Header and table addresses come from the two bases here, so planting, loading and saving are
// checked against one layout. Tests that count traffic drop the traffic of their own setup first.
constexpr std::uint32_t kBujHeaderBase = 0x10FCE;
constexpr std::uint32_t kBujTableBase = 0x11000;

std::uint32_t BujValueAddress(std::uint32_t channel, int row, int column) {
  // A row is 0x38 = 56 bytes, seven doubles, and channels lie 0x300 apart although five rows fill
  // just 280 bytes. Channel 6, row 2, column 3 gives 0x11000 + 0x1200 + 0x70 + 0x18 = 0x12288.
  return kBujTableBase + 0x300 * channel + 0x38 * row + 8 * column;
}

double BujValue(int channel, int row, int column) {
  // Row and column add at most 46, less than the channel step of 50, so no two cells share a value
  // and a swapped index shows up. Quarters are exact in binary, which allows comparison with
  // EXPECT_EQ.
  return -50.0 * channel + 10.0 * row + column + 0.25;
}

// ---------------------------------------------------------------------------------------------
// Enable and frequency

TEST_F(StressTest, BujEnableTakesThePortRule) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  // With the port flag set, channel 3 is expected at block 2. The second call passes 2 as the
  // switch: it still succeeds but writes 0, because just the value 1 means on.
  EXPECT_EQ(APIEnableBUJ(kBoard, 3, 1), 1);
  EXPECT_EQ(APIEnableBUJ(kBoard, 1, 2), 1);
  EXPECT_EQ(DeviceAccesses(Sim()),
            (std::vector{Write(2, regs::RegBujEnable, 1), Write(1, regs::RegBujEnable, 0)}));
}

TEST_F(StressTest, BujFrequencyIsWrittenAtTheChannelBlockAndCachedAtBlock0) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  // The register takes the low 16 bits, so 0x12345 goes out as 0x2345 and the call still reports
  // success.
  EXPECT_EQ(APISetBUJfreq(kBoard, 2, 0x12345), 1);
  EXPECT_EQ(APISetBUJfreq(kBoard, 3, 7), 1);  // no port rule
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegBujFrequency, 0x2345),
                                                Write(3, regs::RegBujFrequency, 7)}));
  // Both calls cache in the same slot of block 0, so the 7 of channel 3 has replaced the value of
  // channel 2. The slots of blocks 2 and 3 must stay unwritten.
  EXPECT_EQ(Cached(0, model::kStatusBujFrequency), 7.0);
  EXPECT_TRUE(Uncached(2, model::kStatusBujFrequency));
  EXPECT_TRUE(Uncached(3, model::kStatusBujFrequency));
}

TEST_F(StressTest, BujFrequencyNeedsBothItsWrites) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  CloseAfter(1);  // the register write is answered, the cache write is not
  EXPECT_EQ(APISetBUJfreq(kBoard, 1, 9), 0);
  Sim().SetFaults({});  // a board that hung up after the model read would not connect
  // Connecting again and then disconnecting separates the two failures: above, the link drops
  // between the two writes; below, there is no connection from the start.
  ASSERT_TRUE(ConnectBoard());
  APIDisconnect(kBoard);
  EXPECT_EQ(APISetBUJfreq(kBoard, 1, 9), 0);
}

// ---------------------------------------------------------------------------------------------
// Amplitude

struct BujAmplitudeCase {
  const char* name;
  // Sets the loaded flag directly, without an EEPROM load. When it is false the header is ignored,
  // as the unloaded case with header 2.0 shows.
  bool loaded;
  // Both 2.0 and 2.5 select the calibrated path, while 3.0 and -1.0 do not. The SJ path differs
  // here: it treats 2.5 as not calibrated.
  double header;
  std::uint32_t channel;
  int mapTo;  // channelMap entry of the channel (-1: the identity)
  std::int32_t amplitude;
  // Matters on the calibrated path, where 0 to 9 are accepted and 10 is refused. The other paths
  // ignore it, so band 12 passes there.
  std::uint32_t band;
  std::uint8_t result;
  std::vector<RegisterAccess> accesses;
  int cacheBlock;  // -1: nothing cached
  // On the calibrated path this is the code before it is limited: 5000 is cached while 4095 is
  // written. On the other paths it is the amplitude as passed, before the cut to 16 bits.
  double cached;
};

// Band b of every row of the BUJ table gives code = amplitude + 100 b.
// Laid out by hand: one case per entry.
// clang-format off
const BujAmplitudeCase kBujAmplitudeCases[] = {
    {"CalibratedWithHeader2_5", true, 2.5, 1, 3, 40, 1, 1, {Write(3, regs::RegBujAmplitude, 140)},
     3,
     140},
    {"CalibratedWithHeader2", true, 2.0, 1, -1, 40, 4, 1, {Write(1, regs::RegBujAmplitude, 440)}, 1,
     440},
    {"CalibratedNegativeCodeWritesZero", true, 2.0, 1, -1, -7, 0, 1,
     {Write(1, regs::RegBujAmplitude, 0)}, 1, -7},
    {"CalibratedCodeAbove4095WritesLimit", true, 2.0, 1, -1, 5000, 0, 1,
     {Write(1, regs::RegBujAmplitude, 4095)}, 1, 5000},
    {"CalibratedBand9", true, 2.0, 2, -1, 1, 9, 1, {Write(2, regs::RegBujAmplitude, 901)}, 2, 901},
    {"CalibratedRefusesBand10", true, 2.0, 1, -1, 40, 10, 0, {}, -1, 0},
    {"CalibratedRefusesBandAtFullWidth", true, 2.0, 1, -1, 40, 0xFFFFFFFFu, 0, {}, -1, 0},
    {"Header3IsNotCalibrated", true, 3.0, 1, 3, 40, 1, 1, {Write(1, regs::RegBujAmplitude, 40)}, 0,
     40},
    {"LoadedOtherHeaderAtChannelNumber", true, -1.0, 2, 0, 0x12345, 12, 1,
     {Write(2, regs::RegBujAmplitude, 0x2345)}, 0, 0x12345},
    {"UnloadedAtMappedBlock", false, 2.0, 1, 3, 40, 1, 1, {Write(3, regs::RegBujAmplitude, 40)}, 0,
     40},
    {"UnloadedNegativeLow16Bits", false, 0.0, 1, -1, -1, 0, 1,
     {Write(1, regs::RegBujAmplitude, 0xFFFF)}, 0, -1},
};
// clang-format on

void PrintTo(const BujAmplitudeCase& c, std::ostream* os) { *os << c.name; }

class BujAmplitudeTest : public StressTest,
                         public ::testing::WithParamInterface<BujAmplitudeCase> {};

// Puts the board object and table into the state of the case, makes one call and checks result,
// traffic and cache together. The three paths differ in block as well as in value: calibrated
// writes and caches at the mapped block, loaded with another header writes at the channel number,
// unloaded writes at the mapped block, and the last two cache at block 0.
TEST_P(BujAmplitudeTest, TakesItsPathAndWritesAndCachesAsExpected) {
  const BujAmplitudeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  Vantor_API& b = Board();
  if (c.mapTo >= 0) b.channelMap[c.channel] = c.mapTo;
  for (auto& row : Table().bujCoefficients)
    for (int band = 0; band < calibration::kJitterBands; ++band) {
      // Column 3 multiplies the amplitude and column 4 is added, so amplitude 40 in band 4 gives 1
      // x 40 + 400 = 440. The step of 100 per band makes the chosen band readable from the written
      // code.
      row[band][3] = 1.0;
      row[band][4] = 100.0 * band;
    }
  b.bujOptimized[c.channel] = c.loaded ? 1 : 0;
  Table().bujHeader[c.channel] = c.header;

  EXPECT_EQ(APISetBUJamplitude(kBoard, c.channel, c.amplitude, c.band), c.result);
  EXPECT_EQ(DeviceAccesses(Sim()), c.accesses);
  // Looking at four blocks, not just the expected one, also catches a value cached at the channel
  // number when the map or block 0 should have been used.
  for (std::uint32_t block = 0; block < 4; ++block) {
    SCOPED_TRACE("cache block " + std::to_string(block));
    if (static_cast<int>(block) == c.cacheBlock)
      EXPECT_EQ(Cached(block, model::kStatusBujAmplitude), c.cached);
    else
      EXPECT_TRUE(Uncached(block, model::kStatusBujAmplitude));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, BujAmplitudeTest, ::testing::ValuesIn(kBujAmplitudeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StressTest, BujSettersRefuseChannel16AndSendNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5917));
  const std::vector<double> table(35, 1.0);
  double bands[10] = {};
  // 65538 would become channel 2 if the number were cut to 16 bits before the range check, so it
  // proves that the check sees the full width.
  for (std::uint32_t channel : {16u, 65536u + 2u}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(APIEnableBUJ(kBoard, channel, 1), 0);
    EXPECT_EQ(APISetBUJfreq(kBoard, channel, 5), 0);
    EXPECT_EQ(APISetBUJamplitude(kBoard, channel, 5, 0), 0);
    EXPECT_EQ(APIOptimizedBUJ(kBoard, channel, bands), 0);
    EXPECT_EQ(APIUnOptimizedBUJ(kBoard, channel), 0u);
    EXPECT_EQ(APISaveBUJCalibrationValues(kBoard, channel, 2.0, table.data()), 0u);
  }
  // The channel is valid here, so the null pointer alone must cause the refusal.
  EXPECT_EQ(APIOptimizedBUJ(kBoard, 0, nullptr), 0);
  EXPECT_EQ(APISaveBUJCalibrationValues(kBoard, 0, 2.0, nullptr), 0u);
  EXPECT_TRUE(Untouched());
  for (double v : bands) EXPECT_EQ(v, 0.0);
}

// ---------------------------------------------------------------------------------------------
// The BUJ table

class BujTableTest : public StressTest {
 protected:
  // Writes straight into the simulator's EEPROM, bypassing the save export, so that the load tests
  // do not depend on saving being right.
  void PlantTable(std::uint32_t channel, double header) {
    PutEepromDouble(Sim(), kBujHeaderBase + 8 * channel, header);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 7; ++col)
        PutEepromDouble(Sim(), BujValueAddress(channel, row, col),
                        BujValue(static_cast<int>(channel), row, col));
  }
};

// Pins the whole load sequence: one block read for the header, then for each table byte an address
// write and a data read on block 1. Any reordering, extra access or added pause fails the test.
TEST_F(BujTableTest, LoadReadsTheHeaderBlockThen280BytesThroughBlock1WithoutPauses) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  constexpr std::uint32_t kChannel = 6;  // its header straddles 0x11000
  PlantTable(kChannel, 2.5);
  Forget();
  // The load hands back ten values; the two extra elements are guards that must keep -3.0.
  std::array<double, 12> bands;
  bands.fill(-3.0);

  // The result is the header cut to a whole number, 2.5 to 2, while the table keeps 2.5.
  EXPECT_EQ(APIOptimizedBUJ(kBoard, kChannel, bands.data()), 2);

  EXPECT_EQ(BlockReads(Sim()), (std::vector<std::uint32_t>{kBujHeaderBase + 8 * kChannel}));
  const auto accesses = testsupport::RegisterAccesses(Sim());
  // Five rows of 56 bytes make 280 bytes, and each takes two accesses, hence 560.
  ASSERT_EQ(accesses.size(), 560u);
  for (std::size_t i = 0; i < accesses.size(); i += 2) {
    // Each pair of accesses is one byte, so i / 2 is the byte index. For i = 114 that is byte 57:
    // row 1, byte 1 within the row.
    const int row = static_cast<int>(i / 2 / 56), byte = static_cast<int>(i / 2 % 56);
    // The address register carries 16 bits, so the first table byte of this channel, at 0x12200,
    // is sent as 0x2200.
    const auto address =
        static_cast<std::uint16_t>((BujValueAddress(kChannel, row, 0) + byte) & 0xFFFF);
    ASSERT_EQ(accesses[i], Write(1, regs::RegEepromAddress, address)) << "byte " << i / 2;
    ASSERT_EQ(accesses[i + 1], Read(1, regs::RegEepromData)) << "byte " << i / 2;
  }
  EXPECT_TRUE(pauses.pauses().empty());
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE("band " + std::to_string(row));
    // The caller gets columns 5 and 6 of each row, interleaved, while all seven columns go to the
    // host table.
    EXPECT_EQ(bands[2 * row], BujValue(kChannel, row, 5));
    EXPECT_EQ(bands[2 * row + 1], BujValue(kChannel, row, 6));
    for (int col = 0; col < 7; ++col)
      EXPECT_EQ(Table().bujCoefficients[kChannel][row][col], BujValue(kChannel, row, col));
  }
  EXPECT_EQ(bands[10], -3.0);
  EXPECT_EQ(bands[11], -3.0);
  EXPECT_EQ(Board().bujOptimized[kChannel], 1);
  EXPECT_EQ(Table().bujHeader[kChannel], 2.5);
  EXPECT_EQ(Board().transferOk, 1);
}

TEST_F(BujTableTest, LoadKeepsAHeaderOnlyBetweenZeroAndTen) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  // Both limits are exclusive. A header outside them, or NaN, is replaced by -1 in the table and
  // in the result, yet the channel still counts as loaded.
  for (auto [stored, result, header] :
       {std::tuple{9.5, 9, 9.5}, {0.0, -1, -1.0}, {10.0, -1, -1.0}, {kNaN, -1, -1.0}}) {
    SCOPED_TRACE("stored header " + std::to_string(stored));
    PlantTable(0, stored);
    double bands[10];
    EXPECT_EQ(APIOptimizedBUJ(kBoard, 0, bands), result);
    EXPECT_EQ(Table().bujHeader[0], header);
    EXPECT_EQ(Board().bujOptimized[0], 1);
  }
}

TEST_F(BujTableTest, AFailedLoadChangesNothing) {
  // A full load takes 1 + 560 = 561 requests, so 560 answers fail exactly the last one.
  for (int answered : {0, 1, 2, 300, 560}) {  // header, first byte, its data, mid-table, last
    SCOPED_TRACE("board answers " + std::to_string(answered) + " requests");
    // The fixture is set up again by hand in each pass, so that a link closed by one pass cannot
    // affect the next.
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
    PlantTable(1, 2.0);
    // These marks differ from the planted values. They survive a failure near the end only if the
    // load commits nothing to the table until its last byte has arrived.
    Table().bujHeader[1] = 7.0;
    Table().bujCoefficients[1][4][6] = 42.0;
    double bands[10];
    std::fill(std::begin(bands), std::end(bands), -3.0);
    if (answered == 0)
      APIDisconnect(kBoard);
    else
      CloseAfter(answered);

    EXPECT_EQ(APIOptimizedBUJ(kBoard, 1, bands), 0);
    EXPECT_EQ(Board().bujOptimized[1], 0);
    EXPECT_EQ(Table().bujHeader[1], 7.0);
    EXPECT_EQ(Table().bujCoefficients[1][4][6], 42.0);
    for (double v : bands) EXPECT_EQ(v, -3.0);
    APIDisconnect(kBoard);
  }
}

TEST_F(BujTableTest, UnloadingKeepsTheTable) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  PlantTable(3, 2.0);
  double bands[10];
  ASSERT_EQ(APIOptimizedBUJ(kBoard, 3, bands), 2);
  Forget();
  // Unloading clears the flag on the host and sends nothing; the coefficients stay where the load
  // put them.
  EXPECT_EQ(APIUnOptimizedBUJ(kBoard, 3), 1u);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(Board().bujOptimized[3], 0);
  EXPECT_EQ(Table().bujCoefficients[3][2][1], BujValue(3, 2, 1));
}

TEST_F(BujTableTest, SaveStoresHeaderAndThirtyFiveValuesThroughBlock1) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  std::vector<double> table(35);
  // The export takes the table flat, row after row, so element i belongs to row i / 7 and column i
  // % 7.
  for (int i = 0; i < 35; ++i) table[i] = BujValue(15, i / 7, i % 7);
  EXPECT_EQ(APISaveBUJCalibrationValues(kBoard, 15, 2.25, table.data()), 1u);

  EXPECT_EQ(GetEepromDouble(Sim(), kBujHeaderBase + 8 * 15), 2.25);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 7; ++col)
      EXPECT_EQ(GetEepromDouble(Sim(), BujValueAddress(15, row, col)), BujValue(15, row, col))
          << "row " << row << " column " << col;
  const auto accesses = testsupport::RegisterAccesses(Sim());
  // The header and 35 values are 36 doubles of 8 bytes, and each byte takes an address write and a
  // data write: 36 x 16 = 576.
  EXPECT_EQ(accesses.size(), 36u * 16u);
  EXPECT_TRUE(std::all_of(accesses.begin(), accesses.end(),
                          [](const RegisterAccess& a) { return a.write && a.block == 1; }));
  EXPECT_TRUE(pauses.pauses().empty());
}

TEST_F(BujTableTest, SaveReportsAnyFailedWrite) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  const std::vector<double> table(35, 1.0);
  // A double costs 16 writes, so 100 answers cover the header, five values and four writes of the
  // sixth.
  CloseAfter(100);  // the header and a few values are written
  EXPECT_EQ(APISaveBUJCalibrationValues(kBoard, 0, 2.0, table.data()), 0u);
  APIDisconnect(kBoard);
  EXPECT_EQ(APISaveBUJCalibrationValues(kBoard, 0, 2.0, table.data()), 0u);
}

TEST_F(BujTableTest, SavedTableDrivesTheCalibratedAmplitudeAfterAPowerCycle) {
  const std::string eeprom = testsupport::TestScratchPath(".eeprom");
  // A file left over from an earlier run would bring its old contents into the board, so it is
  // removed before the start.
  std::remove(eeprom.c_str());
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412, eeprom));
  std::vector<double> table(35, 0.0);
  for (int b = 0; b < 5; ++b) {
    table[7 * b + 3] = 2.0;  // code = 2 x amplitude + 10 b
    table[7 * b + 4] = 10.0 * b;
    table[7 * b + 5] = 500.0 + b;
  }
  ASSERT_EQ(APISaveBUJCalibrationValues(kBoard, 2, 2.0, table.data()), 1u);

  APIDisconnect(kBoard);
  // The restart leaves the EEPROM file as the one carrier of the saved table, and the fresh
  // connection has to load it before the calibrated path can be taken.
  sim->Restart();
  SetUp();
  ASSERT_TRUE(ConnectBoard());
  double bands[10];
  ASSERT_EQ(APIOptimizedBUJ(kBoard, 2, bands), 2);
  // Element 6 is row 3, column 5: 500 + 3.
  EXPECT_EQ(bands[6], 503.0);
  Forget();
  EXPECT_EQ(APISetBUJamplitude(kBoard, 2, 100, 3), 1);
  // Amplitude 100 in band 3 gives 2 x 100 + 10 x 3 = 230.
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegBujAmplitude, 230)}));
  EXPECT_EQ(Cached(2, model::kStatusBujAmplitude), 230.0);
  APIDisconnect(kBoard);
  // The simulator is destroyed before its EEPROM file is removed.
  sim.reset();
  std::remove(eeprom.c_str());
}

// ---------------------------------------------------------------------------------------------
// Dynamic stressors

TEST_F(StressTest, DynamicStressorTablesAreWrittenEntryByEntryOnBlocks0To2) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  std::array<std::int32_t, 36> values;
  for (int i = 0; i < 36; ++i) values[i] = 1000 + i;
  // Entry 12 is the first of block 1 and entry 35 the last of block 2, so the cut to 16 bits is
  // tested at both ends of later blocks.
  values[12] = 65536;  // low 16 bits: 0
  values[35] = -1;
  EXPECT_EQ(APILoadDynamicStressers(kBoard, values.data()), 1u);

  std::vector<RegisterAccess> expected;
  for (std::uint16_t block = 0; block < 3; ++block)
    for (std::uint16_t i = 0; i < 12; ++i) {
      // The index write must come before its value, since it selects the entry that the value goes
      // to.
      expected.push_back(Write(block, regs::RegDynStressIndex, i));
      expected.push_back(Write(block, regs::RegDynStressValue,
                               static_cast<std::uint16_t>(values[12 * block + i])));
    }
  EXPECT_EQ(DeviceAccesses(Sim()), expected);
  // These two check the expected list itself: position 25 is 2 x 12 + 1, the value write of entry
  // 12, and 71 is the last of 72 writes.
  EXPECT_EQ(expected[25], Write(1, regs::RegDynStressValue, 0));
  EXPECT_EQ(expected[71], Write(2, regs::RegDynStressValue, 0xFFFF));
}

TEST_F(StressTest, DynamicStressorTablesReportAnyFailedWrite) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  const std::array<std::int32_t, 36> values{};
  // Ten answers complete five index and value pairs, so the sixth entry fails.
  CloseAfter(10);
  EXPECT_EQ(APILoadDynamicStressers(kBoard, values.data()), 0u);
  EXPECT_EQ(APILoadDynamicStressers(kBoard, nullptr), 0u);
}

TEST_F(StressTest, DynamicStressorsStartOnlyWithMode0Or1) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  struct Case {
    std::uint32_t mode;
    std::uint8_t result;
    int controlWord;  // -1: none written
  } cases[] = {{1, 1, 3}, {0, 1, 2}, {2, 0, -1}, {0xFFFFFFFFu, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Forget();
    EXPECT_EQ(APIEnableDynamicStressers(kBoard, 11, 22, 33, c.mode), c.result);
    // The three parameters are written before the mode is judged, so a refused mode still changes
    // these registers. What it prevents is the control word, and with it the start.
    std::vector expected{Write(0, regs::RegDynStressParamA, 11),
                         Write(0, regs::RegCdrBandwidth, 22),
                         Write(0, regs::RegDynStressParamC, 33)};
    // Mode 1 gives control word 3 and mode 0 gives 2; -1 in the case means that the list must end
    // after the parameters.
    if (c.controlWord >= 0)
      expected.push_back(Write(0, regs::RegBerControl, static_cast<std::uint16_t>(c.controlWord)));
    EXPECT_EQ(DeviceAccesses(Sim()), expected);
  }
  APIDisconnect(kBoard);
  EXPECT_EQ(APIEnableDynamicStressers(kBoard, 11, 22, 33, 1), 0);
}

}  // namespace
}  // namespace vantor::stresstest
