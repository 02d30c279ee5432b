// A library call and its hand-written baseline measured in paired rounds on the same simulated
// board. The call's request sequence is taken once from the board's request log; every round
// then times the call once and the raw replay of that sequence once (their order alternating
// from round to round), so both see the same loopback level, and the ratio of the round is
// library / limit with limit = raw replay + the call's settling pauses (their nominal sum; 0
// when the pauses are skipped). The median of the per-round ratios and its spread are reported,
// together with the board's own processing time of the sequence, timed in-process through its
// request handler (no socket) in the same round.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boardsim/sim_board.h"
#include "platform/testing.h"
#include "support/raw_client.h"

namespace vantor::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Median, quartiles and extremes of a set of samples.
struct Spread {
  double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (pos - static_cast<double>(lo)) * (v[hi] - v[lo]);
  };
  s.median = at(0.5);
  s.q1 = at(0.25);
  s.q3 = at(0.75);
  s.min = v.front();
  s.max = v.back();
  return s;
}

// The median and spread of samples as counters `name`, `name`_q1, ... scaled by `scale`.
inline void SetSpreadCounters(benchmark::State& state, const std::string& name, const Spread& s,
                              double scale = 1.0) {
  state.counters[name] = s.median * scale;
  state.counters[name + "_q1"] = s.q1 * scale;
  state.counters[name + "_q3"] = s.q3 * scale;
  state.counters[name + "_min"] = s.min * scale;
  state.counters[name + "_max"] = s.max * scale;
}

// Whether the library call sleeps its settling pauses or passes over them (then it times its
// exchanges alone).
enum class Pauses { kSlept, kSkipped };

struct PairedCall {
  std::string name;  // as the table shows it
  boardsim::SimBoard* board = nullptr;
  const char* address = nullptr;
  std::uint16_t port = 0;
  std::function<bool()> call;     // the library call, the only thing timed; false: failed
  std::function<void()> prepare;  // untimed, before the call and before each replay
  std::function<void()> finish;   // untimed, after the call
  bool connects = false;          // the call opens its own connection; so does its replay
  Pauses pauses = Pauses::kSkipped;
  // Captures answered from a table of the board's first answers: a capture then costs the board
  // a lookup, not its signal model. With `markLastCapture` the board also notes when it answers
  // the sequence's last capture, and the time from there to the end is compared: what the
  // library does after its capture against the baseline's rest of the sequence.
  bool freezeCaptures = false;
  bool markLastCapture = false;
  double goal = 1.05;
};

struct PairedResult {
  std::string name;
  int rounds = 0;
  double exchanges = 0;
  double pauseSeconds = 0;  // the call's settling pauses, slept or passed over
  bool pausesSlept = false;
  Spread ratio, net, library, raw, board, tail;
  // The tail less the library's cost of its exchanges after the last capture, each at the
  // per-exchange cost (library - baseline) of the exchanges up to it: the analysis alone.
  Spread analysis;
  int exchangesAfterCapture = 0;
  bool marked = false;
  double goal = 0;
};

inline std::vector<PairedResult>& PairedResults() {
  static std::vector<PairedResult> results;
  return results;
}

namespace detail {

inline std::atomic<std::uint64_t> g_pausedMs{0};
inline void CountPause(std::uint32_t ms) { g_pausedMs += ms; }
inline std::atomic<std::int64_t> g_markNs{0};

inline std::int64_t NowNsOf(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
inline std::int64_t NowNs() { return NowNsOf(Clock::now()); }

using CaptureKey = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;

inline CaptureKey KeyOf(const std::uint8_t* request) {
  namespace b = transport::block;
  return {request[b::kSubOperation], request[b::kCapChannel], request[b::kCapFirst],
          request[b::kCapSecond]};
}

inline bool IsCapture(const boardsim::RequestRecord& r) {
  using Kind = boardsim::RequestRecord::Kind;
  return r.kind == Kind::Capture || r.kind == Kind::SweepCapture || r.kind == Kind::VerticalCapture;
}

// The library call with its pauses counted and passed over; its requests from the log.
inline std::vector<boardsim::RequestRecord> Record(PairedCall& c, double* pauseSeconds, bool* ok) {
  platform::testing::SetPauseHookForTesting(CountPause);
  if (c.prepare) c.prepare();
  c.board->ClearLog();
  g_pausedMs = 0;
  *ok = c.call();
  if (c.finish) c.finish();
  *pauseSeconds = static_cast<double>(g_pausedMs.load()) / 1e3;
  if (c.board->DroppedLogRecords() != 0) *ok = false;
  return c.board->Log();
}

// The board's own handling of the sequence, in-process: seconds, and the replies' lengths.
inline double HandleInProcess(PairedCall& c, std::vector<RawExchange>& exchanges) {
  if (c.prepare) c.prepare();
  const auto start = Clock::now();
  for (RawExchange& e : exchanges) {
    const auto response = c.board->Handle(e.request.data());
    e.replyBytes = response.answer ? static_cast<int>(response.reply.size()) : 0;
  }
  const double seconds = SecondsBetween(start, Clock::now());
  c.board->ClearLog();
  return seconds;
}

inline bool SameRequests(const std::vector<boardsim::RequestRecord>& log,
                         const std::vector<RawExchange>& exchanges) {
  if (log.size() != exchanges.size()) return false;
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].bytes != exchanges[i].request) return false;
  return true;
}

}  // namespace detail

// Registers one paired benchmark twice: `name` with the settling pauses slept, for
// `sleptRounds` rounds, and `name` + ", pauses skipped" with them passed over, for
// `skippedRounds` rounds. `run` builds the call and runs its rounds (RunPaired).
using PairedBody = std::function<void(benchmark::State&, const char* name, Pauses)>;
inline bool RegisterSleptAndSkipped(const std::string& name, PairedBody run, int sleptRounds,
                                    int skippedRounds) {
  const std::pair<std::string, Pauses> variants[] = {{name, Pauses::kSlept},
                                                     {name + ", pauses skipped", Pauses::kSkipped}};
  for (const auto& [title, pauses] : variants)
    benchmark::RegisterBenchmark(title.c_str(),
                                 [run, title = title, pauses = pauses](benchmark::State& state) {
                                   run(state, title.c_str(), pauses);
                                 })
        ->Iterations(pauses == Pauses::kSlept ? sleptRounds : skippedRounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}

// Pauses passed over, for the set-up outside the rounds.
inline void SkipPauses() {
  platform::testing::SetPauseHookForTesting(+[](std::uint32_t) {});
}

// The benchmark body: one paired round per iteration (register it with ->Iterations(rounds)
// and ->UseManualTime(); the time it reports is the library call's).
inline void RunPaired(benchmark::State& state, PairedCall& c) {
  using namespace detail;
  double pauseSeconds = 0;
  bool ok = true;
  // A first call, so that the one recorded finds the board as every round will.
  Record(c, &pauseSeconds, &ok);
  auto log = Record(c, &pauseSeconds, &ok);

  if (ok && c.freezeCaptures) {
    // The board's answers to this sequence, kept; a lookup answers them from now on.
    std::vector<RawExchange> probe(log.size());
    for (std::size_t i = 0; i < log.size(); ++i) probe[i].request = log[i].bytes;
    auto table = std::make_shared<std::map<CaptureKey, boardsim::CaptureReply>>();
    if (c.prepare) c.prepare();
    CaptureKey last{};
    for (std::size_t i = 0; i < log.size(); ++i) {
      const auto response = c.board->Handle(probe[i].request.data());
      if (!IsCapture(log[i])) continue;
      boardsim::CaptureReply reply{};
      std::copy_n(response.reply.begin(), std::min(response.reply.size(), reply.size()),
                  reply.begin());
      last = KeyOf(probe[i].request.data());
      (*table)[last] = reply;
    }
    c.board->ClearLog();
    const bool mark = c.markLastCapture;
    c.board->SetCaptureSource(
        [table, last,
         mark](const boardsim::CaptureRequest& r) -> std::optional<boardsim::CaptureReply> {
          const CaptureKey key{r.subOperation, r.channel, r.first, r.second};
          auto it = table->find(key);
          if (it == table->end()) return std::nullopt;
          if (mark && key == last) g_markNs = NowNs();
          return it->second;
        });
    log = Record(c, &pauseSeconds, &ok);  // the sequence as the frozen answers steer it
  }
  if (!ok || log.empty()) {
    state.SkipWithError("the library call failed or made no exchange");
    return;
  }

  std::vector<RawExchange> exchanges(log.size());
  int afterCapture = 0;  // exchanges after the sequence's last capture
  for (std::size_t i = 0; i < log.size(); ++i) {
    exchanges[i].request = log[i].bytes;
    if (IsCapture(log[i])) afterCapture = static_cast<int>(log.size() - 1 - i);
  }
  log.clear();
  HandleInProcess(c, exchanges);  // the reply lengths

  RawClient raw;
  if (!c.connects && !raw.Open(c.address, c.port)) {
    state.SkipWithError("the baseline cannot connect");
    return;
  }
  platform::testing::PauseHook hook = c.pauses == Pauses::kSlept ? nullptr : +[](std::uint32_t) {};
  const double limitPauses = c.pauses == Pauses::kSlept ? pauseSeconds : 0.0;

  const int beforeTail = static_cast<int>(exchanges.size()) - afterCapture;

  std::vector<double> library, baseline, board, ratio, net, tail, analysis;
  int round = 0;
  for (auto _ : state) {
    double libSeconds = 0, rawSeconds = 0, libTail = 0, rawTail = 0;
    auto runLibrary = [&] {
      if (c.prepare) c.prepare();
      c.board->ClearLog();
      platform::testing::SetPauseHookForTesting(hook);
      const auto start = Clock::now();
      ok = c.call();
      const auto end = Clock::now();
      libSeconds = SecondsBetween(start, end);
      libTail = static_cast<double>(NowNsOf(end) - g_markNs.load()) / 1e9;
      if (c.finish) c.finish();
    };
    auto runRaw = [&] {
      if (c.prepare) c.prepare();
      c.board->ClearLog();
      const auto start = Clock::now();
      bool replayed = !c.connects || raw.Open(c.address, c.port);
      replayed = replayed && raw.Replay(exchanges);
      const auto end = Clock::now();
      rawSeconds = SecondsBetween(start, end);
      rawTail = static_cast<double>(NowNsOf(end) - g_markNs.load()) / 1e9;
      if (c.connects) raw.Close();
      if (!replayed) ok = false;
    };
    if (round % 2 == 0) {
      runLibrary();
      if (ok) runRaw();
    } else {
      runRaw();
      if (ok) runLibrary();
    }
    if (!ok) {
      state.SkipWithError("a library call or its replay failed");
      break;
    }
    const double boardSeconds = HandleInProcess(c, exchanges);
    state.SetIterationTime(libSeconds);
    library.push_back(libSeconds);
    baseline.push_back(rawSeconds);
    board.push_back(boardSeconds);
    ratio.push_back(libSeconds / (rawSeconds + limitPauses));
    net.push_back((libSeconds - boardSeconds) / (rawSeconds - boardSeconds + limitPauses));
    if (c.markLastCapture) {
      const double tailSeconds = libTail - rawTail;
      const double perExchange = (libSeconds - rawSeconds - tailSeconds) / beforeTail;
      tail.push_back(tailSeconds);
      analysis.push_back(tailSeconds - afterCapture * perExchange);
    }
    ++round;
  }
  raw.Close();

  // The sequence replayed must still be the library's.
  platform::testing::SetPauseHookForTesting(+[](std::uint32_t) {});
  if (c.prepare) c.prepare();
  c.board->ClearLog();
  c.call();
  if (c.finish) c.finish();
  if (!SameRequests(c.board->Log(), exchanges)) {
    state.SkipWithError("the library's requests changed from call to call");
    return;
  }
  c.board->ClearLog();
  if (library.empty()) return;

  PairedResult r;
  r.name = c.name;
  r.rounds = static_cast<int>(library.size());
  r.exchanges = static_cast<double>(exchanges.size());
  r.pauseSeconds = pauseSeconds;
  r.pausesSlept = c.pauses == Pauses::kSlept;
  r.ratio = SpreadOf(ratio);
  r.net = SpreadOf(net);
  r.library = SpreadOf(library);
  r.raw = SpreadOf(baseline);
  r.board = SpreadOf(board);
  r.marked = c.markLastCapture;
  r.tail = SpreadOf(tail);
  r.analysis = SpreadOf(analysis);
  r.exchangesAfterCapture = afterCapture;
  r.goal = c.goal;
  PairedResults().push_back(r);

  SetSpreadCounters(state, "ratio", r.ratio);
  state.counters["net"] = r.net.median;
  state.counters["raw_us"] = r.raw.median * 1e6;
  state.counters["board_us"] = r.board.median * 1e6;
  state.counters["pauses_ms"] = r.pausesSlept ? r.pauseSeconds * 1e3 : 0.0;
  state.counters["exchanges"] = r.exchanges;
  if (r.marked) {
    SetSpreadCounters(state, "after_capture_us", r.tail, 1e6);
    SetSpreadCounters(state, "analysis_us", r.analysis, 1e6);
  }
}

// The table of every paired benchmark that ran, after RunSpecifiedBenchmarks.
inline void PrintPairedTable() {
  const auto& results = PairedResults();
  if (results.empty()) return;
  std::printf(
      "\nlibrary / limit per round, limit = raw replay of the same exchanges + settling pauses"
      "\n(their nominal sum when slept, 0 when passed over); net: the simulated board's own"
      "\nprocessing of the sequence (in-process, the board us column) taken off both sides\n");
  std::printf("%-44s %6s %6s %15s %10s %10s %9s  %-35s %6s %5s\n", "call", "rounds", "exch",
              "pauses ms", "library ms", "raw ms", "board us", "ratio median [q1 q3] (min max)",
              "net", "goal");
  for (const PairedResult& r : results) {
    std::printf(
        "%-44s %6d %6.0f %9.1f %-5s %10.3f %10.3f %9.1f  %5.3f [%5.3f %5.3f] (%5.3f %5.3f) "
        "%6.3f %5.2f%s\n",
        r.name.c_str(), r.rounds, r.exchanges, r.pauseSeconds * 1e3,
        r.pausesSlept ? "slept" : "skip", r.library.median * 1e3, r.raw.median * 1e3,
        r.board.median * 1e6, r.ratio.median, r.ratio.q1, r.ratio.q3, r.ratio.min, r.ratio.max,
        r.net.median, r.goal, r.ratio.median <= r.goal ? "" : "  above the goal");
  }
  for (const PairedResult& r : results) {
    if (!r.marked) continue;
    std::printf(
        "%s: from the board's answer to the last capture to the end, library - "
        "baseline = %.1f us [%.1f %.1f] (%.1f %.1f); less the library's cost of the %d "
        "exchanges after it: %.1f us [%.1f %.1f] (%.1f %.1f)\n",
        r.name.c_str(), r.tail.median * 1e6, r.tail.q1 * 1e6, r.tail.q3 * 1e6, r.tail.min * 1e6,
        r.tail.max * 1e6, r.exchangesAfterCapture, r.analysis.median * 1e6, r.analysis.q1 * 1e6,
        r.analysis.q3 * 1e6, r.analysis.min * 1e6, r.analysis.max * 1e6);
  }
}

}  // namespace vantor::bench
