// Generator patterns: the PRBS selection with its options and per-model polarity, the reset of
// a group of transmitters, and the 40-, 80- and 160-bit user patterns.
#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "board/settle.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/patterns.h"
#include "registers/periphery.h"
#include "signal/board_members.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr std::uint64_t kLow8 = 0xFF;

// The transmitters stay in reset this long.
constexpr std::uint32_t kTxResetHoldMs = 100;
constexpr std::uint16_t kTxResetAssert = 1;
constexpr std::uint16_t kTxResetRelease = 0;

// Model 5846 has no pattern 6; it takes the request as pattern 7.
constexpr int kPattern5846Missing = 6;
constexpr int kPattern5846Substitute = 7;

// Generator polarity: these models take the invert flag as given; every other model's
// generator is wired inverted, so the flag is flipped.
constexpr std::array kPolarityAsGivenModels{
    model::kModel5882, model::kModel5412, model::kModel5378, model::kModel5283, model::kModel5573,
    model::kModel5731, model::kModel5491, model::kModel5306, model::kModel5467, model::kModel5953,
    model::kModel5917, model::kModel5528, model::kModel5654,
};

// 40-bit user pattern polarity: when the pattern is complemented before it is written.
enum class UserComplement {
  kWhenInvertSet,               // the port's invert flag is 1 (every model not listed)
  kWhenInvertClear,             // the port's invert flag is 0
  kWhenInvertClearOnPorts0And1  // ports 0 and 1 with the invert flag 0; ports 2 and 3 never
};
struct UserPolarityRule {
  int model;
  UserComplement when;
};
// Columns: model, when the pattern is complemented.
constexpr std::array<UserPolarityRule, 4> kUserPolarityRules{{
    {model::kModel5573, UserComplement::kWhenInvertClear},
    {model::kModel5619, UserComplement::kWhenInvertClear},
    {model::kModel5731, UserComplement::kWhenInvertClear},
    {model::kModel5823, UserComplement::kWhenInvertClearOnPorts0And1},
}};

// Models whose user-pattern registers always take bits 0-15, 16-31 and 32-39. The others
// repeat bits 0-15 in all three below this line rate.
constexpr std::array kFullWidthUserPatternModels{model::kModel5765, model::kModel5797,
                                                 model::kModel5823};
constexpr double kFullWidthUserPatternRateGbps = 20.0;

// The 80-bit form: each word gives its low 40 bits in four 10-bit pieces, highest first.
constexpr int kPieceBits12B = 10;
constexpr int kPieces12B = 4;
constexpr std::uint64_t kPieceMask12B = (1u << kPieceBits12B) - 1;
constexpr std::uint64_t kLow40 = (std::uint64_t{1} << 40) - 1;

// The 160-bit form: 16-bit pieces, highest first.
constexpr int kPieceBitsPam = 16;
constexpr int kPamWordPieces = 4;
constexpr int kPamThirdWordPieces = 2;  // bits 32-63 of the third word are not used

int PolarityValue(const Vantor_API& b, int port, int invert) {
  const auto flipped = [](int v) { return v == 0 ? 1 : 0; };
  int polarity = model::InList(kPolarityAsGivenModels, b.boardModel) ? invert : flipped(invert);
  if (b.boardModel == model::kModel5217 && b.oddChannelInvert == 1 && port % 2 == 1)
    polarity = flipped(polarity);
  return polarity;
}

bool ComplementsUserPattern(const Vantor_API& b, int port) {
  const int invert = b.patternInvert[port];
  UserComplement when = UserComplement::kWhenInvertSet;
  for (const auto& rule : kUserPolarityRules)
    if (rule.model == b.boardModel) when = rule.when;
  switch (when) {
    case UserComplement::kWhenInvertSet: return invert == 1;
    case UserComplement::kWhenInvertClear: return invert == 0;
    case UserComplement::kWhenInvertClearOnPorts0And1:
      return (port == 0 || port == 1) && invert == 0;
  }
  return false;
}

// One pattern register write through regWord; lastStatus takes its result.
void WritePatternRegister(Vantor_API& b, int port, std::uint16_t address, std::uint64_t value) {
  b.regWord = LowWord(value);
  b.lastStatus =
      b.hwLayer.AccessRegister(kWrite, static_cast<std::uint16_t>(port), address, &b.regWord) ? 1
                                                                                              : 0;
}

// A cached integer setting: its low 16 bits read as an unsigned number.
double CachedLow16(int value) { return LowWord(value); }

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::SetPRBSPattern(int channel, int pattern, int optionA, int invert,
                                               int optionB) {
  if (!IsHostChannel(channel)) return 0;
  if (boardModel == model::kModel5846 && pattern == kPattern5846Missing)
    pattern = kPattern5846Substitute;
  const ChannelRoute route = Route(*this, Operation::kSetPRBSPattern, channel);
  if (!route.Valid()) return 0;
  const int port = route.block;

  patternCode[port] = pattern;
  patternOptionA[port] = optionA;
  patternCodeCopy[port] = pattern;
  patternInvert[port] = invert;  // as asked: the user-pattern polarity reads it
  patternOptionB[port] = optionB;

  // The cache first, so that it records the request even when the board does not answer.
  const auto block = static_cast<std::uint32_t>(route.cacheBlock);
  WriteStatusToEEProm(block, model::kStatusPatternCode, CachedLow16(pattern));
  WriteStatusToEEProm(block, model::kStatusPatternOptionA, CachedLow16(optionA));
  WriteStatusToEEProm(block, model::kStatusPatternInvert, CachedLow16(invert));
  WriteStatusToEEProm(block, model::kStatusPatternOptionB, CachedLow16(optionB));

  WritePatternRegister(*this, port, registers::RegPrbsPattern, static_cast<std::uint32_t>(pattern));
  WritePatternRegister(*this, port, registers::RegPrbsOptionA, static_cast<std::uint32_t>(optionA));
  WritePatternRegister(*this, port, registers::RegPrbsPolarity,
                       static_cast<std::uint32_t>(PolarityValue(*this, port, invert)));
  WritePatternRegister(*this, port, registers::RegPrbsOptionB, static_cast<std::uint32_t>(optionB));

  // Model 5984 wired with channel 1 on port 0 repeats every port-1 setting on channel 0.
  if (route.repeatOnChannel0)
    SetPRBSPattern(0, patternCode[port], patternOptionA[port], patternInvert[port],
                   patternOptionB[port]);
  return lastStatus;
}

std::int32_t board::Vantor_API::TXReset(int group) {
  // A block number has four bits: groups 0 to 3 reach blocks 0 to 15.
  if (group < 0 || group >= registers::kTxResetGroups) return 0;
  bool any = false;
  const auto pulse = [&](std::uint16_t level) {
    for (int k = 0; k < registers::kTxResetBlocksPerGroup; ++k) {
      regWord = level;
      const auto block = static_cast<std::uint16_t>(registers::kTxResetBlocksPerGroup * group + k);
      any = hwLayer.AccessRegister(kWrite, block, registers::RegTxReset, &regWord) || any;
    }
  };
  pulse(kTxResetAssert);
  SettleBoard(*this, kTxResetHoldMs);
  pulse(kTxResetRelease);
  // The write results are not examined, but a board that took none of them was not reset.
  return any ? 1 : 0;
}

std::int32_t board::Vantor_API::SetTxUserPattern(int channel, std::uint64_t pattern) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kSetTxUserPattern, channel);
  if (!route.Valid()) return 0;
  const int port = route.block;
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusUserPattern,
                      static_cast<double>(pattern));

  const std::uint64_t word = ComplementsUserPattern(*this, port) ? ~pattern : pattern;
  const std::uint64_t bits0 = LowWord(word);
  const std::uint64_t bits16 = HighWord(word);
  const std::uint64_t bits32 = (word >> 32) & kLow8;
  WritePatternRegister(*this, port, registers::RegUserPattern0, bits0);
  if (model::InList(kFullWidthUserPatternModels, boardModel) ||
      !(channelLineRate[port] < kFullWidthUserPatternRateGbps)) {
    WritePatternRegister(*this, port, registers::RegUserPattern1, bits16);
    WritePatternRegister(*this, port, registers::RegUserPattern2, bits32);
  } else {
    WritePatternRegister(*this, port, registers::RegUserPattern1, bits0);
    WritePatternRegister(*this, port, registers::RegUserPattern2, bits0);
  }

  // Channel 0 receives the caller's pattern and applies its own polarity rule to it, so that
  // both ports send the same word.
  if (route.repeatOnChannel0) SetTxUserPattern(0, pattern);
  return lastStatus;
}

std::int32_t board::Vantor_API::GetTxUserPattern(int channel, std::uint64_t* pattern) {
  if (!IsHostChannel(channel) || pattern == nullptr) return 0;
  const ChannelRoute route = Route(*this, Operation::kGetTxUserPattern, channel);
  if (!route.Valid()) return 0;
  const auto port = static_cast<std::uint16_t>(route.block);
  bool all = true;
  const auto read = [&](std::uint16_t address) -> std::uint64_t {
    std::uint16_t word = 0;
    const bool ok = hwLayer.AccessRegister(kRead, port, address, &word);
    all = all && ok;
    return ok ? word : 0;  // a failed read contributes 0, never an earlier reply's bytes
  };
  const std::uint64_t high = read(registers::RegUserPattern2);
  const std::uint64_t mid = read(registers::RegUserPattern1);
  const std::uint64_t low = read(registers::RegUserPattern0);
  *pattern = high << 32 | mid << 16 | low;
  return all ? 1 : 0;
}

std::int32_t board::Vantor_API::SetTxUserPattern12B(int channel, std::uint64_t firstWord,
                                                    std::uint64_t secondWord) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kSetTxUserPattern12B, channel);
  if (!route.Valid()) return 0;
  const int port = route.block;
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  WriteStatusToEEProm(cacheBlock, model::kStatusUserPattern, static_cast<double>(secondWord));
  WriteStatusToEEProm(cacheBlock, model::kStatusUserPattern12BFirst,
                      static_cast<double>(firstWord));
  const auto writePieces = [&](std::uint16_t address, std::uint64_t word) {
    word &= kLow40;
    for (int piece = kPieces12B - 1; piece >= 0; --piece)
      WritePatternRegister(*this, port, address, (word >> (kPieceBits12B * piece)) & kPieceMask12B);
  };
  writePieces(registers::RegUserPattern0, firstWord);
  writePieces(registers::RegUserPattern1, secondWord);
  WritePatternRegister(*this, port, registers::RegUserPattern2, 0);
  return lastStatus;
}

std::int32_t board::Vantor_API::SetTxUserPatternPAM(int channel, std::uint64_t firstWord,
                                                    std::uint64_t secondWord,
                                                    std::uint64_t thirdWord) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kSetTxUserPatternPAM, channel);
  if (!route.Valid()) return 0;
  const int port = route.block;
  const auto writePieces = [&](std::uint16_t address, std::uint64_t word, int pieces) {
    for (int piece = pieces - 1; piece >= 0; --piece)
      WritePatternRegister(*this, port, address, word >> (kPieceBitsPam * piece));
  };
  writePieces(registers::RegUserPattern2, thirdWord, kPamThirdWordPieces);
  writePieces(registers::RegUserPattern1, secondWord, kPamWordPieces);
  writePieces(registers::RegUserPattern0, firstWord, kPamWordPieces);
  return lastStatus;
}

}  // namespace vantor
