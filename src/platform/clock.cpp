#include "platform/clock.h"

namespace vantor::platform {

LocalTime ToLocalTime(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  // Whole seconds rounded down, so that an instant before 1970 still has 0-999 milliseconds.
  const auto seconds = floor<std::chrono::seconds>(instant);
  const std::time_t calendarSeconds = system_clock::to_time_t(seconds);
  LocalTime t{};
  localtime_r(&calendarSeconds, &t.calendar);
  t.milliseconds = static_cast<int>(duration_cast<milliseconds>(instant - seconds).count());
  return t;
}

LocalTime NowLocal() { return ToLocalTime(std::chrono::system_clock::now()); }

}  // namespace vantor::platform
