// Register read round trips through HwLayer against the simulated board, beside a raw socket
// client that sends the same 128-byte request to the same board in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "board/registers.h"
#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/raw_client.h"
#include "transport/hw_layer.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.1";
constexpr std::uint16_t kBenchPort = 16653;

boardsim::SimBoard g_board(5283);
std::unique_ptr<boardsim::SimServer> g_server;

void BM_HwLayerRegisterRead(benchmark::State& state) {
  transport::HwLayer hw;
  if (!hw.ConnectSocket(kBenchAddress, kBenchPort)) {
    state.SkipWithError("connect failed");
    return;
  }
  std::uint16_t value = 0;
  for (auto _ : state) {
    if (!hw.AccessRegister(0, 0, board::RegBoardId, &value)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
  hw.CloseSocket();
}

void BM_RawSocketRegisterRead(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

BENCHMARK(BM_RawSocketRegisterRead)->MinTime(0.2);
BENCHMARK(BM_HwLayerRegisterRead)->MinTime(0.2);

}  // namespace

int main(int argc, char** argv) {
  vantor::bench::InitializeInterleaved(argc, argv);
  g_server = vantor::bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios({{"BM_HwLayerRegisterRead", "BM_RawSocketRegisterRead"}}, 1.10);
  g_server->Stop();
  benchmark::Shutdown();
  return 0;
}
