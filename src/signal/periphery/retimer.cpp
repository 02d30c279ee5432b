// Tuning of the receive-side retimers behind the ports: whether a channel's receiver is
// connected (read by the eye capture), the CTLE setting as a fixed command script, and the
// adaptation mode. Each device register is reached through the port's address and data
// registers; the caller's block is the port, without channel map or model rules.
#include <cstdint>

#include "board/board.h"
#include "board/board_access.h"
#include "registers/periphery.h"
#include "registers/session.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

// Adaptation modes of DevTuningMode.
constexpr std::uint16_t kTuningHalt = 0;
constexpr std::uint16_t kTuningCoarse = 1;
constexpr std::uint16_t kTuningFine = 2;
constexpr std::uint16_t kTuningContinuous = 6;

// The CTLE script: three words always, then two chosen by the CTLE value. Columns: lowest and
// highest value of the range, the two words. A value in no range adds nothing.
constexpr std::uint16_t kCtlePreamble[] = {0x2060, 0x218A, 0x2440};
struct CtleRange {
  double lowest;
  double highest;
  std::uint16_t words[2];
};
constexpr CtleRange kCtleRanges[] = {
    {1.0, 15.0, {0x220D, 0x2310}},
    {16.0, 26.0, {0x2212, 0x2310}},
    {27.0, 29.0, {0x2223, 0x233B}},
    {30.0, 30.0, {0x221F, 0x233C}},
};

// One device-register write: its number to RegDeviceAddress, then the word to RegDeviceData.
// The result is the data write's.
bool WriteRetimer(Vantor_API& b, int block, std::uint16_t reg, std::uint16_t word) {
  const auto port = static_cast<std::uint16_t>(block);
  b.regWord = reg;
  b.AccessBoardRegister(transport::kWrite, port, registers::RegDeviceAddress, &b.regWord);
  b.valueWord = word;
  return b.AccessBoardRegister(transport::kWrite, port, registers::RegDeviceData, &b.valueWord) !=
         0;
}

std::int32_t SetTuningMode(Vantor_API& b, int block, std::uint16_t mode) {
  if (!IsHostChannel(block)) return 0;
  return WriteRetimer(b, block, registers::DevTuningMode, mode) ? 1 : 0;
}

}  // namespace
}  // namespace signal

void board::Vantor_API::SetAvagoRxConnectionStatus(int channel, std::uint8_t connected) {
  // The table has sixteen entries; another channel is ignored.
  if (channel < 0 || channel >= calibration::kTableChannels) return;
  calibration.rxConnected[channel] = connected;
}

std::int32_t board::Vantor_API::SetAvagoCTLEvalue(int block, double ctleValue) {
  if (!IsHostChannel(block)) return 0;
  bool last = false;
  for (std::uint16_t word : kCtlePreamble)
    last = WriteRetimer(*this, block, registers::DevCtleCommand, word);
  for (const auto& range : kCtleRanges) {
    if (ctleValue >= range.lowest && ctleValue <= range.highest) {
      for (std::uint16_t word : range.words)
        last = WriteRetimer(*this, block, registers::DevCtleCommand, word);
      break;
    }
  }
  return last ? 1 : 0;
}

std::int32_t board::Vantor_API::CoarseTuning(int block) {
  return SetTuningMode(*this, block, kTuningCoarse);
}

std::int32_t board::Vantor_API::HaltTuning(int block) {
  return SetTuningMode(*this, block, kTuningHalt);
}

std::int32_t board::Vantor_API::FineTuning(int block) {
  return SetTuningMode(*this, block, kTuningFine);
}

std::int32_t board::Vantor_API::ContinuousTuning(int block) {
  return SetTuningMode(*this, block, kTuningContinuous);
}

}  // namespace vantor
