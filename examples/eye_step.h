// Example step: an eye capture with its width, height and mask result.
#pragma once

#include <cstdint>

// Captures the eye of channel 0, prints its width and height at a BER of 1e-3 and the hits of
// a mask inside the opening; 0 on success.
int RunEyeStep(uint8_t board);
