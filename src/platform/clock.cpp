/*
 * Reads the system clock once and takes both calendar time and milliseconds from that reading, so
 * they cannot disagree across a second boundary.
 */
#include "platform/clock.h"

#include <chrono>

namespace vantor::platform {

LocalTime NowLocal() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  LocalTime t{};
  localtime_r(&seconds, &t.calendar);
  t.milliseconds = static_cast<int>(ms);
  return t;
}

}  // namespace vantor::platform
