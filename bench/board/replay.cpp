// RestoreAllConfig of a board whose settings cache a host filled, against the simulated board,
// paired round by round with a hand-written client making the same exchanges: with the settling
// pauses slept (nearly all of its time; they count in the limit) and with them passed over.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "model/models.h"
#include "support/bench_board.h"
#include "support/paired_rounds.h"
#include "vantor_api.h"

namespace {

using namespace vantor;

constexpr const char* kBenchAddress = "127.0.9.4";
constexpr std::uint8_t kBoard = 0;
constexpr double kRateGbps = 10.3125;
constexpr const char* kRateText = "10.3125";
constexpr int kClockFileLines = 45;
// The settings a host left in the cache of channel 0.
constexpr int kPattern = 3;
constexpr int kClockGroup = 0;
constexpr int kClockDivider = 2;
constexpr double kOutputLevelMv = 400.0;
constexpr int kDfe = 3;
constexpr int kPreEmphasis = 2;
constexpr int kPostEmphasis = 4;
constexpr int kSleptRounds = 6;  // almost four seconds of pauses each
constexpr int kSkippedRounds = 300;

boardsim::SimBoard g_board(model::kModel5283);
std::unique_ptr<boardsim::SimServer> g_server;
std::optional<bench::ClockFolder> g_folder;

void Replay(benchmark::State& state, const char* name, bench::Pauses pauses) {
  auto c = bench::CallOn(name, g_board, kBenchAddress);
  c.call = [] { return APIRestoreAllConfig(kBoard) == 1; };
  c.prepare = [] { g_board.ClearSynthStreams(); };
  c.pauses = pauses;
  bench::RunPaired(state, c);
}

const bool kRegistered =
    bench::RegisterSleptAndSkipped("RestoreAllConfig", Replay, kSleptRounds, kSkippedRounds);

}  // namespace

int main(int argc, char** argv) {
  return bench::PairedBenchMain(argc, argv, [] {
    g_folder.emplace(kRateText, kClockFileLines);
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    return g_server != nullptr && APIConnect(kBoard, kBenchAddress) == 1 &&
           APIConfigureApplication(kBoard, g_folder->path().c_str(), "", "", 0, 0) &&
           APILineRateConfiguration(kBoard, kRateGbps, 0) == 1 &&
           APIClockOut(kBoard, kClockGroup, kClockDivider) == 1 &&
           APISetPRBSPattern(kBoard, 0, kPattern, 0, 0, 0) == 1 &&
           APIOutputLevel(kBoard, 0, kOutputLevelMv) == 1 && APIDFESetValue(kBoard, 0, kDfe) == 1 &&
           APIPreEmphasis(kBoard, 0, kPreEmphasis) == 1 &&
           APIPostEmphasis(kBoard, 0, kPostEmphasis) == 1;
  });
}
