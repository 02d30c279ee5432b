// Eye capture of one NRZ and one PAM4 channel against the simulated board, paired round by
// round with a hand-written client making the same exchanges, with the settling pauses slept
// (the PAM4 capture reads a cached setting first, the centring caches two) and passed over. The
// board answers the chunks from a table of its signal model's answers, so that its own time stays
// small; it is measured and shown apart. From the moment the board answers the last chunk to the
// end, the library's time less the baseline's is the eye analysis after the capture (with the
// pauses passed over; it includes the library's own cost of the centring's few exchanges). Also the
// resident memory after one NRZ eye on each of the 32 boards.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "api/board_table.h"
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

constexpr const char* kNrzAddress = "127.0.9.17";
constexpr const char* kPam4Address = "127.0.9.18";
constexpr std::uint8_t kNrzBoard = 0;
constexpr std::uint8_t kPam4Board = 1;
constexpr int kChannel = 0;
constexpr int kBoards = 32;
constexpr double kRateGbps = 10.3125;
constexpr int kEyeEntries = board::kEyeRows * board::kEyeColumns;
constexpr int kSleptRounds = 40;  // 160 to 240 ms of pauses each
constexpr int kSkippedRounds = 300;
constexpr long kResidentGoalKiB = 20 * 1024;

boardsim::SimBoard g_nrz(model::kModel5283);
boardsim::SimBoard g_pam4(model::kModel5846);
std::unique_ptr<boardsim::SimServer> g_nrzServer, g_pam4Server;
std::vector<double> g_x(kEyeEntries), g_y(kEyeEntries), g_ber(kEyeEntries);

bool Eye(std::uint8_t b) {
  APIGetEye(b, kChannel, g_x.data(), g_y.data(), g_ber.data());
  const board::Vantor_API* api = api::BoardAt(b);
  return api->eyeValid[api->channelMap[kChannel]] == 1;
}

void RunEye(benchmark::State& state, const char* name, boardsim::SimBoard& sim, const char* address,
            std::uint8_t b, bench::Pauses pauses) {
  auto c = bench::CallOn(name, sim, address);
  c.call = [b] { return Eye(b); };
  // The flag tells this capture apart from the last one.
  c.prepare = [b] {
    board::Vantor_API* api = api::BoardAt(b);
    api->eyeValid[api->channelMap[kChannel]] = 0;
  };
  c.pauses = pauses;
  c.freezeCaptures = true;
  c.markLastCapture = pauses == bench::Pauses::kSkipped;
  bench::RunPaired(state, c);
}

const bool kRegistered = bench::RegisterSleptAndSkipped(
                             "GetEye NRZ",
                             [](benchmark::State& state, const char* name, bench::Pauses pauses) {
                               RunEye(state, name, g_nrz, kNrzAddress, kNrzBoard, pauses);
                             },
                             kSleptRounds, kSkippedRounds) &&
                         bench::RegisterSleptAndSkipped(
                             "GetEye PAM4",
                             [](benchmark::State& state, const char* name, bench::Pauses pauses) {
                               RunEye(state, name, g_pam4, kPam4Address, kPam4Board, pauses);
                             },
                             kSleptRounds, kSkippedRounds);

// One NRZ eye on each of the 32 boards, every one connected to the NRZ board; the boards
// other than the benchmarks' own are disconnected afterwards.
bool MeasureResidentMemory(long loadedKiB) {
  for (int b = 0; b < kBoards; ++b)
    if (APIConnect(static_cast<std::uint8_t>(b), kNrzAddress) != 1) return false;
  const long connectedKiB = ResidentKiB();
  for (int b = 0; b < kBoards; ++b)
    if (!Eye(static_cast<std::uint8_t>(b))) return false;
  const long afterKiB = ResidentKiB();
  for (int b = 0; b < kBoards; ++b)
    if (b != kNrzBoard) APIDisconnect(static_cast<std::uint8_t>(b));
  std::printf(
      "resident memory: %ld KiB with the library loaded (32 boards of %zu KiB each), "
      "%ld KiB with the 32 boards connected, %ld KiB after one NRZ eye on each "
      "(goal <= %ld KiB)%s\n",
      loadedKiB, sizeof(board::Vantor_API) / 1024, connectedKiB, afterKiB, kResidentGoalKiB,
      afterKiB <= kResidentGoalKiB ? "" : "  above the goal");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The library is loaded (its 32 boards constructed) before main runs.
  const long loadedKiB = ResidentKiB();
  return bench::PairedBenchMain(argc, argv, [&] {
    for (boardsim::SimBoard* sim : {&g_nrz, &g_pam4}) {
      sim->EnableSignalModel();
      bench::CacheLineRate(*sim, sim == &g_nrz ? model::kModel5283 : model::kModel5846, kRateGbps);
    }
    g_nrzServer = bench::StartBenchBoard(g_nrz, kNrzAddress, transport::kBoardPort);
    g_pam4Server = bench::StartBenchBoard(g_pam4, kPam4Address, transport::kBoardPort);
    return g_nrzServer != nullptr && g_pam4Server != nullptr && MeasureResidentMemory(loadedKiB) &&
           APIConnect(kPam4Board, kPam4Address) == 1;
  });
}
