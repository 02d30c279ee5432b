// Clock-register files: names, the line grammar, reading a file, and the seven loaders that
// stream a file's (address, value) pairs to the board's Si5346 synthesiser.
#include "signal/line_rate/clock_files.h"
#include "signal/board_members.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "board/board.h"
#include "board/board_access.h"
#include "board/settle.h"
#include "calibration/calibration_table.h"
#include "model/models.h"
#include "registers/line_rate.h"

namespace vantor::signal {
namespace {

constexpr char kCountedSeparators[] = {',', '\r'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The blanks a C number reader skips; a line feed never reaches here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool IsCountedSeparator(char c) { return c == kCountedSeparators[0] || c == kCountedSeparators[1]; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The decimal exponent of the leading digit of a mantissa plus its written exponent, clamped:
// enough to tell an overflow (positive) from an underflow when the conversion is out of range.
long OrderOfMagnitude(std::string_view integer, std::string_view fraction,
                      std::string_view exponent) {
  constexpr long kClamp = 1'000'000;
  long order = 0;
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos) {
    order = static_cast<long>(std::min<std::size_t>(integer.size() - firstNonZero, kClamp));
  } else {
    const std::size_t k = fraction.find_first_not_of('0');
    order = -static_cast<long>(std::min<std::size_t>(k == std::string_view::npos ? 0 : k, kClamp));
  }
  long e = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-'))
    negative = exponent[i++] == '-';
  for (; i < exponent.size(); ++i) e = std::min(kClamp, e * 10 + (exponent[i] - '0'));
  return order + (negative ? -e : e);
}

// One line of a clock file: the characters before the line feed, at most 99 of them. After a
// longer line the file cannot be read any further, as with a fixed line buffer.
class ClockFileReader {
 public:
  explicit ClockFileReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~ClockFileReader() {
    if (file_ != nullptr) std::fclose(file_);
  }
  ClockFileReader(const ClockFileReader&) = delete;
  ClockFileReader& operator=(const ClockFileReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  bool NextLine(std::string& line) {
    line.clear();
    if (exhausted_) return false;
    int c = 0;
    while (line.size() < kClockLineCapacity && (c = std::fgetc(file_)) != EOF && c != '\n')
      line.push_back(static_cast<char>(c));
    if (line.size() == kClockLineCapacity) {
      // A full buffer: the line may go on. Only its line feed or the end of the file may follow.
      c = std::fgetc(file_);
      if (c != '\n' && c != EOF) exhausted_ = true;
      return true;
    }
    if (c == EOF) {
      exhausted_ = true;
      return !line.empty();
    }
    return true;
  }

 private:
  std::FILE* file_;
  bool exhausted_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

std::string ClockRateText(double rateGbps) {
  // The general format of printf with precision 10, as in the "C" locale.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, rateGbps, std::chars_format::general,
                                    kClockRateDigits);
  return std::string(text, result.ptr);
}

std::string ClockFileName(std::string_view folder, double rateGbps) {
  std::string name(folder);
  name += ClockRateText(rateGbps);
  name += kClockFileExtension;
  return name;
}

std::string ClockFileName(std::string_view folder, double rateA, double rateB) {
  std::string name(folder);
  name += ClockRateText(rateA);
  name += kClockRateJoiner;
  name += ClockRateText(rateB);
  name += kClockFileExtension;
  return name;
}

// ---------------------------------------------------------------------------------------------
// Line grammar

double ReadClockNumber(std::string_view text, std::size_t* consumed) {
  if (consumed != nullptr) *consumed = 0;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa = i;
  const std::size_t integerEnd = SkipDigits(text, i);
  std::size_t fractionStart = integerEnd, end = integerEnd;
  if (end < text.size() && text[end] == '.') {
    fractionStart = end + 1;
    end = SkipDigits(text, fractionStart);
  }
  if (integerEnd == mantissa && end <= fractionStart) return 0.0;  // no digit at all
  const std::size_t mantissaEnd = end;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t j = end + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) end = SkipDigits(text, j);
  }
  if (consumed != nullptr) *consumed = end;

  double value = 0.0;
  const auto result =
      std::from_chars(text.data() + mantissa, text.data() + end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view exponent = end > mantissaEnd
                                          ? text.substr(mantissaEnd + 1, end - mantissaEnd - 1)
                                          : std::string_view{};
    const std::string_view fraction = mantissaEnd > fractionStart
                                          ? text.substr(fractionStart, mantissaEnd - fractionStart)
                                          : std::string_view{};
    value = OrderOfMagnitude(text.substr(mantissa, integerEnd - mantissa), fraction, exponent) > 0
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  }
  return negative ? -value : value;
}

SynthPair ParseFixedCountLine(std::string_view line) {
  std::size_t consumed = 0;
  const double address = ReadClockNumber(line, &consumed);
  // The value starts one character after the address (or after the line's first character
  // when it does not start with a number); a line that ends first has no value.
  const std::size_t valueStart = consumed + 1;
  const double value = valueStart < line.size() ? ReadClockNumber(line.substr(valueStart)) : 0.0;
  return {board::TruncatedWord(address), board::TruncatedWord(value)};
}

std::optional<SynthPair> ParseCountedLine(std::string_view line) {
  int fields = 0;
  bool inField = false;
  for (char c : line) {
    if (IsCountedSeparator(c)) {
      inField = false;
    } else if (!inField) {
      inField = true;
      ++fields;
    }
  }
  if (fields < 2) return std::nullopt;
  std::size_t separator = 0;
  while (separator < line.size() && !IsCountedSeparator(line[separator])) ++separator;
  const double address = ReadClockNumber(line.substr(0, separator));
  const double value =
      separator + 1 < line.size() ? ReadClockNumber(line.substr(separator + 1)) : 0.0;
  return SynthPair{board::TruncatedWord(address), board::TruncatedWord(value)};
}

// ---------------------------------------------------------------------------------------------
// Reading a file

std::optional<ClockFileContent> ReadClockFile(const std::string& path, FirstLine first,
                                              int dataLines) {
  ClockFileReader reader(path);
  if (!reader.IsOpen()) return std::nullopt;
  ClockFileContent content;
  std::string line;
  if (first != FirstLine::kNone && reader.NextLine(line)) content.firstLine = line;

  if (dataLines == kCountedFile) {
    // Up to the first line that is not a pair; one pair beyond the limit makes the file invalid.
    while (reader.NextLine(line)) {
      const auto pair = ParseCountedLine(line);
      if (!pair) break;
      if (content.addresses.size() == kCountedDataLineLimit) return std::nullopt;
      content.addresses.push_back(pair->address);
      content.values.push_back(pair->value);
    }
    return content;
  }
  content.addresses.reserve(static_cast<std::size_t>(dataLines));
  content.values.reserve(static_cast<std::size_t>(dataLines));
  for (int k = 0; k < dataLines; ++k) {
    if (!reader.NextLine(line)) return std::nullopt;  // the file ends before its count
    const SynthPair pair = ParseFixedCountLine(line);
    content.addresses.push_back(pair.address);
    content.values.push_back(pair.value);
  }
  return content;
}

// ---------------------------------------------------------------------------------------------
// ToText

std::string ToText(const char* text) { return text == nullptr ? std::string() : std::string(text); }

std::string ToText(std::uint16_t value) {
  char text[8];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string ToText(const std::string& text) { return text; }

}  // namespace vantor::signal

// =============================================================================================
// The loaders of the board object

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

constexpr std::uint16_t kSynthBlock = 0;  // the loaders without a block argument
constexpr int kInputSelectOther = -1;     // any first-line value but 0 and 1

// Clock input selection by the first line of an input-select file. Columns: first-line value,
// block of RegClockOutSelect, value on models 5797 and 5823, value on every other model.
struct InputSelectRule {
  int firstLine;
  std::uint16_t block;
  std::uint16_t valueOnCleanJitterModels;
  std::uint16_t valueOnOtherModels;
};
constexpr InputSelectRule kInputSelectRules[] = {
    {0, 1, 0, 1},
    {1, 1, 1, 1},
    {kInputSelectOther, 3, 2, 0},
};

bool UsesCleanJitterInputs(int model) {
  return model == model::kModel5797 || model == model::kModel5823;
}

// Streams a register set read from a clock file and pauses 20 ms. 1 when the whole stream
// reached the board: an exchange that fails leaves the connection broken, so a connection still
// open after the stream took every write; 0 on a board never connected, closed or gone part-way.
int ProgramClockFile(Vantor_API& b, std::uint16_t block, const signal::ClockFileContent& content) {
  b.StreamSynthRegisters(block, content.addresses, content.values);
  SettleBoard(b, registers::kSynthSettlePauseMs);
  return Status(b.hwLayer.Link() == transport::HwLayer::LinkState::kOpen);
}

// Reads a clock file whole and programs it on `block` (0-15): 1, or 0 with nothing written.
int LoadClockFile(Vantor_API& b, const std::string& path, signal::FirstLine first, int dataLines,
                  std::uint16_t block) {
  if (!board::IsHostChannel(block)) return 0;
  const auto content = ReadClockFile(path, first, dataLines);
  return content ? ProgramClockFile(b, block, *content) : 0;
}

}  // namespace
}  // namespace signal

void board::Vantor_API::StreamSynthRegisters(std::uint16_t block,
                                             std::span<const std::uint16_t> addresses,
                                             std::span<const std::uint16_t> values) {
  // The synthesiser gives no answer: the writes' results are neither checked nor kept.
  const std::size_t n = std::min(addresses.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    regWord = addresses[i];
    hwLayer.AccessRegister(kWrite, block, registers::RegClockSynthAddress, &regWord);
    WriteBoardRegister(*this, block, registers::RegClockSynthData, values[i]);
  }
}

int board::Vantor_API::LoadClkFileDualRate(std::string folder, double rateA, double rateB) {
  return LoadClockFile(*this, ClockFileName(folder, rateA, rateB), FirstLine::kIgnored,
                       kDualRateDataLines, kSynthBlock);
}

int board::Vantor_API::LoadClkFileWithInputSelect(std::string folder, double rate) {
  const bool model5765 = boardModel == model::kModel5765;
  const auto content = ReadClockFile(ClockFileName(folder, rate), FirstLine::kInputSelect,
                                     model5765 ? kInputSelectDataLines5765 : kInputSelectDataLines);
  if (!content) return 0;

  const std::int32_t select = calibration::TruncateToCode(ReadClockNumber(content->firstLine));
  const InputSelectRule* rule = &kInputSelectRules[std::size(kInputSelectRules) - 1];
  for (const InputSelectRule& r : kInputSelectRules)
    if (r.firstLine == select) rule = &r;
  WriteBoardRegister(*this, rule->block, registers::RegClockOutSelect,
                     UsesCleanJitterInputs(boardModel) ? rule->valueOnCleanJitterModels
                                                       : rule->valueOnOtherModels);

  if (model5765) {
    // The input selection takes effect on a rising edge of the latch bit; the other bits stay.
    hwLayer.AccessRegister(kRead, 0, registers::RegBoardControl, &regWord);
    WriteBoardRegister(*this, 0, registers::RegBoardControl,
                       static_cast<std::uint16_t>(regWord & ~registers::kBoardControlInputLatch));
    WriteBoardRegister(*this, 0, registers::RegBoardControl,
                       static_cast<std::uint16_t>(regWord | registers::kBoardControlInputLatch));
  }
  return ProgramClockFile(*this, kSynthBlock, *content);
}

int board::Vantor_API::LoadClkFileCounted(std::string folder, double rate) {
  return LoadClockFile(*this, ClockFileName(folder, rate), FirstLine::kIgnored, kCountedFile,
                       kSynthBlock);
}

int board::Vantor_API::LoadClkFileCounted2(std::string folder, double rate) {
  return LoadClockFile(*this, ClockFileName(folder, rate), FirstLine::kIgnored, kCountedFile,
                       kSynthBlock);
}

int board::Vantor_API::LoadSmallClkFile(std::string folder, double rate) {
  return LoadClockFile(*this, ClockFileName(folder, rate), FirstLine::kNone, kSmallClockDataLines,
                       kSynthBlock);
}

int board::Vantor_API::LoadSmallClkFileDualRate(std::string folder, std::uint16_t block,
                                                double rateA, double rateB) {
  return LoadClockFile(*this, ClockFileName(folder, rateA, rateB), FirstLine::kNone,
                       kSmallClockDataLines, block);
}

int board::Vantor_API::LoadClkFileDualRateOnBlock(std::string folder, std::uint16_t block,
                                                  double rateA, double rateB) {
  return LoadClockFile(*this, ClockFileName(folder, rateA, rateB), FirstLine::kNone,
                       kDualRateDataLines, block);
}

}  // namespace vantor
