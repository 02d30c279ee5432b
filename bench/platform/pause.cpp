// The overshoot of a 10 ms settling pause: platform::Pause really sleeping (no test hook), the
// time past its length of each of many pauses, as median, quartiles and extremes. A pause that
// ends early is counted apart: it must never happen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/pause.h"
#include "support/paired_rounds.h"
#include "support/pinning.h"

namespace {

using namespace vantor;

constexpr std::uint32_t kPauseMs = 10;
constexpr int kPauses = 400;
constexpr double kGoalUs = 30.0;

bench::Spread g_overshoot;
int g_early = 0;

void BM_Pause10ms(benchmark::State& state) {
  std::vector<double> overshoot;
  int early = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    platform::Pause(kPauseMs);
    const double seconds = bench::SecondsBetween(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    const double past = seconds - kPauseMs / 1e3;
    if (past < 0) ++early;
    overshoot.push_back(past);
  }
  g_overshoot = bench::SpreadOf(overshoot);
  g_early = early;
  bench::SetSpreadCounters(state, "overshoot_us", g_overshoot, 1e6);
  state.counters["early"] = early;
}

BENCHMARK(BM_Pause10ms)->Iterations(kPauses)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::PinFromEnvironment()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "\n%u ms pause, overshoot: median %.1f us [q1 %.1f, q3 %.1f] (min %.1f, max %.1f);"
      " %d ended early; goal: median <= %.0f us%s\n",
      kPauseMs, g_overshoot.median * 1e6, g_overshoot.q1 * 1e6, g_overshoot.q3 * 1e6,
      g_overshoot.min * 1e6, g_overshoot.max * 1e6, g_early, kGoalUs,
      g_overshoot.median * 1e6 <= kGoalUs && g_early == 0 ? "" : "  above the goal");
  benchmark::Shutdown();
  return 0;
}
