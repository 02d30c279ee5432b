// Example step: set a line rate from a clock-register file and show what was programmed.
#pragma once

#include <cstdint>

// Returns 0 on success. Needs a connected board.
int RunLineRateStep(uint8_t board);
