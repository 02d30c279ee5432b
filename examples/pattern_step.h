// Example step: a generator pattern on a channel and its user pattern read back.
#pragma once

#include <cstdint>

#include "example_options.h"

// Selects the user pattern on the example's channel of a connected board, writes a 40-bit user
// pattern and reads it back from the board. 0 on success.
int RunPatternStep(const ExampleOptions& options);
