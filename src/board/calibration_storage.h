// The calibration storage's save of a jitter code table, which the stress generators' saves
// (SJ, PM RJ, BUJ) share.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "model/eeprom_map.h"

namespace vantor::board {

// Stores a jitter code table of `rows` bands (SJ and PM RJ ten, BUJ five) with its header in
// the board EEPROM, one double at a time; 1 only when every write succeeded, 0 for a channel
// of 16 or more.
std::uint32_t SaveJitterTable(Vantor_API& b, const model::JitterCalArea& area, std::uint32_t rows,
                              std::uint32_t channel, double header, const double* table);

}  // namespace vantor::board
