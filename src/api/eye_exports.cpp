// Exports of the eye capture, the eye measurements and mask test, and the eye centring. Each
// selects its board and calls one method.
#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::BoardAt;
using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Eye capture

VANTOR_EXPORT void VANTOR_CALL APIGetEye(uint8_t board, int32_t channel, double* x, double* y,
                                         double* ber) {
  // Tested before the board is looked up, so one null array stops the whole call and the other two
  // stay untouched. No lengths are passed; the caller must supply arrays as large as the capture
  // writes.
  if (x == nullptr || y == nullptr || ber == nullptr) return;
  // Forward needs a failure value and a result to cast, and this export returns void, so the board
  // is looked up directly. For board 32, say, nothing happens and the arrays keep their old
  // contents.
  if (Vantor_API* b = BoardAt(board)) b->GetEye(channel, x, y, ber);
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetEyeparallel(uint8_t board, const int32_t* enabled,
                                                    int32_t column, double* x, double* y,
                                                    double* ber) {
  if (enabled == nullptr || x == nullptr || y == nullptr || ber == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.GetEyeparallel(enabled, column, x, y, ber); });
}

VANTOR_EXPORT void VANTOR_CALL APIGetEyeScale(uint8_t board, int32_t channel, double* scale) {
  if (scale == nullptr) return;
  if (Vantor_API* b = BoardAt(board)) b->GetEyeScale(channel, scale);
}

VANTOR_EXPORT void VANTOR_CALL APISetAttenuator(uint8_t board, int32_t channel, double dB) {
  if (Vantor_API* b = BoardAt(board)) b->SetAttenuator(channel, dB);
}

// --- Eye measurements and mask test

VANTOR_EXPORT int32_t VANTOR_CALL APIGetEyeMeasurements(uint8_t board, int32_t channel,
                                                        double threshold, double* first,
                                                        double* second, double* third,
                                                        double* fourth) {
  // All four outputs are required, even by a caller who wants one value; with one of them null
  // nothing is measured.
  if (first == nullptr || second == nullptr || third == nullptr || fourth == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) {
    return b.GetEyeMeasurements(channel, threshold, first, second, third, fourth);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIFastDiamond(uint8_t board, int32_t channel, double* width,
                                                 double* height) {
  if (width == nullptr || height == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.FastDiamond(channel, width, height); });
}

// The lower-case prefix belongs to the exported name. Lookup by name is case-sensitive, so
// changing it would break existing callers.
VANTOR_EXPORT int32_t VANTOR_CALL apiSignalPresent_noLOS(uint8_t board, int32_t channel) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SignalPresent_noLOS(channel); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateMaskMeasurements(
    uint8_t board, int32_t channel, double p1, double p2, double p3, double p4, double p5,
    double p6, double p7, double p8, double p9, double p10, double p11, double p12, double p13) {
  return Forward(board, 0, [&](Vantor_API& b) {
    // The thirteen values are passed on by position. They share one type, so two swapped ones
    // would still compile; keep the order of the signature.
    return b.CalculateMaskMeasurements(channel, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12,
                                       p13);
  });
}

// --- Eye-centre search

VANTOR_EXPORT double VANTOR_CALL APIGetPhaseShiftValue(uint8_t board, int32_t channel) {
  // The failure value must be written 0.0: from a plain 0 Forward would deduce int, and its cast
  // would cut a result of 0.75 down to 0.
  return Forward(board, 0.0, [&](Vantor_API& b) { return b.GetPhaseShiftValue(channel); });
}

}  // extern "C"
