// Optional pinning of a benchmark program to one processor: with VANTOR_BENCH_CPU=N set, every
// thread of the process (the library's caller and the simulated board's threads) runs on
// processor N. Threads started later inherit the mask, so this runs before the board starts.
// The loopback round trip changes level with whether both ends share a processor; pinned, the
// library and its baseline always see the same level.
#pragma once

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantor::bench {

inline constexpr const char* kPinVariable = "VANTOR_BENCH_CPU";

// Pins the process as VANTOR_BENCH_CPU says; false only when it is set and pinning failed.
inline bool PinFromEnvironment() {
  const char* text = std::getenv(kPinVariable);
  if (text == nullptr || *text == '\0') return true;
  char* end = nullptr;
  const long cpu = std::strtol(text, &end, 10);
  if (*end != '\0' || cpu < 0 || cpu >= CPU_SETSIZE) {
    std::fprintf(stderr, "%s=%s is no processor number\n", kPinVariable, text);
    return false;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<int>(cpu), &set);
  bool pinned = true;
  // Every thread there is now (/proc/self/task), not only the calling one.
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* task = ::readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      const auto tid = static_cast<pid_t>(std::stol(task->d_name));
      if (::sched_setaffinity(tid, sizeof set, &set) != 0) pinned = false;
    }
    ::closedir(tasks);
  } else {
    pinned = ::sched_setaffinity(0, sizeof set, &set) == 0;
  }
  if (!pinned) {
    std::fprintf(stderr, "cannot pin to processor %ld\n", cpu);
    return false;
  }
  std::printf("pinned to processor %ld (client and simulated board)\n", cpu);
  return true;
}

}  // namespace vantor::bench
