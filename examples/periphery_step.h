// Example step of the periphery: a pluggable module's presence and temperature, and a module
// supply's voltage.
#pragma once

#include <cstdint>

// Returns 0 on success; prints one line per result through the C interface.
int RunPeripheryStep(uint8_t board);
