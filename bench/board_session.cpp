// Connect of a 4-channel board against the simulated board, with the settling pauses recorded
// rather than slept: register exchanges per connect and the time per exchange, beside the raw
// register round trip of a bare socket in the same run. Also the resident memory of the 32
// board objects, before and after one board connected.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "api/board_table.h"
#include "board/registers.h"
#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "transport/hw_layer.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/resident_memory.h"
#include "support/raw_client.h"
#include "vantor_api.h"

namespace {

using namespace vantor;
using bench::ResidentKiB;

constexpr const char* kBenchAddress = "127.0.9.2";
constexpr std::uint16_t kBenchPort = transport::kBoardPort;  // Connect always uses the board port

boardsim::SimBoard g_board(5283);
std::unique_ptr<boardsim::SimServer> g_server;
double g_exchangesPerConnect = 0;

void BM_Connect4Channels(benchmark::State& state) {
  for (auto _ : state) {
    g_board.ClearLog();
    if (APIConnect(0, kBenchAddress) != 1) state.SkipWithError("connect failed");
    g_exchangesPerConnect = static_cast<double>(g_board.Log().size());
    APIDisconnect(0);
  }
  state.counters["exchanges"] = g_exchangesPerConnect;
}

// The connection's own cost (TCP handshake, the simulated board's accept), paid once per Connect.
void BM_OpenAndClose(benchmark::State& state) {
  transport::HwLayer hw;
  for (auto _ : state) {
    if (!hw.ConnectSocket(kBenchAddress, kBenchPort)) state.SkipWithError("connect failed");
    hw.CloseSocket();
  }
}

void BM_RawRegisterRoundTrip(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

// Fixed iteration counts: every connection leaves a socket in TIME_WAIT, and thousands of them
// would slow the choice of a local port down to milliseconds.
BENCHMARK(BM_Connect4Channels)->Iterations(100);
BENCHMARK(BM_OpenAndClose)->Iterations(200);
BENCHMARK(BM_RawRegisterRoundTrip)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  // The library is loaded (its 32 boards constructed) before main runs.
  const long residentLoaded = ResidentKiB();

  vantor::bench::InitializeInterleaved(argc, argv);
  g_server = vantor::bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::SkipPauses();

  const long residentBeforeConnect = ResidentKiB();
  APIConnect(1, kBenchAddress);
  const long residentConnected = ResidentKiB();
  APIDisconnect(1);

  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double openClose = reporter.SecondsPerIteration("BM_OpenAndClose");
  if (const auto cost = reporter.CostPerExchange("BM_Connect4Channels", "BM_RawRegisterRoundTrip",
                                                 g_exchangesPerConnect)) {
    // Opening a connection costs about as much as the exchanges themselves and varies a lot
    // on loopback, so both ratios are shown: with it and with its separately measured cost
    // taken off.
    const double perExchangeWithoutOpen = (cost->call - openClose) / g_exchangesPerConnect;
    std::printf("\nConnect: %.0f exchanges in %.0f us; opening and closing a connection alone "
                "%.0f us; raw round trip %.1f us\n",
                g_exchangesPerConnect, cost->call * 1e6, openClose * 1e6, cost->raw * 1e6);
    std::printf("per exchange: %.1f us including the opening (ratio %.2f to the raw round trip), "
                "%.1f us without it (ratio %.2f)\n",
                cost->perExchange * 1e6, cost->ratio, perExchangeWithoutOpen * 1e6,
                perExchangeWithoutOpen / cost->raw);
  }
  std::printf("resident memory: %ld KiB with the library loaded (32 boards of %zu KiB each), "
              "%ld KiB before and %ld KiB after one board connected\n",
              residentLoaded, sizeof(board::Vantor_API) / 1024, residentBeforeConnect,
              residentConnected);
  g_server->Stop();
  benchmark::Shutdown();
  return 0;
}
