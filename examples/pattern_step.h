// Example step: a generator pattern on a channel and its user pattern read back.
#pragma once

#include <cstdint>

// Selects the user pattern on channel 0 of a connected board, writes a 40-bit user pattern and
// reads it back from the board. 0 on success.
int RunPatternStep(uint8_t board);
