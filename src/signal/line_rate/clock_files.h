// Clock-register files: one register set of the board's Si5346 synthesiser as text, named after
// the line rate (or two rates joined by "_") with the extension ".clk". These are the file
// names, the line grammar and the reading of a file; the loaders of the board object stream
// what is read here to the synthesiser.
//
// Nothing here depends on the host's locale: numbers are read and rates written as in the "C"
// locale whatever the process has set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::signal {

// --- Layout of the files
inline constexpr std::size_t kClockLineCapacity = 99;  // characters a line holds, line feed aside
inline constexpr int kDualRateDataLines = 378;         // a full register set (the planner's 378)
inline constexpr int kInputSelectDataLines = 379;
inline constexpr int kInputSelectDataLines5765 = 381;
inline constexpr int kSmallClockDataLines = 45;
inline constexpr int kCountedDataLineLimit = 500;  // a counted file holds at most 500 pairs
inline constexpr const char* kClockFileExtension = ".clk";
inline constexpr char kClockRateJoiner = '_';
inline constexpr int kClockRateDigits = 10;  // significant digits of the rate text

// The rate text of a file name: the rate in Gb/s with at most ten significant digits, plain
// unless the exponent is below -4 or at least 10, no trailing zeros (10.3125, 28, 1e+10).
std::string ClockRateText(double rateGbps);
// folder + rate text + ".clk"; the folder is a prefix and keeps its own trailing separator.
std::string ClockFileName(std::string_view folder, double rateGbps);
// folder + first rate text + "_" + second rate text + ".clk".
std::string ClockFileName(std::string_view folder, double rateA, double rateB);

// --- Line grammar
// A decimal number at the start of `text`: leading blanks, an optional sign, digits with an
// optional point and fraction, an optional exponent. Stops at the first character that does
// not fit; text that does not start with a number reads as 0 with *consumed = 0.
double ReadClockNumber(std::string_view text, std::size_t* consumed = nullptr);

struct SynthPair {
  std::uint16_t address;
  std::uint16_t value;
  bool operator==(const SynthPair&) const = default;
};
// A data line of the fixed-count files: address, exactly one separator character of any kind,
// value; whatever follows the value is ignored. A line that ends after the address has value 0.
SynthPair ParseFixedCountLine(std::string_view line);
// A data line of the counted files: at least two fields between commas and carriage returns
// (empty fields skipped), else nothing (the data ends there). The address is read from the
// line's start, the value from the character after the first comma or carriage return.
std::optional<SynthPair> ParseCountedLine(std::string_view line);

// --- Reading a file
enum class FirstLine : std::uint8_t { kNone, kIgnored, kInputSelect };
inline constexpr int kCountedFile = 0;  // dataLines of a file read up to its first non-pair line

struct ClockFileContent {
  std::string firstLine;  // empty when the file has no first line
  std::vector<std::uint16_t> addresses;
  std::vector<std::uint16_t> values;
};
// Reads the whole register set before anything is programmed. Nothing when the file cannot be
// opened, when a fixed-count file has fewer than `dataLines` data lines, or when a counted file
// has more than 500 pairs. A line longer than 99 characters is read as its first 99 and no line
// after it can be read (a counted file ends there; a fixed-count file then usually ends early).
std::optional<ClockFileContent> ReadClockFile(const std::string& path, FirstLine first,
                                              int dataLines);

// --- ToText: one value as a string stream writes it with default formatting ("C" locale).
std::string ToText(const char* text);
std::string ToText(std::uint16_t value);
std::string ToText(const std::string& text);

}  // namespace vantor::signal
