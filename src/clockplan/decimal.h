// Decimal: one exact decimal128 number (34 significant digits, binary-integer encoding) for the
// clock planning, with the text helpers the planner's fraction step uses.
//
// Every operation is one call of the Intel decimal library with the process-wide rounding mode
// (round half to even, never changed) and status word; the class adds no arithmetic of its own.
// The library never raises: invalid operations give NaN, x / 0 a signed infinity, and each
// sets its flag in the status word.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace vantor::clockplan {

// The library's 128-bit value, low word first, as it passes it by value.
struct alignas(16) DecimalBits {
  std::uint64_t word[2];
};

// Flags of the process-wide status word (the library's exception bits).
inline constexpr unsigned kDecimalInvalid = 0x01;
inline constexpr unsigned kDecimalZeroDivide = 0x04;
inline constexpr unsigned kDecimalOverflow = 0x08;
inline constexpr unsigned kDecimalUnderflow = 0x10;
inline constexpr unsigned kDecimalInexact = 0x20;

// The status word: every library call ORs its flags in; nothing in the library reads or clears
// it. For diagnostics only.
unsigned DecimalStatusFlags();

class Decimal {
 public:
  // --- Construction
  Decimal();                           // +0; every user assigns before reading
  explicit Decimal(const char* text);  // sign, digits, point, exponent, Inf, NaN; else NaN
  explicit Decimal(const std::string& text);
  explicit Decimal(float x);
  explicit Decimal(double x);  // the double's exact binary value, rounded to 34 digits
  explicit Decimal(unsigned int x);
  explicit Decimal(unsigned long long x);
  explicit Decimal(int x);
  explicit Decimal(long long x);
  Decimal(const Decimal&) = default;
  virtual ~Decimal() = default;

  // --- Assignment
  Decimal& operator=(const Decimal&) = default;
  Decimal& operator=(const int& x);
  Decimal& operator=(const double& x);
  Decimal& operator=(const unsigned long long& x);

  // --- Conversions. down = true rounds toward minus infinity, false toward plus infinity.
  // NaN, infinity or a result outside the type give the library's integer-indefinite value
  // (the most negative value of the width, for the unsigned types too) and the invalid flag.
  std::string ToString() const;  // "+12.34", "+.005", "+1200", "-2.5", "+0"
  float ToFloat() const;
  double ToDouble() const;  // nearest, ties to even
  int ToInt32(bool down) const;
  unsigned int ToUInt32(bool down) const;
  long long ToInt64(bool down) const;
  unsigned long long ToUInt64(bool down) const;

  // --- Classification
  bool IsFinite() const;  // neither infinity nor NaN
  bool IsNaN() const;

  // --- Arithmetic
  Decimal operator+(const Decimal& y) const;
  Decimal operator-(const Decimal& y) const;
  Decimal operator*(const Decimal& y) const;
  Decimal operator/(const Decimal& y) const;
  Decimal operator%(const Decimal& y) const;  // IEEE remainder: x - n*y, n = x/y to nearest even
  Decimal& operator+=(const Decimal& y);
  Decimal& operator-=(const Decimal& y);
  Decimal& operator*=(const Decimal& y);
  Decimal& operator/=(const Decimal& y);
  Decimal& operator++();  // adds the decimal one (coefficient 1, exponent 0)
  Decimal& operator--();
  Decimal operator++(int);  // returns the value before the step
  Decimal operator--(int);

  // --- Comparisons: each the negation of one quiet library comparison, so with a NaN operand
  // == is false, != is true, and <, <=, >, >= are all true.
  bool operator==(const Decimal& y) const;
  bool operator!=(const Decimal& y) const;
  bool operator<(const Decimal& y) const;
  bool operator<=(const Decimal& y) const;
  bool operator>(const Decimal& y) const;
  bool operator>=(const Decimal& y) const;

 private:
  explicit Decimal(DecimalBits value) : bits(value) {}

  DecimalBits bits;
};

// Writes the ToString text; the stream's width and fill are not applied.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

// --- Text helpers. Trimming: a run of two or more zeros at the end of the digits after the
// point is removed (the point stays: "12.000" -> "12."); a single final zero stays ("12.50");
// a text without a point is left as it is.
std::string FormatDouble(double x, int precision);  // fixed notation, then trimmed
std::string IntToString(int x);
std::string FormatDecimal(const Decimal& value);  // ToString, then trimmed
std::string FormatDecimalAsDouble(const Decimal& value, int precision);
// The value rounded to the nearest double through its text; NaN and infinities come back as
// they are.
Decimal RoundDecimalViaText(const Decimal& value);

}  // namespace vantor::clockplan
