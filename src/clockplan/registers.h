// Si5346 registers that a frequency plan fills in. Addresses carry the page in the high byte.
// Multi-byte fields are little-endian: the lowest address holds bits 0-7.
#pragma once

#include <cstdint>

namespace vantor::clockplan::si5346 {

// --- Frequency-monitor reference (0 IN0, 2 IN2, 3 IN3, 4 XA/XB)
inline constexpr std::uint16_t RegOofReference = 0x0040;

// --- Output drivers: enable and R-forced-to-2 byte (6 = OE | RDIV_FORCE2, 2 = OE)
inline constexpr std::uint16_t RegOut0Config = 0x0112;  // DSPLL A
inline constexpr std::uint16_t RegOut2Config = 0x0126;  // DSPLL B
inline constexpr std::uint16_t RegOut3Config = 0x012B;  // DSPLL B

// --- Input dividers P (48-bit numerators)
inline constexpr std::uint16_t RegP0Numerator = 0x0208;  // DSPLL A
inline constexpr std::uint16_t RegP2Numerator = 0x021C;  // DSPLL B, templates 0 and 1
inline constexpr std::uint16_t RegP3Numerator = 0x0226;  // DSPLL B, template 2

// --- Output dividers: R field = R / 2 - 1, 24 bits, two outputs per DSPLL
inline constexpr std::uint16_t RegR0Field = 0x0250;  // DSPLL A
inline constexpr std::uint16_t RegR1Field = 0x0253;  // DSPLL A
inline constexpr std::uint16_t RegR2Field = 0x025C;  // DSPLL B
inline constexpr std::uint16_t RegR3Field = 0x025F;  // DSPLL B

// --- Output multisynths N (44-bit numerator, 32-bit denominator)
inline constexpr std::uint16_t RegN0Numerator = 0x0302;  // DSPLL A
inline constexpr std::uint16_t RegN0Denominator = 0x0308;
inline constexpr std::uint16_t RegN1Numerator = 0x030D;  // DSPLL B
inline constexpr std::uint16_t RegN1Denominator = 0x0313;

// --- Feedback dividers M (56-bit numerator, 32-bit denominator)
inline constexpr std::uint16_t RegMANumerator = 0x0415;
inline constexpr std::uint16_t RegMADenominator = 0x041C;
inline constexpr std::uint16_t RegMBNumerator = 0x0515;
inline constexpr std::uint16_t RegMBDenominator = 0x051C;

// --- Field widths in bytes; the N numerators keep only bits 40-43 in their top byte
inline constexpr int kPBytes = 6;
inline constexpr int kRFieldBytes = 3;
inline constexpr int kNNumeratorBytes = 6;
inline constexpr std::uint8_t kNNumeratorTopMask = 0x0F;
inline constexpr int kDenominatorBytes = 4;
inline constexpr int kMNumeratorBytes = 7;

}  // namespace vantor::clockplan::si5346
