// Error detector: pattern lock, counter length, sampling point, instant and real-time bit error
// ratios (also per FEC group).
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "calibration/calibration_table.h"
#include "measurement/board_members.h"
#include "measurement/capture_layouts.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/error_detector.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below
namespace measurement {
namespace {

constexpr double kRatioCeiling = 1.0;
constexpr double kBitsPerGbitSecond = 1e9;
constexpr std::uint32_t kMsPerSecond = 1000;

// Columns: model, how its instant ratio is formed. Models not listed count errors in A over the
// counter length.
enum class InstantForm { kErrorsOverLength, kBOver64A };
struct InstantRow {
  int model;
  InstantForm form;
};
constexpr InstantRow kInstantForms[] = {
    {model::kModel5217, InstantForm::kBOver64A},
    {model::kModel5306, InstantForm::kBOver64A},
    {model::kModel5467, InstantForm::kBOver64A},
    {model::kModel5953, InstantForm::kBOver64A},
};

InstantForm InstantFormOf(int model) {
  for (const auto& row : kInstantForms)
    if (row.model == model) return row.form;
  return InstantForm::kErrorsOverLength;
}

// Models that start and stop real-time counting of all channels with one write.
constexpr int kSingleWriteRealTimeModels[] = {model::kModel5917, model::kModel5528,
                                              model::kModel5654};

// Columns: model, FEC groups. Models not listed have 4.
struct FecRow {
  int model;
  int groups;
};
constexpr FecRow kFecGroups[] = {
    {model::kModel5217, 1}, {model::kModel5306, 2}, {model::kModel5953, 2}};
constexpr int kDefaultFecGroups = 4;
constexpr int kFecBlocksPerGroup = 4;
constexpr int kFecCountABlock = 2;  // counter A of a group: block 4 g + 2
constexpr int kFecCountBBlock = 1;  // the second set: block 4 g + 1

int FecGroupsOf(int model) {
  for (const auto& row : kFecGroups)
    if (row.model == model) return row.groups;
  return kDefaultFecGroups;
}

// The selector of a channel number: 4 + n up to n = 16 (20: all), 20 above 20, 17 to 20 as is.
std::uint16_t ChannelSelector(int n) {
  constexpr int kLastOffsetChannel = 16;
  if (n <= kLastOffsetChannel)
    return static_cast<std::uint16_t>(n + registers::kSelectorFirstChannel);
  if (n > registers::kSelectorAllChannels) return registers::kSelectorAllChannels;
  return static_cast<std::uint16_t>(n);
}

// The real-time code of an on argument: 2 stops, 1 starts (after a clear), others as given, at
// their full width (where the code goes into the block field, 65538 is no stop code 2).
int RealTimeCode(int on) {
  if (on == 0) return registers::kRealTimeStop;
  if (on == 1) return registers::kRealTimeStart;
  return on;
}

// A bit count from a rate and seconds; a rate that is not a finite positive number gives 0.
std::uint64_t BitsAtRate(double rateGbps, std::uint32_t seconds) {
  const double bits = rateGbps * kBitsPerGbitSecond * seconds;
  if (!(bits > 0)) return 0;  // NaN too
  if (bits >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(bits);
}

// AND of the statuses of several accesses, false when none was made.
struct AllSucceeded {
  bool any = false;
  bool all = true;
  void Add(bool ok) {
    any = true;
    all = all && ok;
  }
  bool Result() const { return any && all; }
};

}  // namespace
}  // namespace measurement

// ---------------------------------------------------------------------------------------------
// Lock, counter length, sampling point

int board::Vantor_API::PRBSVerfication(int channel) {
  const int block = Route(*this, Operation::kPRBSVerfication, channel).block;
  if (block < 0) {
    lastStatus = 0;
    return 0;
  }
  regWord = 1;
  lastStatus = hwLayer.AccessRegister(kRead, static_cast<std::uint16_t>(block),
                                      registers::RegRxEnable, &regWord);
  lastStatus = hwLayer.AccessRegister(kRead, static_cast<std::uint16_t>(block),
                                      registers::RegPatternLock, &regWord);
  return lastStatus != 0 ? regWord : 0;
}

int board::Vantor_API::SyncPresent_noLOSync(int channel) { return PRBSVerfication(channel); }

bool board::Vantor_API::SetBERCounter(int n) {
  berCounterSet = 1;
  berCounterLength = n;
  const auto bits = static_cast<std::uint32_t>(n);
  bool ok = false;
  for (std::uint16_t block : registers::kBerCounterBlocks) {
    wordHigh = HighWord(bits);
    hwLayer.AccessRegister(kWrite, block, registers::RegBerCounterHigh, &wordHigh);
    wordLow = LowWord(bits);
    ok = hwLayer.AccessRegister(kWrite, block, registers::RegBerCounterLow, &wordLow);
  }
  return ok;
}

int board::Vantor_API::ChangeBERPhase(int channel, std::uint8_t phase, std::uint8_t offset) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kChangeBERPhase, channel);
  const auto block = static_cast<std::uint16_t>(route.block);
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  WriteStatusToEEProm(cacheBlock, model::kStatusBerPhase, phase);
  WriteStatusToEEProm(cacheBlock, model::kStatusBerOffset, offset);
  const auto sample = static_cast<std::uint16_t>((offset << registers::kSampleOffsetShift) |
                                                 (phase & registers::kSamplePhaseMask));
  return WriteBoardRegister(*this, block, registers::RegSamplePhase, sample) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Counters

namespace measurement {
namespace {

// Error count A of a block: three registers, bits 0-47.
bool ReadCounterA(Vantor_API& b, std::uint16_t block, std::uint64_t* value) {
  const bool ok0 = b.hwLayer.AccessRegister(kRead, block, registers::RegBerCountA0, &b.wordLow);
  const bool ok1 = b.hwLayer.AccessRegister(kRead, block, registers::RegBerCountA1, &b.wordMid);
  const bool ok2 = b.hwLayer.AccessRegister(kRead, block, registers::RegBerCountA2, &b.wordHigh);
  // Widened before shifting: the top word holds bits 32-47.
  b.errorCountScratch = (static_cast<std::uint64_t>(b.wordHigh) << 32) |
                        (static_cast<std::uint64_t>(b.wordMid) << 16) | b.wordLow;
  *value = b.errorCountScratch;
  return ok0 && ok1 && ok2;
}

// Count B of a block: two registers, bits 0-31.
bool ReadCounterB(Vantor_API& b, std::uint16_t block, std::uint32_t* value) {
  const bool ok0 = b.hwLayer.AccessRegister(kRead, block, registers::RegBerCountB0, &b.wordLow);
  const bool ok1 = b.hwLayer.AccessRegister(kRead, block, registers::RegBerCountB1, &b.wordHigh);
  b.elapsedScratch = JoinedWords(b.wordHigh, b.wordLow);
  *value = b.elapsedScratch;
  return ok0 && ok1;
}

}  // namespace
}  // namespace measurement

int board::Vantor_API::DoInstantBERDetailed(double* ber, std::uint32_t* count) {
  SetBERCounter(berCounterLength);
  AllSucceeded status;
  const bool ratioForm = InstantFormOf(boardModel) == InstantForm::kBOver64A;
  if (!ratioForm) {
    status.Add(
        WriteBoardRegister(*this, 0, registers::RegBerControl, registers::kBerControlInstantStart));
  }
  // The board counts the length as an unsigned 32-bit number; the bit count needs 64 bits.
  const double bits =
      static_cast<double>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(berCounterLength)) *
                          kBitsPerCounterUnit);
  for (int i = 0; i < channelCount && i < kChannels; ++i) {
    const auto block = static_cast<std::uint16_t>(i);
    std::uint64_t a = 0;
    double ratio = 0;
    if (ratioForm) {
      WriteBoardRegister(*this, block, registers::RegBerControl,
                         registers::kBerControlInstantStart);
      std::uint32_t b = 0;
      status.Add(ReadCounterA(*this, block, &a));
      status.Add(ReadCounterB(*this, block, &b));
      ratio = static_cast<double>(b) / (static_cast<double>(kRatioFormBitsPerA) * a);
    } else {
      status.Add(ReadCounterA(*this, block, &a));
      ratio = static_cast<double>(a) / bits;
    }
    ber[i] = ratio > kRatioCeiling ? kRatioCeiling : ratio;
    if (count != nullptr) count[i] = static_cast<std::uint32_t>(a);
  }
  lastStatus = status.Result() ? 1 : 0;
  return lastStatus;
}

int board::Vantor_API::DoInstantBER(double* ber) { return DoInstantBERDetailed(ber, nullptr); }

std::uint8_t board::Vantor_API::BERClearErrorCounters(int n) {
  return WriteBoardRegister(*this, registers::kBerControlClearBlock, registers::RegBerControl,
                            ChannelSelector(n))
             ? 1
             : 0;
}

std::uint8_t board::Vantor_API::RealTimeBEREnable(int on) {
  const int code = RealTimeCode(on);
  const bool singleWrite = model::InList(kSingleWriteRealTimeModels, boardModel);
  // There the code is the block field of the one write: nothing is sent for a code past it.
  if (singleWrite && !IsHostChannel(code)) return 0;
  AllSucceeded status;
  if (on == 1) {
    status.Add(WriteBoardRegister(*this, registers::kBerControlClearBlock, registers::RegBerControl,
                                  registers::kSelectorAllChannels));
  }
  if (singleWrite) {
    status.Add(
        WriteBoardRegister(*this, code, registers::RegBerControl, registers::kSelectorAllChannels));
  } else {
    for (int i = 0; i < channelCount && i < kChannels; i += registers::kRealTimeGroupChannels) {
      status.Add(WriteBoardRegister(*this, i, registers::RegBerControl, LowWord(code)));
    }
  }
  return status.Result() ? 1 : 0;
}

std::uint8_t board::Vantor_API::RealTimeBEREnableByChannel(std::uint16_t n, std::uint16_t on) {
  return RealTimeBEREnableByQSFP(ChannelSelector(n), on);
}

std::uint8_t board::Vantor_API::RealTimeBEREnableByQSFP(std::uint16_t selector, std::uint16_t on) {
  AllSucceeded status;
  if (on == 1) {
    status.Add(WriteBoardRegister(*this, registers::kBerControlClearBlock, registers::RegBerControl,
                                  selector));
  }
  status.Add(WriteBoardRegister(*this, RealTimeCode(on), registers::RegBerControl, selector));
  return status.Result() ? 1 : 0;
}

int board::Vantor_API::ReadRealTimeBERDetailed(std::uint64_t* errors, std::uint32_t* seconds,
                                               std::uint64_t* bits, std::uint64_t* goodBits,
                                               double* ber) {
  AllSucceeded status;
  for (int i = 0; i < channelCount && i < kChannels; ++i) {
    const auto block = static_cast<std::uint16_t>(i);
    std::uint32_t elapsedMs = 0;
    status.Add(ReadCounterA(*this, block, &errors[i]));
    status.Add(ReadCounterB(*this, block, &elapsedMs));
    seconds[i] = elapsedMs / kMsPerSecond;
    if (seconds[i] == 0) continue;
    bits[i] = BitsAtRate(channelLineRate[i], seconds[i]);
    // More errors than bits (no usable rate) is no count of good bits below zero.
    goodBits[i] = bits[i] > errors[i] ? bits[i] - errors[i] : 0;
    ber[i] = bits[i] != 0 ? static_cast<double>(errors[i]) / static_cast<double>(bits[i])
                          : (errors[i] != 0 ? kRatioCeiling : 0.0);
  }
  lastStatus = status.Result() ? 1 : 0;
  return lastStatus;
}

int board::Vantor_API::ReadRealTimeBER(std::uint64_t* errors, std::uint32_t* elapsedMs) {
  AllSucceeded status;
  for (int i = 0; i < channelCount && i < kChannels; ++i) {
    const auto block = static_cast<std::uint16_t>(i);
    status.Add(ReadCounterA(*this, block, &errors[i]));
    status.Add(ReadCounterB(*this, block, &elapsedMs[i]));
  }
  lastStatus = status.Result() ? 1 : 0;
  return lastStatus;
}

int board::Vantor_API::ReadRealTimeBER_FEC(std::uint64_t* countsA, std::uint64_t* countsB,
                                           std::uint32_t* elapsedMs) {
  AllSucceeded status;
  const int groups = FecGroupsOf(boardModel);
  for (int g = 0; g < groups; ++g) {
    status.Add(ReadCounterA(
        *this, static_cast<std::uint16_t>(kFecBlocksPerGroup * g + kFecCountABlock), &countsA[g]));
    status.Add(ReadCounterA(
        *this, static_cast<std::uint16_t>(kFecBlocksPerGroup * g + kFecCountBBlock), &countsB[g]));
    status.Add(ReadCounterB(*this, static_cast<std::uint16_t>(g), &elapsedMs[g]));
  }
  lastStatus = status.Result() ? 1 : 0;
  return lastStatus;
}

}  // namespace vantor
