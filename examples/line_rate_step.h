// Example step: set a line rate from a clock-register file and show what was programmed.
#pragma once

#include <cstdint>

#include "example_options.h"

// Sets 10.3125 Gb/s with the board's own line-rate method; returns 0 on success. Needs a
// connected board.
int RunLineRateStep(const ExampleOptions& options);
