// Exports of the clock outputs. Each selects its board and calls one method.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// The board number arrives as an unsigned byte, so a caller's -1 becomes 255. Boards 0 to 31 reach
// their object; 32 to 255 make Forward return the 0 passed here without calling the method.
VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut(uint8_t board, int32_t group, int32_t divider) {
  // The lambda holds its arguments by reference, which works because Forward runs it before
  // returning and keeps no copy of it.
  return Forward(board, 0, [&](Vantor_API& b) { return b.ClockOut(group, divider); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut6b(uint8_t board, int32_t first, int32_t selection) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ClockOut6b(first, selection); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut12B(uint8_t board, int32_t selection) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ClockOut12B(selection); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5882(uint8_t board, int32_t selection, int32_t mode) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ClockOut5882(selection, mode); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut12A(uint8_t board, int32_t selection, int32_t a,
                                                 int32_t b) {
  // The board object is called x here because b is already the last setting; a lambda parameter
  // named b would hide that setting, and it could not be passed on.
  return Forward(board, 0, [&](Vantor_API& x) { return x.ClockOut12A(selection, a, b); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5491(uint8_t board, int32_t selection,
                                                  int32_t settingBlock, int32_t a, int32_t b) {
  // The literal 0 does two jobs: it is the value for a missing board, and Forward deduces its
  // Result type, int, from it and casts the method's result to that.
  return Forward(board, 0,
                 [&](Vantor_API& x) { return x.ClockOut5491(selection, settingBlock, a, b); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5917(uint8_t board, int32_t selection) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ClockOut5917(selection); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOut5528(uint8_t board, int32_t selection,
                                                  int32_t modeBlock, int32_t mode) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.ClockOut5528(selection, modeBlock, mode); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIClockOutVRQrevB(uint8_t board, int32_t sourceBlock,
                                                     int32_t outBlock, int32_t code) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.ClockOutVRQrevB(sourceBlock, outBlock, code); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APITXClockOut_RateOverEight(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.TXClockOut_RateOverEight(); });
}

}  // extern "C"
