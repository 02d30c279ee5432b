// Divider calibration values: the divider a port's rate register takes for a line rate, either
// as the board reports it for a rate written to it, or, on model 5882 at the two calibrated
// rates, as a calibration step stored it in the board EEPROM.
#include <cstring>

#include "board/board.h"
#include "board/board_access.h"
#include "board/settle.h"
#include "calibration/calibration_table.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"
#include "registers/line_rate.h"
#include "registers/session.h"
#include "signal/board_members.h"
#include "signal/line_rate/clock_files.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using calibration::TruncateToCode;
using model::AvagoRateCalArea;

// The EEPROM gets 10 ms after every byte of the divider read-back.
constexpr std::uint32_t kReadBackBytePauseMs = 10;

// Whether the board's serial number is in the long form, which decides port 0's slot.
bool HasLongSerial(Vantor_API& b) {
  std::uint64_t serial = 0;
  std::uint32_t isLong = 0;
  b.ReadSerialNumber(&serial, &isLong);
  return isLong != 0;
}

}  // namespace
}  // namespace signal

std::int32_t board::Vantor_API::ReadAvagoDividerCalibration(std::uint16_t port, double rateGbps) {
  if (boardModel == model::kModel5882 && model::AvagoRateCalArea::RateOffset(rateGbps)) {
    std::int32_t stored = 0;
    // A read-back that failed hands back 0, never the bytes of earlier replies.
    return ReadAvagoCalibrationSpecificRates(port, rateGbps, &stored) ? stored : 0;
  }
  valueWord = TruncatedWord(rateGbps * platform::kMegabitsPerGigabit);
  const int written = AccessBoardRegister(kWrite, port, registers::RegDividerCalRate, &valueWord);
  lastStatus = written;
  lastStatus = AccessBoardRegister(kRead, port, registers::RegDividerCalResult, &valueWord);
  // The word of a failed exchange belongs to no rate: 0 lets the caller's band default apply.
  if (written == 0 || lastStatus == 0) return 0;
  return valueWord;
}

std::int32_t board::Vantor_API::SaveAvagoCalibrationSpecificRates(std::uint16_t port,
                                                                  double rateGbps,
                                                                  std::int32_t value) {
  // Only ports 0-3 have slots (any other port would overwrite port 0's), and only the two
  // calibrated rates: anything else is refused before the board is asked anything.
  const auto offset = model::AvagoRateCalArea::RateOffset(rateGbps);
  if (port >= model::AvagoRateCalArea::kPorts || !offset) return 0;
  const bool longSerial = HasLongSerial(*this);
  const double stored = static_cast<double>(value);
  bool ok = true;
  // A short-serial board reads port 0 from the short-form slot, so that copy counts as well.
  if (port == 0 && !longSerial)
    ok = WriteEEPROMAddress(model::AvagoRateCalArea::kShortSerialPort0Base + *offset, stored) != 0;
  ok = WriteEEPROMAddress(model::AvagoRateCalArea::Base(port) + *offset, stored) != 0 && ok;
  return ok ? 1 : 0;
}

std::uint8_t board::Vantor_API::ReadAvagoCalibrationSpecificRates(std::uint16_t port,
                                                                  double rateGbps,
                                                                  std::int32_t* value) {
  const auto offset = model::AvagoRateCalArea::RateOffset(rateGbps);
  if (!offset) return 0;  // no slot: nothing to read
  const bool longSerial = HasLongSerial(*this);
  auxWord =
      static_cast<std::uint16_t>(model::AvagoRateCalArea::ReadBase(port, longSerial) + *offset);
  transferOk = 1;
  std::uint8_t bytes[model::AvagoRateCalArea::kSlotBytes];
  for (std::uint32_t k = 0; k < model::AvagoRateCalArea::kSlotBytes; ++k) {
    if (!ReadEepromByte(0, static_cast<std::uint16_t>(auxWord + k), &bytes[k])) transferOk = 0;
    SettleBoard(*this, kReadBackBytePauseMs);
  }
  double slot = 0.0;
  std::memcpy(&slot, bytes, sizeof slot);
  // An erased slot (all 0xFF) is a NaN and reads as 0; a failed read-back gives 0 as well.
  *value = transferOk ? TruncateToCode(slot) : 0;
  return transferOk;
}

}  // namespace vantor
