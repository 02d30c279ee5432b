// LineRateConfiguration of a 4-channel board against the simulated board, with the settling
// pauses recorded rather than slept: register exchanges per call and the time per exchange,
// as a ratio to the raw register round trip of a bare socket in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/raw_client.h"
#include "transport/packets.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.3";
constexpr std::uint16_t kBenchPort = transport::kBoardPort;
constexpr std::uint8_t kBoard = 0;
constexpr double kRateGbps = 10.3125;
constexpr int kSmallFileLines = 45;  // the clock file of a model without input selection

boardsim::SimBoard g_board(5283);  // four channels
std::unique_ptr<boardsim::SimServer> g_server;
double g_exchangesPerCall = 0;

void BM_LineRateConfiguration4Channels(benchmark::State& state) {
  bench::RunCountingExchanges(state, g_board, g_exchangesPerCall, [&] {
    g_board.ClearSynthStreams();
    if (APILineRateConfiguration(kBoard, kRateGbps, 0) != 1) state.SkipWithError("rate failed");
  });
}

void BM_RawRegisterRoundTrip(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

BENCHMARK(BM_LineRateConfiguration4Channels)->MinTime(0.5);
BENCHMARK(BM_RawRegisterRoundTrip)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  vantor::bench::InitializeInterleaved(argc, argv);

  // A clock folder of this run with the one file the call loads.
  const std::string folder = std::filesystem::temp_directory_path().string() + "/vantor_bench_clk_" +
                             std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(folder);
  {
    std::ofstream file(folder + "10.3125.clk");
    for (int k = 0; k < kSmallFileLines; ++k) file << 0x0B00 + k << "," << k << "\n";
  }

  g_server = vantor::bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::SkipPauses();
  if (APIConnect(kBoard, kBenchAddress) != 1 ||
      !APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0)) {
    std::fprintf(stderr, "cannot connect to the simulated board\n");
    return 1;
  }

  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (const auto cost = reporter.CostPerExchange("BM_LineRateConfiguration4Channels",
                                                 "BM_RawRegisterRoundTrip", g_exchangesPerCall)) {
    std::printf("\nLineRateConfiguration, 4 channels: %.0f exchanges in %.0f us; per exchange "
                "%.1f us, ratio %.2f to the raw round trip of %.1f us\n",
                g_exchangesPerCall, cost->call * 1e6, cost->perExchange * 1e6, cost->ratio,
                cost->raw * 1e6);
  }
  APIDisconnect(kBoard);
  g_server->Stop();
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
