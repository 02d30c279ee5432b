// PM (SJ), PM RJ and AM RJ stress through the exported interface against a simulated board:
// the three amplitude paths with their bands, limits and blocks, the frequency range, the
// switches, and the SJ and PM RJ table loaders.
#include <array>

#include "model/eeprom_map.h"
#include "registers/stress.h"
#include "stress/stress_codes.h"
#include "stress_fixture.h"
#include "support/board_registers.h"

namespace vantor::stresstest {
namespace {

using namespace vantor::board;  // model numbers, status indexes

// Checks the PM and AM stress exports by comparing results, ordered device traffic and cached
// values on a simulated board. Amplitude cases plant coefficients, flags, headers, channel map,
// cached frequency and a hardware marker, then make one call, because together these choose the
// path, the band and the block. The cache lives in the simulated EEPROM, so a frequency set
// earlier can steer a later amplitude, even across a restart. The SJ and PM RJ loaders share one
// set of tests through a table of addresses and accessors, and the last test joins saving, loading
// and amplitude setting.
constexpr std::uint16_t kFixedTableMarker = registers::kFixedSjTableMarker;

// ---------------------------------------------------------------------------------------------
// Amplitude paths

enum class Kind { Sj, Rj };

// One scenario for an SJ or RJ amplitude call. The defaults describe an uncalibrated call on
// channel 1 of a 5412 that succeeds, so each entry names just what differs from that. A refused
// call keeps the default empty access list and cache block -1, which makes the test demand that
// nothing was sent or cached.
struct AmplitudeCase {
  const char* name;
  Kind kind;
  int model = model::kModel5412;
  // Variant 12 on the 5619 changes the SJ bands and, together with the marker, enables the fixed
  // table; for a calibrated RJ call it means band 0 at any frequency tested here.
  int jitVariant = 0;
  bool loaded = false;
  // With the loaded flag set, 2.0 selects the calibrated path; the cases with 2.5 and -1.0 take
  // the loaded path instead.
  double header = 0.0;
  double cachedMhz = kNaN;  // PM frequency in the cache; NaN: slot never written
  // Needed when the frequency is read from a different block than the one the amplitude is cached
  // in, as for channel 3 on port 2: read at block 2, cached at block 3.
  int frequencyBlock = -1;  // its cache block, when not the channel's
  std::uint16_t marker = 0;
  std::uint32_t channel = 1;
  // The loaded path writes at the channel number but caches at the mapped block, so mapping
  // channel 1 to 3 there gives a write to block 1 and a cached value at block 3.
  int mapTo = -1;  // channelMap entry of the channel, when not the identity
  double amplitude = 0.0;
  std::uint8_t result = 1;
  // Compared in order and in full, including the marker read that opens the uncalibrated SJ path
  // and the stress enable write that opens the loaded SJ path.
  std::vector<RegisterAccess> accesses = {};
  int cacheBlock = -1;  // -1: nothing cached
  // The calibrated path caches the code before it is limited for the register, so amplitude 4500
  // caches 4500 and writes 4095. The other paths cache the amplitude as passed, with its fraction:
  // 300.7 is cached while 300 is written.
  double cached = 0.0;
};

// Calibrated rows: band b of every row gives code = amplitude + 100 b.
void PlantBandRows(calibration::CalibrationTable& t, Kind kind) {
  auto& rows = kind == Kind::Sj ? t.pmsjCoefficients : t.pmrjCoefficients;
  for (auto& row : rows)
    for (int band = 0; band < calibration::kJitterBands; ++band) {
      // Column 3 is the factor and column 4 the offset. At 5.01 MHz, band 1 on a 5412, amplitude
      // 40 becomes 40 + 100 = 140; at 5.0 MHz the band is still 0 and the code stays 40.
      row[band][3] = 1.0;
      row[band][4] = 100.0 * band;
    }
}

// The register takes 16 bits, so -588 is stored as 65536 - 588 = 64948 = 0xFDB4. The fixed table
// path does not raise a negative code to 0 as the calibrated path does.
constexpr std::uint16_t kTwosComplementMinus588 = 0xFDB4;

// Laid out by hand: one case per entry.
// clang-format off
const AmplitudeCase kAmplitudeCases[] = {
    // A. Calibrated: the code of the cached frequency's band, cached unlimited, written 0-4095.
    {.name = "SjCalibratedBand0At5MHz", .kind = Kind::Sj, .loaded = true, .header = 2.0,
     .cachedMhz = 5.0, .amplitude = 40, .accesses = {Write(1, regs::RegPmSjAmplitude, 40)},
     .cacheBlock = 1, .cached = 40},
    {.name = "SjCalibratedBand1Above5MHz", .kind = Kind::Sj, .loaded = true, .header = 2.0,
     .cachedMhz = 5.01, .amplitude = 40, .accesses = {Write(1, regs::RegPmSjAmplitude, 140)},
     .cacheBlock = 1, .cached = 140},
    {.name = "SjCalibratedBand9At100MHz", .kind = Kind::Sj, .loaded = true, .header = 2.0,
     .cachedMhz = 100.0, .amplitude = 40, .accesses = {Write(1, regs::RegPmSjAmplitude, 940)},
     .cacheBlock = 1, .cached = 940},
    {.name = "SjCalibratedBand0Above100MHz", .kind = Kind::Sj, .loaded = true, .header = 2.0,
     .cachedMhz = 100.5, .amplitude = 40, .accesses = {Write(1, regs::RegPmSjAmplitude, 40)},
     .cacheBlock = 1, .cached = 40},
    {.name = "SjCalibratedBand0WithoutCachedFrequency", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .amplitude = 40, .accesses = {Write(1, regs::RegPmSjAmplitude, 40)},
     .cacheBlock = 1, .cached = 40},
    {.name = "SjCalibratedVariant12BandsAt0_2MHz", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .loaded = true, .header = 2.0, .cachedMhz = 0.2, .amplitude = 40,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 140)}, .cacheBlock = 1, .cached = 140},
    {.name = "SjCalibratedVariant12Band9At100MHz", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .loaded = true, .header = 2.0, .cachedMhz = 100.0, .amplitude = 40,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 940)}, .cacheBlock = 1, .cached = 940},
    {.name = "SjCalibratedCodeAbove4095WritesLimit", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = 4500,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 4095)}, .cacheBlock = 1, .cached = 4500},
    {.name = "SjCalibratedNegativeCodeWritesZero", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = -7,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 0)}, .cacheBlock = 1, .cached = -7},
    {.name = "SjCalibratedHugeAmplitudeSaturates", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = 1e12,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 4095)}, .cacheBlock = 1, .cached = 2147483647.0},
    {.name = "SjCalibratedHugeNegativeSaturates", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = -1e12,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 0)}, .cacheBlock = 1, .cached = -2147483648.0},
    {.name = "SjCalibratedNaNAmplitudeGivesCode0", .kind = Kind::Sj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = kNaN,
     .accesses = {Write(1, regs::RegPmSjAmplitude, 0)}, .cacheBlock = 1, .cached = 0},
    // The frequency is read through the cache reader, whose own port rule reads channel 3 at
    // block 2.
    {.name = "SjCalibratedPort3OnPort2", .kind = Kind::Sj, .model = model::kModel5765,
     .loaded = true,
     .header = 2.0, .cachedMhz = 7.0, .frequencyBlock = 2, .channel = 3, .amplitude = 40,
     .accesses = {Write(2, regs::RegPmSjAmplitude, 140)}, .cacheBlock = 3, .cached = 140},
    // B. Loaded with another header: a code at the block of the channel number.
    {.name = "SjHeaderNot2TakesLoadedPath", .kind = Kind::Sj, .loaded = true, .header = 2.5,
     .cachedMhz = 1.0, .amplitude = 40,
     .accesses = {Write(1, regs::RegStressEnable, 0), Write(1, regs::RegPmSjAmplitude, 40)},
     .cacheBlock = 1, .cached = 40},
    {.name = "SjLoadedZeroEnablesStress", .kind = Kind::Sj, .loaded = true, .header = -1.0,
     .amplitude = 0,
     .accesses = {Write(1, regs::RegStressEnable, 1), Write(1, regs::RegPmSjAmplitude, 0)},
     .cacheBlock = 1, .cached = 0},
    {.name = "SjLoadedWritesAtChannelNumberCachesAtMap", .kind = Kind::Sj, .loaded = true,
     .header = -1.0, .mapTo = 3, .amplitude = 300.9,
     .accesses = {Write(1, regs::RegStressEnable, 0), Write(1, regs::RegPmSjAmplitude, 300)},
     .cacheBlock = 3, .cached = 300.9},
    {.name = "SjLoadedRefusesAbove4095", .kind = Kind::Sj, .loaded = true, .header = -1.0,
     .amplitude = 4095.5, .result = 0},
    {.name = "SjLoadedNaNPassesAndWritesZero", .kind = Kind::Sj, .loaded = true,
     .header = -1.0, .amplitude = kNaN,
     .accesses = {Write(1, regs::RegStressEnable, 0), Write(1, regs::RegPmSjAmplitude, 0)},
     .cacheBlock = 1, .cached = kNaN},
    // C. No table: a code at the channel block, through the fixed table on its hardware.
    {.name = "SjUncalibratedWritesTruncatedCode", .kind = Kind::Sj, .amplitude = 300.7,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 300)},
     .cacheBlock = 1, .cached = 300.7},
    {.name = "SjUncalibratedUsesMappedBlock", .kind = Kind::Sj, .mapTo = 3, .amplitude = 300,
     .accesses = {Read(3, regs::RegJitterHwMarker), Write(3, regs::RegPmSjAmplitude, 300)},
     .cacheBlock = 3, .cached = 300},
    {.name = "SjUncalibratedAccepts4095", .kind = Kind::Sj, .amplitude = 4095,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 4095)},
     .cacheBlock = 1, .cached = 4095},
    {.name = "SjUncalibratedRefusesNegative", .kind = Kind::Sj, .amplitude = -0.5, .result = 0},
    {.name = "SjFixedTableExactAmplitude", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .marker = kFixedTableMarker, .amplitude = 2600,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 1633)},
     .cacheBlock = 1, .cached = 2600},
    {.name = "SjFixedTableStraightLine", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .marker = kFixedTableMarker, .amplitude = 2500,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 1502)},
     .cacheBlock = 1, .cached = 2500},
    {.name = "SjFixedTableZeroInTwosComplement", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .marker = kFixedTableMarker, .amplitude = 0,
     .accesses = {Read(1, regs::RegJitterHwMarker),
                  Write(1, regs::RegPmSjAmplitude, kTwosComplementMinus588)},
     .cacheBlock = 1, .cached = 0},
    {.name = "SjFixedTableNeedsVariant12", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 11, .marker = kFixedTableMarker, .amplitude = 2600,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 2600)},
     .cacheBlock = 1, .cached = 2600},
    {.name = "SjFixedTableNeedsMarker", .kind = Kind::Sj, .model = model::kModel5619,
     .jitVariant = 12, .marker = 0xFACF, .amplitude = 2600,
     .accesses = {Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 2600)},
     .cacheBlock = 1, .cached = 2600},
    {.name = "SjUncalibratedPort3OnPort2", .kind = Kind::Sj, .model = model::kModel5765,
     .channel = 3, .amplitude = 300,
     .accesses = {Read(2, regs::RegJitterHwMarker), Write(2, regs::RegPmSjAmplitude, 300)},
     .cacheBlock = 3, .cached = 300},
    // The PM RJ amplitude: same paths, its own table, register and slot.
    {.name = "RjCalibratedBand1Above5MHz", .kind = Kind::Rj, .loaded = true, .header = 2.0,
     .cachedMhz = 5.01, .amplitude = 40, .accesses = {Write(1, regs::RegPmRjAmplitude, 140)},
     .cacheBlock = 1, .cached = 140},
    {.name = "RjCalibratedVariant12AlwaysBand0", .kind = Kind::Rj, .model = model::kModel5619,
     .jitVariant = 12, .loaded = true, .header = 2.0, .cachedMhz = 100.0, .amplitude = 40,
     .accesses = {Write(1, regs::RegPmRjAmplitude, 40)}, .cacheBlock = 1, .cached = 40},
    {.name = "RjCalibratedCodeAbove4095WritesLimit", .kind = Kind::Rj, .loaded = true,
     .header = 2.0, .cachedMhz = 1.0, .amplitude = 5000,
     .accesses = {Write(1, regs::RegPmRjAmplitude, 4095)}, .cacheBlock = 1, .cached = 5000},
    {.name = "RjLoadedWritesOnlyTheAmplitude", .kind = Kind::Rj, .loaded = true,
     .header = -1.0, .mapTo = 2, .amplitude = 0, .accesses = {Write(1, regs::RegPmRjAmplitude, 0)},
     .cacheBlock = 2, .cached = 0},
    {.name = "RjUncalibratedHasNoFixedTable", .kind = Kind::Rj, .model = model::kModel5619,
     .jitVariant = 12, .marker = kFixedTableMarker, .amplitude = 2600,
     .accesses = {Write(1, regs::RegPmRjAmplitude, 2600)}, .cacheBlock = 1, .cached = 2600},
    {.name = "RjUncalibratedRefusesAbove4095", .kind = Kind::Rj, .amplitude = 4096, .result = 0},
    {.name = "RjUncalibratedPort3OnPort2", .kind = Kind::Rj, .model = model::kModel5765,
     .channel = 3, .amplitude = 12, .accesses = {Write(2, regs::RegPmRjAmplitude, 12)},
     .cacheBlock = 3, .cached = 12},
};
// clang-format on

void PrintTo(const AmplitudeCase& c, std::ostream* os) { *os << c.name; }

class AmplitudeTest : public StressTest, public ::testing::WithParamInterface<AmplitudeCase> {};

// Each case passes through the same four stages: plant the state, make the call, compare the
// traffic, then look at the cache in four blocks. The order of the planting matters once: the
// channel map has to be changed before the block for the cached frequency is derived from it.
TEST_P(AmplitudeTest, TakesItsPathAndWritesAndCachesAsExpected) {
  const AmplitudeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
  Vantor_API& b = Board();
  b.jitVariant = c.jitVariant;
  // Set for every case, but it must not move writes on a 5412: a case that maps channel 1 to block
  // 3 on that model still expects block 3. The 5765 cases for channel 3 expect block 2.
  b.channel3OnPort2 = 1;
  if (c.mapTo >= 0) b.channelMap[c.channel] = c.mapTo;
  // The rows are planted for unloaded cases too, so a call that wrongly used the table would show
  // a shifted code.
  PlantBandRows(Table(), c.kind);
  const model::StatusIndex status =
      c.kind == Kind::Sj ? model::kStatusPmSjAmplitude : model::kStatusPmRjAmplitude;
  if (c.loaded) {
    (c.kind == Kind::Sj ? b.sjOptimized : b.pmrjOptimized)[c.channel] = 1;
    (c.kind == Kind::Sj ? Table().pmsjHeader : Table().pmrjHeader)[c.channel] = c.header;
  }
  // Without an override, the frequency is placed at the channel's mapped block.
  const std::uint32_t cacheBlock = static_cast<std::uint32_t>(b.channelMap[c.channel]);
  // NaN stands for a slot that was never written, so nothing is planted and the calibrated path
  // has to fall back to band 0.
  if (!std::isnan(c.cachedMhz))
    PresetCache(c.frequencyBlock >= 0 ? static_cast<std::uint32_t>(c.frequencyBlock) : cacheBlock,
                model::kStatusPmFrequency, c.cachedMhz);
  // The marker goes into four blocks because the map and the port rule decide which one is read;
  // the expected list then shows whether the right one was asked.
  for (std::uint16_t block = 0; block < 4; ++block)
    Sim().SetRegister(block, regs::RegJitterHwMarker, c.marker);

  const std::uint8_t result = c.kind == Kind::Sj ? APIPMSJAmplitude(kBoard, c.channel, c.amplitude)
                                                 : APIPMRJAmplitude(kBoard, c.channel, c.amplitude);

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(DeviceAccesses(Sim()), c.accesses);
  for (std::uint32_t block = 0; block < 4; ++block) {
    SCOPED_TRACE("cache block " + std::to_string(block));
    // The other blocks must stay empty, which catches a value cached after the port rule instead
    // of before it. The port cases expect the write at block 2 and the cached value at block 3.
    if (static_cast<int>(block) != c.cacheBlock) {
      EXPECT_TRUE(Uncached(block, status));
    } else if (std::isnan(c.cached)) {
      // NaN never equals itself, so the case that caches a NaN amplitude needs this separate test.
      EXPECT_TRUE(std::isnan(Cached(block, status)));
    } else {
      EXPECT_EQ(Cached(block, status), c.cached);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, AmplitudeTest, ::testing::ValuesIn(kAmplitudeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StressTest, SettersRefuseChannel16AtFullWidthAndSendNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5917));  // sixteen channels
  double bands[20] = {};
  // Cut to 16 bits, 65537 would pass as channel 1, and 0xFFFFFFFF read as a signed number would be
  // -1 and slip under an upper limit. Refusing both shows that the full unsigned value is
  // compared.
  for (std::uint32_t channel : {16u, 65536u + 1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(APIPMEnable(kBoard, channel, 1), 0);
    EXPECT_EQ(APIEnableSJRJBUJ(kBoard, channel, 1), 0);
    EXPECT_EQ(APISetPMFrequency(kBoard, channel, 10.0), 0);
    EXPECT_EQ(APIPMSJAmplitude(kBoard, channel, 10.0), 0);
    EXPECT_EQ(APIPMRJEnable(kBoard, channel, 1), 0);
    EXPECT_EQ(APIPMRJAmplitude(kBoard, channel, 10.0), 0);
    EXPECT_EQ(APIAMEnable(kBoard, channel, 1), 0);
    EXPECT_EQ(APIAMRJAmplitude(kBoard, channel, 10.0), 0);
    EXPECT_EQ(APIOptimizedSJ(kBoard, channel, bands), 0);
    EXPECT_EQ(APIOptimizedPMRJ(kBoard, channel, bands), 0);
    EXPECT_EQ(APIUnOptimizedSJ(kBoard, channel), 0u);
    EXPECT_EQ(APIUnOptimizedPMRJ(kBoard, channel), 0u);
  }
  // The refusals must happen before any request is sent, and the loaders must leave the zeroed
  // array as it was.
  EXPECT_TRUE(Untouched());
  for (double v : bands) EXPECT_EQ(v, 0.0);
  // Channel 15 is a channel of this model; on a 4-channel model it stays valid too.
  EXPECT_EQ(APIEnableSJRJBUJ(kBoard, 15, 1), 1);
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(15, regs::RegStressEnable, 1)}));
}

TEST_F(StressTest, ChannelsBeyondTheModelsCountStayValid) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  // The map entry is set explicitly, so the expected block 9 does not depend on what the 5412 puts
  // there for a channel beyond its count.
  Board().channelMap[9] = 9;
  EXPECT_EQ(APIAMRJAmplitude(kBoard, 9, 5.0), 1);
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(9, regs::RegAmRjAmplitude, 5)}));
  EXPECT_EQ(Cached(9, model::kStatusAmRjAmplitude), 5.0);
}

// ---------------------------------------------------------------------------------------------
// PM frequency

TEST_F(StressTest, PmFrequencyRangeDependsOnTheModel) {
  struct Case {
    int model, jitVariant;
    double mhz;
    bool accepted;
  } cases[] = {
      {model::kModel5412, 0, 100.0, true},   {model::kModel5412, 0, 100.5, false},
      {model::kModel5412, 0, 0.0, true},     {model::kModel5412, 0, -0.001, false},
      {model::kModel5412, 0, kNaN, false},   {model::kModel5619, 12, 500.0, true},
      {model::kModel5619, 12, 500.5, false}, {model::kModel5619, 11, 100.5, false},
      {model::kModel5619, 11, 100.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " variant " + std::to_string(c.jitVariant) +
                 " at " + std::to_string(c.mhz) + " MHz");
    // Every pass sets up and starts again, because the model is fixed at connection and the cases
    // alternate between two models.
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(static_cast<std::uint16_t>(c.model)));
    // The variant is set after the start and before the call; on the 5619, 12 raises the upper
    // limit from 100 to 500 MHz, and 11 does not.
    Board().jitVariant = c.jitVariant;
    EXPECT_EQ(APISetPMFrequency(kBoard, 2, c.mhz), c.accepted ? 1 : 0);
    if (c.accepted) {
      // The cache keeps the frequency in MHz as passed, although the registers receive it in Hz.
      EXPECT_EQ(Cached(2, model::kStatusPmFrequency), c.mhz);
      // 100 MHz is 100,000,000 Hz = 0x05F5E100, so the high register gets 0x05F5 and the low one
      // 0xE100.
      const auto hz = static_cast<std::uint32_t>(c.mhz * 1e6);
      EXPECT_EQ(
          DeviceAccesses(Sim()),
          (std::vector{Write(2, regs::RegPmFrequencyHigh, static_cast<std::uint16_t>(hz >> 16)),
                       Write(2, regs::RegPmFrequencyLow, static_cast<std::uint16_t>(hz))}));
    } else {
      // A refused frequency reaches neither the registers nor the cache. NaN is refused here,
      // whereas the amplitude setters let it through on several paths.
      EXPECT_TRUE(Untouched());
    }
    APIDisconnect(kBoard);
  }
}

TEST_F(StressTest, PmFrequencyIsWrittenInHzHighWordFirstAfterThePortRule) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  EXPECT_EQ(APISetPMFrequency(kBoard, 3, 12.5), 1);  // 12,500,000 Hz = 0x00BE'BC20
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegPmFrequencyHigh, 0x00BE),
                                                Write(2, regs::RegPmFrequencyLow, 0xBC20)}));
  // The port rule moves the register writes to block 2, but the value stays cached under block 3.
  EXPECT_EQ(Cached(3, model::kStatusPmFrequency), 12.5);
  EXPECT_TRUE(Uncached(2, model::kStatusPmFrequency));
}

// ---------------------------------------------------------------------------------------------
// Switches

TEST_F(StressTest, PmEnableAppliesTheCachedAmplitudeAsACode) {
  // Switching PM on writes the cached SJ amplitude as a code, and switching it off writes 0 to the
  // same register. The code is not limited to 4095 here: 70000 keeps its low 16 bits and is
  // written as 4464.
  struct Case {
    const char* what;
    double cached;  // NaN: slot never written
    std::int32_t on;
    std::uint16_t written;
  } cases[] = {
      {"cached code", 300.0, 1, 300},
      {"negative gives 0", -5.0, 1, 0},
      {"no 4095 limit, low 16 bits", 70000.0, 1, 70000 & 0xFFFF},
      {"never cached", kNaN, 1, 0},
      {"on only when exactly 1", 300.0, 2, 0},
      {"off", 300.0, 0, 0},
  };
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cached amplitude is read at the block after the port rule.
    if (std::isnan(c.cached))
      for (int k = 0; k < 8; ++k)
        Sim().SetEepromByte(Slot(2, model::kStatusPmSjAmplitude) + k, 0xFF);
    else
      PresetCache(2, model::kStatusPmSjAmplitude, c.cached);
    // Dropping the traffic so far leaves the one write of the call below to be compared.
    Forget();
    EXPECT_EQ(APIPMEnable(kBoard, 3, c.on), 1);
    EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegPmSjAmplitude, c.written)}));
  }
}

TEST_F(StressTest, SwitchesWriteOneOnlyForOnOfExactlyOne) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  struct Case {
    const char* what;
    // The three exports share this signature, so they can stand in one table and be called through
    // a plain function pointer.
    std::uint8_t (*call)(std::uint8_t, std::uint32_t, std::int32_t);
    std::uint16_t address;
    std::uint16_t blockOfChannel3;  // after the method's port rule, if it has one
  } cases[] = {
      {"stress enable, no port rule", APIEnableSJRJBUJ, regs::RegStressEnable, 3},
      {"PM RJ enable", APIPMRJEnable, regs::RegPmRjEnable, 2},
      {"AM enable", APIAMEnable, regs::RegAmEnable, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 2 and -1 are true in C++ but must write 0, so replacing the comparison with 1 by a plain
    // truth test would fail here.
    for (std::int32_t on : {1, 0, 2, -1}) {
      Forget();
      EXPECT_EQ(c.call(kBoard, 3, on), 1);
      EXPECT_EQ(DeviceAccesses(Sim()),
                (std::vector{Write(c.blockOfChannel3, c.address, on == 1 ? 1 : 0)}))
          << "on " << on;
    }
  }
}

TEST_F(StressTest, PmRjEnableResetsTheCachedRjAmplitudeBeforeThePortRule) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  // The planted 77 makes the reset visible; in an unwritten slot, a missing reset could not be
  // told from a reset at the wrong block.
  PresetCache(3, model::kStatusPmRjAmplitude, 77.0);
  EXPECT_EQ(APIPMRJEnable(kBoard, 3, 1), 1);
  // The reset goes to block 3, the channel's own slot, while the enable write goes to block 2, so
  // the two steps must not share one block number.
  EXPECT_EQ(Cached(3, model::kStatusPmRjAmplitude), 0.0);
  EXPECT_TRUE(Uncached(2, model::kStatusPmRjAmplitude));
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegPmRjEnable, 1)}));
}

TEST_F(StressTest, AmEnableAppliesThePortRuleToTheChannelThenTheMap) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  Board().channelMap[2] = 1;  // channel 3 -> 2 by the rule, then channel 2's map entry
  EXPECT_EQ(APIAMEnable(kBoard, 3, 1), 1);
  // The write lands in block 1 because 3 becomes 2 by the port rule and the map then turns 2 into
  // 1. Applying the map first would give a different block.
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(1, regs::RegAmEnable, 1)}));
  // Unlike the PM RJ switch, this one does not reset a cached amplitude.
  EXPECT_TRUE(Uncached(3, model::kStatusAmRjAmplitude));
}

// Zero is written as 1 but cached as 0, so register and cache differ on purpose in that case.
// Values outside 0 to 4095 are refused, not limited, while NaN passes and writes 0, as it fails
// every range comparison.
TEST_F(StressTest, AmRjAmplitudeWritesOneForNoAmplitude) {
  struct Case {
    double amplitude;
    std::uint8_t result;
    std::uint16_t written;
  } cases[] = {{0.0, 1, 1},     {17.9, 1, 17}, {4095.0, 1, 4095},
               {4095.01, 0, 0}, {-1.0, 0, 0},  {kNaN, 1, 0}};
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5765));
  Board().channel3OnPort2 = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE("amplitude " + std::to_string(c.amplitude));
    // The slot is erased before each case, so the value read at the end comes from this call and
    // not from the previous amplitude.
    for (int k = 0; k < 8; ++k) Sim().SetEepromByte(Slot(3, model::kStatusAmRjAmplitude) + k, 0xFF);
    Forget();
    EXPECT_EQ(APIAMRJAmplitude(kBoard, 3, c.amplitude), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(Untouched());
      continue;
    }
    // The fraction is dropped for the register, 17.9 to 17, but kept in the cache.
    EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(2, regs::RegAmRjAmplitude, c.written)}));
    const double cached = Cached(3, model::kStatusAmRjAmplitude);
    if (std::isnan(c.amplitude))
      EXPECT_TRUE(std::isnan(cached));
    else
      EXPECT_EQ(cached, c.amplitude);
  }
}

TEST_F(StressTest, SettersOfAGoneBoardReportFailure) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  // This board was connected once, so its object still holds a model and a channel map; the
  // failure must come from the lost connection, not from missing board data.
  APIDisconnect(kBoard);
  EXPECT_EQ(APIPMEnable(kBoard, 1, 1), 0);
  EXPECT_EQ(APIEnableSJRJBUJ(kBoard, 1, 1), 0);
  EXPECT_EQ(APISetPMFrequency(kBoard, 1, 10.0), 0);
  EXPECT_EQ(APIPMSJAmplitude(kBoard, 1, 10.0), 0);
  EXPECT_EQ(APIPMRJEnable(kBoard, 1, 1), 0);
  EXPECT_EQ(APIPMRJAmplitude(kBoard, 1, 10.0), 0);
  EXPECT_EQ(APIAMEnable(kBoard, 1, 1), 0);
  EXPECT_EQ(APIAMRJAmplitude(kBoard, 1, 10.0), 0);
}

// ---------------------------------------------------------------------------------------------
// SJ and PM RJ tables

struct TableKind {
  // Also serves as the suffix of the generated test name, so it has to be unique and made of
  // characters allowed there.
  const char* name;
  // EEPROM addresses: headers are 8 bytes per channel from the first, and tables start every 0x300
  // bytes from the second.
  std::uint32_t headerBase, tableBase;
  std::int32_t (*load)(std::uint8_t, std::uint32_t, double*);
  std::uint32_t (*unload)(std::uint8_t, std::uint32_t);
  // These accessors give the tests the loaded flags, headers and coefficients of either kind. They
  // return pointers into the live board object and table, so a test can plant values through them
  // as well as read them.
  std::uint8_t* (*flags)(Vantor_API&);
  double* (*headers)(calibration::CalibrationTable&);
  double (*coefficient)(calibration::CalibrationTable&, int ch, int row, int col);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// the struct.
const TableKind kTableKinds[] = {
    {"Sj", 0x4FCE, 0x5000, APIOptimizedSJ, APIUnOptimizedSJ,
     [](Vantor_API& b) { return b.sjOptimized; },
     [](calibration::CalibrationTable& t) { return t.pmsjHeader; },
     [](calibration::CalibrationTable& t, int ch, int row, int col) {
       return t.pmsjCoefficients[ch][row][col];
     }},
    {"PmRj", 0x6FCE, 0x7000, APIOptimizedPMRJ, APIUnOptimizedPMRJ,
     [](Vantor_API& b) { return b.pmrjOptimized; },
     [](calibration::CalibrationTable& t) { return t.pmrjHeader; },
     [](calibration::CalibrationTable& t, int ch, int row, int col) {
       return t.pmrjCoefficients[ch][row][col];
     }},
};

double TableValue(int channel, int row, int column) {
  // Rows and columns add at most 96.5, less than the channel step of 100, so every cell is
  // distinct and a mixed-up row, column or channel is noticed. Halves are exact in binary.
  return 100.0 * channel + 10.0 * row + column + 0.5;
}

void PrintTo(const TableKind& k, std::ostream* os) { *os << k.name; }

class TableLoadTest : public StressTest, public ::testing::WithParamInterface<TableKind> {
 protected:
  // The table of `channel` in the board EEPROM (headers are planted by each test).
  void PlantTable(std::uint32_t channel) {
    const TableKind& k = GetParam();
    // Ten rows of 0x38 bytes take 560 of the 768 bytes between two channels. For SJ, channel 5,
    // row 9, column 6 lies at 0x5000 + 0xF00 + 0x1F8 + 0x30 = 0x6128.
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 7; ++col)
        PutEepromDouble(Sim(), k.tableBase + 0x300 * channel + 0x38 * row + 8 * col,
                        TableValue(static_cast<int>(channel), row, col));
  }
};

TEST_P(TableLoadTest, LoadsHeaderBlockThenTenRowsAndHandsBackTwentyValues) {
  const TableKind& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  constexpr std::uint32_t kChannel = 5;  // header at +40: inside the one header block
  PlantTable(kChannel);
  PutEepromDouble(Sim(), k.headerBase + 8 * kChannel, 2.0);
  Forget();

  // Twenty values are handed back, two for each of ten bands; the last four elements are guards
  // against writing too far.
  std::array<double, 24> bands;
  bands.fill(-3.0);
  EXPECT_EQ(k.load(kBoard, kChannel, bands.data()), 2);

  // The header read starts at the base for this channel as well, and the loader takes the value at
  // +40 out of that block. The BUJ loader differs: it reads at the channel's own header address.
  std::vector<std::uint32_t> reads{k.headerBase};
  for (std::uint32_t row = 0; row < 10; ++row)
    reads.push_back(k.tableBase + 0x300 * kChannel + 0x38 * row);
  // One header block and ten rows make eleven block reads, in this order.
  EXPECT_EQ(BlockReads(Sim()), reads);
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE("band " + std::to_string(row));
    // Columns 5 and 6 of each row go to the caller in pairs; the host table receives all seven.
    EXPECT_EQ(bands[2 * row], TableValue(kChannel, row, 5));
    EXPECT_EQ(bands[2 * row + 1], TableValue(kChannel, row, 6));
    for (int col = 0; col < 7; ++col)
      EXPECT_EQ(k.coefficient(Table(), kChannel, row, col), TableValue(kChannel, row, col));
  }
  for (int i = 20; i < 24; ++i) EXPECT_EQ(bands[i], -3.0) << "element " << i << " written";
  EXPECT_EQ(k.flags(Board())[kChannel], 1);
  EXPECT_EQ(k.headers(Table())[kChannel], 2.0);
  EXPECT_TRUE(pauses.pauses().empty());
}

TEST_P(TableLoadTest, KeepsAHeaderOnlyBetweenZeroAndTen) {
  const TableKind& k = GetParam();
  struct Case {
    // The limits are exclusive, and the result is the header cut to a whole number, 9.99 to 9. A
    // header of 0.5 is kept but returns 0, the value a failed load also returns, so the loaded
    // flag checked below is what tells the two apart.
    double stored;  // NaN: erased bytes
    std::int32_t result;
    double header;
  } cases[] = {{2.0, 2, 2.0},    {9.99, 9, 9.99},  {0.5, 0, 0.5},    {0.0, -1, -1.0},
               {10.0, -1, -1.0}, {12.0, -1, -1.0}, {-2.0, -1, -1.0}, {kNaN, -1, -1.0}};
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  PlantTable(0);
  for (const auto& c : cases) {
    SCOPED_TRACE("stored header " + std::to_string(c.stored));
    // Erased bytes are written directly, so the case reproduces the bit pattern of a blank EEPROM
    // and not just any NaN.
    if (std::isnan(c.stored))
      for (int b = 0; b < 8; ++b) Sim().SetEepromByte(k.headerBase + b, 0xFF);
    else
      PutEepromDouble(Sim(), k.headerBase, c.stored);
    double bands[20];
    EXPECT_EQ(k.load(kBoard, 0, bands), c.result);
    EXPECT_EQ(k.headers(Table())[0], c.header);
    EXPECT_EQ(k.flags(Board())[0], 1) << "loaded whatever the header";
  }
}

TEST_P(TableLoadTest, AFailedReadChangesNothing) {
  const TableKind& k = GetParam();
  // A load makes eleven reads, so 6 answers cover the header and five rows, and 10 answers leave
  // just the last row missing.
  for (int answered : {0, 1, 6, 10}) {  // fails at the header, the first, sixth, last row
    SCOPED_TRACE("board answers " + std::to_string(answered) + " reads");
    // A fresh setup in each pass keeps the closed link and the marks of the previous pass out of
    // this one.
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
    PlantTable(2);
    PutEepromDouble(Sim(), k.headerBase + 16, 2.0);
    // The marks differ from the stored values. They survive a failure at the last row only if the
    // loader holds back header and rows until every read has succeeded.
    k.headers(Table())[2] = 7.0;
    // Both tables are marked, so the line works for either kind; the check below reads the one
    // under test.
    Table().pmsjCoefficients[2][0][0] = Table().pmrjCoefficients[2][0][0] = 42.0;
    double bands[20];
    for (double& v : bands) v = -3.0;
    // Zero answers are produced by disconnecting, the other counts by closing the link after that
    // many requests.
    if (answered == 0)
      APIDisconnect(kBoard);
    else
      CloseAfter(answered);

    EXPECT_EQ(k.load(kBoard, 2, bands), 0);
    EXPECT_EQ(k.flags(Board())[2], 0);
    EXPECT_EQ(k.headers(Table())[2], 7.0);
    EXPECT_EQ(k.coefficient(Table(), 2, 0, 0), 42.0);
    for (double v : bands) EXPECT_EQ(v, -3.0);
    APIDisconnect(kBoard);
  }
}

TEST_P(TableLoadTest, UnloadingKeepsTheTable) {
  const TableKind& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  PlantTable(1);
  PutEepromDouble(Sim(), k.headerBase + 8, 2.0);
  double bands[20];
  ASSERT_EQ(k.load(kBoard, 1, bands), 2);
  Forget();
  EXPECT_EQ(k.unload(kBoard, 1), 1u);
  // Unloading is a change on the host alone: the flag is cleared, and header and coefficients
  // remain.
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(k.flags(Board())[1], 0);
  EXPECT_EQ(k.headers(Table())[1], 2.0);
  EXPECT_EQ(k.coefficient(Table(), 1, 9, 6), TableValue(1, 9, 6));
}

TEST_P(TableLoadTest, NullArrayIsRefusedAtTheExport) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));
  EXPECT_EQ(GetParam().load(kBoard, 0, nullptr), 0);
  // Together with the null array this board number also gives 0, and the connected board sees no
  // traffic from either call.
  EXPECT_EQ(GetParam().load(32, 0, nullptr), 0);
  EXPECT_TRUE(Untouched());
}

INSTANTIATE_TEST_SUITE_P(Tables, TableLoadTest, ::testing::ValuesIn(kTableKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Through the EEPROM and back

// A table whose band b gives code = 3 x amplitude + b (the host values are 1000 + b, 2000 + b).
std::vector<double> StoredTable() {
  // Ten rows of seven columns, laid out flat as the save export takes them. Columns 3 and 4 are
  // the factor and offset of the code, and columns 5 and 6 are the two values handed back to the
  // host.
  std::vector<double> t(70, 0.0);
  for (int b = 0; b < 10; ++b) {
    t[7 * b + 3] = 3.0;
    t[7 * b + 4] = b;
    t[7 * b + 5] = 1000 + b;
    t[7 * b + 6] = 2000 + b;
  }
  return t;
}

TEST_F(StressTest, SavedSjTableDrivesTheCalibratedPathAfterAPowerCycle) {
  const std::string eeprom = testsupport::TestScratchPath(".eeprom");
  // Removing an old file first keeps the contents of an earlier run from being loaded by mistake.
  std::remove(eeprom.c_str());
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412, eeprom));
  const std::vector<double> table = StoredTable();
  ASSERT_TRUE(APISaveSJCalibrationValues(kBoard, 1, 2.0, table.data()));
  // The frequency is set before the restart and not again afterwards, so the band chosen later
  // proves that the cached value survived in the EEPROM.
  ASSERT_EQ(APISetPMFrequency(kBoard, 1, 12.0), 1);  // band 2

  APIDisconnect(kBoard);
  sim->Restart();  // fresh registers, the same EEPROM file
  // The host side starts afresh as well, so the table has to come back through the load below and
  // not from memory.
  SetUp();
  ASSERT_TRUE(ConnectBoard());
  double bands[20];
  ASSERT_EQ(APIOptimizedSJ(kBoard, 1, bands), 2);
  // Elements 4 and 5 belong to row 2: 1000 + 2 and 2000 + 2.
  EXPECT_EQ(bands[4], 1002.0);
  EXPECT_EQ(bands[5], 2002.0);
  Forget();
  EXPECT_EQ(APIPMSJAmplitude(kBoard, 1, 100.0), 1);
  // The cached 12 MHz selects band 2, so the code is 3 x 100 + 2 = 302. Had the frequency been
  // lost, band 0 would give 300.
  EXPECT_EQ(DeviceAccesses(Sim()), (std::vector{Write(1, regs::RegPmSjAmplitude, 302)}));
  EXPECT_EQ(Cached(1, model::kStatusPmSjAmplitude), 302.0);

  // Unloaded, the same amplitude is a code again (and a reconnect keeps flag and header).
  ASSERT_TRUE(ConnectBoard());
  // Connecting again without a new setup keeps the loaded flag, so the unload below has something
  // to clear.
  EXPECT_EQ(Board().sjOptimized[1], 1);
  EXPECT_EQ(APIUnOptimizedSJ(kBoard, 1), 1u);
  Forget();
  EXPECT_EQ(APIPMSJAmplitude(kBoard, 1, 100.0), 1);
  // The marker read shows that the call is back on the uncalibrated path, where 100 is written as
  // it stands.
  EXPECT_EQ(DeviceAccesses(Sim()),
            (std::vector{Read(1, regs::RegJitterHwMarker), Write(1, regs::RegPmSjAmplitude, 100)}));
  APIDisconnect(kBoard);
  // The simulator is destroyed before the EEPROM file it was started with is deleted.
  sim.reset();
  std::remove(eeprom.c_str());
}

}  // namespace
}  // namespace vantor::stresstest
