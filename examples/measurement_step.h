// Example step of the measurement subsystem: line rate, pattern lock, bit error ratio, a
// bathtub with its RJ, DJ and TJ at 1e-12, and the CSV file it wrote.
#pragma once

#include <cstdint>

// Runs the step on a connected board; 0 on success. The board must be a simulated board with
// its signal model and a cached line rate (vantor-boardsim --signal-model
// --cached-line-rate 10.3125), or a real board receiving a locked pattern.
int RunMeasurementStep(uint8_t board);
