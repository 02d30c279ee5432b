// Calibration in the board EEPROM: saving the output-level rows and sets and the SJ and PM RJ
// tables, loading the output-level calibration into the table, handing it to the host, and
// resetting the output-level rows to neutral polynomials.
//
// Writes go one double at a time through the EEPROM byte registers, without pauses; reads take
// one 128-byte block each. A save succeeds only when every one of its writes did. A block that
// could not be read leaves its part of the table as it was (the transport would hand over the
// bytes of an older reply), and the load reports the failure. An erased EEPROM is no failure:
// it loads the NaN its 0xFF bytes spell, and the evaluators turn NaN into code 0.
#include <algorithm>
#include <array>
#include <cstring>

#include "board/board.h"
#include "board/board_access.h"
#include "board/calibration_storage.h"
#include "board/channel_routing.h"
#include "calibration/output_level_forms.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/session.h"

namespace vantor::board {
namespace {

using model::JitterCalArea;
using model::kDoubleBytes;
using model::OutputLevelCalArea;

using transport::kRead;
constexpr int kTableRows = calibration::kTableChannels;
constexpr int kQuarticTerms = calibration::kQuarticTerms;

// The kinds of SaveCalibrationValues on the rows layout; on the sets layout the kind is the set.
constexpr std::uint32_t kLowerRateRowKind = 1;
constexpr std::uint32_t kHigherRateRowKind = 2;

// Model 5882 resets eight rows although it has four channels; model 5984 always four.
constexpr int kNeutralRows5882 = 8;
constexpr int kNeutralRows5984 = 4;

// The sets layout is read fifteen doubles (120 bytes) per 128-byte block.
constexpr int kSetValuesPerRead = 15;

// Loops over channels stop at the channel count, and never past the table.
int ChannelsOf(const Vantor_API& b) { return std::clamp(b.channelCount, 0, kTableRows); }

// Rows of the output-level table that hold the board's channels: from row 4 on model 5797
// from revision 1 (its upper rows), else from row 0.
struct RowSpan {
  int first;
  int end;
};
RowSpan ChannelRows(const Vantor_API& b) {
  const auto first =
      static_cast<int>(calibration::FirstOutputLevelRow(b.boardModel, b.boardRevision));
  return {first, std::min(first + ChannelsOf(b), kTableRows)};
}

// The hardware variant decides the form of the per-driver sets, into valueWord. When the read
// fails the form is unknown, and the callers leave the sets alone.
bool ReadHardwareVariant(Vantor_API& b) {
  return b.hwLayer.AccessRegister(kRead, 0, registers::RegHardwareVariant, &b.valueWord);
}

bool UsesCubicSets(const Vantor_API& b) {
  return calibration::UsesCubicOutputLevelSets(b.boardModel, b.valueWord);
}

// A logical channel the connected model maps: the entries its channel map sets (a model the
// library does not know keeps as many as its channel count).
bool IsMappedChannel(const Vantor_API& b, std::uint32_t channel) {
  const model::ModelInfo* info = model::FindModel(b.boardModel);
  const int entries = info != nullptr ? info->mapEntries : ChannelsOf(b);
  return channel < static_cast<std::uint32_t>(std::clamp(entries, 0, model::kMaxChannels));
}

void NeutralRow(double (&rows)[kTableRows][kQuarticTerms], int r, int linearTerm) {
  std::fill_n(rows[r], kQuarticTerms, 0.0);
  rows[r][linearTerm] = 1.0;
}

// Rows 0 to count - 1 of the four row arrays: the quartic identity in the quartic rows, and in
// the output-level rows the identity of the form the evaluator reads them in.
void NeutralRows(calibration::CalibrationTable& t, int count, int outputLinearTerm) {
  for (int r = 0; r < count; ++r) {
    NeutralRow(t.quarticRowsA, r, calibration::kRowQuarticLinearTerm);
    NeutralRow(t.quarticRowsB, r, calibration::kRowQuarticLinearTerm);
    NeutralRow(t.outputLevelRows, r, outputLinearTerm);
    NeutralRow(t.outputLevelRowsHigh, r, outputLinearTerm);
  }
}

void NeutralSets(double* sets, bool cubic) {
  const int stride = cubic ? calibration::kCubicSetStride : calibration::kQuadraticSetStride;
  const int linear =
      cubic ? calibration::kCubicSetLinearTerm : calibration::kQuadraticSetLinearTerm;
  std::fill_n(sets, calibration::kOutputLevelSets * stride, 0.0);
  for (int k = 0; k < calibration::kOutputLevelSets; ++k) sets[k * stride + linear] = 1.0;
}

void TakeDoubles(const std::uint8_t* from, double* to, int count) {
  std::memcpy(to, from, sizeof(double) * static_cast<std::size_t>(count));
}

}  // namespace

std::uint32_t SaveJitterTable(Vantor_API& b, const model::JitterCalArea& area, std::uint32_t rows,
                              std::uint32_t channel, double header, const double* table) {
  // A channel past the sixteen would write over other areas of the EEPROM.
  if (!IsHostChannel(channel)) return 0;
  bool ok = b.WriteEEPROMAddress(area.Header(channel), header) != 0;
  for (std::uint32_t row = 0; row < rows; ++row)
    for (std::uint32_t column = 0; column < model::JitterCalArea::kColumns; ++column)
      ok = b.WriteEEPROMAddress(area.Value(channel, row, column),
                                table[row * model::JitterCalArea::kColumns + column]) != 0 &&
           ok;
  return ok ? 1 : 0;
}

std::uint32_t Vantor_API::LoadDefaultCalibration() {
  using calibration::UsesQuadraticOutputRows;
  if (boardModel == model::kModel5882) {
    // The identity in the form the evaluator uses for this revision, so that every revision
    // gets code = amplitude (a quartic identity would read as a quadratic giving 0).
    NeutralRows(calibration, kNeutralRows5882,
                UsesQuadraticOutputRows(boardModel, revision12Brv2)
                    ? calibration::kRowQuadraticLinearTerm
                    : calibration::kRowQuarticLinearTerm);
    return 1;
  }
  if (boardModel == model::kModel5984) {
    NeutralRows(calibration, kNeutralRows5984, calibration::kRowQuadraticLinearTerm);
    return 1;
  }
  NeutralRows(calibration, ChannelsOf(*this), calibration::kRowQuarticLinearTerm);
  if (!calibration::HasOutputLevelSets(boardModel)) return 1;

  // Neutral sets of the wrong form would not be neutral: without the variant, keep the sets.
  if (!ReadHardwareVariant(*this)) return 0;
  for (int c = 0; c < ChannelsOf(*this); ++c)
    NeutralSets(calibration.outputLevelRowsByRange[c], UsesCubicSets(*this));
  return 1;
}

std::uint32_t Vantor_API::SaveSJCalibrationValues(std::uint32_t channel, double header,
                                                  const double* table) {
  return SaveJitterTable(*this, model::SjCalArea, model::JitterCalArea::kRows, channel, header,
                         table);
}

std::uint32_t Vantor_API::SavePMRJCalibrationValues(std::uint32_t channel, double header,
                                                    const double* table) {
  return SaveJitterTable(*this, model::PmRjCalArea, model::JitterCalArea::kRows, channel, header,
                         table);
}

std::int32_t Vantor_API::SaveCalibrationValues(std::uint32_t channel, std::uint32_t kind,
                                               const double* values) {
  // Nothing is written for a channel the model does not map or a kind the area has no room
  // for; the failure does not disturb lastStatus.
  if (!IsMappedChannel(*this, channel)) return 0;
  const ChannelRoute route =
      Route(*this, Operation::kSaveCalibrationValues, static_cast<int>(channel));
  if (!route.Valid()) return 0;
  const std::int32_t block = route.block;
  const auto area = model::OutputLevelCalArea::Of(boardModel);
  const auto record = static_cast<std::uint32_t>(block);

  std::uint32_t first = 0;
  int count = 0;
  if (area.layout == model::OutputLevelCalArea::Layout::Rows) {
    if (kind != kLowerRateRowKind && kind != kHigherRateRowKind) return 0;
    first = area.RowAddress(record, kind == kHigherRateRowKind);
    count = kQuarticTerms;
  } else {
    if (kind >= static_cast<std::uint32_t>(calibration::kOutputLevelSets)) return 0;
    // A set of the wrong form would land at the wrong place.
    if (!ReadHardwareVariant(*this)) return 0;
    const int stride =
        UsesCubicSets(*this) ? calibration::kCubicSetStride : calibration::kQuadraticSetStride;
    first = area.SetValueAddress(record, kind * static_cast<std::uint32_t>(stride));
    count = stride;
  }
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    lastStatus =
        WriteEEPROMAddress(first + model::kDoubleBytes * static_cast<std::uint32_t>(i), values[i]);
    ok = lastStatus != 0 && ok;
  }
  return ok ? 1 : 0;
}

std::uint32_t Vantor_API::LoadCalibrationValue() {
  const auto area = model::OutputLevelCalArea::Of(boardModel);
  if (area.layout == model::OutputLevelCalArea::Layout::Rows) {
    const RowSpan rows = ChannelRows(*this);
    // A board never connected has no channels: no row read is no load.
    bool ok = rows.first < rows.end;
    for (int r = rows.first; r < rows.end; ++r) {
      // One block holds the lower-rate row (doubles 0-4) and the higher-rate row (5-9).
      if (!hwLayer.ReadBlock(0, area.RowAddress(static_cast<std::uint32_t>(r), false),
                             blockBuffer)) {
        ok = false;
        continue;
      }
      TakeDoubles(blockBuffer, calibration.outputLevelRows[r], kQuarticTerms);
      TakeDoubles(blockBuffer + model::kDoubleBytes * kQuarticTerms,
                  calibration.outputLevelRowsHigh[r], kQuarticTerms);
    }
    return ok ? 1 : 0;
  }
  if (!ReadHardwareVariant(*this)) return 0;
  const int values = calibration::OutputLevelSetsValues(boardModel, valueWord);
  bool ok = true;
  for (int c = 0; c < ChannelsOf(*this); ++c) {
    for (int at = 0; at < values; at += kSetValuesPerRead) {
      const auto address =
          area.SetValueAddress(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(at));
      if (!hwLayer.ReadBlock(0, address, blockBuffer)) {
        ok = false;
        continue;
      }
      TakeDoubles(blockBuffer, calibration.outputLevelRowsByRange[c] + at,
                  std::min(kSetValuesPerRead, values - at));
    }
  }
  return ok ? 1 : 0;
}

std::uint32_t Vantor_API::ReadCalibrationValues(double* out) {
  const auto area = model::OutputLevelCalArea::Of(boardModel);
  if (area.layout == model::OutputLevelCalArea::Layout::Rows) {
    const std::uint32_t loaded = LoadCalibrationValue();
    const RowSpan rows = ChannelRows(*this);
    for (int r = rows.first; r < rows.end; ++r) {
      out = std::copy_n(calibration.outputLevelRows[r], kQuarticTerms, out);
      out = std::copy_n(calibration.outputLevelRowsHigh[r], kQuarticTerms, out);
    }
    return loaded;
  }
  // The sets are handed over as the table holds them, without a reload. Without the variant
  // the number of values per channel is unknown, and nothing is handed over.
  if (!ReadHardwareVariant(*this)) return 0;
  const int values = calibration::OutputLevelSetsValues(boardModel, valueWord);
  for (int c = 0; c < ChannelsOf(*this); ++c)
    out = std::copy_n(calibration.outputLevelRowsByRange[c], values, out);
  return 1;
}

}  // namespace vantor::board
