// Bounded uncorrelated jitter (BUJ): enable, frequency word and amplitude, with the calibrated
// code table in the EEPROM (BujCalArea, above 0x10000: its bytes go one at a time through
// block 1 of the EEPROM byte registers, without pauses). And the dynamic stressors: a 12-entry
// value table in each of blocks 0-2, three parameters and a start word.
#include <cstring>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/periphery.h"
#include "registers/stress.h"
#include "stress/board_members.h"
#include "stress/stress_codes.h"
#include "stress/stress_common.h"

namespace vantor {
using namespace stress;  // this file's own names in the board members below
namespace stress {
namespace {

using calibration::kJitterBands;
using calibration::kJitterRowValues;
using calibration::TruncateToCode;
using model::BujCalArea;
using model::kBujRows;
using model::kDoubleBytes;
namespace cal = calibration;

// The calibrated path takes a header whose whole part is 2 (2.0 up to, not including, 3.0).
constexpr std::int32_t kCalibratedHeaderWhole = 2;
// The EEPROM byte registers reach addresses from 0x10000 on through block 1.
constexpr std::uint16_t kHighEepromBlock = 1;

}  // namespace
}  // namespace stress

std::uint8_t board::Vantor_API::EnableBUJ(std::uint32_t channel, std::int32_t on) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kEnableBUJ, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  return Status(WriteBoardRegister(*this, route.block, registers::RegBujEnable, on == kOn ? 1 : 0));
}

std::uint8_t board::Vantor_API::SetBUJfreq(std::uint32_t channel, std::uint32_t frequencyWord) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kSetBUJfreq, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  const std::uint16_t word = LowWord(frequencyWord);
  const bool written = WriteBoardRegister(*this, route.block, registers::RegBujFrequency, word);
  // The frequency is cached at block 0, whatever the channel.
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  const bool cached = WriteStatusToEEProm(cacheBlock, model::kStatusBujFrequency, word) != 0;
  return Status(written && cached);
}

std::uint8_t board::Vantor_API::SetBUJamplitude(std::uint32_t channel, std::int32_t amplitude,
                                                std::uint32_t band) {
  if (!IsHostChannel(channel)) return 0;
  const bool loaded = bujOptimized[channel] == 1;
  const bool calibrated =
      loaded && TruncateToCode(calibration.bujHeader[channel]) == kCalibratedHeaderWhole;
  // Uncalibrated, the amplitude is cached at block 0, whatever the channel; a table loaded for
  // another header sends the code to the block of the channel number.
  const Operation operation = calibrated ? Operation::kBujAmplitude
                              : loaded   ? Operation::kBujAmplitudeOtherHeader
                                         : Operation::kBujAmplitudeCode;
  const ChannelRoute route = Route(*this, operation, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  const int block = route.block;
  if (calibrated) {
    // The band picks a row of the table: one past the ten would read outside it.
    if (band >= static_cast<std::uint32_t>(kJitterBands)) return 0;
    const std::int32_t code = calibration.BUJAmplitudeCode(static_cast<std::uint32_t>(block), band,
                                                           static_cast<double>(amplitude));
    WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusBujAmplitude,
                        code);
    return Status(WriteBoardRegister(*this, block, registers::RegBujAmplitude, LimitedCode(code)));
  }
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusBujAmplitude,
                      amplitude);
  return Status(WriteBoardRegister(*this, block, registers::RegBujAmplitude, LowWord(amplitude)));
}

std::int32_t board::Vantor_API::OptimizedBUJ(std::uint32_t channel, double* bandValues) {
  if (!IsHostChannel(channel)) return 0;
  if (!hwLayer.ReadBlock(0, model::BujCalArea.Header(channel), blockBuffer)) return 0;
  const double stored = DoubleAt(blockBuffer, 0);

  // Two register transactions per byte, 560 in all.
  transferOk = 1;
  double rows[model::kBujRows][kJitterRowValues];
  for (std::uint32_t row = 0; row < model::kBujRows; ++row) {
    auto address = LowWord(model::BujCalArea.Value(channel, row, 0));
    for (int column = 0; column < kJitterRowValues; ++column) {
      for (std::uint32_t k = 0; k < model::kDoubleBytes; ++k, ++address)
        if (!ReadEepromByte(kHighEepromBlock, address, &eepromBytes[k])) transferOk = 0;
      std::memcpy(&rows[row][column], eepromBytes, model::kDoubleBytes);
    }
  }
  // Nothing is taken unless every byte arrived: an older reply's bytes are no calibration.
  if (transferOk == 0) return 0;
  return TakeJitterTable(stored, rows, calibration.bujCoefficients[channel],
                         calibration.bujHeader[channel], bujOptimized[channel], bandValues);
}

std::uint32_t board::Vantor_API::UnOptimizedBUJ(std::uint32_t channel) {
  if (!IsHostChannel(channel)) return 0;
  bujOptimized[channel] = 0;  // the table itself stays loaded
  return 1;
}

std::uint32_t board::Vantor_API::SaveBUJCalibrationValues(std::uint32_t channel, double header,
                                                          const double* table) {
  return SaveJitterTable(*this, model::BujCalArea, model::kBujRows, channel, header, table);
}

std::uint32_t board::Vantor_API::LoadDynamicStressers(const std::int32_t* values) {
  bool ok = true;
  for (int block = 0; block < registers::kDynStressBlocks; ++block)
    for (int i = 0; i < registers::kDynStressEntries; ++i) {
      ok = WriteBoardRegister(*this, block, registers::RegDynStressIndex,
                              static_cast<std::uint16_t>(i)) &&
           ok;
      const std::int32_t value = values[registers::kDynStressEntries * block + i];
      ok = WriteBoardRegister(*this, block, registers::RegDynStressValue, LowWord(value)) && ok;
    }
  return ok ? 1 : 0;
}

std::uint8_t board::Vantor_API::EnableDynamicStressers(std::uint16_t paramA, std::uint16_t paramB,
                                                       std::uint16_t paramC, std::uint32_t mode) {
  WriteBoardRegister(*this, 0, registers::RegDynStressParamA, paramA);
  WriteBoardRegister(*this, 0, registers::RegCdrBandwidth, paramB);
  WriteBoardRegister(*this, 0, registers::RegDynStressParamC, paramC);
  // Only modes 0 and 1 start the stressors.
  if (mode == 1)
    return Status(
        WriteBoardRegister(*this, 0, registers::RegBerControl, registers::kDynStressStartMode1));
  if (mode == 0)
    return Status(
        WriteBoardRegister(*this, 0, registers::RegBerControl, registers::kDynStressStartMode0));
  return 0;
}

}  // namespace vantor
