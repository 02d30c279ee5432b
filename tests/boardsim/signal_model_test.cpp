// The simulated board's signal model: off until asked for; the lock register, the counters and
// every capture reply agree with the model's own prediction of the ratios behind them, and the
// board tells byte-identical capture requests apart by the requests just before.
#include "boardsim/signal_model.h"
#include "support/board_registers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "measurement/capture_layouts.h"
#include "model/eeprom_map.h"
#include "raw_board_test.h"
#include "registers/error_detector.h"
#include "support/eeprom_values.h"
#include "support/sim_fixture.h"
#include "transport/hw_layer.h"

namespace vantor::boardsim {
namespace {

using namespace vantor::measurement;  // capture layouts
using testsupport::SimulatedBoard;

using Reply = std::array<std::uint8_t, transport::kReplyCapacity>;

// Joins two bytes with the low byte first, so the bytes 0x34 0x12 read as 0x1234.
std::uint32_t U16At(const Reply& r, int at) { return r[at] | (r[at + 1] << 8); }
// Low byte first, like U16At. The top byte is widened to unsigned before its shift, because a byte
// of 0x80 or more moved up by 24 does not fit a signed int.
std::uint32_t U32At(const Reply& r, int at) {
  return r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) |
         (static_cast<std::uint32_t>(r[at + 3]) << 24);
}

// A measured ratio agrees with its mean when it lies within the count's own quantisation
// (half a count) plus 0.5% of the ratio.
void ExpectRatioNear(double measured, double predicted, double bits, const char* what, int i) {
  // The first term covers rounding to a whole count, the second the model's arithmetic. With 1e6
  // bits and a ratio of 0.01 the limit is 5e-7 + 5e-5. For a tiny ratio the half count dominates,
  // so a count of 0 agrees with a prediction of 1e-12.
  EXPECT_NEAR(measured, predicted, 0.5 / bits + 0.005 * predicted) << what << " entry " << i;
}

// Holds one simulated board at a time and the helpers that put requests into its history. Start
// must run before Model() or a direct use of sim, since sim is null until then.
class SignalModelTest : public RawBoardTest {
 protected:
  // Can be called again inside a test: the new board replaces the old one together with its model,
  // so forced capture kinds and edited block settings do not carry over. A failed ASSERT here
  // leaves only this helper, not the calling test.
  void Start(std::uint16_t model, bool enable = true) {
    sim = std::make_unique<SimulatedBoard>(model);
    if (enable) sim->EnableSignalModel();
    ASSERT_TRUE(hw.ConnectSocket(sim->address().c_str(), sim->port()));
  }
  // Splits the 32-bit length over two 16-bit registers on each counter block: 100000 is 0x186A0,
  // so the high word gets 1 and the low word 0x86A0.
  void SetCounterLength(std::uint32_t n) {
    for (std::uint16_t b : registers::kBerCounterBlocks) {
      Write(b, regs::RegBerCounterHigh, static_cast<std::uint16_t>(n >> 16));
      Write(b, regs::RegBerCounterLow, static_cast<std::uint16_t>(n & 0xFFFF));
    }
  }
  // The values read are dropped on purpose. What counts is that the two reads enter the request
  // history, from which the model later decides what a single capture means.
  void LockTest(std::uint16_t block) {
    Read(block, regs::RegRxEnable);
    Read(block, regs::RegPatternLock);
  }
  // A non-void function cannot use ASSERT, so a failed capture is recorded and the zero-filled
  // reply is returned.
  Reply Single(std::uint8_t channel) {
    Reply r{};
    EXPECT_TRUE(hw.ReadCapture(channel, r.data()));
    return r;
  }
  // Puts a 48-bit count together from three 16-bit words. The words are held as 64-bit values
  // because the top one is shifted by 32, beyond the width of a 32-bit type.
  std::uint64_t CounterA(std::uint16_t block) {
    const std::uint64_t a0 = Read(block, regs::RegBerCountA0),
                        a1 = Read(block, regs::RegBerCountA1),
                        a2 = Read(block, regs::RegBerCountA2);
    return a0 | (a1 << 16) | (a2 << 32);
  }
  std::uint32_t CounterB(std::uint16_t block) {
    const std::uint32_t b0 = Read(block, regs::RegBerCountB0),
                        b1 = Read(block, regs::RegBerCountB1);
    return b0 | (b1 << 16);
  }
  SignalModel& Model() { return sim->Model(); }

  std::unique_ptr<SimulatedBoard> sim;
};

TEST_F(SignalModelTest, OffUnlessAskedForAndScriptedCapturesStillWin) {
  Start(5283, false);
  EXPECT_EQ(Read(1, regs::RegPatternLock), 0)
      << "without the model the lock register is plain memory";
  // Once the model is on, this same sequence is answered as a bathtub, so the zeros show that the
  // history alone has no effect.
  LockTest(1);
  EXPECT_EQ(Single(1), Reply{}) << "without the model a capture answers zeros";

  sim->EnableSignalModel();
  EXPECT_EQ(Read(1, regs::RegPatternLock), 1);
  // The setting is changed directly in the model, with no register write; the next read of the
  // lock register has to reflect it.
  Model().Block(2).locked = false;
  EXPECT_EQ(Read(2, regs::RegPatternLock), 0);

  Reply scripted{};
  scripted[0] = 0x42;
  sim->board().ScriptCapture(static_cast<std::uint8_t>(transport::BlockOp::kCapture), 1,
                             transport::block::kSingleCapture, scripted);
  // After a lock test the model would answer with a bathtub of its own, so getting the marker 0x42
  // back proves that the script takes precedence.
  LockTest(1);
  EXPECT_EQ(Single(1), scripted);
}

TEST_F(SignalModelTest, SingleCapturesAreToldApartByTheRequestsBefore) {
  Start(5283);
  struct Case {
    const char* name;
    bool lockTest, counterWrites;
    CaptureKind expected;
  } cases[] = {
      {"lock test", true, false, CaptureKind::kNrzBathtub},
      {"lock test then counter length", true, true, CaptureKind::kNrzBathtub},
      {"counter length alone", false, true, CaptureKind::kParallelBathtub},
      {"neither", false, false, CaptureKind::kHistogram},
  };
  // One request object serves all the cases and goes straight to Classify, so the verdicts can
  // differ only through the requests sent before it.
  const ModelCaptureRequest single{static_cast<std::uint8_t>(transport::BlockOp::kCapture), 1,
                                   transport::block::kSingleCapture,
                                   transport::block::kSingleCapture};
  // Without the block request that starts each round, the third case would still have the lock
  // test of the second one in its run and would be taken for an NRZ bathtub.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Single(0);  // a block request ends the run before
    if (c.lockTest) LockTest(1);
    if (c.counterWrites) SetCounterLength(1000);
    EXPECT_EQ(Model().Classify(single), c.expected);
  }
  // The last case left a history that means histogram, so this result can only come from the
  // forced kind, which overrides the history.
  Model().ForceCaptureKind(CaptureKind::kFullSweep);
  EXPECT_EQ(Model().Classify(single), CaptureKind::kFullSweep);

  // A PAM4 board's bathtub is the PAM4 layout.
  Start(5846);
  LockTest(1);
  EXPECT_EQ(Model().Classify(single), CaptureKind::kPam4Bathtub);
}

TEST_F(SignalModelTest, NrzBathtubPairsGiveThePredictedRatiosWithTheSmallestGoodScale) {
  Start(5283);
  // The rate is cached for block 1 alone, so the loop below checks the capture once with a cached
  // rate and once with the default.
  testsupport::PutEepromDouble(sim->board(),
                               model::kStatusAreaBase + model::kStatusBlockStride * 1 +
                                   model::kStatusSlotBytes * model::kStatusLineRate,
                               25.78125);
  EXPECT_DOUBLE_EQ(Model().LineRateGbps(1), 25.78125) << "the cached rate of the block";
  EXPECT_DOUBLE_EQ(Model().LineRateGbps(2), 10.3125) << "erased cache: the default";
  for (int block : {1, 2}) {
    SCOPED_TRACE(block);
    LockTest(static_cast<std::uint16_t>(block));
    const Reply r = Single(static_cast<std::uint8_t>(block));
    int zeros = 0;
    for (int i = 0; i < kNrzBathtubEntries; ++i) {
      // Each entry takes four bytes, a 16-bit count followed by its 16-bit scale: entry 3 has its
      // count at byte 12 and its scale at byte 14.
      const std::uint32_t count = U16At(r, 4 * i), scale = U16At(r, 4 * i + 2);
      // Scale 1 means one counter unit of bits, while any other scale stands for ten times its
      // value: 10 gives 100 units and 1000 gives 10000.
      const double d = scale == 1 ? 1.0 : 10.0 * scale;
      const double predicted = Model().HorizontalBer(block, i * Model().PhaseStepPs(block));
      ExpectRatioNear(count / d / kBitsPerCounterUnit, predicted, d * kBitsPerCounterUnit,
                      "NRZ bathtub", i);
      if (count == 0) ++zeros;
      // A non-zero count under 100 is accepted only at scale 10000, the largest; at a smaller
      // scale the model should have moved on to a larger one.
      if (count != 0 && scale != 10000) {
        EXPECT_GE(count, 100u) << "entry " << i;
      }
      // Converts the count back to the next smaller scale, where it must fall below 100. A count
      // of 450 at scale 100 (1000 units) would be 45 at scale 10 (100 units). Below scale 10 comes
      // scale 1, a step of 100 rather than 10.
      if (scale > 1 && count >= 100) {
        const double previousD = scale == 10 ? 1.0 : d / 10;
        EXPECT_LT(count * previousD / d, 100.0) << "not the smallest scale, entry " << i;
      }
    }
    EXPECT_GT(zeros, 20) << "an open eye in the middle";
    EXPECT_GT(U16At(r, 0), 0u);
  }
}

TEST_F(SignalModelTest, EveryOtherCaptureGivesThePredictedRatios) {
  struct Case {
    const char* name;
    std::uint16_t model;
    CaptureKind kind;
  } cases[] = {
      {"PAM4 bathtub", 5846, CaptureKind::kPam4Bathtub},
      {"parallel, one channel", 5846, CaptureKind::kParallelBathtub},
      {"full sweep", 5283, CaptureKind::kFullSweep},
      {"NRZ vertical", 5283, CaptureKind::kNrzVertical},
      {"PAM4 vertical", 5846, CaptureKind::kPam4Vertical},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh board, so neither the forced kind nor the counter length of the case
    // before is left over.
    Start(c.model);
    const std::uint32_t length = 100000;
    SetCounterLength(length);
    Reply r{};
    const int block = 2;
    // Forcing the kind makes the request history irrelevant; the switch below only picks the
    // matching request and the number of bits behind one count.
    Model().ForceCaptureKind(c.kind);
    int entries = 0, width = 4;
    double bits = 0;
    bool vertical = false;
    switch (c.kind) {
      case CaptureKind::kFullSweep:
        ASSERT_TRUE(hw.ReadSweepCapture(block, 3, 4, r.data()));
        entries = kFullSweepEntries;
        // A sweep counts over 25000 bits per unit of length, here 2.5e9 bits, while the single
        // captures in the default branch use 10 per unit, here 1e6. The vertical captures have
        // fixed bit numbers that do not depend on the length.
        bits = 25000.0 * length;
        break;
      case CaptureKind::kNrzVertical:
      case CaptureKind::kPam4Vertical:
        ASSERT_TRUE(hw.ReadVerticalCapture(block, 0, r.data()));
        entries = kVerticalEntries;
        vertical = true;
        width = c.kind == CaptureKind::kNrzVertical ? 2 : 4;
        bits = c.kind == CaptureKind::kNrzVertical ? kNrzVerticalBits : kPam4VerticalBits;
        break;
      default:
        r = Single(block);
        entries = kPam4BathtubEntries;
        bits = 10.0 * length;
        break;
    }
    int zeros = 0;
    for (int i = 0; i < entries; ++i) {
      const double count = width == 2 ? U16At(r, 2 * i) : U32At(r, 4 * i);
      // A vertical entry is looked up by its index, a horizontal one by its time, which is the
      // index times the phase step.
      const double predicted = vertical
                                   ? Model().VerticalBer(block, i)
                                   : Model().HorizontalBer(block, i * Model().PhaseStepPs(block));
      ExpectRatioNear(count / bits, predicted, bits, c.name, i);
      if (count == 0) ++zeros;
    }
    EXPECT_GT(zeros, 10) << "an open eye";
  }
}

TEST_F(SignalModelTest, ParallelCaptureOfAllChannelsPutsChannelKAtByte256K) {
  Start(5846);
  SetCounterLength(1000);
  // With identical channels, a reply that repeated channel 0 or swapped two channels would still
  // match. The different jitter makes channel 1 recognisable.
  Model().Block(1).djPs = 30;  // a different curve on channel 1
  Model().ForceCaptureKind(CaptureKind::kParallelBathtub);
  const Reply r = Single(kParallelSelectorAll);
  for (int k = 0; k < kParallelChannels; ++k)
    for (int i = 0; i < kPam4BathtubEntries; i += 7)
      ExpectRatioNear(U32At(r, kParallelChannelBytes * k + 4 * i) / 10000.0,
                      Model().HorizontalBer(k, i * 1.5625), 10000.0, "parallel", 64 * k + i);
}

TEST_F(SignalModelTest, HistogramPeaksAtTheFourLevels) {
  Start(5846);
  const Reply r = Single(0);  // nothing before it: the histogram
  std::uint64_t total = 0;
  for (int i = 0; i < kHistogramBins; ++i) total += U32At(r, 4 * i);
  EXPECT_NEAR(static_cast<double>(total), 1e6, 1e6 * 0.01);
  for (double level : Model().Block(0).pam4LevelCodes) {
    // A bin is 1.6 codes wide, so a level at code 80 falls into bin 50. The comparison bin lies 8
    // bins higher, 12.8 codes away from the level.
    const int peak = static_cast<int>(level / 1.6);
    EXPECT_GT(U32At(r, 4 * peak), U32At(r, 4 * (peak + 8))) << "level " << level;
    EXPECT_GT(U32At(r, 4 * peak), 30000u) << "level " << level;
  }
}

TEST_F(SignalModelTest, InstantCountersHoldTheSamplerRatioOverTheCounterLength) {
  struct Case {
    const char* name;
    std::uint16_t model;
    bool ratioForm;
  } cases[] = {{"counter A over the length", 5283, false}, {"B over 64 A", 5306, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.model);
    // The open eye alone gives almost no errors. A floor of 1e-6 over 200000 * 25000 = 5e9 bits
    // makes about 5000, enough to check the counters.
    Model().Block(1).backgroundBer = 1e-6;
    const std::uint32_t length = 200000;
    SetCounterLength(length);
    Write(1, regs::RegSamplePhase, 64);  // the middle of the eye
    const double ber = Model().SamplerBer(1);
    EXPECT_NEAR(ber, 1e-6, 1e-9);
    // The ratio form is started on the measured block itself, the other form through block 0,
    // though both are read back on block 1.
    Write(c.ratioForm ? 1 : 0, regs::RegBerControl, regs::kBerControlInstantStart);
    const double bits = 25000.0 * length;
    if (c.ratioForm) {
      const std::uint64_t a = CounterA(1);
      // Counter A holds the bits divided by 64, here 78125000, and B the errors, so the ratio is B
      // / (64 * A): 5000 / 5e9 = 1e-6.
      EXPECT_EQ(a, static_cast<std::uint64_t>(std::llround(bits / 64)));
      EXPECT_EQ(CounterB(1), static_cast<std::uint32_t>(std::llround(ber * 64.0 * a)));
    } else {
      EXPECT_EQ(CounterA(1), static_cast<std::uint64_t>(std::llround(ber * bits)));
    }
  }
  // Sampling at the crossing gives the wall's ratio; the offset is signed around the middle.
  Write(1, regs::RegSamplePhase, 0);
  EXPECT_NEAR(Model().SamplerBer(1), Model().EyeBer(1, 0, 128) + 1e-6, 1e-12);
  // The high byte is a signed vertical offset and the low byte the phase: 0xF0 is -16, so the
  // sampler sits at 128 - 16 = 112, at phase step 64.
  Write(1, regs::RegSamplePhase, static_cast<std::uint16_t>((0xF0 << 8) | 64));
  EXPECT_NEAR(Model().SamplerBer(1), Model().EyeBer(1, 64 * Model().PhaseStepPs(1), 112) + 1e-6,
              1e-12);
}

TEST_F(SignalModelTest, RealTimeCountersFollowTheInjectedClockAndStop) {
  Start(5283);
  std::uint64_t now = 5000;
  // The lambda holds a reference to now, so adding to the variable moves the board's time and the
  // test never has to sleep.
  Model().SetClock([&now] { return now; });
  for (int b = 0; b < 4; ++b) Model().Block(b).backgroundBer = 1e-9;
  for (int b = 0; b < 4; ++b) Write(static_cast<std::uint16_t>(b), regs::RegSamplePhase, 64);
  Write(regs::kBerControlClearBlock, regs::RegBerControl, regs::kSelectorAllChannels);
  Write(0, regs::RegBerControl, regs::kRealTimeStart);  // group form: channels 0-3
  now += 2500;
  // Gbps times 1e6 gives bits per millisecond: the default 10.3125 becomes 10312500, or about
  // 2.58e10 bits over the 2500 ms.
  const double bitsPerMs = Model().LineRateGbps(2) * 1e6;
  EXPECT_EQ(CounterA(2),
            static_cast<std::uint64_t>(std::llround(Model().SamplerBer(2) * bitsPerMs * 2500)));
  EXPECT_EQ(CounterB(2), 2500u);
  Write(regs::kRealTimeStop, regs::RegBerControl,
        regs::kSelectorFirstChannel + 2);  // selector form: channel 2
  now += 1000;
  EXPECT_EQ(CounterB(2), 2500u) << "a stopped counter keeps its time";
  EXPECT_EQ(CounterB(3), 3500u) << "the other channels run on";
  EXPECT_EQ(CounterB(5), 0u) << "a channel outside the group never started";
}

TEST_F(SignalModelTest, CountNoiseIsSeededAndOffByDefault) {
  // Each call builds a new board, so two captures with one seed start from the same state and can
  // be compared byte for byte.
  auto capture = [this](std::uint64_t seed) {
    sim = std::make_unique<SimulatedBoard>(5283);
    SignalModelSettings s;
    s.noiseSeed = seed;
    sim->EnableSignalModel(s);
    hw.ConnectSocket(sim->address().c_str(), sim->port());
    sim->Model().ForceCaptureKind(CaptureKind::kNrzVertical);
    Reply r{};
    hw.ReadVerticalCapture(1, 0, r.data());
    return r;
  };
  EXPECT_EQ(capture(0), capture(0));
  EXPECT_EQ(capture(7), capture(7)) << "the same seed draws the same counts";
  EXPECT_NE(capture(7), capture(8));
  EXPECT_NE(capture(7), capture(0));
}

}  // namespace
}  // namespace vantor::boardsim
