// The transmitter's output stage: CML driver strength, output amplitude in mV (through the
// calibration evaluators, into the target register of the model, revision and port), the HV
// amplitude of model 536b, error insertion, the PAM4 inner eye level and the temperature.
//
// The settings are cached by the logical channel before any register is touched, so that the
// cache records the request even when the board does not answer; the registers go to the
// channel's port.
#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/board_access.h"
#include "board/channel_routing.h"
#include "calibration/output_level_forms.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "registers/line_rate.h"
#include "registers/output.h"
#include "registers/session.h"
#include "signal/board_members.h"
#include "transport/packets.h"

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using calibration::TruncateToCode;

// How OutputLevel finds the code of a model. Columns: model, where the code comes from, the
// line rate (Gb/s) from which the higher-rate evaluator serves, whether the evaluator gets the
// hardware-variant register. Models not listed: the evaluators from 20 Gb/s with the variant.
enum class LevelSource { kEvaluator, kMillivolts };
struct LevelRule {
  int model;
  LevelSource source;
  double highRateFromGbps;
  bool readsVariant;
};
constexpr LevelRule kDefaultLevelRule{0, LevelSource::kEvaluator, 20.0, true};
constexpr std::array<LevelRule, 5> kLevelRules{{
    {model::kModel5765, LevelSource::kEvaluator, 18.6, false},
    {model::kModel5882, LevelSource::kEvaluator, 15.0, false},
    {model::kModel5917, LevelSource::kMillivolts, 0.0, false},  // the code is the mV
    {model::kModel5528, LevelSource::kMillivolts, 0.0, false},
    {model::kModel5654, LevelSource::kMillivolts, 0.0, false},
}};

const LevelRule& LevelRuleOf(int model) {
  for (const LevelRule& r : kLevelRules)
    if (r.model == model) return r;
  return kDefaultLevelRule;
}

// Models whose level goes to RegOutputLevel, with model 5765 on ports 0-2 and model 5882 in
// revision 0; all others take RegOutputLevelAlt, with the AM enable first.
constexpr std::array kOutputLevelRegisterModels{
    model::kModel5412, model::kModel5378, model::kModel5283, model::kModel5731, model::kModel5846,
    model::kModel5217, model::kModel5306, model::kModel5953, model::kModel5467, model::kModel5823,
    model::kModel5491, model::kModel5984, model::kModel5917, model::kModel5528, model::kModel5654,
};
constexpr int kLastOutputLevelPort5765 = 2;  // ports 0-2; port 3 takes the other register
constexpr std::int32_t kOutputLevelRevision5882 = 0;
// Model 5882 revisions that set the level through the equaliser, limited to six bits.
constexpr std::array kEqualiserLevelRevisions5882{2, 3};
// Model 5846 sets the level through the equaliser, in mV, unless it is revision 2.
constexpr std::int32_t kOutputLevelRevision5846 = 2;

bool TakesOutputLevelRegister(const Vantor_API& b, int port) {
  if (model::InList(kOutputLevelRegisterModels, b.boardModel)) return true;
  if (b.boardModel == model::kModel5765) return port <= kLastOutputLevelPort5765;
  return b.boardModel == model::kModel5882 && b.revision12Brv2 == kOutputLevelRevision5882;
}

// The model-536b HV amplitude uses the higher-rate evaluator from this line rate on.
constexpr double kHvHighRateFromGbps = 18.6;

// The code of `mv` on `port` by the evaluator of the port's line rate; a rate at the threshold
// (or no rate at all) takes the higher-rate one.
std::int32_t EvaluatedCode(const Vantor_API& b, int port, double mv, double highRateFromGbps,
                           std::int32_t variant) {
  const auto row = static_cast<std::uint32_t>(port);
  if (b.channelLineRate[port] < highRateFromGbps)
    return b.calibration.OutputLevelCodeLowRate(b.boardModel, b.boardRevision, b.revision12Brv2,
                                                b.cmlDriverCode[port], row, mv, variant);
  return b.calibration.OutputLevelCodeHighRate(b.boardModel, b.boardRevision, b.revision12Brv2,
                                               b.rateOption[port], b.cmlDriverCode[port], row, mv,
                                               variant);
}

// The level written through the equaliser window of the port: its register number, then the
// level. The level is set only when both arrived (the window's own result counts either).
bool WriteLevelThroughEqualiser(Vantor_API& b, int port, std::uint16_t level) {
  b.auxWord = registers::kEqualizerOutputLevel;
  const auto block = static_cast<std::uint16_t>(port);
  const bool addressed = b.hwLayer.AccessRegister(transport::kWrite, block,
                                                  registers::RegEqualizerAddress, &b.auxWord);
  const bool written = WriteBoardRegister(b, port, registers::RegEqualizerData, level);
  return addressed && written;
}

}  // namespace
}  // namespace signal

int board::Vantor_API::CML_OutputDriver(int channel, double value) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kCML_OutputDriver, channel);
  const auto cacheBlock = static_cast<std::uint32_t>(route.cacheBlock);
  const bool cached = WriteStatusToEEProm(cacheBlock, model::kStatusCmlDriver, value) != 0;
  const int port = route.port;
  // Only the models calibrated per driver setting have a CML driver: the others keep the
  // setting in the cache alone.
  if (!calibration::HasOutputLevelSets(boardModel)) return Status(cached);
  if (!route.Valid()) return 0;
  // Settings 0-3 give the codes 50-200, in 16-bit arithmetic as the register holds them.
  const auto setting = TruncatedWord(value);
  const auto code = static_cast<std::uint16_t>(setting * registers::kCmlDriverCodeStep +
                                               registers::kCmlDriverCodeStep);
  cmlDriverCode[port] = code;
  return Status(WriteBoardRegister(*this, port, registers::RegCmlDriver, code));
}

int board::Vantor_API::OutputLevel(int channel, double mv) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kOutputLevel, channel);
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusOutputLevel, mv);
  const int port = route.port;
  if (!route.Valid()) return 0;

  const LevelRule& rule = LevelRuleOf(boardModel);
  std::int32_t code = 0;
  if (rule.source == LevelSource::kMillivolts) {
    code = TruncateToCode(mv);
  } else {
    std::int32_t variant = 0;
    if (rule.readsVariant) {
      // Without the variant the form of the calibration is unknown, and a code of the wrong
      // form would set a wrong amplitude: nothing is written.
      if (!hwLayer.AccessRegister(kRead, 0, registers::RegHardwareVariant, &valueWord)) return 0;
      variant = valueWord;
    }
    code = EvaluatedCode(*this, port, mv, rule.highRateFromGbps, variant);
  }

  if (boardModel == model::kModel5882 &&
      model::InList(kEqualiserLevelRevisions5882, revision12Brv2)) {
    const auto level = static_cast<std::uint16_t>(
        std::clamp<std::int32_t>(code, 0, registers::kEqualizerOutputLevelMax));
    return Status(WriteLevelThroughEqualiser(*this, port, level));
  }

  const std::uint16_t word = LowWord(std::max(code, 0));
  const std::uint16_t limited = std::min(word, registers::kOutputLevelAltMax);
  int result = 0;
  if (!TakesOutputLevelRegister(*this, port)) {
    AMEnable(static_cast<std::uint32_t>(port), 1);
    const int altBlock = Route(*this, Operation::kOutputLevelAlt, channel).block;
    result = Status(WriteBoardRegister(*this, altBlock, registers::RegOutputLevelAlt, limited));
  } else if (boardModel == model::kModel5846 && revision12B != kOutputLevelRevision5846) {
    // The equaliser takes the mV themselves in its six bits; the calibrated code is not used.
    const auto mvBits =
        static_cast<std::uint16_t>(TruncatedWord(mv) & registers::kEqualizerOutputLevelMax);
    result = Status(WriteLevelThroughEqualiser(*this, port, mvBits));
  } else {
    result = Status(WriteBoardRegister(*this, port, registers::RegOutputLevel, word));
  }

  // Model 5984 repeats a port-1 level on channel 0 while port 1 is sent to port 0 (channel 0
  // itself never repeats, whatever its map says).
  if (route.repeatOnChannel0) return OutputLevel(0, mv);
  return result;
}

int board::Vantor_API::TQ536bHVAmpltiude(double mv, double parameterA, double parameterB) {
  WriteBoardRegister(*this, registers::kHvPort, registers::RegOutputLevel,
                     registers::kHvDriverLevel);
  WriteStatusToEEProm(registers::kHvPort, model::kStatusOutputLevel, mv);
  const std::int32_t code = EvaluatedCode(*this, registers::kHvPort, mv, kHvHighRateFromGbps, 0);
  bool any = false;
  any = WriteBoardRegister(*this, 0, registers::RegHvAmplitude, LowWord(code)) || any;
  any = WriteBoardRegister(*this, 0, registers::RegHvParameterA, TruncatedWord(parameterA)) || any;
  any = WriteBoardRegister(*this, 0, registers::RegHvParameterB, TruncatedWord(parameterB)) || any;
  // Block 0 keeps the level as a whole number of mV, as an unsigned 16-bit value.
  WriteStatusToEEProm(0, model::kStatusOutputLevel, TruncatedWord(mv));
  return Status(any);
}

int board::Vantor_API::ErrorInserationMode(int channel, std::uint16_t value) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kErrorInserationMode, channel);
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusErrorInsertion,
                      value);
  return Status(WriteBoardRegister(*this, route.block, registers::RegErrorInsertion, value));
}

int board::Vantor_API::InnerEyeLevel(int channel, int level) {
  if (!IsHostChannel(channel)) return 0;
  const ChannelRoute route = Route(*this, Operation::kInnerEyeLevel, channel);
  WriteStatusToEEProm(static_cast<std::uint32_t>(route.cacheBlock), model::kStatusInnerEyeLevel,
                      level);
  return Status(
      WriteBoardRegister(*this, route.block, registers::RegInnerEyeLevel, LowWord(level)));
}

double board::Vantor_API::TempRead(int block) {
  if (!IsHostChannel(block)) return 0.0;
  const bool ok = hwLayer.AccessRegister(kRead, static_cast<std::uint16_t>(block),
                                         registers::RegTemperature, &regWord);
  lastStatus = Status(ok);
  return ok ? static_cast<double>(regWord) : 0.0;
}

}  // namespace vantor
