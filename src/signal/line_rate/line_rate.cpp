// Line rates from clock-register files: the generic method, the VCO-calibration variant, the
// dual-rate and counted-file models, the evaluation and position-coded 5412 method, the
// option-bit method and the channel-pair method; SaveLineRatetoFW and the shared steps
// (settings cache, sampling step, DFE restore).
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "board/board.h"
#include "board/board_access.h"
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"
#include "registers/line_rate.h"
#include "signal/board_members.h"
#include "signal/line_rate/clock_files.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr int kCachedChannels = 8;  // the generic methods cache eight channels always
constexpr int kChannelsOf5412 = 4;  // the evaluation-capable method sets four
constexpr double kPhaseStepsPerUnitIntervalPairs = 64.0;  // the channel-pair method
constexpr double kHighRangePairsFromGbps = 15.0;          // ... of the channel-pair method
constexpr double kDfeHighRateFromGbps = 15.0;             // DFE cache index 41 from here
constexpr double kDfeValueMax = 15.0;
constexpr double kEyeScaleUpToGbps = 15.0;
constexpr double kEyeScaleLowRate = 1.5;
constexpr double kEyeScaleHighRate = 1.73;
constexpr std::uint16_t kRateCodeFromFile = 1;     // RegRateCode when the file sets the rate
constexpr std::uint16_t kRateModeCountedFile = 5;  // RegRateMode bits 0-2 of model 5917
constexpr std::uint16_t kRateModeEvaluation = 1;   // RegRateMode bit 0 in evaluation mode
constexpr double kClockSourceFixed = 1.0;          // cached by the single-cache methods
constexpr double kClockSourceVcoCalibration = 0.0;
constexpr int kClockSourceVco = 2;  // model 5619 FM variant: no clock file

// Models whose rate code is the rate in Mb/s and whose clock file selects its input.
constexpr std::array kRateInMbpsModels{model::kModel5765, model::kModel5797, model::kModel5823};
bool WritesRateInMbps(int model) { return model::InList(kRateInMbpsModels, model); }

// The ten rates of model 5412 (Gb/s), compared exactly. Columns: evaluation-mode list (which
// rates the evaluation board accepts), position list (the rate code of the other boards is the
// position of the rate). They differ at position 7 only.
struct RateListEntry {
  double evaluation;
  double position;
};
constexpr RateListEntry kRates5412[] = {
    {8.5, 8.5},         {10.3125, 10.3125},   {12.16512, 12.16512}, {14.025, 14.025},
    {14.0625, 14.0625}, {24.33024, 24.33024}, {25.78125, 25.78125}, {27.9524, 25.9524},
    {28.03, 28.03},     {28.05, 28.05},
};

bool InEvaluationList(double rate) {
  return std::any_of(std::begin(kRates5412), std::end(kRates5412),
                     [rate](const RateListEntry& e) { return e.evaluation == rate; });
}
std::uint16_t PositionCode(double rate) {
  for (std::size_t k = 0; k < std::size(kRates5412); ++k)
    if (kRates5412[k].position == rate) return static_cast<std::uint16_t>(k);
  return 0;  // an unlisted rate takes position 0
}

// Bits of the option word of LineRateConfiguration_17, by option.
constexpr int kOptionBitA = 0;
constexpr int kOptionBitE = 1;
constexpr int kOptionBitC = 2;
constexpr int kOptionBitB = 3;
constexpr int kOptionBitMidRange = 4;  // set for 9.4 to 15 Gb/s
constexpr int kOptionBitD = 5;
constexpr int kOptionBitF = 6;
constexpr int kOptionBitG = 7;
constexpr double kMidRangeFromGbps = 9.4;
constexpr double kMidRangeUpToGbps = 15.0;

std::uint16_t RateMbps(double rate) { return TruncatedWord(rate * platform::kMegabitsPerGigabit); }
std::uint16_t HighRange(double rate, double from) { return rate >= from ? 1 : 0; }

}  // namespace
}  // namespace signal

// ---------------------------------------------------------------------------------------------
// Shared steps

bool board::Vantor_API::WriteRateRegister(std::uint16_t block, std::uint16_t address,
                                          std::uint16_t value) {
  lastStatus = WriteBoardRegister(*this, block, address, value) ? 1 : 0;
  return lastStatus == 1;
}

void board::Vantor_API::CacheLineRate(int channel, double rate, double clockSourceCode) {
  const auto block = static_cast<std::uint32_t>(channel);
  WriteStatusToEEProm(block, model::kStatusLineRate, rate);
  WriteStatusToEEProm(block, model::kStatusClockSource, clockSourceCode);
}

void board::Vantor_API::SetTimeSteps(int first, int last, double stepsPerUnitInterval) {
  for (int c = first; c <= last; ++c)
    timeStep[c] =
        platform::kPicosecondsPerUnitIntervalGbps / (stepsPerUnitInterval * channelLineRate[c]);
}

namespace signal {
namespace {

// Channels 0 to channels - 1 take the DFE value cached for the rate's range when it lies in
// 0-15; lastStatus keeps the rate-register result.
void RestoreDfeFromCache(Vantor_API& b, int channels, double rate) {
  // The rate-change result is kept: the cache reads below must not replace it.
  const std::int32_t rateStatus = b.lastStatus;
  const std::uint8_t index =
      rate < kDfeHighRateFromGbps ? model::kStatusDfeLowRate : model::kStatusDfeHighRate;
  for (int c = 0; c < channels; ++c) {
    double v = 0.0;
    b.Monitor(c, index, &v);
    // An erased slot reads as not-a-number and fails both tests.
    if (v >= 0.0 && v <= kDfeValueMax) {
      b.DFEEnable(c, 1);
      b.DFESetValue(c, calibration::TruncateToCode(v));
    }
  }
  b.lastStatus = rateStatus;
}

// Channels 0 to channels - 1: cache each channel's rate with the clock-source code, then its
// saved-rate registers get savedRate.
void CacheAndSaveRates(Vantor_API& b, int channels, double clockSourceCode, double savedRate) {
  for (int c = 0; c < channels; ++c) {
    b.CacheLineRate(c, b.channelLineRate[c], clockSourceCode);
    b.SaveLineRatetoFW(static_cast<std::uint16_t>(c), savedRate);
  }
}

// The steps after the cache of the generic methods: sampling steps, DFE restore, clock-source
// argument, vertical eye scale. Returns lastStatus, the rate-register result.
int CompleteRateChange(Vantor_API& b, int channels, double rate, int clockSourceCode) {
  b.SetTimeSteps(0, channels - 1, platform::kPhaseStepsPerUnitInterval);
  RestoreDfeFromCache(b, channels, rate);
  std::fill_n(b.refClockSelect, channels, clockSourceCode);
  b.calibration.eyeVerticalScale = rate <= kEyeScaleUpToGbps ? kEyeScaleLowRate : kEyeScaleHighRate;
  return b.lastStatus;
}

}  // namespace
}  // namespace signal

bool board::Vantor_API::SaveLineRatetoFW(std::uint16_t channel, double rate) {
  if (!IsHostChannel(channel)) return false;
  constexpr std::uint32_t kByte = 0xFF;
  const auto n = static_cast<std::uint32_t>(calibration::TruncateToCode(rate));  // whole Gb/s
  WriteBoardRegister(*this, channel, registers::RegSavedRateLow,
                     static_cast<std::uint16_t>(n & kByte));
  return WriteBoardRegister(*this, channel, registers::RegSavedRateHigh,
                            static_cast<std::uint16_t>((n >> 8) & kByte));
}

// ---------------------------------------------------------------------------------------------
// The generic method and its variants

int board::Vantor_API::LineRateConfiguration(double rate, int clockSourceCode) {
  if (!IsHostChannel(clockSourceCode)) return 0;
  if (boardModel == model::kModel5619 && jitOption == 1 && clockSourceCode == kClockSourceVco) {
    // The FM variant's VCO is the clock: no clock file and no clock-source selection. A board
    // that did not take the mode runs its old rate.
    if (!WriteBoardRegister(*this, 0, registers::RegClockSourceMode, 1)) return 0;
  } else {
    regWord = 0;
    AccessBoardRegister(kWrite, static_cast<std::uint16_t>(clockSourceCode),
                        registers::RegClockSourceSelect, &regWord);
    regWord = 0;
    AccessBoardRegister(kWrite, 0, registers::RegClockSourceMode, &regWord);
    const int loaded = WritesRateInMbps(boardModel) ? LoadClkFileWithInputSelect(clockFolder, rate)
                                                    : LoadSmallClkFile(clockFolder, rate);
    if (loaded == 0) return 0;
  }
  std::fill_n(channelLineRate, std::clamp(channelCount, 0, kChannels), rate);

  highRateFlag = HighRange(channelLineRate[0], registers::kHighRangeFromGbps);
  WriteRateRegister(0, registers::RegRateMode,
                    static_cast<std::uint16_t>(highRateFlag * registers::kRateModeHighRange));
  if (WritesRateInMbps(boardModel)) {
    WriteRateRegister(0, registers::RegRateCode, RateMbps(rate));
    if (boardModel == model::kModel5797)
      WriteRateRegister(1, registers::RegRateCode, RateMbps(rate));
  } else {
    WriteRateRegister(0, registers::RegRateCode, kRateCodeFromFile);
  }

  // Eight channels whatever the model: those from channelCount up cache their old rate.
  CacheAndSaveRates(*this, kCachedChannels, clockSourceCode, rate);
  return CompleteRateChange(*this, kCachedChannels, rate, clockSourceCode);
}

int board::Vantor_API::LineRateConfiguration_VCOCalibration(double rate, std::uint16_t block) {
  if (!IsHostChannel(block)) return 0;
  if (LoadClkFileWithInputSelect(clockFolder, rate) == 0) return 0;
  std::fill_n(channelLineRate, kCachedChannels, rate);
  WriteRateRegister(block, registers::RegRateCode, RateMbps(rate));
  // The rate of every channel.
  CacheAndSaveRates(*this, kCachedChannels, kClockSourceVcoCalibration, rate);
  SetTimeSteps(0, kCachedChannels - 1, platform::kPhaseStepsPerUnitInterval);
  return lastStatus;
}

int board::Vantor_API::LineRateConfiguration_5491(double rateA, double rateB) {
  constexpr int kFirstOfB = 4;  // channels 0-3 run at rate A, 4-7 at rate B
  if (LoadClkFileDualRate(clockFolder, rateA, rateB) == 0) return 0;
  std::fill_n(channelLineRate, kFirstOfB, rateA);
  std::fill(channelLineRate + kFirstOfB, channelLineRate + kCachedChannels, rateB);
  WriteRateRegister(0, registers::RegRateCode, RateMbps(rateA));
  WriteRateRegister(kFirstOfB, registers::RegRateCode, RateMbps(rateB));
  CacheLineRate(0, channelLineRate[0], kClockSourceFixed);  // channel 0 only
  SetTimeSteps(0, kCachedChannels - 1, platform::kPhaseStepsPerUnitInterval);
  std::fill_n(refClockSelect, kCachedChannels, 1);
  return lastStatus;
}

int board::Vantor_API::LineRateConfiguration_5917(double rate) {
  const int channels = std::clamp(channelCount, 0, kChannels);
  if (LoadClkFileCounted2(clockFolder, rate) == 0) return 0;
  std::fill_n(channelLineRate, channels, rate);
  highRateFlag = HighRange(channelLineRate[0], registers::kHighRangeFromGbps);
  WriteRateRegister(0, registers::RegRateMode,
                    static_cast<std::uint16_t>(highRateFlag * registers::kRateModeHighRange +
                                               kRateModeCountedFile));
  WriteRateRegister(0, registers::RegRateCode, kRateCodeFromFile);
  CacheLineRate(0, channelLineRate[0], kClockSourceFixed);  // channel 0 only
  SetTimeSteps(0, channels - 1, platform::kPhaseStepsPerUnitInterval);
  std::fill_n(refClockSelect, channels, 1);
  return lastStatus;
}

// ---------------------------------------------------------------------------------------------
// Multi-rate and mode-bit models

int board::Vantor_API::LineRateConfiguration12EVB(double rate, int clockSourceCode) {
  if (!IsHostChannel(clockSourceCode)) return 0;
  regWord = 0;
  AccessBoardRegister(kWrite, static_cast<std::uint16_t>(clockSourceCode),
                      registers::RegClockSourceSelect, &regWord);
  regWord = 0;
  AccessBoardRegister(kWrite, 0, registers::RegClockSourceMode, &regWord);

  // The evaluation board runs the rate of its file once the file is programmed; the other
  // boards pick theirs by position, without a file.
  const bool evaluation = boardModel == model::kModel5412 && evbMode == 1;
  // A rate that is not a positive number is no rate of either list: refused before the load or
  // the rate write, as a missing file is.
  if (!(rate > 0.0) || !std::isfinite(rate)) return 0;
  if (evaluation && LoadSmallClkFile(clockFolder, rate) == 0) return 0;
  int channels = kChannelsOf5412;
  if (evaluation) {
    std::fill_n(channelLineRate, kChannelsOf5412, rate);
    highRateFlag = HighRange(channelLineRate[0], registers::kHighRangeFromGbps);
    WriteRateRegister(0, registers::RegRateMode,
                      static_cast<std::uint16_t>(highRateFlag * registers::kRateModeHighRange +
                                                 kRateModeEvaluation));
    // The evaluation board runs only its listed rates; the file is programmed by now.
    if (!InEvaluationList(rate)) return 0;
    WriteRateRegister(0, registers::RegRateCode, kRateCodeFromFile);
    // Eight channels: those from 4 up cache their old rate.
    channels = kCachedChannels;
  } else {
    // The other boards pick a fixed rate by its position: the block carries the code. A board
    // that did not take the code runs its old rate.
    if (!WriteRateRegister(PositionCode(rate), registers::RegRateCode, kRateCodeFromFile)) return 0;
    std::fill_n(channelLineRate, kChannelsOf5412, rate);
  }
  CacheAndSaveRates(*this, channels, clockSourceCode, rate);
  return CompleteRateChange(*this, channels, rate, clockSourceCode);
}

int board::Vantor_API::LineRateConfiguration_17(double rate, int a, int b, int c, int d,
                                                int clockSourceCode, int e, int f, int g) {
  if (!IsHostChannel(clockSourceCode)) return 0;
  const int channels = std::clamp(channelCount, 0, kChannels);
  regWord = 0;
  AccessBoardRegister(kWrite, static_cast<std::uint16_t>(clockSourceCode),
                      registers::RegClockSourceSelect, &regWord);
  const bool model5953 = boardModel == model::kModel5953;
  if (model5953) {
    for (std::uint16_t block : {0, 1}) {
      WriteBoardRegister(*this, block, registers::RegClockSourceMode, clockSourceCode == 1 ? 1 : 0);
    }
  }
  WriteBoardRegister(*this, 0, registers::RegClockOutSelect,
                     clockSourceCode != 1 ? 1 : (model5953 ? 2 : 0));

  // Each option is meant to be 0 or 1; any other value is OR-ed in shifted all the same.
  const auto bit = [](int option, int position) {
    return static_cast<std::uint32_t>(option) << position;
  };
  const std::uint32_t midRange = rate >= kMidRangeFromGbps && rate <= kMidRangeUpToGbps ? 1 : 0;
  const std::uint32_t word = bit(a, kOptionBitA) | bit(e, kOptionBitE) | bit(c, kOptionBitC) |
                             bit(b, kOptionBitB) | (midRange << kOptionBitMidRange) |
                             bit(d, kOptionBitD) | bit(f, kOptionBitF) | bit(g, kOptionBitG);
  oddChannelInvert = d;
  WriteRateRegister(0, registers::RegRateMode, static_cast<std::uint16_t>(word));
  if (LoadClkFileCounted2(clockFolder, rate) == 0) return 0;
  std::fill_n(channelLineRate, channels, rate);
  WriteRateRegister(0, registers::RegRateCode, kRateCodeFromFile);

  for (int ch = 0; ch < channels; ++ch) {
    const auto block = static_cast<std::uint32_t>(ch);
    CacheLineRate(ch, channelLineRate[ch], clockSourceCode);
    WriteStatusToEEProm(block, model::kStatusRateArgument3, c);
    WriteStatusToEEProm(block, model::kStatusRateArgument2, b);
    WriteStatusToEEProm(block, model::kStatusRateArgument4, d);
    WriteStatusToEEProm(block, model::kStatusRateArgument1, a);
    WriteStatusToEEProm(block, model::kStatusRateArgument7, f);
    WriteStatusToEEProm(block, model::kStatusRateArgument8, g);
    SaveLineRatetoFW(static_cast<std::uint16_t>(ch), channelLineRate[ch]);
  }
  std::fill_n(rateOption, channels, a);
  std::fill_n(refClockSelect, channels, clockSourceCode);
  return lastStatus;
}

int board::Vantor_API::LineRateConfigurationBert12B(int group, double rateA, double rateB,
                                                    int clockSourceCode, std::uint16_t codeA,
                                                    std::uint16_t codeB) {
  if (!IsHostChannel(clockSourceCode)) return 0;
  // Only two groups exist: any other is refused before anything is sent.
  if (group != 0 && group != 1) return 0;
  constexpr int kGroupChannels = 4;  // groups 0 and 1 cover channels 0-3
  regWord = 0;
  AccessBoardRegister(kWrite, static_cast<std::uint16_t>(clockSourceCode),
                      registers::RegClockSourceSelect, &regWord);
  if (LoadSmallClkFileDualRate(clockFolder, static_cast<std::uint16_t>(group), rateA, rateB) == 0)
    return 0;
  const int p = 2 * group, q = p + 1;
  channelLineRate[p] = rateA;
  channelLineRate[q] = rateB;
  const std::uint16_t codes[] = {codeA, codeB};
  for (int ch : {p, q}) {
    const auto block = static_cast<std::uint16_t>(ch);
    highRateFlag = HighRange(channelLineRate[ch], kHighRangePairsFromGbps);
    WriteRateRegister(block, registers::RegRateMode,
                      static_cast<std::uint16_t>(highRateFlag * registers::kRateModeHighRange));
    WriteRateRegister(block, registers::RegRateCode, codes[ch - p]);
  }
  for (int ch : {p, q}) {
    CacheLineRate(ch, channelLineRate[ch], clockSourceCode);
    SaveLineRatetoFW(static_cast<std::uint16_t>(ch), channelLineRate[ch]);
  }
  SetTimeSteps(p, q, kPhaseStepsPerUnitIntervalPairs);
  std::fill_n(refClockSelect, kGroupChannels, clockSourceCode);
  return lastStatus;
}

}  // namespace vantor
