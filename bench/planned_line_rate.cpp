// A planned line rate per call (plan plus stream plus rate registers and cache) against the
// simulated board, with the settling pauses recorded rather than slept, as a ratio to its
// register exchanges times the raw register round trip of a bare socket in the same run. Goal:
// the call costs little more than its exchanges (ratio <= 1.5), and the plan itself stays under
// 50 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "clockplan/si5346_api.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/raw_client.h"
#include "transport/packets.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.12";
constexpr std::uint16_t kBenchPort = transport::kBoardPort;  // Connect always uses the board port
constexpr std::uint8_t kBoard = 0;
constexpr int kModel = 5528;
constexpr double kRateGbps = 10.3125;
constexpr std::int64_t kOffsetHz = 31250;
constexpr double kPlannedReferenceMHz = 156.25;
constexpr double kPlannedOutputMHz = 312.53125;  // 10.3125 Gb/s / 33, +31.25 kHz
constexpr double kCallRatioGoal = 1.5;
constexpr double kPlanGoalSeconds = 50e-6;

boardsim::SimBoard g_board(kModel);
std::unique_ptr<boardsim::SimServer> g_server;
double g_exchangesPerCall = 0;

void BM_LineRateConfigurationPPM(benchmark::State& state) {
  bench::RunCountingExchanges(state, g_board, g_exchangesPerCall, [&] {
    g_board.ClearSynthStreams();
    if (APILineRateConfigurationPPM(kBoard, kRateGbps, kOffsetHz) != 1)
      state.SkipWithError("line rate failed");
  });
}

void BM_PlanOnly(benchmark::State& state) {
  clockplan::SI5346_API synth;
  for (auto _ : state) {
    double finA = kPlannedReferenceMHz, foutA = kPlannedOutputMHz;
    double finB = kPlannedReferenceMHz, foutB = kPlannedOutputMHz;
    synth.PlanClock(&finA, &foutA, &finB, &foutB, clockplan::kPlanModeLineRate, kModel);
    benchmark::DoNotOptimize(synth.registerValues.data());
  }
}

void BM_RawRegisterRoundTrip(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

BENCHMARK(BM_LineRateConfigurationPPM)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRegisterRoundTrip)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  vantor::bench::InitializeInterleaved(argc, argv);
  g_server = vantor::bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::SkipPauses();
  if (APIConnect(kBoard, kBenchAddress) != 1) {
    std::fprintf(stderr, "connect failed\n");
    return 1;
  }

  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double plan = reporter.SecondsPerIteration("BM_PlanOnly");
  bool met = false;
  if (const auto cost = reporter.CostPerExchange("BM_LineRateConfigurationPPM",
                                                 "BM_RawRegisterRoundTrip", g_exchangesPerCall)) {
    const double ratio = cost->ratio;
    std::printf("\nLineRateConfigurationPPM: %.0f exchanges in %.0f us, raw round trip %.1f us: "
                "ratio %.2f to its exchanges (goal <= %.2f)%s\n",
                g_exchangesPerCall, cost->call * 1e6, cost->raw * 1e6, ratio, kCallRatioGoal,
                ratio <= kCallRatioGoal ? "" : "  ABOVE GOAL");
    std::printf("plan alone: %.1f us (goal < %.0f us)%s\n", plan * 1e6, kPlanGoalSeconds * 1e6,
                plan < kPlanGoalSeconds ? "" : "  ABOVE GOAL");
    met = ratio <= kCallRatioGoal && plan < kPlanGoalSeconds;
  }
  APIDisconnect(kBoard);
  g_server->Stop();
  benchmark::Shutdown();
  return met ? 0 : 1;
}
