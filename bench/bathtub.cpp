// A horizontal bathtub and its dual-Dirac fit against the simulated board's signal model, with
// the settling pauses recorded rather than slept: the time per GetBathTub + fit beside the
// raw register round trip of a bare socket in the same run, as a ratio to the call's own
// round trips times the raw round trip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "board/models.h"
#include "board/status_cache.h"
#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/raw_client.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.3";
constexpr std::uint16_t kBenchPort = transport::kBoardPort;
constexpr std::uint8_t kBoard = 0;
constexpr int kChannel = 1;
constexpr double kRateGbps = 10.3125;
constexpr int kCurveEntries = 1024;

boardsim::SimBoard g_board(board::kModel5283);
std::unique_ptr<boardsim::SimServer> g_server;
double g_exchangesPerCall = 0;

void BM_BathtubAndFit(benchmark::State& state) {
  double x[kCurveEntries], ber[kCurveEntries];
  bench::RunCountingExchanges(state, g_board, g_exchangesPerCall, [&] {
    if (APIGetBathTub(kBoard, kChannel, x, ber) != 1) state.SkipWithError("capture failed");
    if (APICalculateBathtubDualDirac(kBoard, kChannel, x, ber) != 1)
      state.SkipWithError("fit failed");
  });
}

void BM_RawRegisterRoundTrip(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

BENCHMARK(BM_BathtubAndFit)->MinTime(0.3);
BENCHMARK(BM_RawRegisterRoundTrip)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  vantor::bench::InitializeInterleaved(argc, argv);
  // Every channel's line rate cached, so that the bathtub has its time step.
  for (std::uint32_t ch = 0; ch < board::kMaxChannels; ++ch) {
    const double rate = kRateGbps;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&rate);
    const std::uint32_t at =
        board::StatusSlotAddress(board::kModel5283, ch, board::kStatusLineRate);
    for (int k = 0; k < 8; ++k) g_board.SetEepromByte(at + k, bytes[k]);
  }
  g_board.EnableSignalModel();
  g_server = vantor::bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::SkipPauses();
  if (APIConnect(kBoard, kBenchAddress) != 1 || !APISetBERCounter(kBoard, 1000)) {
    std::fprintf(stderr, "cannot set up the board\n");
    return 1;
  }

  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (const auto cost = reporter.CostPerExchange("BM_BathtubAndFit", "BM_RawRegisterRoundTrip",
                                                 g_exchangesPerCall)) {
    std::printf(
        "\nGetBathTub + fit: %.1f us for %.0f exchanges; raw round trip %.1f us; "
        "ratio to its round trips %.2f\n",
        cost->call * 1e6, g_exchangesPerCall, cost->raw * 1e6, cost->ratio);
  }
  APIDisconnect(kBoard);
  g_server->Stop();
  benchmark::Shutdown();
  return 0;
}
