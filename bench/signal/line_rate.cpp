// LineRateConfiguration of a 4-channel board from a clock file, paired round by round with a
// hand-written client making the same exchanges with the same simulated board: with the
// settling pauses slept (they count in the limit) and with them passed over.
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

constexpr const char* kBenchAddress = "127.0.9.3";
constexpr std::uint8_t kBoard = 0;
constexpr double kRateGbps = 10.3125;
constexpr const char* kRateText = "10.3125";
constexpr int kSmallFileLines = 45;  // the clock file of a model without input selection
constexpr int kSleptRounds = 12;     // two seconds of pauses each
constexpr int kSkippedRounds = 400;

boardsim::SimBoard g_board(model::kModel5283);  // four channels
std::unique_ptr<boardsim::SimServer> g_server;
std::optional<bench::ClockFolder> g_folder;

void LineRate(benchmark::State& state, const char* name, bench::Pauses pauses) {
  auto c = bench::CallOn(name, g_board, kBenchAddress);
  c.call = [] { return APILineRateConfiguration(kBoard, kRateGbps, 0) == 1; };
  c.prepare = [] { g_board.ClearSynthStreams(); };
  c.pauses = pauses;
  bench::RunPaired(state, c);
}

const bool kRegistered = bench::RegisterSleptAndSkipped("LineRateConfiguration, clock file",
                                                        LineRate, kSleptRounds, kSkippedRounds);

}  // namespace

int main(int argc, char** argv) {
  return bench::PairedBenchMain(argc, argv, [] {
    g_folder.emplace(kRateText, kSmallFileLines);
    g_server = bench::StartBenchBoard(g_board, kBenchAddress, transport::kBoardPort);
    return g_server != nullptr && APIConnect(kBoard, kBenchAddress) == 1 &&
           APIConfigureApplication(kBoard, g_folder->path().c_str(), "", "", 0, 0);
  });
}
