// Records the library's settling pauses instead of sleeping them, for the life of the object.
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/testing.h"

namespace vantor::testsupport {

class PauseRecorder {
 public:
  PauseRecorder() {
    Pauses().clear();
    platform::testing::SetPauseHookForTesting(&Record);
  }
  ~PauseRecorder() { platform::testing::SetPauseHookForTesting(nullptr); }
  PauseRecorder(const PauseRecorder&) = delete;
  PauseRecorder& operator=(const PauseRecorder&) = delete;

  const std::vector<std::uint32_t>& pauses() const { return Pauses(); }
  std::uint64_t totalMs() const {
    return std::accumulate(Pauses().begin(), Pauses().end(), std::uint64_t{0});
  }
  void Clear() { Pauses().clear(); }

 private:
  static std::vector<std::uint32_t>& Pauses() {
    static std::vector<std::uint32_t> recorded;
    return recorded;
  }
  static void Record(std::uint32_t ms) { Pauses().push_back(ms); }
};

// Shortens the transport's receive time-out for the life of the object.
class ShortReceiveTimeout {
 public:
  explicit ShortReceiveTimeout(int ms) { platform::testing::SetReceiveTimeoutForTesting(ms); }
  ~ShortReceiveTimeout() { platform::testing::SetReceiveTimeoutForTesting(0); }
};

}  // namespace vantor::testsupport
