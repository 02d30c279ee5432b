// The simulated board's EEPROM as its firmware and the library's settings cache lay it out:
// 128 KiB, reached through the byte registers of blocks 0 and 1, with the settings cache the
// library keeps there (one little-endian double per slot).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vantor::boardsim::eeprom {

inline constexpr std::uint32_t kSize = 0x20000;
inline constexpr std::uint32_t kBlockSpan = 0x10000;  // byte-register block b reaches b x span on
inline constexpr int kByteBlocks = 2;

// --- Settings cache: base + stride x channel block + slot bytes x status index
inline constexpr std::uint32_t kSettingsCacheBase = 0x2000;
inline constexpr std::uint32_t kSettingsCacheBaseHigh = 0x4000;  // models below
inline constexpr std::uint16_t kHighCacheBaseModels[] = {5797, 5491};
inline constexpr std::uint32_t kSettingsCacheStride = 0x300;
inline constexpr std::uint32_t kSettingsSlotBytes = 8;
inline constexpr std::uint32_t kSettingsCacheBlocks = 16;
inline constexpr std::uint32_t kSlotLineRate = 1;  // Gb/s
// Models that cache one line rate for all channels, in block 0.
inline constexpr std::uint16_t kSingleLineRateModels[] = {5917, 5528, 5654};

constexpr bool Listed(const std::uint16_t* first, const std::uint16_t* last, int model) {
  return std::find(first, last, model) != last;
}

constexpr std::uint32_t SettingsCacheBase(int model) {
  return Listed(std::begin(kHighCacheBaseModels), std::end(kHighCacheBaseModels), model)
             ? kSettingsCacheBaseHigh
             : kSettingsCacheBase;
}

constexpr std::uint32_t SettingsSlot(int model, std::uint32_t block, std::uint32_t index) {
  return SettingsCacheBase(model) + kSettingsCacheStride * block + kSettingsSlotBytes * index;
}

}  // namespace vantor::boardsim::eeprom
