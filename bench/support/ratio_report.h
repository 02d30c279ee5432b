// The console reporter, also keeping each benchmark's time per iteration for the figures a
// program prints after its run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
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

  double SecondsPerIteration(const std::string& name) const {
    auto it = perIteration_.find(name);
    return it == perIteration_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace vantor::bench
