#include "clockplan/decimal.h"

#include <bid_conf.h>
#include <bid_functions.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <ostream>

namespace vantor::clockplan {

static_assert(sizeof(DecimalBits) == sizeof(BID_UINT128));
static_assert(kDecimalInvalid == BID_INVALID_EXCEPTION);
static_assert(kDecimalZeroDivide == BID_ZERO_DIVIDE_EXCEPTION);
static_assert(kDecimalOverflow == BID_OVERFLOW_EXCEPTION);
static_assert(kDecimalUnderflow == BID_UNDERFLOW_EXCEPTION);
static_assert(kDecimalInexact == BID_INEXACT_EXCEPTION);

namespace {

// --- The process-wide decimal context
constexpr _IDEC_round kRounding = BID_ROUNDING_TO_NEAREST;  // round half to even
std::atomic<_IDEC_flags> statusWord{0};

// Each call collects its flags in a word of its own and ORs them into the status word when the
// call is done, so plans on different boards never write the shared word at the same time.
// Flags that are already set cost only a load.
class CallFlags {
 public:
  CallFlags() = default;
  CallFlags(const CallFlags&) = delete;
  CallFlags& operator=(const CallFlags&) = delete;
  ~CallFlags() {
    if ((statusWord.load(std::memory_order_relaxed) & flags) != flags) {
      statusWord.fetch_or(flags, std::memory_order_relaxed);
    }
  }
  _IDEC_flags* word() { return &flags; }

 private:
  _IDEC_flags flags = 0;
};

BID_UINT128 ToLibrary(const DecimalBits& bits) { return std::bit_cast<BID_UINT128>(bits); }
DecimalBits FromLibrary(const BID_UINT128& raw) { return std::bit_cast<DecimalBits>(raw); }

// +0 and +1 with exponent 0: biased exponent 6176 in bits 49-62 of the high word.
constexpr DecimalBits kZero{{0, 0x3040000000000000ULL}};
constexpr DecimalBits kOne{{1, 0x3040000000000000ULL}};

DecimalBits FromText(const char* text) {
  // The library takes a non-const pointer but only reads the text.
  CallFlags flags;
  char* library = const_cast<char*>(text != nullptr ? text : "");
  return FromLibrary(bid128_from_string(library, kRounding, flags.word()));
}

// Removes a run of two or more zeros that ends the digits after the point.
std::string TrimTrailingZeros(std::string text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = text.size();
  while (end > point + 1 && text[end - 1] == '0') --end;
  if (text.size() - end >= 2) text.erase(end);
  return text;
}

}  // namespace

unsigned DecimalStatusFlags() { return statusWord.load(std::memory_order_relaxed); }

// --- Construction

Decimal::Decimal() : bits(kZero) {}

Decimal::Decimal(const char* text) : bits(FromText(text)) {}

Decimal::Decimal(const std::string& text) : bits(FromText(text.c_str())) {}

Decimal::Decimal(float x) {
  CallFlags flags;
  bits = FromLibrary(binary32_to_bid128(x, kRounding, flags.word()));
}

Decimal::Decimal(double x) {
  CallFlags flags;
  bits = FromLibrary(binary64_to_bid128(x, kRounding, flags.word()));
}

Decimal::Decimal(unsigned int x) : bits(FromLibrary(bid128_from_uint32(x))) {}
Decimal::Decimal(unsigned long long x) : bits(FromLibrary(bid128_from_uint64(x))) {}
Decimal::Decimal(int x) : bits(FromLibrary(bid128_from_int32(x))) {}
Decimal::Decimal(long long x) : bits(FromLibrary(bid128_from_int64(x))) {}

// --- Assignment

Decimal& Decimal::operator=(const int& x) {
  bits = Decimal(x).bits;
  return *this;
}

Decimal& Decimal::operator=(const double& x) {
  bits = Decimal(x).bits;
  return *this;
}

Decimal& Decimal::operator=(const unsigned long long& x) {
  bits = Decimal(x).bits;
  return *this;
}

// --- Conversions

std::string Decimal::ToString() const {
  // The library writes sign, coefficient digits, 'E' and the exponent: +1234E-2.
  char raw[1024] = {};
  {
    CallFlags flags;
    bid128_to_string(raw, ToLibrary(bits), flags.word());
  }
  const std::string text(raw);
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;  // Inf and NaN carry no exponent
  std::string mantissa = text.substr(0, e);
  int exponent = 0;
  const char* first = text.c_str() + e + 1;
  if (*first == '+') ++first;
  std::from_chars(first, text.c_str() + text.size(), exponent);

  const bool hasSign = !mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-');
  const std::string sign = hasSign ? mantissa.substr(0, 1) : std::string();
  std::string digits = hasSign ? mantissa.substr(1) : mantissa;
  if (exponent > 0) {
    digits.append(static_cast<std::size_t>(exponent), '0');
  } else if (exponent < 0) {
    const std::size_t after = static_cast<std::size_t>(-static_cast<long long>(exponent));
    if (after >= digits.size()) {
      digits = "." + std::string(after - digits.size(), '0') + digits;
    } else {
      digits.insert(digits.size() - after, ".");
    }
  }
  return sign + digits;
}

float Decimal::ToFloat() const {
  CallFlags flags;
  return bid128_to_binary32(ToLibrary(bits), kRounding, flags.word());
}

double Decimal::ToDouble() const {
  CallFlags flags;
  return bid128_to_binary64(ToLibrary(bits), kRounding, flags.word());
}

int Decimal::ToInt32(bool down) const {
  CallFlags flags;
  return down ? bid128_to_int32_floor(ToLibrary(bits), flags.word())
              : bid128_to_int32_ceil(ToLibrary(bits), flags.word());
}

unsigned int Decimal::ToUInt32(bool down) const {
  CallFlags flags;
  return down ? bid128_to_uint32_floor(ToLibrary(bits), flags.word())
              : bid128_to_uint32_ceil(ToLibrary(bits), flags.word());
}

long long Decimal::ToInt64(bool down) const {
  CallFlags flags;
  return down ? bid128_to_int64_floor(ToLibrary(bits), flags.word())
              : bid128_to_int64_ceil(ToLibrary(bits), flags.word());
}

unsigned long long Decimal::ToUInt64(bool down) const {
  CallFlags flags;
  return down ? bid128_to_uint64_floor(ToLibrary(bits), flags.word())
              : bid128_to_uint64_ceil(ToLibrary(bits), flags.word());
}

// --- Classification

bool Decimal::IsFinite() const { return bid128_isFinite(ToLibrary(bits)) != 0; }
bool Decimal::IsNaN() const { return bid128_isNaN(ToLibrary(bits)) != 0; }

// --- Arithmetic

Decimal Decimal::operator+(const Decimal& y) const {
  CallFlags flags;
  return Decimal(
      FromLibrary(bid128_add(ToLibrary(bits), ToLibrary(y.bits), kRounding, flags.word())));
}

Decimal Decimal::operator-(const Decimal& y) const {
  CallFlags flags;
  return Decimal(
      FromLibrary(bid128_sub(ToLibrary(bits), ToLibrary(y.bits), kRounding, flags.word())));
}

Decimal Decimal::operator*(const Decimal& y) const {
  CallFlags flags;
  return Decimal(
      FromLibrary(bid128_mul(ToLibrary(bits), ToLibrary(y.bits), kRounding, flags.word())));
}

Decimal Decimal::operator/(const Decimal& y) const {
  CallFlags flags;
  return Decimal(
      FromLibrary(bid128_div(ToLibrary(bits), ToLibrary(y.bits), kRounding, flags.word())));
}

Decimal Decimal::operator%(const Decimal& y) const {
  CallFlags flags;  // the remainder is exact: no rounding mode
  return Decimal(FromLibrary(bid128_rem(ToLibrary(bits), ToLibrary(y.bits), flags.word())));
}

Decimal& Decimal::operator+=(const Decimal& y) { return *this = *this + y; }
Decimal& Decimal::operator-=(const Decimal& y) { return *this = *this - y; }
Decimal& Decimal::operator*=(const Decimal& y) { return *this = *this * y; }
Decimal& Decimal::operator/=(const Decimal& y) { return *this = *this / y; }

Decimal& Decimal::operator++() {
  CallFlags flags;
  bits = FromLibrary(bid128_add(ToLibrary(bits), ToLibrary(kOne), kRounding, flags.word()));
  return *this;
}

Decimal& Decimal::operator--() {
  CallFlags flags;
  bits = FromLibrary(bid128_sub(ToLibrary(bits), ToLibrary(kOne), kRounding, flags.word()));
  return *this;
}

Decimal Decimal::operator++(int) {
  const Decimal before = *this;
  ++*this;
  return before;
}

Decimal Decimal::operator--(int) {
  const Decimal before = *this;
  --*this;
  return before;
}

// --- Comparisons

bool Decimal::operator==(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_not_equal(ToLibrary(bits), ToLibrary(y.bits), flags.word());
}

bool Decimal::operator!=(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_equal(ToLibrary(bits), ToLibrary(y.bits), flags.word());
}

bool Decimal::operator<(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_less_equal(ToLibrary(y.bits), ToLibrary(bits), flags.word());
}

bool Decimal::operator<=(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_less(ToLibrary(y.bits), ToLibrary(bits), flags.word());
}

bool Decimal::operator>(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_greater_equal(ToLibrary(y.bits), ToLibrary(bits), flags.word());
}

bool Decimal::operator>=(const Decimal& y) const {
  CallFlags flags;
  return !bid128_quiet_greater(ToLibrary(y.bits), ToLibrary(bits), flags.word());
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
  const std::string text = value.ToString();
  out.width(0);  // a pending width is dropped, not applied, so it cannot pad what follows
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// --- Text helpers

std::string FormatDouble(double x, int precision) {
  // A double's exact binary value never has more than 1074 digits after the point, and its
  // integer part at most 309 digits: the buffer holds every text.
  constexpr int kMaxFractionDigits = 1074;
  if (precision < 0) precision = 0;
  if (precision > kMaxFractionDigits) precision = kMaxFractionDigits;
  char text[1400];
  const auto result =
      std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, precision);
  return TrimTrailingZeros(std::string(text, result.ptr));
}

std::string IntToString(int x) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

std::string FormatDecimal(const Decimal& value) { return TrimTrailingZeros(value.ToString()); }

std::string FormatDecimalAsDouble(const Decimal& value, int precision) {
  return FormatDouble(value.ToDouble(), precision);
}

Decimal RoundDecimalViaText(const Decimal& value) {
  if (!value.IsFinite()) return value;
  const std::string text = FormatDecimal(value) + " ";
  const char* first = text.c_str();
  if (*first == '+') ++first;  // the double reader takes no plus sign
  double x = 0.0;
  const auto result = std::from_chars(first, text.c_str() + text.size(), x);
  // A zero with places trims to a bare point ("+.", "-."): the double reader reads nothing
  // and gives 0.
  if (result.ec == std::errc::invalid_argument) x = 0.0;
  // Out of the double's range the reader leaves x alone; the library's own conversion then
  // gives the overflowed or underflowed double.
  if (result.ec == std::errc::result_out_of_range) x = value.ToDouble();
  return Decimal(x);
}

}  // namespace vantor::clockplan
