#include "clockplan/si5346_api.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "model/models.h"
#include "platform/numbers.h"

namespace vantor::clockplan {

namespace {

// --- Plan constants (MHz unless stated)
constexpr int kMultisynthMHz = 14200;                   // N = 14200 / Fdco
constexpr int kReferenceMHz = 50;                       // mode 0: DSPLL A's fixed input
constexpr int kModelWithOwnInputA = model::kModel5917;  // mode 0 keeps finA as given
constexpr int kFdcoMinMHz = 710;
constexpr int kFdcoMaxMHz = 1420;
// Phase-detector window: at most 2 MHz (fin / 2 <= P), at least 8 kHz (fin * 1000 / 8 >= P).
constexpr int kPfdMaxMHz = 2;
constexpr int kPfdMinKHz = 8;
constexpr int kKHzPerMHz = 1000;
constexpr std::uint64_t kMaxP = (1ULL << 48) - 1;       // 48-bit P field
constexpr std::uint64_t kMaxR = 1ULL << 25;             // R / 2 - 1 must fit the 24-bit R field
constexpr std::uint64_t kNDenominator = 2684354560ULL;  // 0xA0000000
constexpr int kFractionShift = 31;                      // M denominators are den * 2^(31 - k)
constexpr std::uint64_t kMaxMDenominator = 0xFFFFFFFFULL;
constexpr int kFractionDecimals = 9;
constexpr long long kIntegerScale = 1000000000000LL;  // M is an integer below 1e-12 fraction
constexpr std::uint16_t kFlagRForced = 6;             // output enabled, R forced to 2
constexpr std::uint16_t kFlagEnabled = 2;             // output enabled
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Test 2 (floor(M) + 1 >= floor(Fdco) / 2) needs M >= floor(Fdco) / 2 - 1 > Fdco / 2 - 2.
constexpr double kRatioSlack = 2.0;

Decimal Count(std::uint64_t x) { return Decimal(static_cast<unsigned long long>(x)); }

enum class Dspll { A, B };

// The two DSPLLs differ in their window edges and in how they find P:
//                      DSPLL A (closed, on floors)          DSPLL B (open, exact)
// P                    X(fin/2) <= P <= X(fin*1000/8)       fin/2 < P < fin*1000/8
//                      X = floor in mode 0, else ceiling
// Fpfd (test 3)        floor(Fpfd) >= 1                     Fpfd > 1
// Fdco (tests 4, 5)    710 <= floor(Fdco) <= 1420           710 < Fdco < 1420
// integer M numerator  floor(M) * 2^31                      floor(M * 2^31)
struct DspllPlan {
  std::uint64_t p = 0;
  std::uint64_t r = 0;
  Decimal fpfd;
  Decimal fdco;
  Decimal m;
  std::uint64_t nNumerator = 0;
  std::uint64_t mNumerator = 0;
  std::uint64_t mDenominator = 0;
};

bool IsPositiveFinite(const Decimal& x) { return x.IsFinite() && x > Decimal(0); }

// --- P: the smallest P >= 1 inside the phase-detector window, the same for every R
bool FindP(Dspll dspll, const Decimal& fin, bool ceilingP, std::uint64_t& p) {
  const Decimal atMost2MHz = fin / Decimal(kPfdMaxMHz);
  const Decimal atLeast8kHz = fin * Decimal(kKHzPerMHz) / Decimal(kPfdMinKHz);
  if (dspll == Dspll::A) {
    const bool down = !ceilingP;
    p = std::max<std::uint64_t>(1, atMost2MHz.ToUInt64(down));
    return p <= atLeast8kHz.ToUInt64(down) && p <= kMaxP;
  }
  // Too large a quotient converts to 2^63, which fails here as well.
  const std::uint64_t below = atMost2MHz.ToUInt64(true);
  if (below >= kMaxP) return false;
  p = below + 1;
  return atLeast8kHz > Count(p);
}

// --- The Fdco window and the Fpfd floor (tests 3 to 5)
bool PfdHighEnough(Dspll dspll, const Decimal& fpfd) {
  return dspll == Dspll::A ? fpfd.ToUInt64(true) >= 1 : fpfd > Decimal(1);
}

bool BelowWindow(Dspll dspll, const Decimal& fdco) {
  return dspll == Dspll::A ? fdco.ToUInt64(true) < kFdcoMinMHz : !(fdco > Decimal(kFdcoMinMHz));
}

// A quotient beyond 64 bits converts to 2^63, which lies above the window too.
bool AboveWindow(Dspll dspll, const Decimal& fdco) {
  return dspll == Dspll::A ? fdco.ToUInt64(true) > kFdcoMaxMHz : !(fdco < Decimal(kFdcoMaxMHz));
}

// First even R whose Fdco may reach the window's lower edge, one step early so that rounding
// of the quotient never skips it; 0 when even that R is beyond the R field.
std::uint64_t FirstR(Dspll dspll, const Decimal& fout) {
  const Decimal halfR = Decimal(kFdcoMinMHz / 2) / fout;  // R / 2 at the lower edge
  const std::uint64_t half = dspll == Dspll::A ? halfR.ToUInt64(false) : halfR.ToUInt64(true) + 1;
  if (half > kMaxR / 2 + 1) return 0;
  return std::max<std::uint64_t>(2, 2 * half - 2);
}

// --- Screening R in doubles before the exact tests
// Test 2 can reject hundreds of R in a row (a 5917 in mode 0 whose Fpfd lies just above
// 2 MHz), and each exact test costs up to a microsecond. So each R is first screened in
// doubles: below 2840 MHz their error stays under 1e-11 MHz (relative error about 1e-15), so
// with a margin of 1e-9 an R that the screen rejects fails test 2 exactly too, and its skips
// never pass over an R that could pass. floor(Fdco) is taken exactly where Fdco lies within
// the margin of an integer (R x fout often is one). Every R the plan takes is still decided by
// the exact tests.
class RatioScreen {
 public:
  RatioScreen(const Decimal& fout, const Decimal& fpfd)
      : foutExact(fout), fout(fout.ToDouble()), fpfd(fpfd.ToDouble()) {}

  // The first R from r on that may pass test 2, or 0 when no R up to 2^25 can.
  std::uint64_t NextCandidate(std::uint64_t r) const {
    while (r <= kMaxR) {
      const double fdco = static_cast<double>(r) * fout;
      if (!(fdco <= kLimitMHz)) return r;  // above the window: the exact test ends the search
      const double m = fdco / fpfd;
      // Test 2 asks floor(M) + 1 >= k, with k = floor(Fdco) / 2 (integer division).
      const std::uint64_t k = FloorFdco(r, fdco) / 2;
      if (std::floor(m + kMargin) + 1 >= static_cast<double>(k)) return r;
      // A pass needs Fdco / 2 - M < 2, and Fdco / 2 - M = Fdco (1/2 - 1/Fpfd) grows with R.
      if (fdco / 2 - m >= kRatioSlack + kMargin) return 0;
      // k never shrinks as R grows, so no later R passes before M reaches k - 1, that is
      // before Fdco reaches (k - 1) Fpfd. Land one step early against rounding.
      const double half = std::ceil((static_cast<double>(k - 1) * fpfd - kMargin) / (2 * fout));
      if (!(half <= static_cast<double>(kMaxR / 2 + 1))) return 0;
      const std::uint64_t landing = 2 * static_cast<std::uint64_t>(std::max(half, 1.0)) - 2;
      r = std::max(r + 2, landing);
    }
    return 0;
  }

 private:
  static constexpr double kLimitMHz = 2.0 * kFdcoMaxMHz;
  static constexpr double kMargin = 1e-9;

  std::uint64_t FloorFdco(std::uint64_t r, double fdco) const {
    const double below = std::floor(fdco);
    if (fdco - below > kMargin && below + 1 - fdco > kMargin) {
      return static_cast<std::uint64_t>(below);  // 0 <= fdco <= 2840
    }
    return (Count(r) * foutExact).ToUInt64(true);
  }

  Decimal foutExact;
  double fout;
  double fpfd;
};

// --- R: the first even R whose Fdco passes all five tests
bool FindR(Dspll dspll, const Decimal& fout, DspllPlan& plan) {
  if (!PfdHighEnough(dspll, plan.fpfd)) return false;  // test 3 fails every R
  const RatioScreen screen(fout, plan.fpfd);
  std::uint64_t r = FirstR(dspll, fout);
  while (r != 0 && r <= kMaxR) {
    r = screen.NextCandidate(r);
    if (r == 0) return false;
    const Decimal fdco = Count(r) * fout;
    if (AboveWindow(dspll, fdco)) return false;  // Fdco only grows with R
    if (!BelowWindow(dspll, fdco)) {
      const Decimal m = fdco / plan.fpfd;
      const std::uint64_t floorFdco = fdco.ToUInt64(true);  // at most 1420 here
      const std::uint64_t floorM = m.ToUInt64(true);
      const bool ratioBelowMax = floorM <= floorFdco * kKHzPerMHz / kPfdMinKHz;  // test 1
      const bool ratioAboveMin = floorM + 1 >= floorFdco / kPfdMaxMHz;           // test 2
      if (ratioBelowMax && ratioAboveMin) {
        plan.r = r;
        plan.fdco = fdco;
        plan.m = m;
        return true;
      }
    }
    r += 2;
  }
  return false;
}

// Converts a fraction part to an integer count; false for anything that is not one.
bool ToCount(double x, std::uint64_t& count) {
  if (!(x >= 0.0 && x < 18446744073709551616.0)) return false;  // 2^64
  count = static_cast<std::uint64_t>(x);
  return true;
}

// --- M as numerator / denominator with a denominator of at most 32 bits
bool EncodeM(const SI5346_API& api, Dspll dspll, DspllPlan& plan) {
  const std::uint64_t floorM = plan.m.ToUInt64(true);
  const Decimal scale(kIntegerScale);
  const bool integer = (plan.m * scale - Count(floorM) * scale).ToUInt64(true) == 0;
  if (integer) {
    const std::uint64_t shifted = 1ULL << kFractionShift;
    plan.mDenominator = shifted;
    plan.mNumerator = dspll == Dspll::A ? floorM << kFractionShift  // M < 1421: fits 42 bits
                                        : (plan.m * Count(shifted)).ToUInt64(true);
    return true;
  }
  double den = 0.0;
  const double num = api.FractionFromDouble(plan.m.ToDouble(), &den);
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 0;
  if (!ToCount(num, numerator) || !ToCount(den, denominator) || denominator == 0) return false;
  // Scale by the largest 2^(31 - k) that keeps the denominator within 32 bits.
  for (int shift = kFractionShift; shift >= 0; --shift) {
    if (denominator <= (kMaxMDenominator >> shift)) {
      if (numerator > (std::numeric_limits<std::uint64_t>::max() >> shift)) return false;
      plan.mDenominator = denominator << shift;
      plan.mNumerator = numerator << shift;
      return true;
    }
  }
  return false;
}

bool PlanDspll(const SI5346_API& api, Dspll dspll, const Decimal& fin, const Decimal& fout,
               bool ceilingP, DspllPlan& plan) {
  if (!IsPositiveFinite(fin) || !IsPositiveFinite(fout)) return false;
  if (!FindP(dspll, fin, ceilingP, plan.p)) return false;
  plan.fpfd = fin / Count(plan.p);
  if (!FindR(dspll, fout, plan)) return false;
  const Decimal n = Decimal(kMultisynthMHz) / plan.fdco;  // below 20: fits 36 bits
  plan.nNumerator = (n * Count(kNDenominator)).ToUInt64(true);
  return EncodeM(api, dspll, plan);
}

std::uint16_t OutputFlag(const DspllPlan& plan, const Decimal& fout) {
  return plan.m.ToDouble() == fout.ToDouble() ? kFlagRForced : kFlagEnabled;
}

// Fpfd * M numerator / (M denominator * R), as the nearest double.
Decimal Reached(const DspllPlan& plan) {
  const Decimal f = plan.fpfd * Count(plan.mNumerator) / (Count(plan.mDenominator) * Count(plan.r));
  return Decimal(f.ToDouble());
}

double ReadDouble(const std::string& text) {
  double x = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return x;
}

}  // namespace

double TruncateTowardZero(double x) { return x > 0 ? std::floor(x) : std::ceil(x); }

double SI5346_API::FractionFromDouble(double x, double* den) const {
  // The integer part must fit an int.
  constexpr double kIntLimit = platform::kInt32AboveMax;
  double unused = 0.0;
  if (den == nullptr) den = &unused;
  *den = 1.0;
  if (!std::isfinite(x) || std::fabs(x) >= kIntLimit) {
    return std::isfinite(x) ? TruncateTowardZero(x) : x;
  }
  // The digits are taken from the magnitude, so that a sign never ends up among them.
  const double sign = x < 0 ? -1.0 : 1.0;
  const double rounded = ReadDouble(FormatDouble(std::fabs(x), kFractionDecimals));
  if (rounded >= kIntLimit) return sign * TruncateTowardZero(rounded);
  const int whole = static_cast<int>(TruncateTowardZero(rounded));
  // The digits after "whole." are the fraction that the trimming kept; none is fraction 0.
  std::string digits = FormatDouble(rounded, kFractionDecimals);
  const std::string prefix = IntToString(whole) + ".";
  const std::size_t at = digits.find(prefix);
  if (at == std::string::npos) {
    digits.clear();
  } else {
    digits.erase(at, prefix.size());
  }
  const std::size_t places = digits.size() <= kFractionDecimals ? digits.size() : 0;
  const double fraction = places > 0 ? ReadDouble(digits) : 0.0;
  *den = kPowersOfTen[places];
  return sign * (static_cast<double>(whole) * kPowersOfTen[places] + fraction);
}

std::vector<RegisterWrite> SI5346_API::Image() const {
  std::vector<RegisterWrite> image(registerAddresses.size());
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = RegisterWrite{registerAddresses[i], registerValues[i]};
  return image;
}

void SI5346_API::ClearImage() {
  registerAddresses.clear();
  registerValues.clear();
}

void SI5346_API::PlanClock(double* finA, double* foutA, double* finB, double* foutB, int mode,
                           int boardId) {
  if (finA == nullptr || foutA == nullptr || finB == nullptr || foutB == nullptr) {
    ClearImage();
    return;
  }
  Decimal inA(*finA);
  Decimal outA(*foutA);
  Decimal inB(*finB);
  Decimal outB(*foutB);
  PlanClockDecimal(inA, outA, inB, outB, mode, boardId);
  *finA = inA.ToDouble();
  *foutA = outA.ToDouble();
  *finB = inB.ToDouble();
  *foutB = outB.ToDouble();
}

void SI5346_API::PlanClockDecimal(Decimal& finA, Decimal& foutA, Decimal& finB, Decimal& foutB,
                                  int mode, int boardId) {
  ClearImage();
  if (mode != kPlanModeClockFile && mode != kPlanModeLineRate && mode != kPlanModeInput3) return;

  // Mode 0 feeds DSPLL A from the 50 MHz reference (a 5917 from finA); the other modes from
  // finB. Nothing is written back until both DSPLLs have a plan.
  Decimal inputA = finB;
  if (mode == kPlanModeClockFile) {
    inputA = boardId == kModelWithOwnInputA ? finA : Decimal(kReferenceMHz);
  }
  const bool ceilingP = mode != kPlanModeClockFile;
  DspllPlan a;
  DspllPlan b;
  if (!PlanDspll(*this, Dspll::A, inputA, foutA, ceilingP, a)) return;
  if (!PlanDspll(*this, Dspll::B, finB, foutB, ceilingP, b)) return;

  const ImageFields fields{
      .pA = a.p,
      .pB = b.p,
      .rFieldA = static_cast<std::uint32_t>(a.r / 2 - 1),  // R <= 2^25: fits 24 bits
      .rFieldB = static_cast<std::uint32_t>(b.r / 2 - 1),
      .nNumeratorA = a.nNumerator,
      .nDenominatorA = kNDenominator,
      .nNumeratorB = b.nNumerator,
      .nDenominatorB = kNDenominator,
      .mNumeratorA = a.mNumerator,
      .mDenominatorA = a.mDenominator,
      .mNumeratorB = b.mNumerator,
      .mDenominatorB = b.mDenominator,
      .flagA = OutputFlag(a, foutA),
      .flagB = OutputFlag(b, foutB),
  };
  std::vector<RegisterWrite> image;
  image.reserve(kRegisterImageSize);
  AppendRegisterImage(mode, boardId, fields, image);
  registerAddresses.reserve(image.size());
  registerValues.reserve(image.size());
  for (const RegisterWrite& w : image) {
    registerAddresses.push_back(w.address);
    registerValues.push_back(w.value);
  }
  if (mode == kPlanModeClockFile) finA = inputA;
  foutA = Reached(a);
  foutB = Reached(b);
}

}  // namespace vantor::clockplan
