#include "pattern_step.h"

#include <cinttypes>
#include <cstdio>

#include "vantor_api.h"

namespace {

// Pattern codes are the firmware's; 5 makes the generator send the user pattern.
constexpr int32_t kUserPatternCode = 5;
constexpr int32_t kNoInvert = 0;
constexpr uint64_t kUserPattern = 0x3C'A5F0'0FF0;  // 40 bits
constexpr uint64_t kLow16 = 0xFFFF;

}  // namespace

int RunPatternStep(const ExampleOptions& options) {
  const uint8_t board = options.board;
  const int32_t channel = options.channel;
  if (APISetPRBSPattern(board, channel, kUserPatternCode, 0, kNoInvert, 0) != 1) {
    std::printf("pattern: selecting the user pattern on channel %d failed\n", channel);
    return 1;
  }
  std::printf("pattern: channel %d sends its user pattern\n", channel);

  if (APISetTxUserPattern(board, channel, kUserPattern) != 1) {
    std::printf("pattern: writing the user pattern failed\n");
    return 1;
  }
  uint64_t back = 0;
  if (APIGetTxUserPattern(board, channel, &back) != 1) {
    std::printf("pattern: reading the user pattern back failed\n");
    return 1;
  }
  // The board holds the pattern after the model's polarity and line-rate rules: bits 0-15 are
  // the pattern's own or their complement.
  const uint64_t low = back & kLow16;
  const bool same = low == (kUserPattern & kLow16);
  const bool complemented = low == (~kUserPattern & kLow16);
  if (!same && !complemented) {
    std::printf("pattern: the board holds 0x%012" PRIX64 ", not the pattern 0x%010" PRIX64 "\n",
                back, kUserPattern);
    return 1;
  }
  std::printf(
      "pattern: user pattern 0x%010" PRIX64 " written, the board holds 0x%012" PRIX64 " (%s)\n",
      kUserPattern, back, same ? "bits 0-15 as written" : "inverted by the model's polarity");
  // Below 20 Gb/s the generator sends a 16-bit pattern: all three words hold bits 0-15.
  if (((back >> 16) & kLow16) == low)
    std::printf("pattern: below 20 Gb/s the board repeats bits 0-15 in all three pattern words\n");
  return 0;
}
