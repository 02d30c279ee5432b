// Eye capture of one NRZ channel against the simulated board, with the settling pauses recorded
// rather than slept: time per GetEye beside its exchanges times the raw register round trip of a
// bare socket in the same run. The board answers the row chunks from a table computed once from
// its signal model, so that the figure is the library's and the transport's, not the model's.
// Also the resident memory with the 32 boards loaded and after one eye capture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "api/board_table.h"
#include "board/status_cache.h"
#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "measurement/eye_registers.h"
#include "support/bench_board.h"
#include "support/ratio_report.h"
#include "support/raw_client.h"
#include "support/resident_memory.h"
#include "vantor_api.h"

namespace {

using namespace vantor;
using bench::ResidentKiB;

constexpr const char* kBenchAddress = "127.0.9.17";
constexpr std::uint16_t kBenchPort = transport::kBoardPort;
constexpr std::uint8_t kEyeBoard = 0;
constexpr int kEyeEntries = board::kEyeRows * board::kEyeColumns;
// GetEye may cost this many raw round trips per exchange it makes.
constexpr double kGoalPerExchange = 3.0;

boardsim::SimBoard g_board(5283);
std::unique_ptr<boardsim::SimServer> g_server;
std::vector<boardsim::CaptureReply> g_rows;
double g_exchangesPerEye = 0;
std::vector<double> g_x(kEyeEntries), g_y(kEyeEntries), g_ber(kEyeEntries);

// The row chunks of the model's eye on block 0, as the board would send them.
void PrepareRows() {
  boardsim::SignalModel& model = *g_board.Model();
  g_rows.assign(board::kNrzEyeRowChunks, boardsim::CaptureReply{});
  for (int r = 0; r < board::kNrzEyeRowChunks; ++r)
    for (int c = 0; c < board::kNrzEyeRowCounts; ++c) {
      const double ber = model.EyeBer(0, model.NrzEyeRowPointPs(0, c), r);
      const auto count =
          static_cast<std::uint16_t>(std::fmin(std::round(ber * board::kNrzEyeRowBits), 0xFFFF));
      g_rows[r][2 * c] = static_cast<std::uint8_t>(count & 0xFF);
      g_rows[r][2 * c + 1] = static_cast<std::uint8_t>(count >> 8);
    }
  g_board.SetCaptureSource(
      [](const boardsim::CaptureRequest& c) -> std::optional<boardsim::CaptureReply> {
        if (c.first < g_rows.size()) return g_rows[c.first];
        return std::nullopt;
      });
}

void BM_GetEyeNrz(benchmark::State& state) {
  bench::RunCountingExchanges(state, g_board, g_exchangesPerEye, [&] {
    APIGetEye(kEyeBoard, 0, g_x.data(), g_y.data(), g_ber.data());
    if (api::BoardAt(kEyeBoard)->eyeValid[0] != 1) state.SkipWithError("no eye");
  });
}

void BM_RawRegisterRoundTrip(benchmark::State& state) {
  bench::RunRawRegisterReads(state, kBenchAddress, kBenchPort);
}

BENCHMARK(BM_GetEyeNrz)->MinTime(0.5);
BENCHMARK(BM_RawRegisterRoundTrip)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  // The library is loaded (its 32 boards constructed) before main runs.
  const long residentLoaded = ResidentKiB();

  vantor::bench::InitializeInterleaved(argc, argv);
  g_board.EnableSignalModel();
  PrepareRows();
  g_server = bench::StartBenchBoard(g_board, kBenchAddress, kBenchPort);
  if (!g_server) return 1;
  vantor::bench::SkipPauses();

  if (APIConnect(kEyeBoard, kBenchAddress) != 1) {
    std::fprintf(stderr, "connect failed\n");
    return 1;
  }
  const long residentConnected = ResidentKiB();
  APIGetEye(kEyeBoard, 0, g_x.data(), g_y.data(), g_ber.data());
  const long residentAfterEye = ResidentKiB();

  vantor::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  bool met = true;
  if (const auto cost = reporter.CostPerExchange("BM_GetEyeNrz", "BM_RawRegisterRoundTrip",
                                                 g_exchangesPerEye)) {
    met = cost->ratio <= kGoalPerExchange;
    std::printf(
        "\nGetEye (NRZ): %.0f exchanges (%d row chunks) in %.0f us; raw round trip %.1f "
        "us; GetEye / (exchanges x raw round trip) = %.2f (goal <= %.1f)%s\n",
        g_exchangesPerEye, board::kNrzEyeRowChunks, cost->call * 1e6, cost->raw * 1e6,
        cost->ratio, kGoalPerExchange, met ? "" : "  ABOVE GOAL");
    std::printf("GetEye / (%d chunks x raw round trip) = %.2f\n", board::kNrzEyeRowChunks,
                cost->call / (board::kNrzEyeRowChunks * cost->raw));
  }
  std::printf(
      "resident memory: %ld KiB with the library loaded (32 boards of %zu KiB each), "
      "%ld KiB with one board connected, %ld KiB after one eye capture (+%ld KiB)\n",
      residentLoaded, sizeof(board::Vantor_API) / 1024, residentConnected, residentAfterEye,
      residentAfterEye - residentConnected);
  APIDisconnect(kEyeBoard);
  g_server->Stop();
  benchmark::Shutdown();
  return met ? 0 : 1;
}
