// CSV result files and the timestamp text of their names.
#include "measurement/result_files.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "board/vantor_api.h"
#include "platform/clock.h"

namespace vantor::measurement {

constexpr const char* kDateFormat = "Date-%Y-%m-%d-Time-%H-%M-%S";
constexpr const char* kCsvExtension = ".csv";
// A repeated name waits for the clock's next millisecond; a clock that does not move for this
// long is not waited on further.
constexpr auto kLongestNameWait = std::chrono::milliseconds(50);

void FormatTimestamp(const std::tm* local, int milliseconds, char* text, std::size_t size) {
  if (size == 0) return;
  // strftime leaves the buffer undefined when the text does not fit: the date is then empty.
  if (local == nullptr || std::strftime(text, size, kDateFormat, local) == 0) text[0] = '\0';
  const std::size_t used = std::strlen(text);
  std::snprintf(text + used, size - used, "-%d", milliseconds);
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

namespace vantor::board {

std::string Vantor_API::MakeTimestampText() {
  systemTime = platform::NowLocal();
  localTimeParts = &systemTime.calendar;
  measurement::FormatTimestamp(localTimeParts, systemTime.milliseconds, timestampText,
                               sizeof timestampText);
  return timestampText;
}

bool Vantor_API::SaveResultFile(const std::string& folder, const char* prefix, int channel,
                                const double* x, const double* y, int lines) {
  auto name = [&] {
    std::ostringstream text;
    text << folder << prefix << channel << "_" << MakeTimestampText() << measurement::kCsvExtension;
    return text.str();
  };
  std::string path = name();
  // Two captures within one millisecond would give the second the first one's name and
  // truncate that file: wait for the clock to move on instead.
  const auto start = std::chrono::steady_clock::now();
  while (path == lastResultFile && std::chrono::steady_clock::now() - start < measurement::kLongestNameWait) {
    std::this_thread::yield();
    path = name();
  }
  lastResultFile = path;
  return measurement::WriteCsvLines(path, x, y, lines);
}

}  // namespace vantor::board
