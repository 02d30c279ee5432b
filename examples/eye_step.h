// Example step: an eye capture with its width, height and mask result.
#pragma once

#include <cstdint>

#include "example_options.h"

// Captures the eye of the example's channel, prints its width and height at a BER of 1e-3 and the
// hits of a mask inside the opening; 0 on success.
int RunEyeStep(const ExampleOptions& options);
