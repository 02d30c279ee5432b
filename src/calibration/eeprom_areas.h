// The calibration areas of the board EEPROM. They all lie below 0x10000 (block 0 of the byte
// registers); every value is one double in eight bytes, least significant first.
//
// The areas overlap by construction and nothing guards against it: the SJ and PM RJ header
// scalars of channels 6-15 lie inside the first two rows of channel 0's table; the SJ tables of
// channels 10-15 reach into the PM RJ area and those of PM RJ into the FM area at 0x9000; the
// output-level records based at 0x5000 share addresses with the SJ area; and a settings cache
// based at 0x4000 reaches the SJ headers from its block 5 on.
#pragma once

#include <cstdint>

namespace vantor::calibration {

inline constexpr std::uint32_t kDoubleBytes = 8;

// --- OutputLevelCalArea
// Rows layout (every model without per-driver sets): a record per row, the physical channel or
// channel + 4 for the upper rows of model 5797, holding the lower-rate row and then the
// higher-rate row. Sets layout (models 5217, 5306, 5467, 5953): a record per channel holding
// its eight sets back to back, five or six doubles each. Record bytes 0-39 are not ours.
// Bases of the area, one per board model in the model table: 0x300 unless stated there.
inline constexpr std::uint32_t kOutputLevelBaseDefault = 0x300;
inline constexpr std::uint32_t kOutputLevelBaseLow = 0x1000;   // model 5217
inline constexpr std::uint32_t kOutputLevelBaseHigh = 0x5000;  // shares addresses with SjCalArea

struct OutputLevelCalArea {
  enum class Layout { Rows, Sets };

  static constexpr std::uint32_t kRowRecordStride = 0x700;
  static constexpr std::uint32_t kSetRecordStride = 0x500;
  static constexpr std::uint32_t kValuesOffset = 40;    // first value of a record
  static constexpr std::uint32_t kHigherRateOffset = 80;  // higher-rate row of a rows record

  // The area of a board model (layout and base from the model table).
  static OutputLevelCalArea Of(std::int32_t model);

  std::uint32_t Record(std::uint32_t index) const {
    return base + (layout == Layout::Rows ? kRowRecordStride : kSetRecordStride) * index;
  }
  // Rows layout: first byte of the lower-rate or higher-rate row of record `row`.
  std::uint32_t RowAddress(std::uint32_t row, bool higherRate) const {
    return Record(row) + (higherRate ? kHigherRateOffset : kValuesOffset);
  }
  // Sets layout: first byte of value `index` of the channel's record (sets back to back).
  std::uint32_t SetValueAddress(std::uint32_t channel, std::uint32_t index) const {
    return Record(channel) + kValuesOffset + kDoubleBytes * index;
  }

  Layout layout;
  std::uint32_t base;
};

// --- SjCalArea, PmRjCalArea
// Per channel (the logical channel as the host passes it) one header scalar and a table of ten
// frequency bands of seven doubles: the quartic of the amplitude code (x^4 first), then two
// values handed back to the host.
struct JitterCalArea {
  static constexpr std::uint32_t kChannelStride = 0x300;
  static constexpr std::uint32_t kRowBytes = 0x38;  // seven doubles
  static constexpr std::uint32_t kRows = 10;
  static constexpr std::uint32_t kColumns = 7;

  constexpr std::uint32_t Header(std::uint32_t channel) const {
    return headerBase + kDoubleBytes * channel;
  }
  constexpr std::uint32_t Value(std::uint32_t channel, std::uint32_t row,
                                std::uint32_t column) const {
    return tableBase + kChannelStride * channel + kRowBytes * row + kDoubleBytes * column;
  }

  std::uint32_t headerBase;
  std::uint32_t tableBase;
};

inline constexpr JitterCalArea SjCalArea{0x4FCE, 0x5000};
inline constexpr JitterCalArea PmRjCalArea{0x6FCE, 0x7000};

}  // namespace vantor::calibration
