// Example step of the output stage: set an output level and read the board temperature.
#pragma once

#include <cstdint>

#include "example_options.h"

// Sets the output level of the example's channel on a connected board, reads it back from the
// board's settings cache, and reads the temperature register. Returns 0 on success.
int RunOutputStep(const ExampleOptions& options);
