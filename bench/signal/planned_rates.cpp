// A planned line rate (plan, synthesiser stream, rate registers and cache) against the
// simulated board, paired round by round with a hand-written client making the same exchanges:
// with the settling pauses slept (they count in the limit) and with them passed over. Also the
// plan alone, which should stay under 50 us.
#include <benchmark/benchmark.h>

#include <memory>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "clockplan/si5346_api.h"
#include "model/models.h"
#include "support/bench_board.h"
#include "support/paired_rounds.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.12";
constexpr std::uint8_t kBoard = 0;
constexpr int kModel = model::kModel5528;
constexpr double kRateGbps = 10.3125;
constexpr std::int64_t kOffsetHz = 31250;
constexpr double kPlannedReferenceMHz = 156.25;
constexpr double kPlannedOutputMHz = 312.53125;  // 10.3125 Gb/s / 33, +31.25 kHz
constexpr int kSleptRounds = 20;
constexpr int kSkippedRounds = 300;

boardsim::SimBoard g_board(kModel);
std::unique_ptr<boardsim::SimServer> g_server;

void PlannedRate(benchmark::State& state, const char* name, bench::Pauses pauses) {
  auto c = bench::CallOn(name, g_board, kBenchAddress);
  c.call = [] { return APILineRateConfigurationPPM(kBoard, kRateGbps, kOffsetHz) == 1; };
  c.prepare = [] { g_board.ClearSynthStreams(); };
  c.pauses = pauses;
  bench::RunPaired(state, c);
}

const bool kRegistered = bench::RegisterSleptAndSkipped("LineRateConfigurationPPM", PlannedRate,
                                                        kSleptRounds, kSkippedRounds);

void BM_PlanOnly(benchmark::State& state) {
  clockplan::SI5346_API synth;
  for (auto _ : state) {
    double finA = kPlannedReferenceMHz, foutA = kPlannedOutputMHz;
    double finB = kPlannedReferenceMHz, foutB = kPlannedOutputMHz;
    synth.PlanClock(&finA, &foutA, &finB, &foutB, clockplan::kPlanModeLineRate, kModel);
    benchmark::DoNotOptimize(synth.registerValues.data());
  }
}

BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::PairedBenchMain(argc, argv, [] {
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    return g_server != nullptr && APIConnect(kBoard, kBenchAddress) == 1;
  });
}
