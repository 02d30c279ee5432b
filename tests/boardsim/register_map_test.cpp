// The simulated board keeps its own register map, written out like the board's firmware; the
// library has its own. Where both name a register they must agree, name by name: a register
// the library moves (a typo, a bad merge) fails here with its name, though every exchange
// between the two would still agree with itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "board/registers.h"
#include "board/status_cache.h"
#include "boardsim/eeprom_map.h"
#include "boardsim/register_map.h"
#include "calibration/registers.h"
#include "calibration/stress_registers.h"
#include "clockplan/registers.h"
#include "measurement/eye_registers.h"
#include "measurement/registers.h"
#include "signal/clock_output_registers.h"
#include "signal/divider_registers.h"
#include "signal/line_rate_registers.h"
#include "signal/output_registers.h"
#include "signal/pattern_registers.h"
#include "signal/periphery_registers.h"

namespace vantor {
namespace {

namespace regs = boardsim::regs;

// One register both maps name: the library's name, its address there and on the board.
struct SameRegister {
  const char* name;
  std::uint32_t library;
  std::uint32_t board;
};

#define SAME(library, board) SameRegister{#library, library, board}

// Columns: library constant, the simulated board's constant. Grouped by the library's header.
const SameRegister kNamedRegisters[] = {
    // board/registers.h
    SAME(board::RegFirmwareRevision, regs::RegFirmwareRevision),
    SAME(board::RegBoardId, regs::RegBoardId),
    SAME(board::RegSerialWord0, regs::RegSerialWord0),
    SAME(board::RegSerialWord1, regs::RegSerialWord1),
    SAME(board::RegSerialWord2, regs::RegSerialWord2),
    SAME(board::RegSerialWord3, regs::RegSerialWord3),
    SAME(board::RegSerialCheck, regs::RegSerialCheck),
    SAME(board::RegRevisionId0, regs::RegRevisionId0),
    SAME(board::RegRevisionId1, regs::RegRevisionId1),
    SAME(board::RegRevisionId2, regs::RegRevisionId2),
    SAME(board::RegOptionCode, regs::RegOptionCode),
    SAME(board::RegRevisionId3, regs::RegRevisionId3),
    SAME(board::RegRevisionBits, regs::RegRevisionBits),
    SAME(board::RegEepromAddress, regs::RegEepromAddress),
    SAME(board::RegEepromData, regs::RegEepromData),
    SAME(board::RegDeviceAddress, regs::RegDeviceAddress),
    SAME(board::RegDeviceData, regs::RegDeviceData),
    SAME(board::RegDaughterBoardFlag, regs::RegDaughterBoardFlag),
    // signal/line_rate_registers.h
    SAME(signal::RegBoardControl, regs::RegBoardControl),
    SAME(signal::RegClockSourceSelect, regs::RegClockSourceSelect),
    SAME(signal::RegClockOutSelect, regs::RegClockOutSelect),
    SAME(signal::RegClockSourceMode, regs::RegClockSourceMode),
    SAME(signal::RegClockSynthAddress, regs::RegClockSynthAddress),
    SAME(signal::RegClockSynthData, regs::RegClockSynthData),
    SAME(signal::RegRateMode, regs::RegRateMode),
    SAME(signal::RegRateCode, regs::RegRateCode),
    SAME(signal::RegSavedRateLow, regs::RegSavedRateLow),
    SAME(signal::RegSavedRateHigh, regs::RegSavedRateHigh),
    SAME(signal::RegDfeEnable, regs::RegDfeEnable),
    SAME(signal::RegDfeValue, regs::RegDfeValue),
    SAME(signal::RegEqualizerAddress, regs::RegEqualizerAddress),
    SAME(signal::RegEqualizerData, regs::RegEqualizerData),
    // signal/divider_registers.h
    SAME(signal::RegDividerCalRate, regs::RegDividerCalRate),
    SAME(signal::RegDividerCalResult, regs::RegDividerCalResult),
    SAME(signal::RegRateApplyHold, regs::RegRateApplyHold),
    SAME(signal::RegRateAux1, regs::RegRateAux1),
    SAME(signal::RegRateAux2, regs::RegRateAux2),
    SAME(signal::RegRateApply, regs::RegRateApply),
    // signal/output_registers.h
    SAME(signal::RegTemperature, regs::RegTemperature),
    SAME(signal::RegHvParameterA, regs::RegHvParameterA),
    SAME(signal::RegHvParameterB, regs::RegHvParameterB),
    SAME(signal::RegHvAmplitude, regs::RegHvAmplitude),
    SAME(signal::RegInnerEyeLevel, regs::RegInnerEyeLevel),
    SAME(signal::RegErrorInsertion, regs::RegErrorInsertion),
    SAME(signal::RegOutputLevel, regs::RegOutputLevel),
    SAME(signal::RegCmlDriver, regs::RegCmlDriver),
    SAME(signal::RegOutputLevelAlt, regs::RegOutputLevelAlt),
    SAME(signal::RegPreEmphasis, regs::RegPreEmphasis),
    SAME(signal::RegPostEmphasis, regs::RegPostEmphasis),
    SAME(signal::RegTxEnable, regs::RegTxEnable),
    SAME(signal::RegRxEnable, regs::RegRxEnable),
    SAME(signal::RegPhaseSkew, regs::RegPhaseSkew),
    SAME(signal::DevLoopbackControl, regs::dev::DevLoopbackControl),
    // signal/pattern_registers.h
    SAME(signal::RegPrbsPattern, regs::RegPrbsPattern),
    SAME(signal::RegPrbsOptionA, regs::RegPrbsOptionA),
    SAME(signal::RegUserPattern0, regs::RegUserPattern0),
    SAME(signal::RegUserPattern1, regs::RegUserPattern1),
    SAME(signal::RegUserPattern2, regs::RegUserPattern2),
    SAME(signal::RegPrbsPolarity, regs::RegPrbsPolarity),
    SAME(signal::RegPrbsOptionB, regs::RegPrbsOptionB),
    SAME(signal::RegTxReset, regs::RegTxReset),
    SAME(signal::DevPatternSetup, regs::dev::DevPatternSetup),
    // signal/clock_output_registers.h
    SAME(signal::RegClockOutSettingA, regs::RegClockOutSettingA),
    SAME(signal::RegClockOutSettingB, regs::RegClockOutSettingB),
    SAME(signal::RegClockOutRate, regs::RegClockOutRate),
    SAME(signal::DevClockOutControl, regs::dev::DevClockOutControl),
    SAME(signal::DevClockOutSetup, regs::dev::DevClockOutSetup),
    // signal/periphery_registers.h
    SAME(signal::RegVcoFrequencyLow, regs::RegVcoFrequencyLow),
    SAME(signal::RegVcoFrequencyHigh, regs::RegVcoFrequencyHigh),
    SAME(signal::RegVcoInputHigh, regs::RegVcoInputHigh),
    SAME(signal::RegVcoInputLow, regs::RegVcoInputLow),
    SAME(signal::RegClockAuxControl, regs::RegClockAuxControl),
    SAME(signal::RegFmEnable, regs::RegFmEnable),
    SAME(signal::RegFmFrequencyHigh, regs::RegFmFrequencyHigh),
    SAME(signal::RegFmFrequencyLow, regs::RegFmFrequencyLow),
    SAME(signal::RegFmEnableAlt, regs::RegFmEnableAlt),
    SAME(signal::RegFmAmplitude, regs::RegFmAmplitude),
    SAME(signal::RegVcoLock, regs::RegVcoLock),
    SAME(signal::DevTuningMode, regs::dev::DevTuningMode),
    SAME(signal::DevCtleCommand, regs::dev::DevCtleCommand),
    SAME(signal::RegPatternLength, regs::RegPatternLength),
    SAME(signal::RegPatternData0, regs::RegPatternData0),
    SAME(signal::RegClockOutputDivider, regs::RegClockOutputDivider),
    SAME(signal::RegQsfpI2cAddress, regs::RegQsfpI2cAddress),
    SAME(signal::RegQsfpI2cData, regs::RegQsfpI2cData),
    SAME(signal::RegQsfp3v3Current, regs::RegQsfp3v3Current),
    SAME(signal::RegQsfpTxCurrent, regs::RegQsfpTxCurrent),
    SAME(signal::RegQsfpRxCurrent, regs::RegQsfpRxCurrent),
    SAME(signal::RegQsfpVcc, regs::RegQsfpVcc),
    SAME(signal::RegQsfpVccTx, regs::RegQsfpVccTx),
    SAME(signal::RegQsfpVccRx, regs::RegQsfpVccRx),
    SAME(signal::RegQsfpModPrs, regs::RegQsfpModPrs),
    SAME(signal::RegQsfpReset, regs::RegQsfpReset),
    SAME(signal::RegQsfpModSel, regs::RegQsfpModSel),
    SAME(signal::RegQsfpIntL, regs::RegQsfpIntL),
    SAME(signal::RegQsfpLpMode, regs::RegQsfpLpMode),
    SAME(signal::RegQsfpPower, regs::RegQsfpPower),
    SAME(signal::RegQsfpI2cExternal, regs::RegQsfpI2cExternal),
    SAME(signal::RegXfpI2cAddress, regs::RegXfpI2cAddress),
    SAME(signal::RegXfpI2cData, regs::RegXfpI2cData),
    SAME(signal::RegXfpInterrupt, regs::RegXfpInterrupt),
    SAME(signal::RegXfpRxLos, regs::RegXfpRxLos),
    SAME(signal::RegXfpTxFault, regs::RegXfpTxFault),
    SAME(signal::RegXfpPresent, regs::RegXfpPresent),
    SAME(signal::RegXfpTxDisable, regs::RegXfpTxDisable),
    SAME(signal::RegXfpModuleSelect, regs::RegXfpModuleSelect),
    SAME(signal::RegXfpPowerDown, regs::RegXfpPowerDown),
    SAME(signal::RegXfpSense18, regs::RegXfpSense18),
    SAME(signal::RegXfpSense50, regs::RegXfpSense50),
    SAME(signal::RegPowerEnable, regs::RegPowerEnable),
    SAME(signal::RegPowerVoltage, regs::RegPowerVoltage),
    SAME(signal::RegPowerCurrent, regs::RegPowerCurrent),
    SAME(signal::RegPowerVoltageRead, regs::RegPowerVoltageRead),
    SAME(signal::RegNoiseAmplitude, regs::RegNoiseAmplitude),
    SAME(signal::RegNoiseFrequencyHigh, regs::RegNoiseFrequencyHigh),
    SAME(signal::RegNoiseFrequencyLow, regs::RegNoiseFrequencyLow),
    SAME(signal::RegNoiseFilterCap, regs::RegNoiseFilterCap),
    SAME(signal::RegPowerEnabled, regs::RegPowerEnabled),
    SAME(signal::RegCdrBandwidth, regs::RegCdrBandwidth),
    // calibration/registers.h
    SAME(calibration::RegHardwareVariant, regs::RegHardwareVariant),
    // calibration/stress_registers.h
    SAME(calibration::RegJitterHwMarker, regs::RegJitterHwMarker),
    SAME(calibration::RegStressEnable, regs::RegStressEnable),
    SAME(calibration::RegPmFrequencyHigh, regs::RegPmFrequencyHigh),
    SAME(calibration::RegPmFrequencyLow, regs::RegPmFrequencyLow),
    SAME(calibration::RegPmSjAmplitude, regs::RegPmSjAmplitude),
    SAME(calibration::RegPmRjEnable, regs::RegPmRjEnable),
    SAME(calibration::RegPmRjAmplitude, regs::RegPmRjAmplitude),
    SAME(calibration::RegAmEnable, regs::RegAmEnable),
    SAME(calibration::RegAmRjAmplitude, regs::RegAmRjAmplitude),
    SAME(calibration::RegBujEnable, regs::RegBujEnable),
    SAME(calibration::RegBujFrequency, regs::RegBujFrequency),
    SAME(calibration::RegBujAmplitude, regs::RegBujAmplitude),
    SAME(calibration::RegDynStressIndex, regs::RegDynStressIndex),
    SAME(calibration::RegDynStressValue, regs::RegDynStressValue),
    SAME(calibration::RegDynStressParamA, regs::RegDynStressParamA),
    SAME(calibration::RegDynStressParamC, regs::RegDynStressParamC),
    SAME(calibration::RegBerControl, regs::RegBerControl),
    // measurement/registers.h
    SAME(board::RegRxEnable, regs::RegRxEnable),
    SAME(board::RegPatternLock, regs::RegPatternLock),
    SAME(board::RegBerCounterLow, regs::RegBerCounterLow),
    SAME(board::RegBerCounterHigh, regs::RegBerCounterHigh),
    SAME(board::RegBerControl, regs::RegBerControl),
    SAME(board::RegBerCountA0, regs::RegBerCountA0),
    SAME(board::RegBerCountA1, regs::RegBerCountA1),
    SAME(board::RegBerCountA2, regs::RegBerCountA2),
    SAME(board::RegBerCountB0, regs::RegBerCountB0),
    SAME(board::RegBerCountB1, regs::RegBerCountB1),
    SAME(board::RegSamplePhase, regs::RegSamplePhase),
    SAME(board::RegVerticalOffset, regs::RegVerticalOffset),
    SAME(board::RegPam4Snr, regs::RegPam4Snr),
    // measurement/eye_registers.h
    SAME(board::RegFastEye, regs::RegFastEye),
    // clockplan/registers.h
    SAME(clockplan::si5346::RegOofReference, regs::si5346::RegOofReference),
    SAME(clockplan::si5346::RegOut0Config, regs::si5346::RegOut0Config),
    SAME(clockplan::si5346::RegOut2Config, regs::si5346::RegOut2Config),
    SAME(clockplan::si5346::RegOut3Config, regs::si5346::RegOut3Config),
    SAME(clockplan::si5346::RegP0Numerator, regs::si5346::RegP0Numerator),
    SAME(clockplan::si5346::RegP2Numerator, regs::si5346::RegP2Numerator),
    SAME(clockplan::si5346::RegP3Numerator, regs::si5346::RegP3Numerator),
    SAME(clockplan::si5346::RegR0Field, regs::si5346::RegR0Field),
    SAME(clockplan::si5346::RegR1Field, regs::si5346::RegR1Field),
    SAME(clockplan::si5346::RegR2Field, regs::si5346::RegR2Field),
    SAME(clockplan::si5346::RegR3Field, regs::si5346::RegR3Field),
    SAME(clockplan::si5346::RegN0Numerator, regs::si5346::RegN0Numerator),
    SAME(clockplan::si5346::RegN0Denominator, regs::si5346::RegN0Denominator),
    SAME(clockplan::si5346::RegN1Numerator, regs::si5346::RegN1Numerator),
    SAME(clockplan::si5346::RegN1Denominator, regs::si5346::RegN1Denominator),
    SAME(clockplan::si5346::RegMANumerator, regs::si5346::RegMANumerator),
    SAME(clockplan::si5346::RegMADenominator, regs::si5346::RegMADenominator),
    SAME(clockplan::si5346::RegMBNumerator, regs::si5346::RegMBNumerator),
    SAME(clockplan::si5346::RegMBDenominator, regs::si5346::RegMBDenominator),
};

// The register sets of the SFP ports, field by field.
#define SFP_FIELDS(library, board)                                                   \
  SAME(library.slaveAddress, board.slaveAddress), SAME(library.i2cAddress, board.i2cAddress), \
      SAME(library.i2cData, board.i2cData), SAME(library.txFault, board.txFault),             \
      SAME(library.rxLos, board.rxLos), SAME(library.txDisable, board.txDisable),             \
      SAME(library.present, board.present), SAME(library.rs0, board.rs0),                     \
      SAME(library.rs1, board.rs1), SAME(library.temperature, board.temperature),             \
      SAME(library.voltage, board.voltage), SAME(library.current, board.current)
const SameRegister kSfpRegisters[] = {
    SFP_FIELDS(signal::kSfpRegisters5984, regs::kSfp5984),
    SFP_FIELDS(signal::kSfpRegistersPerPort, regs::kSfpPerPort),
    SAME(signal::kNoRegister, regs::kNoSfpRegister),
};
#undef SFP_FIELDS

// The PAM4 pattern memory of each lane of the device behind a port.
#define LANE(lane)                                                                        \
  SAME(signal::LaneAddress(signal::kLaneControl, lane), regs::dev::kPatternLane[lane].control), \
      SAME(signal::LaneAddress(signal::kLaneLength, lane), regs::dev::kPatternLane[lane].length), \
      SAME(signal::LaneAddress(signal::kLaneRow, lane), regs::dev::kPatternLane[lane].row),       \
      SAME(signal::LaneAddress(signal::kLaneStrobe, lane), regs::dev::kPatternLane[lane].strobe), \
      SAME(signal::LaneAddress(signal::kLaneWord0, lane), regs::dev::kPatternLane[lane].word0),   \
      SAME(signal::LaneAddress(signal::kLaneWord1, lane), regs::dev::kPatternLane[lane].word0 + 1), \
      SAME(signal::LaneAddress(signal::kLaneWord2, lane), regs::dev::kPatternLane[lane].word0 + 2), \
      SAME(signal::LaneAddress(signal::kLaneWord3, lane), regs::dev::kPatternLane[lane].word0 + 3), \
      SAME(signal::LaneAddress(signal::kLaneWord4, lane), regs::dev::kPatternLane[lane].word0 + 4)
const SameRegister kPatternLaneRegisters[] = {LANE(0), LANE(1)};
#undef LANE

// The EEPROM facts both sides use: its size and byte-register blocks, the settings cache.
const SameRegister kEepromLayout[] = {
    SAME(board::kEepromSize, boardsim::eeprom::kSize),
    SAME(board::kEepromBlockSpan, boardsim::eeprom::kBlockSpan),
    SAME(board::kStatusAreaBase, boardsim::eeprom::kSettingsCacheBase),
    SAME(board::kStatusAreaBaseHigh, boardsim::eeprom::kSettingsCacheBaseHigh),
    SAME(board::kStatusBlockStride, boardsim::eeprom::kSettingsCacheStride),
    SAME(board::kStatusSlotBytes, boardsim::eeprom::kSettingsSlotBytes),
    SAME(board::kStatusBlocks, boardsim::eeprom::kSettingsCacheBlocks),
    SAME(board::kStatusLineRate, boardsim::eeprom::kSlotLineRate),
    SAME(board::kDeviceIdentity, regs::dev::kDeviceIdentity),
};

#undef SAME

template <std::size_t N>
void ExpectSame(const SameRegister (&table)[N]) {
  for (const auto& r : table)
    EXPECT_EQ(r.library, r.board) << r.name << ": the library has 0x" << std::hex << r.library
                                  << ", the board 0x" << r.board;
}

TEST(RegisterMaps, LibraryAndBoardAgreeOnEveryRegisterBothName) { ExpectSame(kNamedRegisters); }

TEST(RegisterMaps, LibraryAndBoardAgreeOnTheSfpSetsAndThePatternLanes) {
  ExpectSame(kSfpRegisters);
  ExpectSame(kPatternLaneRegisters);
}

TEST(RegisterMaps, LibraryAndBoardAgreeOnTheEepromLayout) { ExpectSame(kEepromLayout); }

// A register the library names is in the table above, so that a new one cannot slip past the
// comparison: every `Reg...` and `Dev...` address constant of the library's headers.
TEST(RegisterMaps, TableComparesEveryRegisterTheLibraryNames) {
  std::set<std::string> compared;
  const std::regex lastName(R"((\w+)$)");
  for (const auto& r : kNamedRegisters) {
    std::smatch m;
    const std::string name = r.name;
    ASSERT_TRUE(std::regex_search(name, m, lastName)) << name;
    compared.insert(m[1]);
  }
  const std::filesystem::path src =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  const std::regex declared(R"(constexpr\s+std::uint(?:16|32)_t\s+((?:Reg|Dev)[A-Z]\w*)\s*=)");
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), declared), end; it != end; ++it) {
      ++found;
      EXPECT_TRUE(compared.count((*it)[1])) << (*it)[1] << " of " << entry.path()
                                            << " is not compared with the board's map";
    }
  }
  EXPECT_GE(found, static_cast<int>(std::size(kNamedRegisters)));
}

}  // namespace
}  // namespace vantor
