// Clock outputs: one method per model or board line. Most write a selection code and cache the
// setting; some also set a group's rate, neighbouring clock registers, a clock-output device
// bit, or load a clock-like user pattern (a divided clock of the line rate). Model 5882 also
// programs a rate divider into a generator block.
#include <array>
#include <optional>

#include "board/board.h"
#include "board/board_access.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/clock_outputs.h"
#include "registers/line_rate.h"
#include "registers/session.h"
#include "signal/board_members.h"
#include "signal/planned_rates/rate_bands.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

// --- ClockOut: the cached code is divider + 4 x group; the output is off below divider 1 and
// its register sits in block 0 on these models, in block 1 on every other.
constexpr int kCodePerGroup = model::kClockOutCodesPerGroup;
constexpr int kClockOutCachedBlocks = 4;
constexpr std::array kOffInBlock0Models{model::kModel5765, model::kModel5217, model::kModel5306,
                                        model::kModel5467};
constexpr std::uint16_t kOffBlockOthers = 1;
constexpr std::uint16_t kClockOff = 0;

// --- Selection codes of RegClockOutSelect, by selection 0 to 3.
constexpr int kSelections = 4;
using SelectionCodes = std::array<std::uint16_t, kSelections>;
constexpr SelectionCodes kCodes12B{1, 3, 5, 7};
constexpr SelectionCodes kCodes5882Pattern{0, 2, 4, 6};  // the output follows a loaded pattern
constexpr SelectionCodes kCodes5528{4, 7, 0, 2};         // written in block = selection
constexpr std::uint16_t kSelect6bDirect = 1;             // selection 0 of the 6b form
constexpr std::uint16_t kSelect6bPattern = 2;            // any other selection
constexpr std::uint16_t kSelectDeviceOutput = 2;         // selection 3 of the 12A form, 5491
constexpr std::uint16_t kSelectRateOverEight = 1;
constexpr int kSelectionOffset5917 = 4;

// --- The 12A and 5491 forms
constexpr int kSelection12ASettings = 2;
constexpr int kSelection12ADevice = 3;
constexpr std::uint16_t kSettingBBlock12A = 2;
constexpr std::uint16_t kDeviceBlockRevision1 = 4;  // revision 1 boards carry the device there
constexpr std::uint16_t kSelect5491Block1 = 4;      // selection 1 of model 5491 is in block 4

// Packed setting codes: bits 0-1, 2-4 and 5-7 (the VRQ form: bits 0-2, 3-4 and 5).
int PackedCode(int low2, int mid3, int high3) {
  return (low2 & 3) | (mid3 & 7) * 4 | (high3 & 7) * 32;
}
int PackedCodeVrq(int code, int outBlock, int sourceBlock) {
  return (code & 7) | (outBlock & 3) * 8 | (sourceBlock & 1) * 32;
}

// --- Clock patterns: the two words handed to the 80-bit user pattern (bits 0-39 used).
struct ClockPattern {
  std::uint64_t firstWord, secondWord;
};
// ClockOut6b selections 1 to 4: runs of 1, 2, 4 and 8 ones and zeros.
constexpr std::array<ClockPattern, 4> kPatterns6b{{
    {0xAA'AAAAAAAA, 0xAA'AAAAAAAA},
    {0xCC'CCCCCCCC, 0xCC'CCCCCCCC},
    {0xF0'F0F0F0F0, 0xF0'F0F0F0F0},
    {0x00'FF00FF00, 0xFF'00FF00FF},
}};
constexpr int kPatternChannel6b = 2;
// ConfigureClockOut modes 1 to 4: runs of 40, 20, 10 and 5; any other mode loads zeros.
constexpr std::array<ClockPattern, 4> kPatterns5882{{
    {0xFF'FFFFFFFF, 0x00'00000000},
    {0xFF'FFF00000, 0xFF'FFF00000},
    {0xFF'C00FFC00, 0xFF'C00FFC00},
    {0xF8'3E0F83E0, 0xF8'3E0F83E0},
}};
constexpr ClockPattern kNoPattern{0, 0};

// One pattern of a 1-based table, or none.
template <std::size_t N>
std::optional<ClockPattern> PatternOf(const std::array<ClockPattern, N>& table, int selection) {
  if (selection < 1 || selection > static_cast<int>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(selection - 1)];
}

// --- Model 5882 rate divider: generator block 5 + selection; the divider of the rate's band
// when the calibrated one is unusable. Columns: upper end of the band (Gb/s), whether it belongs
// to the band, divider.
constexpr int kDividerBlockBase = 5;
constexpr std::array<RateBand, 4> kClockOutDividers{{
    {3.0, true, 0x10},
    {5.0, true, 0x20},
    {15.0, true, 0x42},
    {32.0, false, 100},  // 32 Gb/s and above (or not a number) have no default
}};

bool IsSelection(int selection) { return selection >= 0 && selection < kSelections; }

// The accesses of one call: whether any of them reached the board.
class Accesses {
 public:
  explicit Accesses(Vantor_API& board) : b_(board) {}
  // One register write through regWord; its status.
  int Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
    b_.regWord = value;
    return Note(b_.hwLayer.AccessRegister(kWrite, block, address, &b_.regWord) ? 1 : 0);
  }
  int Read(std::uint16_t block, std::uint16_t address) {
    return Note(b_.hwLayer.AccessRegister(kRead, block, address, &b_.regWord) ? 1 : 0);
  }
  void Cache(std::uint32_t block, double value) {
    Note(b_.WriteStatusToEEProm(block, model::kStatusClockOut, value));
  }
  int Note(int status) {
    any_ = any_ || status != 0;
    return status;
  }
  // A result of 1 whatever the accesses gave, unless none of them arrived.
  std::int32_t OneUnlessGone() const { return any_ ? 1 : 0; }

 private:
  Vantor_API& b_;
  bool any_ = false;
};

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::ClockOut(int group, int divider) {
  // The group is a register block.
  if (!IsHostChannel(group)) return 0;
  Accesses io(*this);
  // The sum as an unsigned 16-bit value (unsigned arithmetic: no overflow on any divider).
  const auto code = static_cast<std::uint16_t>(static_cast<std::uint32_t>(divider) +
                                               static_cast<std::uint32_t>(kCodePerGroup * group));
  for (std::uint32_t block = 0; block < kClockOutCachedBlocks; ++block) io.Cache(block, code);
  if (divider < 1) {
    io.Write(model::InList(kOffInBlock0Models, boardModel) ? 0 : kOffBlockOthers,
             registers::RegClockOutSelect, kClockOff);
  } else {
    io.Write(static_cast<std::uint16_t>(group), registers::RegClockOutRate,
             divider == 1 ? registers::kClockOutRateOver8 : registers::kClockOutRateOver16);
  }
  return io.OneUnlessGone();
}

std::int32_t board::Vantor_API::ClockOut6b(int /*first: no effect*/, int selection) {
  Accesses io(*this);
  io.Cache(0, selection);
  lastStatus = io.Write(0, registers::RegClockOutSelect,
                        selection == 0 ? kSelect6bDirect : kSelect6bPattern);
  if (const auto pattern = PatternOf(kPatterns6b, selection))
    SetTxUserPattern12B(kPatternChannel6b, pattern->firstWord, pattern->secondWord);
  return lastStatus;
}

std::int32_t board::Vantor_API::ClockOut12B(int selection) {
  // The selection indexes the code table.
  if (!IsSelection(selection)) return 0;
  Accesses io(*this);
  io.Cache(0, selection);
  return io.Write(0, registers::RegClockOutSelect, kCodes12B[static_cast<std::size_t>(selection)]);
}

std::int32_t board::Vantor_API::ClockOut5882(int selection, int mode) {
  // The selection indexes the code tables and the line rates, and picks block 5 + selection.
  if (!IsSelection(selection)) return 0;
  Accesses io(*this);
  io.Cache(0, selection);
  const auto s = static_cast<std::size_t>(selection);
  if (mode == 0) return io.Write(0, registers::RegClockOutSelect, kCodes12B[s]);
  io.Write(0, registers::RegClockOutSelect, kCodes5882Pattern[s]);
  // 0 when the rate has no divider, or when nothing reached the board.
  return ConfigureClockOut(selection, mode) != 0 ? 1 : 0;
}

std::int32_t board::Vantor_API::ClockOut12A(int selection, int a, int b) {
  Accesses io(*this);
  io.Cache(0, PackedCode(selection, a, b));
  io.Write(0, registers::RegClockOutSelect, LowWord(selection));
  if (selection == kSelection12ASettings) {
    io.Write(0, registers::RegClockOutSettingA, LowWord(a));
    io.Write(kSettingBBlock12A, registers::RegClockOutSettingB, LowWord(b));
  } else if (selection == kSelection12ADevice) {
    const std::uint16_t k = boardRevision == 1 ? kDeviceBlockRevision1 : 0;
    io.Write(k, registers::RegClockOutSelect, kSelectDeviceOutput);
    io.Write(k, registers::RegDeviceAddress, registers::DevClockOutControl);
    io.Read(
        k,
        registers::RegDeviceData);  // the device wants the register read first; the value is unused
    io.Write(k, registers::RegDeviceData, registers::kControlSelection3);
  }
  return io.OneUnlessGone();
}

std::int32_t board::Vantor_API::ClockOut5491(int selection, int settingBlock, int a, int b) {
  // settingBlock and a are register blocks.
  if (!IsHostChannel(settingBlock) || !IsHostChannel(a)) return 0;
  Accesses io(*this);
  io.Cache(0, PackedCode(selection, a, b));
  io.Write(static_cast<std::uint16_t>(a), registers::RegClockOutSettingA, 0);
  io.Write(static_cast<std::uint16_t>(settingBlock), registers::RegClockOutSettingB, LowWord(b));
  if (selection == 0) return io.Write(0, registers::RegClockOutSelect, kSelectDeviceOutput);
  if (selection == 1)
    return io.Write(kSelect5491Block1, registers::RegClockOutSelect, kSelectDeviceOutput);
  return io.OneUnlessGone();
}

std::int32_t board::Vantor_API::ClockOut5917(int selection) {
  Accesses io(*this);
  return io.Write(
      0, registers::RegClockOutSelect,
      static_cast<std::uint16_t>(static_cast<std::uint32_t>(selection) + kSelectionOffset5917));
}

std::int32_t board::Vantor_API::ClockOut5528(int selection, int modeBlock, int mode) {
  if (!IsHostChannel(modeBlock)) return 0;
  Accesses io(*this);
  io.Cache(0, PackedCode(selection, modeBlock, mode));
  io.Write(static_cast<std::uint16_t>(modeBlock), registers::RegClockSourceMode, LowWord(mode));
  if (boardModel == model::kModel5528 && IsSelection(selection))
    return io.Write(static_cast<std::uint16_t>(selection), registers::RegClockOutSelect,
                    kCodes5528[static_cast<std::size_t>(selection)]);
  return io.OneUnlessGone();
}

std::int32_t board::Vantor_API::ClockOutVRQrevB(int sourceBlock, int outBlock, int code) {
  if (!IsHostChannel(sourceBlock) || !IsHostChannel(outBlock)) return 0;
  Accesses io(*this);
  io.Cache(0, PackedCodeVrq(code, outBlock, sourceBlock));
  io.Write(static_cast<std::uint16_t>(sourceBlock), registers::RegClockSourceSelect, 0);
  return io.Write(static_cast<std::uint16_t>(outBlock), registers::RegClockOutSelect,
                  LowWord(code));
}

std::int32_t board::Vantor_API::TXClockOut_RateOverEight() {
  Accesses io(*this);
  if (boardModel == model::kModel5765) {
    io.Write(0, registers::RegDeviceAddress, registers::DevClockOutControl);
    io.Write(0, registers::RegDeviceData, registers::kControlRateOverEight5765);
  } else {
    io.Write(0, registers::RegClockOutSelect, kSelectRateOverEight);
    io.Write(0, registers::RegDeviceAddress, registers::DevClockOutSetup);
    io.Write(0, registers::RegDeviceData, registers::kSetupRateOverEight);
  }
  return io.OneUnlessGone();
}

std::int32_t board::Vantor_API::ConfigureClockOut(int selection, int mode) {
  if (!IsSelection(selection)) return 0;
  const auto block = static_cast<std::uint16_t>(kDividerBlockBase + selection);
  const double rate = channelLineRate[selection];
  const std::int32_t calibrated =
      ReadAvagoDividerCalibration(static_cast<std::uint16_t>(selection), rate);
  // A stored divider of 0 or less, or above the largest the register takes, is unusable.
  const bool usable = calibrated > 0 && calibrated <= registers::kMaxCalibratedDivider;
  const std::optional<std::int32_t> divider =
      usable ? std::optional<std::int32_t>(calibrated) : BandValue(kClockOutDividers, rate);

  Accesses io(*this);
  // Each write is followed by the probe of the block's device and repeated at most twice while
  // it fails; a rate without a divider leaves the block alone.
  if (ProgramPortDivider(block, divider)) io.Note(lastStatus);
  // The pattern goes to the port that channelMap holds for entry 5 + selection.
  const ClockPattern pattern = PatternOf(kPatterns5882, mode).value_or(kNoPattern);
  io.Note(SetTxUserPattern12B(block, pattern.firstWord, pattern.secondWord));
  return divider && io.OneUnlessGone() ? 1 : 0;
}

bool board::Vantor_API::ReturnTrueStub(int /*first*/, int /*second*/) { return true; }

}  // namespace vantor
