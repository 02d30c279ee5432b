// Exports of the error detector, the bathtub and histogram captures and the jitter analysis.
// Each selects its board and calls one method; NULL arrays are rejected here.
#include "api/board_table.h"
#include "board/board.h"
#include "board/board_access.h"
#include "vantor_api.h"

using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Error detector and bit error ratio

VANTOR_EXPORT int32_t VANTOR_CALL APIPRBSVerfication(uint8_t board, int32_t channel) {
  // A board number above 31 also gives 0, so a 0 alone does not tell the caller that the method
  // ran.
  return Forward(board, 0, [&](Vantor_API& b) { return b.PRBSVerfication(channel); });
}

VANTOR_EXPORT int32_t VANTOR_CALL apiSyncPresent_noLOSync(uint8_t board, int32_t channel) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.SyncPresent_noLOSync(channel); });
}

VANTOR_EXPORT bool VANTOR_CALL APISetBERCounter(uint8_t board, int32_t n) {
  return Forward(board, false, [&](Vantor_API& b) { return b.SetBERCounter(n); });
}

// Phase and offset are unsigned bytes: a caller's -1 arrives as 255, and 256 as 0.
// APIChangeBERPhaseAndOffset_pS_mV takes signed 32-bit values instead.
VANTOR_EXPORT int32_t VANTOR_CALL APIChangeBERPhase(uint8_t board, int32_t channel, uint8_t phase,
                                                    uint8_t offset) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.ChangeBERPhase(channel, phase, offset); });
}

VANTOR_EXPORT int32_t VANTOR_CALL apiDoInstantBERDetailed(uint8_t board, double* ber,
                                                          uint32_t* count) {
  // Both outputs are required; a caller with no use for the counts can call APIDoInstantBER, which
  // takes ber alone.
  if (ber == nullptr || count == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.DoInstantBERDetailed(ber, count); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIDoInstantBER(uint8_t board, double* ber) {
  if (ber == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.DoInstantBER(ber); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL apiBERClearErrorCounters(uint8_t board, int32_t n) {
  // The typed zero makes Forward cast to uint8_t, the export's own type. Such a cast keeps the low
  // byte only, so a result of 256 would come out as 0 and look like a failure.
  return Forward(board, uint8_t{0}, [&](Vantor_API& b) { return b.BERClearErrorCounters(n); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIRealTimeBEREnable(uint8_t board, int32_t on) {
  return Forward(board, uint8_t{0}, [&](Vantor_API& b) { return b.RealTimeBEREnable(on); });
}

// Both numbers are 16 bits wide here, against the 32-bit switch of APIRealTimeBEREnable: 65536
// passed for on arrives as 0, and 65537 as 1.
VANTOR_EXPORT uint8_t VANTOR_CALL apiRealTimeBEREnableByChannel(uint8_t board, uint16_t n,
                                                                uint16_t on) {
  return Forward(board, uint8_t{0},
                 [&](Vantor_API& b) { return b.RealTimeBEREnableByChannel(n, on); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL apiRealTimeBEREnableByQSFP(uint8_t board, uint16_t selector,
                                                             uint16_t on) {
  return Forward(board, uint8_t{0},
                 [&](Vantor_API& b) { return b.RealTimeBEREnableByQSFP(selector, on); });
}

VANTOR_EXPORT int32_t VANTOR_CALL apiReadRealTimeBERDetailed(uint8_t board, uint64_t* errors,
                                                             uint32_t* seconds, uint64_t* bits,
                                                             uint64_t* goodBits, double* ber) {
  // The five outputs are taken as a set. Testing them all first means that a call refused here has
  // written none of them, so the caller is not left with a mix of new and old values.
  if (errors == nullptr || seconds == nullptr || bits == nullptr || goodBits == nullptr ||
      ber == nullptr)
    return 0;
  return Forward(board, 0, [&](Vantor_API& b) {
    // Three of these pointers, errors, bits and goodBits, have the same type. Swapping them would
    // compile and put the counts in the wrong arrays, so the order must follow the signature.
    return b.ReadRealTimeBERDetailed(errors, seconds, bits, goodBits, ber);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadRealTimeBER(uint8_t board, uint64_t* errors,
                                                     uint32_t* elapsedMs) {
  if (errors == nullptr || elapsedMs == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.ReadRealTimeBER(errors, elapsedMs); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadRealTimeBER_FEC(uint8_t board, uint64_t* countsA,
                                                         uint64_t* countsB, uint32_t* elapsedMs) {
  // Needs one count array more than APIReadRealTimeBER, and neither of the two is optional.
  if (countsA == nullptr || countsB == nullptr || elapsedMs == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.ReadRealTimeBER_FEC(countsA, countsB, elapsedMs); });
}

// --- Bathtub and histogram captures

VANTOR_EXPORT int32_t VANTOR_CALL APIBathTubVerticalOffset(uint8_t board, int32_t channel,
                                                           uint8_t code) {
  return Forward(board, 0, [&](Vantor_API& b) { return b.BathTubVerticalOffset(channel, code); });
}

// The millivolts travel in an unsigned byte, so 0 to 255 is all that can be expressed. A caller's
// 300 arrives as 44 (300 - 256), and the method cannot tell it from a real 44.
VANTOR_EXPORT int32_t VANTOR_CALL APIBathTubVerticalOffset_mv(uint8_t board, int32_t channel,
                                                              uint8_t millivolts) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.BathTubVerticalOffset_mv(channel, millivolts); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetVBathTub(uint8_t board, int32_t channel, uint8_t parameter,
                                                 double* x, double* ber) {
  // No length comes with x and ber, so null is all that can be tested here. The caller must
  // provide arrays that hold as many points as the capture writes.
  if (x == nullptr || ber == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.GetVBathTub(channel, parameter, x, ber); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetBathTub(uint8_t board, int32_t channel, double* x,
                                                double* ber) {
  if (x == nullptr || ber == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.GetBathTub(channel, x, ber); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4Histogram(uint8_t board, int32_t channel, double* x,
                                                      double* y) {
  if (x == nullptr || y == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.GetPam4Histogram(channel, x, y); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetPam4SignalToNoiseRatio(uint8_t board, uint16_t channel,
                                                               double* snr) {
  if (snr == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.GetPam4SignalToNoiseRatio(channel, snr); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetFullSweepBathTub(uint8_t board, int32_t channel, uint64_t n,
                                                         uint8_t a, uint8_t b, double* x,
                                                         double* ber) {
  if (x == nullptr || ber == nullptr) return 0;
  // The object is named v because a and b are parameters of the export. Both are bytes and stand
  // side by side, so a swap would go unnoticed by the compiler; n keeps its full 64 bits on the
  // way to the method.
  return Forward(board, 0,
                 [&](Vantor_API& v) { return v.GetFullSweepBathTub(channel, n, a, b, x, ber); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIGetBathTubparallel(uint8_t board, const int32_t* enabled,
                                                        double* x, double* ber) {
  // A null enabled list is refused like a null output; it is not taken to mean every channel.
  if (enabled == nullptr || x == nullptr || ber == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.GetBathTubparallel(enabled, x, ber); });
}

// --- Jitter and deep eye from bathtubs

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateBathtubDualDirac(uint8_t board, int32_t channel,
                                                               double* x, double* ber) {
  if (x == nullptr || ber == nullptr) return 0;
  // The explicit return type converts the method's result inside the lambda, so Forward receives
  // the type of its failure value.
  return Forward(board, 0, [&](Vantor_API& b) -> int32_t {
    return b.CalculateBathtubDualDirac(channel, x, ber);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateVerticalBathtubDualDirac(uint8_t board,
                                                                       int32_t channel, double* x,
                                                                       double* ber) {
  if (x == nullptr || ber == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) -> int32_t {
    return b.CalculateVerticalBathtubDualDirac(channel, x, ber);
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadRJDJ(uint8_t board, int32_t channel, double* dj,
                                              double* rj) {
  // The channel is tested here because the lambda below returns a fixed 1. Without this test, a
  // channel that IsHostChannel rejects would still be reported as a success.
  if (dj == nullptr || rj == nullptr || !vantor::board::IsHostChannel(channel)) return 0;
  return Forward(board, 0, [&](Vantor_API& b) {
    // The order is dj, then rj, the reverse of the letters in the method's name. Both are double
    // pointers, so exchanging them would compile and swap the two results.
    b.ReadRJDJ(channel, dj, rj);
    // This 1 means that the pointers were given, the channel passed its test and the board exists.
    // It says nothing about the values now in dj and rj.
    return 1;
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadVerticalRJDJ(uint8_t board, int32_t channel, double* dj,
                                                      double* rj) {
  // The same tests as in APIReadRJDJ, for the same reason: the lambda returns 1 whatever the
  // method does. A change to one of the two exports belongs in the other as well.
  if (dj == nullptr || rj == nullptr || !vantor::board::IsHostChannel(channel)) return 0;
  return Forward(board, 0, [&](Vantor_API& b) {
    b.ReadVerticalRJDJ(channel, dj, rj);
    return 1;
  });
}

// Here ber is a single input passed by value, unlike the capture exports, where ber is an array to
// be filled. The answer comes back through tj.
VANTOR_EXPORT int32_t VANTOR_CALL APICalculateJitter(uint8_t board, int32_t channel, double ber,
                                                     double* tj) {
  if (tj == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.CalculateJitter(channel, ber, tj); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateVerticalJitter(uint8_t board, int32_t channel,
                                                             double ber, double* vj) {
  if (vj == nullptr) return 0;
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.CalculateVerticalJitter(channel, ber, vj); });
}

// Both ps and mV are signed and 32 bits wide, so a negative shift such as -5 reaches the method
// unchanged.
VANTOR_EXPORT int32_t VANTOR_CALL APIChangeBERPhaseAndOffset_pS_mV(uint8_t board, int32_t channel,
                                                                   int32_t ps, int32_t mV) {
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.ChangeBERPhaseAndOffset_pS_mV(channel, ps, mV); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateDeep_EyeWidth(uint8_t board, int32_t channel,
                                                            double ber, double* width) {
  if (width == nullptr) return 0;
  // The return value carries the outcome and the pointer the width. Check the outcome first: for a
  // missing board, 0 is returned and *width still holds what the caller had put there.
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.CalculateDeep_EyeWidth(channel, ber, width); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APICalculateDeep_eyeHeight(uint8_t board, int32_t channel,
                                                             double ber, double* height) {
  if (height == nullptr) return 0;
  // Works like the width export above, with ber as the input; for board 32 the method is not
  // called and *height keeps its old value.
  return Forward(board, 0,
                 [&](Vantor_API& b) { return b.CalculateDeep_eyeHeight(channel, ber, height); });
}

}  // extern "C"
