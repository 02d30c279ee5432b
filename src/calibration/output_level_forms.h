// Which form of output-level polynomial a model uses: the same choice serves the evaluators,
// the neutral rows and the EEPROM layout, so they cannot drift apart.
#pragma once

#include <cstdint>

namespace vantor::calibration {

// --- Per-driver sets of models 5217, 5306, 5467 and 5953 (outputLevelRowsByRange)
inline constexpr int kOutputLevelSets = 8;     // k = 2 x driver setting + (1: higher rate)
inline constexpr int kQuadraticSetStride = 5;  // a x^2 + b x + c in five slots
inline constexpr int kCubicSetStride = 6;      // a x^3 + b x^2 + c x + d in six slots
inline constexpr int kQuadraticSetsValues = kOutputLevelSets * kQuadraticSetStride;  // 40
inline constexpr int kCubicSetsValues = kOutputLevelSets * kCubicSetStride;          // 48
inline constexpr int kQuadraticTerms = 3;  // a x^2 + b x + c
inline constexpr int kQuadraticSetLinearTerm = 1;
inline constexpr int kCubicSetLinearTerm = 2;

// Models calibrated per CML driver setting.
bool HasOutputLevelSets(std::int32_t model);
// Cubic sets: models 5306 and 5953 whose hardware-variant register reads 3; else quadratic.
bool UsesCubicOutputLevelSets(std::int32_t model, std::int32_t hardwareVariant);
// Values per channel of the sets: 48 in the cubic form, 40 in the quadratic form.
int OutputLevelSetsValues(std::int32_t model, std::int32_t hardwareVariant);

// --- Rows (outputLevelRows, outputLevelRowsHigh)
inline constexpr int kRowQuadraticLinearTerm = 1;  // r0 x^2 + r1 x + r2
inline constexpr int kRowQuarticLinearTerm = 3;    // r0 x^4 + r1 x^3 + r2 x^2 + r3 x + r4
// Model 5882 revisions 0, 2 and 3 and model 5984 evaluate their rows as quadratics.
bool UsesQuadraticOutputRows(std::int32_t model, std::int32_t revision12Brv2);
// The row of channel 0: 4 on model 5797 from revision 1, whose calibration lives in the upper
// rows 4-7; 0 on every other board.
std::uint32_t FirstOutputLevelRow(std::int32_t model, std::int32_t boardRevision);

}  // namespace vantor::calibration
