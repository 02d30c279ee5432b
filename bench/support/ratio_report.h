// Benchmarks that report a ratio against a baseline measured in the same run: the console
// reporter collects the time per iteration of each benchmark, and after the run the listed
// pairs are printed as "name / baseline = ratio".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace vantor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark, else its single run.
    for (const auto& run : runs) {
      if (run.iterations <= 0) continue;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        perIteration_[name] = run.real_accumulated_time / run.iterations;
      else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
        perIteration_[name] = run.real_accumulated_time / run.iterations;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints each (measured, baseline) pair; returns false when one of them did not run or
  // missed the goal.
  bool PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs,
                   double goal) const {
    bool all = true;
    std::printf("\n");
    for (const auto& [measured, baseline] : pairs) {
      auto m = perIteration_.find(measured);
      auto b = perIteration_.find(baseline);
      if (m == perIteration_.end() || b == perIteration_.end() || b->second <= 0) {
        all = false;
        continue;
      }
      const double ratio = m->second / b->second;
      std::printf("%s / %s = %.3f (goal <= %.2f)%s\n", measured.c_str(), baseline.c_str(), ratio,
                  goal, ratio <= goal ? "" : "  ABOVE GOAL");
      if (ratio > goal) all = false;
    }
    return all;
  }

  double SecondsPerIteration(const std::string& name) const {
    auto it = perIteration_.find(name);
    return it == perIteration_.end() ? 0.0 : it->second;
  }

  // A library call beside the raw round trip: the seconds of each, and the call's time per
  // register exchange as a ratio to one raw round trip.
  struct ExchangeCost {
    double call;
    double raw;
    double perExchange;
    double ratio;
  };
  // nullopt when either benchmark did not run or the call made no exchange.
  std::optional<ExchangeCost> CostPerExchange(const std::string& call, const std::string& raw,
                                              double exchanges) const {
    const double callSeconds = SecondsPerIteration(call);
    const double rawSeconds = SecondsPerIteration(raw);
    if (!(callSeconds > 0 && rawSeconds > 0 && exchanges > 0)) return std::nullopt;
    const double perExchange = callSeconds / exchanges;
    return ExchangeCost{callSeconds, rawSeconds, perExchange, perExchange / rawSeconds};
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace vantor::bench

namespace vantor::bench {

// Runs the registered benchmarks with repetitions interleaved at random, so that a measured
// benchmark and its baseline see the same machine load.
inline std::vector<char*> InterleavedArguments(int argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char repetitions[] = "--benchmark_repetitions=9";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {interleave, repetitions, aggregates});
  return args;
}

// Initialises the benchmark library with the interleaved repetitions; the arguments it was
// handed stay alive for the program's run.
inline void InitializeInterleaved(int argc, char** argv) {
  static std::vector<char*> args;
  args = InterleavedArguments(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

}  // namespace vantor::bench
