// Example step of the periphery: a pluggable module's presence and temperature, and a module
// supply's voltage.
#pragma once

#include <cstdint>

#include "example_options.h"

// Reads QSFP cage 0; sets module supply 0 to 3.3 V only when options.writeBoard allows it.
// Returns 0 on success; prints one line per result through the C interface.
int RunPeripheryStep(const ExampleOptions& options);
