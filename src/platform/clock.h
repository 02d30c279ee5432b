// System time for the timestamps of result-file names.
#pragma once

#include <chrono>
#include <ctime>

namespace vantor::platform {

struct LocalTime {
  std::tm calendar;  // local calendar time, as localtime gives it
  int milliseconds;  // 0-999 of the same instant
};

// The local calendar time and milliseconds of one instant of the system clock. Both come from
// that one instant, so they always agree (the calendar second is never that of another clock).
LocalTime ToLocalTime(std::chrono::system_clock::time_point instant);

LocalTime NowLocal();

}  // namespace vantor::platform
