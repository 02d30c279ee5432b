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

#include "boardsim/eeprom_map.h"
#include "boardsim/register_map.h"
#include "clockplan/registers.h"
#include "measurement/capture_layouts.h"
#include "measurement/eye/eye_layouts.h"
#include "model/eeprom_map.h"
#include "registers/clock_outputs.h"
#include "registers/error_detector.h"
#include "registers/eye.h"
#include "registers/line_rate.h"
#include "registers/output.h"
#include "registers/patterns.h"
#include "registers/periphery.h"
#include "registers/session.h"
#include "registers/stress.h"
#include "stress/stress_codes.h"

namespace vantor {
namespace {

namespace regs = boardsim::regs;

// One register both maps name: the library's name, its address there and on the board.
struct SameRegister {
  // Holds the library expression as it is spelled in the table, qualifiers included. It is printed
  // when a row differs, and the coverage test at the end takes the bare register name from it.
  const char* name;
  // Wide enough for both 16-bit and 32-bit constants, so one row type serves device registers,
  // clock registers and EEPROM sizes alike.
  std::uint32_t library;
  // The board's value comes from a separate definition in its own map. A row that took both values
  // from the same side could never fail.
  std::uint32_t board;
};

// The # operator turns the argument into text without expanding it, so the name cannot drift from
// the constant being compared. The order matters: the first argument supplies the name and the
// library value, the second the board value. Inside SFP_FIELDS and LANE the outer parameters are
// already replaced, so a row reads, for example, registers::LaneAddress(registers::kLaneControl,
// 0).
#define SAME(library, board) \
  SameRegister { #library, library, board }

// Columns: library constant, the simulated board's constant. Grouped by the library's header.
const SameRegister kNamedRegisters[] = {
    // registers/session.h
    SAME(registers::RegFirmwareRevision, regs::RegFirmwareRevision),
    SAME(registers::RegBoardId, regs::RegBoardId),
    SAME(registers::RegSerialWord0, regs::RegSerialWord0),
    SAME(registers::RegSerialWord1, regs::RegSerialWord1),
    SAME(registers::RegSerialWord2, regs::RegSerialWord2),
    SAME(registers::RegSerialWord3, regs::RegSerialWord3),
    SAME(registers::RegSerialCheck, regs::RegSerialCheck),
    SAME(registers::RegRevisionId0, regs::RegRevisionId0),
    SAME(registers::RegRevisionId1, regs::RegRevisionId1),
    SAME(registers::RegRevisionId2, regs::RegRevisionId2),
    SAME(registers::RegOptionCode, regs::RegOptionCode),
    SAME(registers::RegRevisionId3, regs::RegRevisionId3),
    SAME(registers::RegRevisionBits, regs::RegRevisionBits),
    SAME(registers::RegEepromAddress, regs::RegEepromAddress),
    SAME(registers::RegEepromData, regs::RegEepromData),
    SAME(registers::RegDeviceAddress, regs::RegDeviceAddress),
    SAME(registers::RegDeviceData, regs::RegDeviceData),
    SAME(registers::RegDaughterBoardFlag, regs::RegDaughterBoardFlag),
    // registers/line_rate.h
    SAME(registers::RegBoardControl, regs::RegBoardControl),
    SAME(registers::RegClockSourceSelect, regs::RegClockSourceSelect),
    SAME(registers::RegClockOutSelect, regs::RegClockOutSelect),
    SAME(registers::RegClockSourceMode, regs::RegClockSourceMode),
    SAME(registers::RegClockSynthAddress, regs::RegClockSynthAddress),
    SAME(registers::RegClockSynthData, regs::RegClockSynthData),
    SAME(registers::RegRateMode, regs::RegRateMode),
    SAME(registers::RegRateCode, regs::RegRateCode),
    SAME(registers::RegSavedRateLow, regs::RegSavedRateLow),
    SAME(registers::RegSavedRateHigh, regs::RegSavedRateHigh),
    SAME(registers::RegDfeEnable, regs::RegDfeEnable),
    SAME(registers::RegDfeValue, regs::RegDfeValue),
    SAME(registers::RegEqualizerAddress, regs::RegEqualizerAddress),
    SAME(registers::RegEqualizerData, regs::RegEqualizerData),
    // registers/line_rate.h
    SAME(registers::RegDividerCalRate, regs::RegDividerCalRate),
    SAME(registers::RegDividerCalResult, regs::RegDividerCalResult),
    SAME(registers::RegRateApplyHold, regs::RegRateApplyHold),
    SAME(registers::RegRateAux1, regs::RegRateAux1),
    SAME(registers::RegRateAux2, regs::RegRateAux2),
    SAME(registers::RegRateApply, regs::RegRateApply),
    // registers/output.h
    SAME(registers::RegTemperature, regs::RegTemperature),
    SAME(registers::RegHvParameterA, regs::RegHvParameterA),
    SAME(registers::RegHvParameterB, regs::RegHvParameterB),
    SAME(registers::RegHvAmplitude, regs::RegHvAmplitude),
    SAME(registers::RegInnerEyeLevel, regs::RegInnerEyeLevel),
    SAME(registers::RegErrorInsertion, regs::RegErrorInsertion),
    SAME(registers::RegOutputLevel, regs::RegOutputLevel),
    SAME(registers::RegCmlDriver, regs::RegCmlDriver),
    SAME(registers::RegOutputLevelAlt, regs::RegOutputLevelAlt),
    SAME(registers::RegPreEmphasis, regs::RegPreEmphasis),
    SAME(registers::RegPostEmphasis, regs::RegPostEmphasis),
    SAME(registers::RegTxEnable, regs::RegTxEnable),
    SAME(registers::RegRxEnable, regs::RegRxEnable),
    SAME(registers::RegPhaseSkew, regs::RegPhaseSkew),
    SAME(registers::DevLoopbackControl, regs::dev::DevLoopbackControl),
    // registers/patterns.h
    SAME(registers::RegPrbsPattern, regs::RegPrbsPattern),
    SAME(registers::RegPrbsOptionA, regs::RegPrbsOptionA),
    SAME(registers::RegUserPattern0, regs::RegUserPattern0),
    SAME(registers::RegUserPattern1, regs::RegUserPattern1),
    SAME(registers::RegUserPattern2, regs::RegUserPattern2),
    SAME(registers::RegPrbsPolarity, regs::RegPrbsPolarity),
    SAME(registers::RegPrbsOptionB, regs::RegPrbsOptionB),
    SAME(registers::RegTxReset, regs::RegTxReset),
    SAME(registers::DevPatternSetup, regs::dev::DevPatternSetup),
    // registers/clock_outputs.h
    SAME(registers::RegClockOutSettingA, regs::RegClockOutSettingA),
    SAME(registers::RegClockOutSettingB, regs::RegClockOutSettingB),
    SAME(registers::RegClockOutRate, regs::RegClockOutRate),
    SAME(registers::DevClockOutControl, regs::dev::DevClockOutControl),
    SAME(registers::DevClockOutSetup, regs::dev::DevClockOutSetup),
    // registers/periphery.h
    SAME(registers::RegVcoFrequencyLow, regs::RegVcoFrequencyLow),
    SAME(registers::RegVcoFrequencyHigh, regs::RegVcoFrequencyHigh),
    SAME(registers::RegVcoInputHigh, regs::RegVcoInputHigh),
    SAME(registers::RegVcoInputLow, regs::RegVcoInputLow),
    SAME(registers::RegClockAuxControl, regs::RegClockAuxControl),
    SAME(registers::RegFmEnable, regs::RegFmEnable),
    SAME(registers::RegFmFrequencyHigh, regs::RegFmFrequencyHigh),
    SAME(registers::RegFmFrequencyLow, regs::RegFmFrequencyLow),
    SAME(registers::RegFmEnableAlt, regs::RegFmEnableAlt),
    SAME(registers::RegFmAmplitude, regs::RegFmAmplitude),
    SAME(registers::RegVcoLock, regs::RegVcoLock),
    SAME(registers::DevTuningMode, regs::dev::DevTuningMode),
    SAME(registers::DevCtleCommand, regs::dev::DevCtleCommand),
    SAME(registers::RegPatternLength, regs::RegPatternLength),
    SAME(registers::RegPatternData0, regs::RegPatternData0),
    SAME(registers::RegClockOutputDivider, regs::RegClockOutputDivider),
    SAME(registers::RegQsfpI2cAddress, regs::RegQsfpI2cAddress),
    SAME(registers::RegQsfpI2cData, regs::RegQsfpI2cData),
    SAME(registers::RegQsfp3v3Current, regs::RegQsfp3v3Current),
    SAME(registers::RegQsfpTxCurrent, regs::RegQsfpTxCurrent),
    SAME(registers::RegQsfpRxCurrent, regs::RegQsfpRxCurrent),
    SAME(registers::RegQsfpVcc, regs::RegQsfpVcc),
    SAME(registers::RegQsfpVccTx, regs::RegQsfpVccTx),
    SAME(registers::RegQsfpVccRx, regs::RegQsfpVccRx),
    SAME(registers::RegQsfpModPrs, regs::RegQsfpModPrs),
    SAME(registers::RegQsfpReset, regs::RegQsfpReset),
    SAME(registers::RegQsfpModSel, regs::RegQsfpModSel),
    SAME(registers::RegQsfpIntL, regs::RegQsfpIntL),
    SAME(registers::RegQsfpLpMode, regs::RegQsfpLpMode),
    SAME(registers::RegQsfpPower, regs::RegQsfpPower),
    SAME(registers::RegQsfpI2cExternal, regs::RegQsfpI2cExternal),
    SAME(registers::RegXfpI2cAddress, regs::RegXfpI2cAddress),
    SAME(registers::RegXfpI2cData, regs::RegXfpI2cData),
    SAME(registers::RegXfpInterrupt, regs::RegXfpInterrupt),
    SAME(registers::RegXfpRxLos, regs::RegXfpRxLos),
    SAME(registers::RegXfpTxFault, regs::RegXfpTxFault),
    SAME(registers::RegXfpPresent, regs::RegXfpPresent),
    SAME(registers::RegXfpTxDisable, regs::RegXfpTxDisable),
    SAME(registers::RegXfpModuleSelect, regs::RegXfpModuleSelect),
    SAME(registers::RegXfpPowerDown, regs::RegXfpPowerDown),
    SAME(registers::RegXfpSense18, regs::RegXfpSense18),
    SAME(registers::RegXfpSense50, regs::RegXfpSense50),
    SAME(registers::RegPowerEnable, regs::RegPowerEnable),
    SAME(registers::RegPowerVoltage, regs::RegPowerVoltage),
    SAME(registers::RegPowerCurrent, regs::RegPowerCurrent),
    SAME(registers::RegPowerVoltageRead, regs::RegPowerVoltageRead),
    SAME(registers::RegNoiseAmplitude, regs::RegNoiseAmplitude),
    SAME(registers::RegNoiseFrequencyHigh, regs::RegNoiseFrequencyHigh),
    SAME(registers::RegNoiseFrequencyLow, regs::RegNoiseFrequencyLow),
    SAME(registers::RegNoiseFilterCap, regs::RegNoiseFilterCap),
    SAME(registers::RegPowerEnabled, regs::RegPowerEnabled),
    SAME(registers::RegCdrBandwidth, regs::RegCdrBandwidth),
    // registers/session.h
    SAME(registers::RegHardwareVariant, regs::RegHardwareVariant),
    // registers/stress.h
    SAME(registers::RegJitterHwMarker, regs::RegJitterHwMarker),
    SAME(registers::RegStressEnable, regs::RegStressEnable),
    SAME(registers::RegPmFrequencyHigh, regs::RegPmFrequencyHigh),
    SAME(registers::RegPmFrequencyLow, regs::RegPmFrequencyLow),
    SAME(registers::RegPmSjAmplitude, regs::RegPmSjAmplitude),
    SAME(registers::RegPmRjEnable, regs::RegPmRjEnable),
    SAME(registers::RegPmRjAmplitude, regs::RegPmRjAmplitude),
    SAME(registers::RegAmEnable, regs::RegAmEnable),
    SAME(registers::RegAmRjAmplitude, regs::RegAmRjAmplitude),
    SAME(registers::RegBujEnable, regs::RegBujEnable),
    SAME(registers::RegBujFrequency, regs::RegBujFrequency),
    SAME(registers::RegBujAmplitude, regs::RegBujAmplitude),
    SAME(registers::RegDynStressIndex, regs::RegDynStressIndex),
    SAME(registers::RegDynStressValue, regs::RegDynStressValue),
    SAME(registers::RegDynStressParamA, regs::RegDynStressParamA),
    SAME(registers::RegDynStressParamC, regs::RegDynStressParamC),
    SAME(registers::RegBerControl, regs::RegBerControl),
    // registers/error_detector.h
    SAME(registers::RegPatternLock, regs::RegPatternLock),
    SAME(registers::RegBerCounterLow, regs::RegBerCounterLow),
    SAME(registers::RegBerCounterHigh, regs::RegBerCounterHigh),
    SAME(registers::RegBerCountA0, regs::RegBerCountA0),
    SAME(registers::RegBerCountA1, regs::RegBerCountA1),
    SAME(registers::RegBerCountA2, regs::RegBerCountA2),
    SAME(registers::RegBerCountB0, regs::RegBerCountB0),
    SAME(registers::RegBerCountB1, regs::RegBerCountB1),
    SAME(registers::RegSamplePhase, regs::RegSamplePhase),
    SAME(registers::RegVerticalOffset, regs::RegVerticalOffset),
    SAME(registers::RegPam4Snr, regs::RegPam4Snr),
    // registers/eye.h
    SAME(registers::RegFastEye, regs::RegFastEye),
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
#define SFP_FIELDS(library, board)                                                            \
  SAME(library.slaveAddress, board.slaveAddress), SAME(library.i2cAddress, board.i2cAddress), \
      SAME(library.i2cData, board.i2cData), SAME(library.txFault, board.txFault),             \
      SAME(library.rxLos, board.rxLos), SAME(library.txDisable, board.txDisable),             \
      SAME(library.present, board.present), SAME(library.rs0, board.rs0),                     \
      SAME(library.rs1, board.rs1), SAME(library.temperature, board.temperature),             \
      SAME(library.voltage, board.voltage), SAME(library.current, board.current)
// Two register sets of 12 fields each and the marker value make 25 rows. A field added to the
// set's type is compared only once it is also added to SFP_FIELDS, since nothing here walks the
// struct by itself. The coverage test does not look at this table either.
const SameRegister kSfpRegisters[] = {
    SFP_FIELDS(registers::kSfpRegisters5984, regs::kSfp5984),
    SFP_FIELDS(registers::kSfpRegistersPerPort, regs::kSfpPerPort),
    SAME(registers::kNoRegister, regs::kNoSfpRegister),
};
#undef SFP_FIELDS

// The PAM4 pattern memory of each lane of the device behind a port.
#define LANE(lane)                                                                                \
  SAME(registers::LaneAddress(registers::kLaneControl, lane),                                     \
       regs::dev::kPatternLane[lane].control),                                                    \
      SAME(registers::LaneAddress(registers::kLaneLength, lane),                                  \
           regs::dev::kPatternLane[lane].length),                                                 \
      SAME(registers::LaneAddress(registers::kLaneRow, lane), regs::dev::kPatternLane[lane].row), \
      SAME(registers::LaneAddress(registers::kLaneStrobe, lane),                                  \
           regs::dev::kPatternLane[lane].strobe),                                                 \
      SAME(registers::LaneAddress(registers::kLaneWord0, lane),                                   \
           regs::dev::kPatternLane[lane].word0),                                                  \
      SAME(registers::LaneAddress(registers::kLaneWord1, lane),                                   \
           regs::dev::kPatternLane[lane].word0 + 1),                                              \
      SAME(registers::LaneAddress(registers::kLaneWord2, lane),                                   \
           regs::dev::kPatternLane[lane].word0 + 2),                                              \
      SAME(registers::LaneAddress(registers::kLaneWord3, lane),                                   \
           regs::dev::kPatternLane[lane].word0 + 3),                                              \
      SAME(registers::LaneAddress(registers::kLaneWord4, lane),                                   \
           regs::dev::kPatternLane[lane].word0 + 4)
// Nine rows per lane, 18 in all. The library computes an address from a base and a lane number,
// while the board lists each lane's addresses in an array, so the rows check the library's lane
// arithmetic as well as its bases. The library names five data words one by one and the board only
// the first, so the rows also require word1 to word4 to follow word0 directly. A further lane
// needs its own LANE entry here.
const SameRegister kPatternLaneRegisters[] = {LANE(0), LANE(1)};
#undef LANE

// The EEPROM facts both sides use: its size and byte-register blocks, the settings cache.
const SameRegister kEepromLayout[] = {
    SAME(model::kEepromSize, boardsim::eeprom::kSize),
    SAME(model::kEepromBlockSpan, boardsim::eeprom::kBlockSpan),
    SAME(model::kStatusAreaBase, boardsim::eeprom::kSettingsCacheBase),
    SAME(model::kStatusAreaBaseHigh, boardsim::eeprom::kSettingsCacheBaseHigh),
    SAME(model::kStatusBlockStride, boardsim::eeprom::kSettingsCacheStride),
    SAME(model::kStatusSlotBytes, boardsim::eeprom::kSettingsSlotBytes),
    SAME(model::kStatusBlocks, boardsim::eeprom::kSettingsCacheBlocks),
    SAME(model::kStatusLineRate, boardsim::eeprom::kSlotLineRate),
    SAME(registers::kDeviceIdentity, regs::dev::kDeviceIdentity),
};

#undef SAME

// Taking the array by reference keeps its length in the type, so the loop covers exactly the rows
// of whichever table is passed, and a table can grow without a count to maintain.
template <std::size_t N>
void ExpectSame(const SameRegister (&table)[N]) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every register that differs.
  // The addresses are repeated in hexadecimal because the assertion prints them in decimal: 0x45B2
  // would appear as 17842. The hex setting belongs to the message of that one row and does not
  // carry over to the next.
  for (const auto& r : table)
    EXPECT_EQ(r.library, r.board) << r.name << ": the library has 0x" << std::hex << r.library
                                  << ", the board 0x" << r.board;
}

// Only values are compared here. Whether the table is complete is checked separately by
// TableComparesEveryRegisterTheLibraryNames, which reads the same table.
TEST(RegisterMaps, LibraryAndBoardAgreeOnEveryRegisterBothName) { ExpectSame(kNamedRegisters); }

// These rows come from struct fields and computed lane addresses, not from constants named Reg or
// Dev, so they have tables of their own and the header scan below does not ask for them.
TEST(RegisterMaps, LibraryAndBoardAgreeOnTheSfpSetsAndThePatternLanes) {
  // A mismatch in this table does not stop the next one from being compared, because ExpectSame
  // raises only non-fatal failures.
  ExpectSame(kSfpRegisters);
  ExpectSame(kPatternLaneRegisters);
}

// Most rows are sizes, bases and strides rather than register addresses. The last one is the
// device identity value, which both sides must share for a device to be recognised by it.
TEST(RegisterMaps, LibraryAndBoardAgreeOnTheEepromLayout) { ExpectSame(kEepromLayout); }

// A register the library names is in the table above, so that a new one cannot slip past the
// comparison: every `Reg...` and `Dev...` address constant of the library's headers.
TEST(RegisterMaps, TableComparesEveryRegisterTheLibraryNames) {
  // Holds bare names such as RegOut0Config, without namespaces, because the declarations found in
  // the headers carry none. Names are therefore matched without regard to the namespace they stand
  // in. Using a set means that a name listed twice does no harm.
  std::set<std::string> compared;
  // A colon is not a word character, so the match anchored at the end of the text can only be the
  // part after the last "::". From clockplan::si5346::RegOut0Config it captures RegOut0Config.
  const std::regex lastName(R"((\w+)$)");
  for (const auto& r : kNamedRegisters) {
    std::smatch m;
    // The match results point into the searched string, so it needs a named variable that lives as
    // long as they are used. The standard library refuses a temporary string in this call for the
    // same reason.
    const std::string name = r.name;
    // This one is fatal because the next line uses the capture, which means nothing without a
    // match. A row written as an expression ending in a bracket, like those of LANE, would stop
    // the test here.
    ASSERT_TRUE(std::regex_search(name, m, lastName)) << name;
    compared.insert(m[1]);
  }
  // The first parent_path drops the file name and leaves tests/boardsim, the second leaves tests,
  // and the third leaves the directory that holds both tests and src. Moving this file to another
  // depth changes the number of steps needed. The path is the one the compiler was given, so the
  // sources must still be reachable there when the test runs, and a relative path is resolved
  // against the working directory.
  const std::filesystem::path src =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  // Without this check the directory iterator would throw on a missing directory. The assertion
  // ends the test with the path it tried instead.
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  // Capture 1 is the constant's name, since the other groups do not capture. The capital letter
  // required after Reg or Dev leaves out names such as Register, and names beginning with k do not
  // match at all. The pattern needs the std:: prefix, one of the two integer widths and an equals
  // sign right after the name, so a register constant declared in another form, with braces for
  // instance, is not seen by this test.
  const std::regex declared(R"(constexpr\s+std::uint(?:16|32)_t\s+((?:Reg|Dev)[A-Z]\w*)\s*=)");
  // Counts every matching declaration, whether or not it is in the table, for the lower bound
  // checked at the end.
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    // Only .h files are scanned, at any depth below src. A constant declared in a .cpp file is
    // private to it and is not required in the table.
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    // The whole file is read at once instead of line by line, so a declaration broken across lines
    // still matches: \s in the pattern accepts a line break too.
    text << in.rdbuf();
    // The regex iterators below keep pointing into this string, so it has to outlive the loop and
    // cannot be a temporary.
    const std::string s = text.str();
    // A default-constructed iterator marks the end of the matches, so a header without register
    // constants simply skips the loop.
    for (std::sregex_iterator it(s.begin(), s.end(), declared), end; it != end; ++it) {
      ++found;
      // The failure is non-fatal, so one run names every constant still absent from the table,
      // each with its header. To add a register to the library, declare it in the board's map as
      // well and give it a SAME row in kNamedRegisters.
      EXPECT_TRUE(compared.count((*it)[1]))
          << (*it)[1] << " of " << entry.path() << " is not compared with the board's map";
    }
  }
  // Keeps the scan from passing because it found nothing, for example after the headers change how
  // they declare constants and the pattern stops matching. Each row names a Reg or Dev constant,
  // so at least that many declarations are expected. The bound is not an equality because a name
  // declared in two headers counts twice. The cast avoids comparing a signed with an unsigned
  // number.
  EXPECT_GE(found, static_cast<int>(std::size(kNamedRegisters)));
}

}  // namespace
}  // namespace vantor
