// CSV result files: lines of "x,y" in fixed notation with 6 decimals, and the timestamp text
// that names them.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace vantor::measurement {

// "Date-%Y-%m-%d-Time-%H-%M-%S" of `local`, then "-" and the milliseconds without leading
// zeros, into text[size]. A date that cannot be formatted (or no time) leaves the date empty.
void FormatTimestamp(const std::tm* local, int milliseconds, char* text, std::size_t size);

// Writes `lines` lines "x,y" ("%.6f,%.6f") to a new or truncated text file; false when the
// file cannot be opened, a line cannot be written or the file cannot be closed.
bool WriteCsvLines(const std::string& path, const double* x, const double* y, int lines);

}  // namespace vantor::measurement
