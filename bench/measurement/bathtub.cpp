// A horizontal bathtub and its dual-Dirac fit against the simulated board, paired round by
// round with a hand-written client making the same exchanges, the settling pauses passed over.
// The board answers the capture from a table of its signal model's answer; its own processing
// of the sequence is measured and shown apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "model/models.h"
#include "support/bench_board.h"
#include "support/paired_rounds.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.5";
constexpr std::uint8_t kBoard = 0;
constexpr int kChannel = 1;
constexpr double kRateGbps = 10.3125;
constexpr int kBerCounterLength = 1000;
constexpr int kCurveEntries = 1024;
constexpr int kRounds = 2000;

boardsim::SimBoard g_board(model::kModel5283);
std::unique_ptr<boardsim::SimServer> g_server;
double g_x[kCurveEntries], g_ber[kCurveEntries];

void BM_BathtubAndFit(benchmark::State& state) {
  auto c = bench::CallOn("GetBathTub + dual-Dirac fit", g_board, kBenchAddress);
  c.call = [] {
    return APIGetBathTub(kBoard, kChannel, g_x, g_ber) == 1 &&
           APICalculateBathtubDualDirac(kBoard, kChannel, g_x, g_ber) == 1;
  };
  c.freezeCaptures = true;
  bench::RunPaired(state, c);
}

BENCHMARK(BM_BathtubAndFit)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::PairedBenchMain(argc, argv, [] {
    // The cached line rate gives the bathtub its time step.
    bench::CacheLineRate(g_board, model::kModel5283, kRateGbps);
    g_board.EnableSignalModel();
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    return g_server != nullptr && APIConnect(kBoard, kBenchAddress) == 1 &&
           APISetBERCounter(kBoard, kBerCounterLength);
  });
}
