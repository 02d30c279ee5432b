// CSV result files and the timestamp text of their names.
#include "measurement/result_files.h"
#include "measurement/board_members.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "board/board.h"
#include "platform/clock.h"

namespace vantor::measurement {

constexpr const char* kDateFormat = "Date-%Y-%m-%d-Time-%H-%M-%S";
constexpr const char* kCsvExtension = ".csv";
// A repeated name waits for the clock's next millisecond; a clock that does not move for this
// long is not waited on further.
constexpr auto kLongestNameWait = std::chrono::milliseconds(50);

std::string FormatTimestamp(const std::tm* local, int milliseconds, char* dateText,
                            std::size_t dateSize) {
  // strftime leaves the buffer undefined when the text does not fit: the date is then empty.
  if (dateSize > 0 &&
      (local == nullptr || std::strftime(dateText, dateSize, kDateFormat, local) == 0))
    dateText[0] = '\0';
  return std::string(dateSize > 0 ? dateText : "") + "-" + std::to_string(milliseconds);
}

bool WriteCsvLines(const std::string& path, const double* x, const double* y, int lines) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool ok = true;
  for (int i = 0; i < lines && ok; ++i) ok = std::fprintf(file, "%.6f,%.6f\n", x[i], y[i]) > 0;
  // A full disk shows itself at the latest when the buffered lines are flushed on close.
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

}  // namespace vantor::measurement

namespace vantor {
using namespace measurement;  // this file's own names in the board members below

std::string board::Vantor_API::MakeTimestampText() {
  systemTime = platform::NowLocal();
  localTimeParts = &systemTime.calendar;
  return measurement::FormatTimestamp(localTimeParts, systemTime.milliseconds, timestampText,
                                      sizeof timestampText);
}

bool board::Vantor_API::SaveResultFile(const std::string& folder, const char* prefix, int channel,
                                       const double* x, const double* y, int lines) {
  // Two captures within one millisecond would give the second the first one's name and
  // truncate that file: wait for the clock to move on instead. One file per millisecond also
  // covers captures of other channels in between.
  std::string timestamp = MakeTimestampText();
  const auto start = std::chrono::steady_clock::now();
  while (timestamp == lastResultTimestamp &&
         std::chrono::steady_clock::now() - start < measurement::kLongestNameWait) {
    std::this_thread::yield();
    timestamp = MakeTimestampText();
  }
  lastResultTimestamp = timestamp;
  std::ostringstream path;
  path << folder << prefix << channel << "_" << timestamp << measurement::kCsvExtension;
  return measurement::WriteCsvLines(path.str(), x, y, lines);
}

}  // namespace vantor
