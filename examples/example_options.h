// What the example host program may do on the board it talks to, and the channel it uses.
#pragma once

#include <cstdint>

struct ExampleOptions {
  uint8_t board = 0;
  const char* address = "127.0.0.1";  // the board's network address
  // The one channel every step uses (channel 0 exists on every model).
  uint8_t channel = 0;
  // The peer is the simulated board (--simulated-board): readings it does not model are
  // labelled as such, and the fit is compared with the jitter its signal model plants.
  bool simulatedBoard = false;
  // Steps that write made-up values into the board (the synthesiser register set of the
  // example's clock file, a scratch register, EEPROM bytes, a module supply of 3.3 V) run on
  // the simulated board, and on a real board only with --write-board.
  bool writeBoard = false;
};

// The PAM4 models: their captures take 64 phase steps of 1.5625 ps, their eye holds three eyes.
inline constexpr uint32_t kPam4Models[] = {5846, 5882, 5984};

inline bool IsPam4Model(uint32_t model) {
  for (uint32_t m : kPam4Models)
    if (m == model) return true;
  return false;
}
