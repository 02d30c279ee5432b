// SI5346_API: frequency plans and register images for the board's Si5346 clock synthesiser.
//
// Each DSPLL divides its input fin by an integer P to the phase-detector frequency Fpfd,
// multiplies by a fractional M to Fdco, and divides Fdco by an even R to fout = Fdco / R;
// N = 14200 / Fdco relates Fdco to the 14200 MHz the output multisynths run from. All
// frequencies are in MHz and all plan arithmetic is exact decimal.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "clockplan/decimal.h"
#include "clockplan/si5346_image.h"

namespace vantor::clockplan {

// --- Plan modes: each selects the register-image template and the input of DSPLL A
inline constexpr int kPlanModeClockFile = 0;  // DSPLL A from the 50 MHz reference (clock files)
inline constexpr int kPlanModeLineRate = 1;   // both DSPLLs from finB (planned line rates)
inline constexpr int kPlanModeInput3 = 2;     // as mode 1, DSPLL B through IN3

// floor(x) for x > 0, else ceil(x).
double TruncateTowardZero(double x);

class SI5346_API {
 public:
  SI5346_API() = default;  // empty image; nothing allocated until the first plan
  SI5346_API(const SI5346_API&) = delete;
  SI5346_API& operator=(const SI5346_API&) = delete;

  // --- Planning
  // x rounded to 9 decimal places as numerator / 10^d, d the decimals kept; *den = 10^d.
  // A NaN, an infinity or |x| >= 2^31 has no such fraction: *den = 1 and the result is x
  // truncated toward zero (NaN and infinities as they are).
  virtual double FractionFromDouble(double x, double* den) const;
  // In-out frequencies: plans both DSPLLs (PlanClockDecimal) and writes all four back. A null
  // pointer plans nothing and leaves an empty image.
  virtual void PlanClock(double* finA, double* foutA, double* finB, double* foutB, int mode,
                         int boardId);
  // mode 0, 1 or 2 (kPlanMode...); boardId is the board model, read in mode 0 only. On success
  // foutA and foutB become the frequencies reached (and finA 50 in mode 0 unless the board is
  // a 5917); the image holds 378 writes. An unknown mode, or a DSPLL that has no plan, leaves
  // the image empty and all four frequencies as they were.
  virtual void PlanClockDecimal(Decimal& finA, Decimal& foutA, Decimal& finB, Decimal& foutB,
                                int mode, int boardId);

  // --- Register image of the last plan, as (address, value) pairs in write order
  std::vector<RegisterWrite> Image() const;

  // The image of the last plan in write order: entry i of registerValues belongs to entry i of
  // registerAddresses. Empty after a failed plan. The line-rate methods stream them as they are.
  std::vector<std::uint16_t> registerAddresses;
  std::vector<std::uint16_t> registerValues;

 private:
  void ClearImage();
};

}  // namespace vantor::clockplan
