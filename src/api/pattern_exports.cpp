// Exports of the pattern generators and the PAM4 user pattern. Each selects its board and
// calls one method.
#include <string>

#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Generator patterns

VANTOR_EXPORT int32_t VANTOR_CALL APISetPRBSPattern(uint8_t board, int32_t channel, int32_t pattern,
                                                    int32_t optionA, int32_t invert,
                                                    int32_t optionB) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.SetPRBSPattern(channel, pattern, optionA, invert, optionB);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APITXReset(uint8_t board, int32_t group) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.TXReset(group); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPattern(uint8_t board, int32_t channel,
                                                      uint64_t pattern) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SetTxUserPattern(channel, pattern); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetTxUserPattern(uint8_t board, int32_t channel,
                                                      uint64_t* pattern) {
  if (pattern == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.GetTxUserPattern(channel, pattern); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPattern12B(uint8_t board, int32_t channel,
                                                         uint64_t firstWord, uint64_t secondWord) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.SetTxUserPattern12B(channel, firstWord, secondWord);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APISetTxUserPatternPAM(uint8_t board, int32_t channel,
                                                         uint64_t firstWord, uint64_t secondWord,
                                                         uint64_t thirdWord) {
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.SetTxUserPatternPAM(channel, firstWord, secondWord, thirdWord);
  });
}

// --- PAM4 user pattern

VANTOR_EXPORT uint8_t VANTOR_CALL APISetPAM4UserDefinedPattern(uint8_t board, int32_t channel,
                                                               const char* pattern,
                                                               int32_t format) {
  if (pattern == nullptr) return 0;
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) {
    return b.SetPAM4UserDefinedPattern(channel, std::string(pattern), format);
  });
}

}  // extern "C"
