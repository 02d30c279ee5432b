// The board EEPROM: 128 KiB reached one byte at a time through RegEepromAddress / RegEepromData
// (registers/session.h), block 0 for the bytes below 0x10000 and block 1 from there. Every value
// the library keeps there is one double in eight bytes, least significant first.
//
// Areas, lowest first (base, stride):
//   AvagoRateCalArea   0x100-0x25F  two slots per port at 0x110, 0x150, 0x200, 0x250 (0x100 on
//                                   a short-serial board)
//   OutputLevelCalArea 0x300, 0x1000 or 0x5000 by model; a record per row (0x700) or per
//                      channel (0x500)
//   StatusArea         0x2000, or 0x4000 on models 5797 and 5491; 0x300 per channel block, 8 per
//                      status index
//   SjCalArea          headers 0x4FCE, tables 0x5000 + 0x300 per channel
//   PmRjCalArea        headers 0x6FCE, tables 0x7000 + 0x300 per channel
//   FmCalArea          header 0x9000, table 0x9032
//   BujCalArea         headers 0x10FCE, tables 0x11000 + 0x300 per channel (block 1)
//
// The areas overlap by construction and nothing guards against it: the SJ, PM RJ and BUJ header
// scalars of channels 6-15 lie inside the first two rows of channel 0's table; the SJ tables of
// channels 10-15 reach into the PM RJ area and those of PM RJ into the FM area at 0x9000; the
// output-level records based at 0x5000 share addresses with the SJ area; and a settings cache
// based at 0x4000 reaches the SJ headers from its block 5 on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vantor::model {

inline constexpr std::uint32_t kDoubleBytes = 8;

// --- Byte access: the block of the byte registers is the address's bits 16 and up
inline constexpr std::uint32_t kEepromBlockSpan = 0x10000;
inline constexpr std::uint32_t kEepromSize = 0x20000;  // 128 KiB

// --- StatusArea: the settings cache, one double per setting at a base address plus 0x300 per
// channel block plus 8 per status index.
// What each slot of a channel block holds. Indexes not named here are free for the host.
enum StatusIndex : std::uint32_t {
  kStatusClockSource = 0,  // clock source of the last line-rate call
  kStatusLineRate = 1,     // Gb/s
  kStatusClockOut = 2,     // clock-out code
  kStatusTxEnable = 3,
  kStatusRxEnable = 4,
  kStatusPatternCode = 5,
  kStatusUserPattern = 6,
  kStatusPatternInvert = 8,
  kStatusOutputLevel = 9,      // mV
  kStatusPatternOptionA = 10,  // third argument of the pattern setter
  kStatusPatternOptionB = 11,  // fifth argument of the pattern setter
  kStatusPreEmphasis = 14,
  kStatusPostEmphasis = 15,
  kStatusErrorInsertion = 16,
  kStatusDfeValue = 17,
  kStatusBerPhase = 19,
  kStatusBerOffset = 20,
  kStatusPhaseSkew = 21,
  kStatusPmFrequency = 22,
  kStatusPmSjAmplitude = 23,
  kStatusPmRjAmplitude = 24,
  kStatusAmRjAmplitude = 25,
  kStatusUserPattern12BFirst = 28,
  kStatusInternalLoopback = 29,
  kStatusInnerEyeLevel = 31,
  kStatusRateArgument3 = 32,  // integer arguments of the option-driven line-rate call
  kStatusRateArgument2 = 33,
  kStatusRateArgument4 = 34,
  kStatusRateArgument1 = 35,
  kStatusCmlDriver = 36,
  kStatusFmAmplitude = 38,
  kStatusFmFrequency = 39,
  kStatusDfeLowRate = 40,   // DFE below 15 Gb/s, written by the host
  kStatusDfeHighRate = 41,  // DFE from 15 Gb/s, written by the host
  kStatusBujAmplitude = 42,
  kStatusBujFrequency = 43,
  kStatusRateArgument7 = 44,
  kStatusRateArgument8 = 45,
};

// ClockOut caches 4 x its group + its divider code in kStatusClockOut.
inline constexpr int kClockOutCodesPerGroup = 4;

inline constexpr std::uint32_t kStatusAreaBase = 0x2000;
inline constexpr std::uint32_t kStatusAreaBaseHigh = 0x4000;  // models 5797 and 5491
inline constexpr std::uint32_t kStatusBlockStride = 0x300;
inline constexpr std::uint32_t kStatusSlotBytes = 8;
inline constexpr std::uint32_t kStatusBlocks = 16;  // channels
inline constexpr std::uint32_t kStatusSlotsPerBlock = kStatusBlockStride / kStatusSlotBytes;  // 96

// EEPROM address of a slot on a board of `model` (the base comes from the model table).
std::uint32_t StatusSlotAddress(int model, std::uint32_t block, std::uint32_t index);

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
  static constexpr std::uint32_t kValuesOffset = 40;      // first value of a record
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

// --- SjCalArea, PmRjCalArea, BujCalArea
// Per channel (the logical channel as the host passes it) one header scalar and a table of
// frequency bands of seven doubles: the quartic of the amplitude code (x^4 first), then two
// values handed back to the host. Ten bands for SJ and PM RJ, five for BUJ.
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
// Above 0x10000, so its bytes go through block 1 of the EEPROM byte registers.
inline constexpr JitterCalArea BujCalArea{0x10FCE, 0x11000};
inline constexpr std::uint32_t kBujRows = 5;

// --- FmCalArea: the FM amplitude calibration, one per board. A header double (1 selects the
// calibrated FM amplitude) and seven rows (frequency bands) of seven doubles: the quartic of the
// amplitude code (x^4 first), then a lower and an upper limit handed to the host.
struct FmCalArea {
  static constexpr std::uint32_t kHeader = 0x9000;
  static constexpr std::uint32_t kTableBase = 0x9032;  // the 42 bytes after the header are free
  static constexpr std::uint32_t kRowBytes = 0x38;     // seven doubles
  static constexpr std::uint32_t kRows = 7;            // the calibration table's FM bands
  static constexpr std::uint32_t kColumns = 7;         // and its values per band
  static constexpr std::uint32_t kLowerLimitColumn = 5;
  static constexpr std::uint32_t kUpperLimitColumn = 6;
  static constexpr std::uint32_t kLimitsPerRow = 2;

  static constexpr std::uint32_t Row(std::uint32_t row) { return kTableBase + kRowBytes * row; }
  static constexpr std::uint32_t Value(std::uint32_t row, std::uint32_t column) {
    return Row(row) + kDoubleBytes * column;
  }
};

// --- AvagoRateCalArea: divider values stored by a calibration step, one slot per port and
// rate, for the two rates 10.3125 and 25.78125 Gb/s. A slot holds an integer. The whole area
// lies below 0x300, under every other area.
struct AvagoRateCalArea {
  static constexpr double kLowRateGbps = 10.3125;    // slot at the port's base
  static constexpr double kHighRateGbps = 25.78125;  // slot at base + 8
  static constexpr std::uint32_t kHighRateOffset = 8;
  static constexpr std::uint32_t kSlotBytes = 8;
  static constexpr std::uint32_t kPorts = 4;

  // Port bases; port 0's is the long-serial-number form. Ports from 4 on read port 0's slot.
  static constexpr std::array<std::uint32_t, kPorts> kPortBase{0x110, 0x150, 0x200, 0x250};
  // Boards with a short serial number keep port 0 here; the writer keeps both copies.
  static constexpr std::uint32_t kShortSerialPort0Base = 0x100;

  // Offset of the slot of a rate within a port's pair of slots, or nothing when the rate (matched
  // exactly, with no tolerance) has no slot.
  static constexpr std::optional<std::uint32_t> RateOffset(double rateGbps) {
    if (rateGbps == kLowRateGbps) return 0;
    if (rateGbps == kHighRateGbps) return kHighRateOffset;
    return std::nullopt;
  }
  // The base of a port's slots as the writer and the long-serial reader see them.
  static constexpr std::uint32_t Base(std::uint32_t port) {
    return port < kPorts ? kPortBase[port] : kPortBase[0];
  }
  // The base the reader uses: port 0 of a short-serial board reads the short-form slots.
  static constexpr std::uint32_t ReadBase(std::uint32_t port, bool longSerial) {
    return (port == 0 && !longSerial) ? kShortSerialPort0Base : Base(port);
  }
};

// The areas in the order of the table above do not run into the next one where the comment
// above says they do not.
static_assert(AvagoRateCalArea::kPortBase.back() + AvagoRateCalArea::kHighRateOffset +
                      AvagoRateCalArea::kSlotBytes <=
                  kOutputLevelBaseDefault,
              "the divider slots lie under every other area");
static_assert(BujCalArea.headerBase >= kEepromBlockSpan, "BujCalArea lies in block 1");
static_assert(BujCalArea.Value(kStatusBlocks - 1, kBujRows - 1, JitterCalArea::kColumns - 1) +
                      kDoubleBytes <=
                  kEepromSize,
              "BujCalArea fits the EEPROM");

}  // namespace vantor::model
