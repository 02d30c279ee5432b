// Time per Si5346 plan (PlanClock with its register image), against one decimal division as
// the baseline of the same run. Goal: every plan, failing ones included, under 100 us.
#include <benchmark/benchmark.h>

#include <cmath>

#include "clockplan/decimal.h"
#include "clockplan/si5346_api.h"

namespace {

using vantor::clockplan::Decimal;
using vantor::clockplan::SI5346_API;

constexpr double kLineRateInputMHz = 156.25;
constexpr int kBoardModel = 5528;

// The synthesiser output of a planned line rate: rate / 33 up to 17.5 Gb/s, else rate / 82.5,
// rounded to whole Hz.
double LineRateOutputMHz(double rateGbps) {
  const double hz = rateGbps * 1e9 / (rateGbps <= 17.5 ? 33.0 : 82.5);
  return std::round(hz) / 1e6;
}

void Plan(benchmark::State& state, double finA, double foutA, double finB, double foutB, int mode,
          int board) {
  SI5346_API api;
  for (auto _ : state) {
    double a = finA, b = foutA, c = finB, d = foutB;
    api.PlanClock(&a, &b, &c, &d, mode, board);
    benchmark::DoNotOptimize(api.registerValues.data());
  }
  state.counters["writes"] = static_cast<double>(api.registerValues.size());
}

void BM_DecimalDivisionBaseline(benchmark::State& state) {
  Decimal x(1250), y(156.25 / 79);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(x / y);
  }
}
BENCHMARK(BM_DecimalDivisionBaseline);

// --- Planned line rates: mode 1, both DSPLLs from 156.25 MHz
void BM_PlanLineRate(benchmark::State& state, double rateGbps) {
  const double fout = LineRateOutputMHz(rateGbps);
  Plan(state, kLineRateInputMHz, fout, kLineRateInputMHz, fout, 1, kBoardModel);
}
BENCHMARK_CAPTURE(BM_PlanLineRate, 10_3125G, 10.3125)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanLineRate, 25_78125G, 25.78125)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanLineRate, 53_125G, 53.125)->Unit(benchmark::kMicrosecond);

// --- Clock-file plans: mode 0
void BM_PlanClockFile(benchmark::State& state, double finA, double foutA, int board) {
  Plan(state, finA, foutA, 50, 161.1328125, 0, board);
}
BENCHMARK_CAPTURE(BM_PlanClockFile, 312_5MHz, 7.0, 312.5, 5217)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, 644_53125MHz, 50.0, 644.53125, 5217)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, 355MHz, 50.0, 355.0, 5217)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, 710_4MHz, 50.0, 710.4, 5217)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, 5917_156_25MHz, 156.25, 312.5, 5917)
    ->Unit(benchmark::kMicrosecond);

// --- Failing plans: at once, and after screening every R of the window (Fpfd just above
// 2 MHz on a 5917, where test 2 rejects R after R)
BENCHMARK_CAPTURE(BM_PlanClockFile, Fail_710_5MHz, 50.0, 710.5, 5217)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, Fail_Fpfd2_0059, 4.0119, 1.0, 5917)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanClockFile, Fail_Fpfd2_0059_P113, 226.65351593093058, 1.0, 5917)
    ->Unit(benchmark::kMicrosecond);
void BM_PlanFailingDspllB(benchmark::State& state) { Plan(state, 50, 312.5, 50, 355, 0, 5217); }
BENCHMARK(BM_PlanFailingDspllB)->Unit(benchmark::kMicrosecond);

}  // namespace
