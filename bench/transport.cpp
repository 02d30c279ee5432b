// Register reads against the simulated board, paired round by round with a hand-written client
// that sends the same requests to the same board: through HwLayer alone and through the
// exported register access. A round is a short run of reads of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "model/models.h"
#include "registers/session.h"
#include "support/bench_board.h"
#include "support/paired_rounds.h"
#include "transport/hw_layer.h"
#include "transport/packets.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.1";
constexpr std::uint8_t kBoard = 0;
constexpr int kReadsPerRound = 32;
constexpr int kRounds = 3000;

boardsim::SimBoard g_board(model::kModel5283);
std::unique_ptr<boardsim::SimServer> g_server;

void BM_HwLayerRegisterRead(benchmark::State& state) {
  transport::HwLayer hw;
  if (!hw.ConnectSocket(kBenchAddress, transport::kBoardPort)) {
    state.SkipWithError("connect failed");
    return;
  }
  auto c = bench::CallOn("HwLayer register read x32", g_board, kBenchAddress);
  c.call = [&] {
    std::uint16_t value = 0;
    bool ok = true;
    for (int k = 0; k < kReadsPerRound; ++k)
      ok = hw.AccessRegister(transport::kRead, 0, registers::RegBoardId, &value) && ok;
    benchmark::DoNotOptimize(value);
    return ok;
  };
  bench::RunPaired(state, c);
  hw.CloseSocket();
}

void BM_AccessBoardRegisterRead(benchmark::State& state) {
  auto c = bench::CallOn("APIAccessBoardRegister read x32", g_board, kBenchAddress);
  c.call = [] {
    std::uint16_t value = 0;
    bool ok = true;
    for (int k = 0; k < kReadsPerRound; ++k)
      ok = APIAccessBoardRegister(kBoard, 0, 0, registers::RegBoardId, &value) == 1 && ok;
    benchmark::DoNotOptimize(value);
    return ok;
  };
  bench::RunPaired(state, c);
}

BENCHMARK(BM_HwLayerRegisterRead)->Iterations(kRounds)->UseManualTime();
BENCHMARK(BM_AccessBoardRegisterRead)->Iterations(kRounds)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::PairedBenchMain(argc, argv, [] {
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    return g_server != nullptr && APIConnect(kBoard, kBenchAddress) == 1;
  });
}
