// Module supplies and the CDR loop bandwidth. Some boards carry one programmable supply per
// group of four channels (switch, setpoint, current and voltage readings) and a noise
// generator on the supplies with an optional filtering capacitor; the CDR of each four-lane
// group has a loop bandwidth of 0 to 31.
//
// transferOk is the result flag. A supply channel outside 0-15 or a CDR group outside 0-3
// would run into the write bit of the request: such a call fails before anything is sent. A
// read that failed hands back the failure value (0, false, 0.0), never the bytes of an earlier
// reply.
#include <algorithm>
#include <cstdint>

#include "board/board.h"
#include "board/board_access.h"
#include "calibration/calibration_table.h"
#include "model/models.h"
#include "registers/periphery.h"
#include "signal/board_members.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr double kMinSupplyVolts = 3.1;
constexpr double kMaxSupplyVolts = 3.6;
constexpr double kSetpointStepsPerVolt = 100.0;  // the setpoint counts 10 mV steps

}  // namespace
}  // namespace signal

bool board::Vantor_API::Power_SetSource(std::uint8_t source) {
  const int supplies =
      std::clamp(channelCount, 0, model::kMaxChannels) / registers::kChannelsPerSupply;
  // A board without supplies has nothing to switch: that is success on a board that is
  // connected, not on one never connected or gone.
  if (supplies == 0) {
    transferOk = hwLayer.Link() == transport::HwLayer::LinkState::kOpen;
    return transferOk != 0;
  }
  // Every supply is switched, also after one failed; each switch sets transferOk itself.
  bool ok = true;
  for (int g = 0; g < supplies; ++g) {
    const bool switched = Power_SetEnabled(static_cast<std::uint16_t>(g), source == 0 ? 1 : 0);
    ok = ok && switched;
  }
  transferOk = ok;
  return transferOk != 0;
}

bool board::Vantor_API::Power_SetVoltage(std::uint16_t channel, double volts) {
  if (!IsHostChannel(channel)) return false;
  transferOk = 0;
  if (volts >= kMinSupplyVolts && volts <= kMaxSupplyVolts) {
    regWord =
        static_cast<std::uint16_t>(calibration::TruncateToCode(volts * kSetpointStepsPerVolt));
    transferOk =
        hwLayer.AccessRegister(transport::kWrite, channel, registers::RegPowerVoltage, &regWord);
  }
  return transferOk != 0;
}

bool board::Vantor_API::Power_ReadCurrent(std::uint32_t channel, double* current) {
  if (!IsHostChannel(channel)) return false;
  const auto block = static_cast<std::uint16_t>(channel);
  transferOk =
      AccessBoardRegister(transport::kRead, block, registers::RegPowerCurrent, &valueWord) != 0;
  *current = transferOk != 0 ? valueWord / registers::kMonitorScale : 0.0;
  return transferOk != 0;
}

bool board::Vantor_API::Power_ReadVoltage(std::uint32_t channel, double* voltage, double* vccTx,
                                          double* vccRx) {
  if (!IsHostChannel(channel)) return false;
  const auto block = static_cast<std::uint16_t>(channel);
  const bool read =
      AccessBoardRegister(transport::kRead, block, registers::RegPowerVoltageRead, &valueWord) != 0;
  *voltage = read ? valueWord / registers::kMonitorScale : 0.0;
  // The module monitors of the cage with the same number; each sets transferOk itself.
  const bool tx = QSFP_Get_VCCTX(block, vccTx);
  const bool rx = QSFP_Get_VCCRX(block, vccRx);
  transferOk = read && tx && rx;
  return transferOk != 0;
}

bool board::Vantor_API::Power_SetNoiseFrequency_Amplitude(double frequency,
                                                          std::uint8_t amplitude) {
  const auto f = static_cast<std::uint32_t>(calibration::TruncateToCode(frequency));
  wordLow = LowWord(f);
  wordMid = HighWord(f);
  const bool high =
      hwLayer.AccessRegister(transport::kWrite, 0, registers::RegNoiseFrequencyHigh, &wordMid);
  const bool low =
      hwLayer.AccessRegister(transport::kWrite, 0, registers::RegNoiseFrequencyLow, &wordLow);
  valueWord = amplitude;
  const bool level =
      AccessBoardRegister(transport::kWrite, 0, registers::RegNoiseAmplitude, &valueWord) != 0;
  transferOk = high && low && level;
  return transferOk != 0;
}

bool board::Vantor_API::Power_EnableNoiseFilteringCapacitor(std::uint8_t on) {
  regWord = on == 1 ? 0 : 1;  // the switch is inverted: 0 puts the capacitor in
  transferOk =
      AccessBoardRegister(transport::kWrite, 0, registers::RegNoiseFilterCap, &regWord) != 0;
  return transferOk != 0;
}

bool board::Vantor_API::Power_SetEnabled(std::uint16_t channel, std::uint8_t enable) {
  if (!IsHostChannel(channel)) return false;
  regWord = enable != 0 ? 0 : 1;  // the switch is inverted: 0 turns the supply on
  transferOk =
      AccessBoardRegister(transport::kWrite, channel, registers::RegPowerEnable, &regWord) != 0;
  return transferOk != 0;
}

bool board::Vantor_API::Power_GetEnabled(std::uint16_t channel, std::uint8_t* enabled) {
  if (!IsHostChannel(channel)) return false;
  transferOk =
      AccessBoardRegister(transport::kRead, channel, registers::RegPowerEnabled, &regWord) != 0;
  // The state pin reads 0 when on: a read that failed must not look like a supply that is on.
  *enabled = transferOk != 0 && regWord == 0 ? 1 : 0;
  return transferOk != 0;
}

bool board::Vantor_API::CDR_SetLBW(std::uint32_t group, std::uint16_t bandwidth) {
  if (group >= registers::kCdrGroups) return false;
  bool ok = true;
  for (int lane = 0; lane < registers::kCdrLanes; ++lane) {
    regWord = std::min(bandwidth, registers::kCdrBandwidthMax);
    const auto block = static_cast<std::uint16_t>(registers::kCdrLanes * group + lane);
    const bool written =
        hwLayer.AccessRegister(transport::kWrite, block, registers::RegCdrBandwidth, &regWord);
    ok = ok && written;
  }
  transferOk = ok;
  return transferOk != 0;
}

bool board::Vantor_API::CDR_GetLBW(std::uint32_t group, std::uint16_t* bandwidth) {
  if (group >= registers::kCdrGroups) return false;
  // Lane 0 speaks for the group.
  const auto block = static_cast<std::uint16_t>(registers::kCdrLanes * group);
  if (hwLayer.AccessRegister(transport::kRead, block, registers::RegCdrBandwidth, bandwidth))
    return true;
  *bandwidth = 0;
  return false;
}

}  // namespace vantor
