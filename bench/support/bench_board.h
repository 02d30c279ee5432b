// The simulated board of a benchmark program, serving on its own loopback address, and the
// count of the register exchanges a timed call makes with it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "platform/testing.h"

namespace vantor::bench {

// Starts serving `board`; nullptr (with the reason printed) when the address cannot be bound.
inline std::unique_ptr<boardsim::SimServer> StartBenchBoard(boardsim::SimBoard& board,
                                                            const char* address,
                                                            std::uint16_t port) {
  auto server = std::make_unique<boardsim::SimServer>(board, address, port);
  std::string error;
  if (!server->Start(&error)) {
    std::fprintf(stderr, "simulated board: %s\n", error.c_str());
    return nullptr;
  }
  return server;
}

// Settling pauses are passed over rather than slept, so that a benchmark times the exchanges.
inline void SkipPauses() { platform::testing::SetPauseHookForTesting([](std::uint32_t) {}); }

// The benchmark body of a library call: `call` once per iteration (it marks a failed run
// itself), and the register exchanges of the last call in `exchanges` and in the "exchanges"
// counter.
template <typename Call>
void RunCountingExchanges(benchmark::State& state, boardsim::SimBoard& board, double& exchanges,
                          Call&& call) {
  for (auto _ : state) {
    board.ClearLog();
    call();
    exchanges = static_cast<double>(board.Log().size());
  }
  state.counters["exchanges"] = exchanges;
}

}  // namespace vantor::bench
