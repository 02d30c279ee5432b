// System time for the timestamps of result-file names.
#pragma once

#include <ctime>

namespace vantor::platform {

struct LocalTime {
  std::tm calendar;      // local calendar time, as localtime gives it
  int milliseconds;      // 0-999 of the same instant
};

LocalTime NowLocal();

}  // namespace vantor::platform
