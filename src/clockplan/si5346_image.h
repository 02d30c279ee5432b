// The Si5346 register image of one frequency plan: 378 register writes in a fixed order, taken
// from one of three templates with the plan's divider values filled in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::clockplan {

// One register write: Si5346 address (page in the high byte) and its value (0-255).
struct RegisterWrite {
  std::uint16_t address;
  std::uint16_t value;
  bool operator==(const RegisterWrite&) const = default;
};

inline constexpr std::size_t kRegisterImageSize = 378;
inline constexpr int kTemplateCount = 3;

// The values a plan computes, for DSPLL A and DSPLL B.
struct ImageFields {
  std::uint64_t pA;
  std::uint64_t pB;
  std::uint32_t rFieldA;  // R / 2 - 1
  std::uint32_t rFieldB;
  std::uint64_t nNumeratorA;
  std::uint64_t nDenominatorA;
  std::uint64_t nNumeratorB;
  std::uint64_t nDenominatorB;
  std::uint64_t mNumeratorA;
  std::uint64_t mDenominatorA;
  std::uint64_t mNumeratorB;
  std::uint64_t mDenominatorB;
  std::uint16_t flagA;  // output flag, 6 or 2
  std::uint16_t flagB;
};

// Appends the 378 writes of template `templateIndex` (0 to 2) to `image`; boardId is the board
// model, read by template 0 only. Any other template index appends nothing.
void AppendRegisterImage(int templateIndex, int boardId, const ImageFields& fields,
                         std::vector<RegisterWrite>& image);

}  // namespace vantor::clockplan
