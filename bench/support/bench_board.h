// The simulated board of a benchmark program, serving on its own loopback address.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"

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

}  // namespace vantor::bench
