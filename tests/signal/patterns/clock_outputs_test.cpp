// Clock outputs: the codes each method caches and writes, the clock patterns, the model 5882
// divider with its calibrated or band value and probes, and the range and gone-board rules.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "pattern_fixture.h"
#include "registers/clock_outputs.h"
#include "registers/line_rate.h"
#include "registers/patterns.h"
#include "support/board_registers.h"

namespace vantor::board {
namespace {

using testsupport::RegisterAccess;
using testsupport::SignalTest;
using Writes_ = std::vector<RegisterAccess>;

// The nine writes of an 80-bit user pattern on a port: 10-bit pieces, highest first.
Writes_ Pattern12B(std::uint16_t port, std::uint64_t first, std::uint64_t second) {
  // Builds the expected writes by shifting each 40-bit word right by 30, 20, 10 and 0 bits and
  // keeping ten bits each time. For example, 0xF0F0F0F0F0 gives 0x3C3, 0x30F, 0x03C and 0x0F0. All
  // four pieces go to the same register, so their order is the only thing that tells them apart.
  Writes_ out;
  for (auto [address, word] :
       {std::pair{regs::RegUserPattern0, first}, std::pair{regs::RegUserPattern1, second}})
    for (int piece = 3; piece >= 0; --piece)
      out.push_back(
          {true, port, address, static_cast<std::uint16_t>((word >> (10 * piece)) & 0x3FF)});
  // A write of 0 to the third pattern register ends the sequence, after four pieces for each of
  // the two words.
  out.push_back({true, port, regs::RegUserPattern2, 0});
  return out;
}

// Takes the first list by value and extends that copy, so the caller's list is unchanged and the
// second list follows the first.
Writes_ Joined(Writes_ a, const Writes_& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Also the base of the divider tests below.
class ClockOutTest : public SignalTest {};

// The cached code is divider + 4 x group, cut to 16 bits: group 3 with divider 1 gives 13, and
// group 15 with divider 7 gives 67. A divider of -1 and the largest int both end in sixteen set
// bits, so both cache 65535, yet they lead to different register writes.
TEST_F(ClockOutTest, GenericClockOutCachesDividerPlusFourTimesGroupInBlocks0To3) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    int model, group, divider;
    double cached;
    // The one register write expected. Its block is not simply the group: model 5765 with group 2
    // writes block 0, and model 5882 with group 0 writes block 1.
    RegisterAccess write;
  } cases[] = {
      {model::kModel5283, 1, 2, 6.0, {true, 1, regs::RegClockOutRate, 16}},
      {model::kModel5283, 3, 1, 13.0, {true, 3, regs::RegClockOutRate, 8}},
      {model::kModel5283, 15, 7, 67.0, {true, 15, regs::RegClockOutRate, 16}},
      {model::kModel5467, 0, 0, 0.0, {true, 0, regs::RegClockOutSelect, 0}},
      {model::kModel5765, 2, 0, 8.0, {true, 0, regs::RegClockOutSelect, 0}},
      {model::kModel5217, 0, 0, 0.0, {true, 0, regs::RegClockOutSelect, 0}},
      {model::kModel5306, 0, 0, 0.0, {true, 0, regs::RegClockOutSelect, 0}},
      {model::kModel5882, 0, 0, 0.0, {true, 1, regs::RegClockOutSelect, 0}},
      {model::kModel5283, 0, -1, 65535.0, {true, 1, regs::RegClockOutSelect, 0}},
      {model::kModel5283, 0, std::numeric_limits<int>::max(), 65535.0,
       {true, 0, regs::RegClockOutRate, 16}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " ClockOut(" + std::to_string(c.group) +
                 ", " + std::to_string(c.divider) + ")");
    UseModel(c.model);
    Forget();
    EXPECT_EQ(APIClockOut(kBoard, c.group, c.divider), 1);
    EXPECT_EQ(Writes(), Writes_{c.write});
    // The same code is expected in all four blocks, whichever group was passed.
    for (std::uint32_t block = 0; block < 4; ++block)
      EXPECT_EQ(Cached(block, model::kStatusClockOut), c.cached);
    // The last EEPROM data access must come before the first access to the clock register, so the
    // cache is complete before the output changes.
    EXPECT_LT(LastAccessTo(regs::RegEepromData), FirstAccessTo(c.write.address)) << "cache first";
  }
}

// Runs each method once and compares its cached code and its full list of writes in order. Where
// three settings are packed, the code is selection + 4 x A + 32 x B: ClockOut12A(2, 5, 6) gives 2
// + 20 + 192 = 214. A and B keep three bits each, so in ClockOut12A(1, 9, 9) each 9 counts as 1
// and the code is 37.
TEST_F(ClockOutTest, EachMethodCachesItsCodeAndWritesItsRegisters) {
  // The call is stored as a function because the methods take different arguments. It runs after
  // the model and revision of its row have been set.
  struct Case {
    const char* name;
    int model, revision;
    std::function<std::int32_t()> call;
    std::optional<double> cached;  // block 0; nothing for methods that cache nothing
    Writes_ writes;
  };
  // Forty bits of four ones and four zeros in turn. Both halves of the 80-bit pattern use the same
  // word, since forty bits hold exactly five periods.
  const std::uint64_t f4 = 0xF0'F0F0F0F0;
  // Laid out by hand: one case per entry.
  // clang-format off
  const Case cases[] = {
      {"ClockOut6b(9, 3): run-length-4 pattern on channel 2", model::kModel5984, 0,
       [] { return APIClockOut6b(kBoard, 9, 3); }, 3.0,
       Joined({{true, 0, regs::RegClockOutSelect, 2}}, Pattern12B(2, f4, f4))},
      {"ClockOut6b(0, 3): the first argument has no effect", model::kModel5984, 0,
       [] { return APIClockOut6b(kBoard, 0, 3); }, 3.0,
       Joined({{true, 0, regs::RegClockOutSelect, 2}}, Pattern12B(2, f4, f4))},
      {"ClockOut6b(x, 4): run length 8", model::kModel5984, 0,
       [] { return APIClockOut6b(kBoard, 1, 4); },
       4.0,
       Joined({{true, 0, regs::RegClockOutSelect, 2}},
              Pattern12B(2, 0x00'FF00FF00, 0xFF'00FF00FF))},
      {"ClockOut6b(x, 0): direct, no pattern", model::kModel5984, 0,
       [] { return APIClockOut6b(kBoard, 1, 0); }, 0.0, {{true, 0, regs::RegClockOutSelect, 1}}},
      {"ClockOut6b(x, 7): no pattern", model::kModel5984, 0,
       [] { return APIClockOut6b(kBoard, 1, 7); },
       7.0, {{true, 0, regs::RegClockOutSelect, 2}}},
      {"ClockOut12B(2)", model::kModel5846, 0, [] { return APIClockOut12B(kBoard, 2); }, 2.0,
       {{true, 0, regs::RegClockOutSelect, 5}}},
      {"ClockOut12B(0)", model::kModel5846, 0, [] { return APIClockOut12B(kBoard, 0); }, 0.0,
       {{true, 0, regs::RegClockOutSelect, 1}}},
      {"ClockOut5882(2, 0)", model::kModel5882, 0, [] { return APIClockOut5882(kBoard, 2, 0); },
       2.0,
       {{true, 0, regs::RegClockOutSelect, 5}}},
      {"ClockOut12A(2, 5, 6)", model::kModel5797, 0, [] { return APIClockOut12A(kBoard, 2, 5, 6); },
       214.0,
       {{true, 0, regs::RegClockOutSelect, 2},
        {true, 0, regs::RegClockOutSettingA, 5},
        {true, 2, regs::RegClockOutSettingB, 6}}},
      {"ClockOut12A(1, 9, 9): settings only packed", model::kModel5797, 0,
       [] { return APIClockOut12A(kBoard, 1, 9, 9); }, 1.0 + 4 + 32,
       {{true, 0, regs::RegClockOutSelect, 1}}},
      {"ClockOut12A(3) revision 1: device on block 4", model::kModel5797, 1,
       [] { return APIClockOut12A(kBoard, 3, 0, 0); }, 3.0,
       {{true, 0, regs::RegClockOutSelect, 3},
        {true, 4, regs::RegClockOutSelect, 2},
        {true, 4, regs::RegDeviceAddress, regs::dev::DevClockOutControl},
        {true, 4, regs::RegDeviceData, registers::kControlSelection3}}},
      {"ClockOut12A(3) revision 0: device on block 0", model::kModel5797, 0,
       [] { return APIClockOut12A(kBoard, 3, 0, 0); }, 3.0,
       {{true, 0, regs::RegClockOutSelect, 3},
        {true, 0, regs::RegClockOutSelect, 2},
        {true, 0, regs::RegDeviceAddress, regs::dev::DevClockOutControl},
        {true, 0, regs::RegDeviceData, registers::kControlSelection3}}},
      {"ClockOut5491(0, 3, 2, 5)", model::kModel5491, 0,
       [] { return APIClockOut5491(kBoard, 0, 3, 2, 5); },
       0 + 8 + 160.0,
       {{true, 2, regs::RegClockOutSettingA, 0},
        {true, 3, regs::RegClockOutSettingB, 5},
        {true, 0, regs::RegClockOutSelect, 2}}},
      {"ClockOut5491(1, 3, 2, 5)", model::kModel5491, 0,
       [] { return APIClockOut5491(kBoard, 1, 3, 2, 5); },
       1 + 8 + 160.0,
       {{true, 2, regs::RegClockOutSettingA, 0},
        {true, 3, regs::RegClockOutSettingB, 5},
        {true, 4, regs::RegClockOutSelect, 2}}},
      {"ClockOut5491(2, ...): no selection write", model::kModel5491, 0,
       [] { return APIClockOut5491(kBoard, 2, 3, 2, 5); }, 2 + 8 + 160.0,
       {{true, 2, regs::RegClockOutSettingA, 0}, {true, 3, regs::RegClockOutSettingB, 5}}},
      {"ClockOut5917(3)", model::kModel5917, 0, [] { return APIClockOut5917(kBoard, 3); },
       std::nullopt,
       {{true, 0, regs::RegClockOutSelect, 7}}},
      {"ClockOut5528(1, 2, 5) on 5528", model::kModel5528, 0,
       [] { return APIClockOut5528(kBoard, 1, 2, 5); }, 1 + 8 + 160.0,
       {{true, 2, regs::RegClockSourceMode, 5}, {true, 1, regs::RegClockOutSelect, 7}}},
      {"ClockOut5528(3, 0, 1) on 5528", model::kModel5528, 0,
       [] { return APIClockOut5528(kBoard, 3, 0, 1); }, 3 + 0 + 32.0,
       {{true, 0, regs::RegClockSourceMode, 1}, {true, 3, regs::RegClockOutSelect, 2}}},
      {"ClockOut5528 on another model: mode only", model::kModel5283, 0,
       [] { return APIClockOut5528(kBoard, 1, 2, 5); }, 1 + 8 + 160.0,
       {{true, 2, regs::RegClockSourceMode, 5}}},
      {"ClockOutVRQrevB(1, 2, 5)", model::kModel5765, 0,
       [] { return APIClockOutVRQrevB(kBoard, 1, 2, 5); },
       53.0, {{true, 1, regs::RegClockSourceSelect, 0}, {true, 2, regs::RegClockOutSelect, 5}}},
      {"TXClockOut_RateOverEight on 5765", model::kModel5765, 0,
       [] { return APITXClockOut_RateOverEight(kBoard); }, std::nullopt,
       {{true, 0, regs::RegDeviceAddress, regs::dev::DevClockOutControl},
        {true, 0, regs::RegDeviceData, registers::kControlRateOverEight5765}}},
      {"TXClockOut_RateOverEight on another model", model::kModel5283, 0,
       [] { return APITXClockOut_RateOverEight(kBoard); }, std::nullopt,
       {{true, 0, regs::RegClockOutSelect, 1},
        {true, 0, regs::RegDeviceAddress, regs::dev::DevClockOutSetup},
        {true, 0, regs::RegDeviceData, registers::kSetupRateOverEight}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseModel(c.model);
    Board().boardRevision = c.revision;
    // The marker is written to the cache before the call. A method that caches nothing must leave
    // 12345 in place, and one that caches must replace it, so the same check serves both kinds.
    const double marker = 12345.0;
    Board().WriteStatusToEEProm(0, model::kStatusClockOut, marker);
    // Writing the marker makes EEPROM traffic of its own. It has to be cleared, or the check that
    // the call's very first access goes to the cache would see the marker's access instead.
    Forget();
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(Writes(), c.writes);
    EXPECT_EQ(Cached(0, model::kStatusClockOut), c.cached.value_or(marker));
    if (c.cached) {
      EXPECT_EQ(FirstAccessTo(regs::RegEepromAddress), 0) << "cache first";
    }
  }
  // The selection-3 device step reads the device register before writing it.
  UseModel(model::kModel5797);
  // The table compares writes alone, so the read that comes before the device write is checked
  // here through the device log.
  Board().boardRevision = 0;
  // The seeded value makes the read recognisable in the log. The write that follows is expected to
  // be the plain constant, not a mix with the 0x1234 just read.
  sim->board().SetDeviceRegister(0, regs::dev::DevClockOutControl, 0x1234);
  Forget();
  APIClockOut12A(kBoard, 3, 0, 0);
  EXPECT_EQ(sim->board().DeviceLog(),
            (std::vector<boardsim::DeviceAccess>{
                {0, false, regs::dev::DevClockOutControl, 0x1234},
                {0, true, regs::dev::DevClockOutControl, registers::kControlSelection3}}));
}

// A status of 1 is planted and the selection write then gets no answer. The expected 0 shows that
// the method reports the result of its own write. The second argument 0 selects the direct output,
// which loads no pattern, so no later write can affect the result.
TEST_F(ClockOutTest, ClockOut6bReturnsItsOwnWriteNotAnOlderStatus) {
  UseModel(model::kModel5984);
  Board().lastStatus = 1;
  testsupport::ShortReceiveTimeout shortTimeout(200);
  boardsim::Faults f;
  f.noReplyFrom = 17;  // the selection write, after the sixteen cache exchanges
  sim->board().SetFaults(f);
  EXPECT_EQ(APIClockOut6b(kBoard, 0, 0), 0);
}

// The model 5882 divider of block 5 + selection: calibrated when usable, else the band's.
class DividerTest : public ClockOutTest {
 protected:
  // The base set-up has to run first, because UseModel needs the board that it prepares.
  void SetUp() override {
    ClockOutTest::SetUp();
    UseModel(model::kModel5882);
  }
  // Returns the divider codes in the order they were written, repeats included, so that callers
  // can count rewrites. On the way it checks that each one went to the expected block.
  std::vector<std::uint16_t> RateCodes(std::uint16_t block) const {
    std::vector<std::uint16_t> out;
    for (const auto& w : WritesTo(regs::RegRateCode)) {
      EXPECT_EQ(w.block, block);
      out.push_back(w.value);
    }
    return out;
  }
};

// At 10.3125 and 25.78125 Gb/s the calibrated divider comes from the EEPROM, and at the other
// rates from the board's own answer. It is used when it lies in range: 37 and 165 are taken, while
// 0, -2 and 166 are refused. The band of the line rate then decides: 0x10 up to 3 Gb/s, 0x20 at 4
// and 5, 0x42 at 14 and 15, 100 from 20 to 31.9, and nothing at 32. A usable answer still works
// above the bands, as 50 does at 40 Gb/s.
TEST_F(DividerTest, CalibratedOrBandDivider) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int selection;
    double rateGbps;
    // An empty value is planted as 0, which is not usable as a divider.
    std::optional<std::uint16_t> boardAnswer;  // what the board reports for the rate
    // An empty value is planted as NaN, which stands for an erased entry.
    std::optional<double> stored;              // EEPROM value at the two calibrated rates
    std::optional<std::uint16_t> divider;      // what is written; nothing: no divider
  } cases[] = {
      {"10.3125 Gb/s, stored value erased: band 0x42", 1, 10.3125, {}, {}, 0x42},
      {"10.3125 Gb/s, stored 37", 1, 10.3125, {}, 37.0, 37},
      {"25.78125 Gb/s, stored -2 is unusable: band 100", 1, 25.78125, {}, -2.0, 100},
      {"25.78125 Gb/s, stored 166 is unusable: band 100", 2, 25.78125, {}, 166.0, 100},
      {"2.5 Gb/s, board 0", 0, 2.5, 0, {}, 0x10},
      {"3 Gb/s belongs to the lowest band", 0, 3.0, 0, {}, 0x10},
      {"4 Gb/s", 3, 4.0, 0, {}, 0x20},
      {"5 Gb/s", 3, 5.0, 0, {}, 0x20},
      {"14 Gb/s", 2, 14.0, 0, {}, 0x42},
      {"15 Gb/s", 2, 15.0, 0, {}, 0x42},
      {"20 Gb/s", 0, 20.0, 0, {}, 100},
      {"31.9 Gb/s", 0, 31.9, 0, {}, 100},
      {"20 Gb/s, board 37", 0, 20.0, 37, {}, 37},
      {"20 Gb/s, board 165", 0, 20.0, 165, {}, 165},
      {"20 Gb/s, board 166", 0, 20.0, 166, {}, 100},
      {"20 Gb/s, board 0xFFFE", 0, 20.0, 0xFFFE, {}, 100},
      {"32 Gb/s, board 0: no divider", 1, 32.0, 0, {}, {}},
      {"not a number: no divider", 1, kNaN, 0, {}, {}},
      {"40 Gb/s, board 50: calibrated", 1, 40.0, 50, {}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto port = static_cast<std::uint16_t>(c.selection);
    sim->board().SetDefaultDivider(port, c.boardAnswer.value_or(0));
    // Short serial numbers: port 0 reads 0x100, ports 1-3 their own slots.
    const std::uint32_t base[] = {0x100, 0x150, 0x200, 0x250};
    // The two calibrated rates have neighbouring eight-byte slots. Both get the same value, so the
    // row does not depend on which slot belongs to which rate.
    for (std::uint32_t offset : {0u, 8u})
      testsupport::PutEepromDouble(sim->board(), base[c.selection] + offset,
                                   c.stored.value_or(std::numeric_limits<double>::quiet_NaN()));
    Board().channelLineRate[c.selection] = c.rateGbps;
    Forget();
    // Without a divider the call returns 0, although the selection and the pattern are still
    // written, as the checks below require.
    EXPECT_EQ(APIClockOut5882(kBoard, c.selection, 3), c.divider ? 1 : 0);
    // Selection 2, for example, puts its divider in block 7.
    const auto block = static_cast<std::uint16_t>(5 + c.selection);
    EXPECT_EQ(RateCodes(block),
              c.divider ? std::vector<std::uint16_t>{*c.divider} : std::vector<std::uint16_t>{});
    EXPECT_EQ(WritesTo(regs::RegDeviceAddress).size(), c.divider ? 1u : 0u) << "one probe, or none";
    // With a pattern mode the selection code is twice the selection, so selection 2 writes 4. In
    // the table of the earlier test, mode 0 gives 5 for the same selection.
    const Writes_ select{
        {true, 0, regs::RegClockOutSelect, static_cast<std::uint16_t>(2 * c.selection)}};
    EXPECT_EQ(WritesTo(regs::RegClockOutSelect), select);
    EXPECT_EQ(WritesTo(regs::RegUserPattern0).size(), 4u) << "the pattern is loaded all the same";
  }
}

// After each divider write the block is probed, and a failed probe causes another write until
// three have been made. So 0, 1 and 2 failures give 1, 2 and 3 writes, and 3 or 6 failures still
// give 3. The call returns 1 even when all three probes fail.
TEST_F(DividerTest, FailedProbesRewriteTheDividerAtMostTwice) {
  for (int failures : {0, 1, 2, 3, 6}) {
    SCOPED_TRACE(std::to_string(failures) + " failing probes");
    // A board answer of 0 is unusable, so at 14 Gb/s the band value 0x42 is the one written each
    // time.
    sim->board().SetDefaultDivider(2, 0);
    Board().channelLineRate[2] = 14.0;
    sim->board().FailNextDeviceProbes(7, failures);
    Forget();
    EXPECT_EQ(APIClockOut5882(kBoard, 2, 1), 1);
    // The first write plus at most two repeats.
    const std::size_t writes = std::min(failures, 2) + 1;
    EXPECT_EQ(RateCodes(7), std::vector<std::uint16_t>(writes, 0x42));
    EXPECT_EQ(std::count(pauses.pauses().begin(), pauses.pauses().end(), 50u),
              static_cast<std::ptrdiff_t>(writes))
        << "one probe pause per write";
    // One flag write is expected for each failed probe, including the third, which no further
    // divider write follows. The number therefore differs from that of the divider writes: 2
    // failures give 2 flags and 3 writes.
    EXPECT_EQ(WritesTo(regs::RegDaughterBoardFlag).size(), std::min<std::size_t>(failures, 3));
    // With 6 planned failures just three are used up. The rest are cancelled here so that they
    // cannot spoil a later probe.
    sim->board().FailNextDeviceProbes(7, 0);
  }
}

// Modes 1 to 4 are square waves whose runs halve each time: 40, 20, 10 and 5 equal bits. Mode 1
// needs the whole 80 bits for one period, hence its different words, while the others repeat the
// same word. Mode 9 is outside this set and loads all zeros.
TEST_F(DividerTest, ModePatternGoesToTheMapEntryOfTheDividerBlock) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    int mode;
    std::uint64_t first, second;
  } cases[] = {
      {1, 0xFF'FFFFFFFF, 0}, {2, 0xFF'FFF00000, 0xFF'FFF00000}, {3, 0xFF'C00FFC00, 0xFF'C00FFC00},
      {4, 0xF8'3E0F83E0, 0xF8'3E0F83E0}, {9, 0, 0},
  };
  // clang-format on
  Board().channelLineRate[0] = 2.0;
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // Mapping block 5 to port 3 separates the two targets: the pattern follows the map to port 3,
    // while the divider is written to block 5 itself.
    Board().channelMap[5] = 3;
    Forget();
    EXPECT_EQ(APIClockOut5882(kBoard, 0, c.mode), 1);
    Writes_ pattern;
    // The call also writes the selection, the divider and the probe, so the pattern writes are
    // picked out by address, with their order kept.
    for (const auto& w : Writes())
      if (w.address >= regs::RegUserPattern0 && w.address <= regs::RegUserPattern2)
        pattern.push_back(w);
    EXPECT_EQ(pattern, Pattern12B(3, c.first, c.second));
    EXPECT_EQ(RateCodes(5), std::vector<std::uint16_t>{0x10}) << "the divider goes to block 5";
  }
}

}  // namespace
}  // namespace vantor::board
