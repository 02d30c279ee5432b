// Time per call of the analysis core on captures of the board's sizes: the dual-Dirac fit of a
// 129-point NRZ and a 64-point PAM4 bathtub, the eye-centre search on a 256 x 128 eye and the
// mask count over 32768 points. Each figure is printed against its goal after the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/dual_dirac.h"
#include "analysis/eye_mask.h"
#include "analysis/eye_region_map.h"
#include "support/ratio_report.h"

namespace {

using namespace vantor::analysis;

constexpr double kLineRate = 10.0;  // Gb/s
constexpr double kUiPs = 100.0;
constexpr double kDjPs = 20.0;
constexpr double kRjPs = 2.0;
constexpr int kEyeRows = 256;
constexpr int kEyeColumns = 128;
constexpr double kMvPerStep = 1.5;
constexpr double kOpenPointLimit = 0.08;  // the centring search keeps BER below this or 1.0
constexpr int kNrzModel = 5283;

double Q(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// Dual-Dirac bathtub over one UI, BER below 1e-12 reading 0 as on the counter.
struct Bathtub {
  std::vector<double> x, ber;
  int n;
};

Bathtub MakeBathtub(int points, int intervals) {
  Bathtub b{std::vector<double>(kCurveCapacity, 0.0), std::vector<double>(kCurveCapacity, 0.0),
            points};
  const double step = kUiPs / intervals;
  for (int i = 0; i < points; ++i) {
    const double x = i * step;
    const double v = Q((x - kDjPs / 2) / kRjPs) + Q((kUiPs - kDjPs / 2 - x) / kRjPs);
    b.x[i] = x;
    b.ber[i] = v < 1e-12 ? 0.0 : std::min(v, 0.5);
  }
  return b;
}

void FitBathtub(benchmark::State& state, const Bathtub& in) {
  DualDirac fit;
  std::vector<double> x(kCurveCapacity), ber(kCurveCapacity);
  for (auto _ : state) {
    // The fit overwrites its arrays: every call starts from the capture.
    std::copy(in.x.begin(), in.x.begin() + in.n, x.begin());
    std::copy(in.ber.begin(), in.ber.begin() + in.n, ber.begin());
    if (fit.CalculateBathtub(false, kLineRate, in.n, x.data(), ber.data()) != 1)
      state.SkipWithError("fit failed");
    benchmark::DoNotOptimize(ber.data());
  }
}

void BM_CalculateBathtubNrz129(benchmark::State& state) {
  FitBathtub(state, MakeBathtub(129, 128));
}
void BM_CalculateBathtubPam4_64(benchmark::State& state) { FitBathtub(state, MakeBathtub(64, 64)); }

// An NRZ eye grid: an elliptic opening, error-free inside, closed outside, with a boundary band
// whose BER rises from 1e-12 to 1; x and y as the capture lays them out.
struct Eye {
  std::vector<double> x, y, ber;
};

Eye MakeEye() {
  Eye e;
  const double timeStep = kUiPs / kEyeColumns;
  for (int r = 0; r < kEyeRows; ++r) {
    for (int c = 0; c < kEyeColumns; ++c) {
      const double u = (c - 64.0) / 64.0 / 0.6;
      const double v = (r - 128.0) / 128.0 / 0.5;
      const double d = std::sqrt(u * u + v * v);
      double ber = 0.0;
      if (d > 1.0)
        ber = 0.5;
      else if (d > 0.8)
        ber = std::pow(10.0, -12.0 * (1.0 - d) / 0.2);
      e.x.push_back((kEyeColumns - c) * timeStep);
      e.y.push_back(r * kMvPerStep);
      e.ber.push_back(ber);
    }
  }
  return e;
}

void BM_FindEyeCenter(benchmark::State& state) {
  Eye eye = MakeEye();
  for (double& b : eye.ber) {
    if (!(b < kOpenPointLimit || b == 1.0)) b = 0.0;
  }
  static EyeRegionMap map;  // large: kept out of the stack
  for (auto _ : state) {
    double centre = 0.0;
    benchmark::DoNotOptimize(map.FindEyeCenter(kNrzModel, eye.x, eye.y, eye.ber, &centre));
    benchmark::DoNotOptimize(centre);
  }
}

void BM_CountHits(benchmark::State& state) {
  const Eye eye = MakeEye();
  static EyeMask mask;
  // ps: p1, p2, p3, p4, p5, p6; mV: p7 .. p13.
  for (auto _ : state) {
    benchmark::DoNotOptimize(mask.CountHits(
        eye.x.data(), eye.y.data(), static_cast<int>(eye.x.size()), 0.0, kUiPs, 30.0, 45.0, 55.0,
        70.0, 40.0, 60.0, 192.0, 170.0, 214.0, 20.0, 364.0, 175.0, 209.0));
  }
}

BENCHMARK(BM_CalculateBathtubNrz129);
BENCHMARK(BM_CalculateBathtubPam4_64);
BENCHMARK(BM_FindEyeCenter);
BENCHMARK(BM_CountHits);

struct Goal {
  const char* name;
  double seconds;
};
constexpr Goal kGoals[] = {
    {"BM_CalculateBathtubNrz129", 50e-6},
    {"BM_CalculateBathtubPam4_64", 50e-6},
    {"BM_FindEyeCenter", 2e-3},
    {"BM_CountHits", 2e-3},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const Goal& goal : kGoals) {
    const double seconds = reporter.SecondsPerIteration(goal.name);
    if (seconds <= 0.0) continue;
    std::printf("%s: %.1f us per call (goal < %.0f us, %.3f of it)%s\n", goal.name, seconds * 1e6,
                goal.seconds * 1e6, seconds / goal.seconds,
                seconds < goal.seconds ? "" : "  ABOVE GOAL");
  }
  benchmark::Shutdown();
  return 0;
}
