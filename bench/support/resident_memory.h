// Resident memory of the benchmark process, for the figures of the board objects' footprint.
#pragma once

#include <unistd.h>

#include <fstream>

namespace vantor::bench {

// KiB of the process resident in memory now (Linux /proc/self/statm).
inline long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace vantor::bench
