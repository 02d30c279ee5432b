// Example step of the measurement subsystem: line rate, pattern lock, bit error ratio, a
// bathtub with its RJ, DJ and TJ at 1e-12, and the CSV file it wrote.
#pragma once

#include <cstdint>

#include "example_options.h"

// Runs the step on a connected board; 0 on success. The board must be a simulated board with
// its signal model and a cached line rate (vantor-boardsim --signal-model, after the line-rate
// step), or a real board receiving a locked pattern. On the simulated board the fit must give
// back the jitter its signal model plants.
int RunMeasurementStep(const ExampleOptions& options);
