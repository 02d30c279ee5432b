// CSV result files: lines of "x,y" in fixed notation with 6 decimals, and the timestamp text
// that names them.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace vantor::measurement {

// "Date-%Y-%m-%d-Time-%H-%M-%S" of `local`, formatted into dateText[dateSize], then "-" and
// the milliseconds without leading zeros. A date that does not fit the buffer (or no time)
// leaves the date empty. The whole text is returned: with the milliseconds it is longer than
// the 32-byte date buffer of the board object.
std::string FormatTimestamp(const std::tm* local, int milliseconds, char* dateText,
                            std::size_t dateSize);

// Writes `lines` lines "x,y" ("%.6f,%.6f") to a new or truncated text file; false when the
// file cannot be opened, a line cannot be written or the file cannot be closed.
bool WriteCsvLines(const std::string& path, const double* x, const double* y, int lines);

}  // namespace vantor::measurement
