// The simulated board of a benchmark program, serving on its own loopback address, and the
// frame every paired benchmark program shares.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "support/paired_rounds.h"
#include "support/pinning.h"
#include "transport/packets.h"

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

// Every channel's cached line rate in the board's EEPROM, as a host would have left it.
inline void CacheLineRate(boardsim::SimBoard& board, int model, double rateGbps) {
  std::uint8_t bytes[sizeof rateGbps];
  std::memcpy(bytes, &rateGbps, sizeof bytes);
  for (int ch = 0; ch < model::kMaxChannels; ++ch) {
    const std::uint32_t at =
        model::StatusSlotAddress(model, static_cast<std::uint32_t>(ch), model::kStatusLineRate);
    for (std::size_t k = 0; k < sizeof bytes; ++k)
      board.SetEepromByte(at + static_cast<std::uint32_t>(k), bytes[k]);
  }
}

// A clock folder of this run holding one clock file, `<rate>.clk` with `lines` register lines;
// removed with the object.
class ClockFolder {
 public:
  ClockFolder(const std::string& rateText, int lines)
      : path_(std::filesystem::temp_directory_path().string() + "/vantor_bench_clk_" +
              std::to_string(::getpid()) + "/") {
    std::filesystem::create_directories(path_);
    std::ofstream file(path_ + rateText + ".clk");
    constexpr int kFirstAddress = 0x0B00;
    for (int k = 0; k < lines; ++k) file << kFirstAddress + k << "," << k << "\n";
  }
  ~ClockFolder() { std::filesystem::remove_all(path_); }
  ClockFolder(const ClockFolder&) = delete;
  ClockFolder& operator=(const ClockFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A paired call on `board` served at `address` on the board port.
inline PairedCall CallOn(const char* name, boardsim::SimBoard& board, const char* address) {
  PairedCall c;
  c.name = name;
  c.board = &board;
  c.address = address;
  c.port = transport::kBoardPort;
  return c;
}

// The main of a paired benchmark program: pinning (VANTOR_BENCH_CPU), the benchmark flags,
// `setUp` (false: the program ends with 1) with the pauses passed over, the benchmarks and the
// table of their ratios.
template <typename SetUp>
int PairedBenchMain(int argc, char** argv, SetUp&& setUp) {
  if (!PinFromEnvironment()) return 1;
  benchmark::Initialize(&argc, argv);
  SkipPauses();
  if (!setUp()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintPairedTable();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vantor::bench
