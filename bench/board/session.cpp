// Connect of a 4-channel board against the simulated board, paired round by round with a
// hand-written client that opens a connection and makes the same exchanges: once with the
// settling pauses slept (they count in the limit) and once with them passed over (the exchanges
// alone). Also the resident memory of the 32 board objects, before and after one board
// connected.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "board/board.h"
#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "model/models.h"
#include "support/bench_board.h"
#include "support/paired_rounds.h"
#include "support/resident_memory.h"
#include "vantor_api.h"

namespace {

using namespace vantor;
using bench::ResidentKiB;

constexpr const char* kBenchAddress = "127.0.9.2";
constexpr std::uint8_t kBoard = 0;
constexpr int kModel = model::kModel5283;  // four channels
constexpr double kCachedRateGbps = 10.3125;
// Every Connect leaves a socket of each side in TIME_WAIT; thousands of them would slow the
// choice of a local port down, so the rounds stay few.
constexpr int kSleptRounds = 30;
constexpr int kSkippedRounds = 300;

boardsim::SimBoard g_board(kModel);
std::unique_ptr<boardsim::SimServer> g_server;

void Connect(benchmark::State& state, const char* name, bench::Pauses pauses) {
  auto c = bench::CallOn(name, g_board, kBenchAddress);
  c.call = [] { return APIConnect(kBoard, kBenchAddress) == 1; };
  c.finish = [] { APIDisconnect(kBoard); };
  c.connects = true;
  c.pauses = pauses;
  bench::RunPaired(state, c);
}

const bool kRegistered =
    bench::RegisterSleptAndSkipped("Connect, 4 channels", Connect, kSleptRounds, kSkippedRounds);

}  // namespace

int main(int argc, char** argv) {
  // The library is loaded (its 32 boards constructed) before main runs.
  const long residentLoaded = ResidentKiB();
  return bench::PairedBenchMain(argc, argv, [&] {
    bench::CacheLineRate(g_board, kModel, kCachedRateGbps);
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    if (!g_server) return false;
    const long residentBeforeConnect = ResidentKiB();
    if (APIConnect(1, kBenchAddress) != 1) return false;
    const long residentConnected = ResidentKiB();
    APIDisconnect(1);
    std::printf(
        "resident memory: %ld KiB with the library loaded (32 boards of %zu KiB each), "
        "%ld KiB before and %ld KiB after one board connected\n",
        residentLoaded, sizeof(board::Vantor_API) / 1024, residentBeforeConnect, residentConnected);
    return true;
  });
}
